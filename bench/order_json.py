#!/usr/bin/python3
"""Writes the demo order with N lines as JSON for `report-tool render`.

The lines repeat the demo order's own lines, numbered 1..N, so that the
same template renders them the way it renders the demo order.

usage: order_json.py LINES OUT.json
"""
import json
import os
import sys


def main():
    lines, out = int(sys.argv[1]), sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "templates", "pedido-demo.json"), encoding="utf-8") as f:
        order = json.load(f)
    pattern = order["Detalle"]
    detail = []
    for i in range(lines):
        row = dict(pattern[i % len(pattern)])
        row["LINEA"] = i + 1
        detail.append(row)
    order["Detalle"] = detail
    with open(out, "w", encoding="utf-8") as f:
        json.dump(order, f, ensure_ascii=False)


if __name__ == "__main__":
    main()
