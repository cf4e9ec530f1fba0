#!/usr/bin/python3
"""The demo order drawn by ReportLab, for speed and size comparisons.

Same page (A4, 10 mm margins), same font (Liberation Sans, embedded), same
columns and per-page header and footer as the order template, drawn with
the canvas API (the fastest way ReportLab offers), from the same JSON.

usage: reportlab_order.py ORDER.json OUT.pdf
"""
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

FONTS = "/usr/share/fonts/truetype/liberation2/"
MM = 72 / 25.4
ROW = 15 * 0.75  # a 15-pixel row, in points


def money(v):
    return "%.2f \u20ac" % v


def main():
    order = json.load(open(sys.argv[1], encoding="utf-8"))
    pdfmetrics.registerFont(TTFont("Sans", FONTS + "LiberationSans-Regular.ttf"))
    pdfmetrics.registerFont(TTFont("Sans-Bold", FONTS + "LiberationSans-Bold.ttf"))
    head, company = order["Cabecera"][0], order["Empresa"][0]
    c = canvas.Canvas(sys.argv[2], pagesize=A4)
    width, height = A4
    left, right, top, bottom = 10 * MM, width - 10 * MM, height - 10 * MM, 10 * MM
    cols = [left, left + 48, left + 280, left + 340, left + 400, left + 455]

    def page_header(number):
        c.setFont("Sans-Bold", 13)
        c.drawString(left, top - 14, str(company.get("RAZONSOCIAL", "")))
        c.setFont("Sans-Bold", 16)
        c.drawRightString(right, top - 16, "PEDIDO A PROVEEDOR")
        c.setFont("Sans", 10)
        c.drawRightString(right, top - 40, "Pedido N\u00ba: %s" % head["PEDIDO"])
        c.drawRightString(right, top - 52, "Proveedor: %s" % head["PROVEEDOR"])
        c.setFont("Sans-Bold", 9)
        y = top - 160
        for x, title in zip(cols, ["Art\u00edculo", "Descripci\u00f3n", "Cantidad", "Precio", "Dto. %", "Importe"]):
            c.drawString(x, y, title)
        c.line(left, y - 3, right, y - 3)
        c.setFont("Sans", 7)
        c.drawRightString(right, bottom + 4, "P\u00e1gina %d" % number)
        c.setFont("Sans", 9)
        return y - ROW

    number = 1
    y = page_header(number)
    total = 0.0
    for line in order["Detalle"]:
        if y < bottom + 40:
            c.showPage()
            number += 1
            y = page_header(number)
        amount = line.get("IMPORTE") or 0
        total += amount
        c.drawString(cols[0], y, str(line.get("ARTICULO") or ""))
        c.drawString(cols[1], y, str(line.get("DESCRIPCION") or ""))
        c.drawRightString(cols[2] + 50, y, str(line.get("UNIDADES")))
        c.drawRightString(cols[3] + 50, y, "%.2f" % (line.get("PRECIO") or 0))
        c.drawRightString(cols[4] + 40, y, str(line.get("DESCUENTO1") or 0))
        c.drawRightString(right, y, money(amount))
        y -= ROW
    c.setFont("Sans-Bold", 10)
    c.drawRightString(right, y - 6, "Total pedido: " + money(total))
    c.showPage()
    c.save()


if __name__ == "__main__":
    main()
