#!/usr/bin/env bash
# Speed side by side: the demo order rendered by report-tool over JSON and by
# ReportLab (bench/reportlab_order.py, the same columns, font and page) for
# orders of 30 to 100 000 lines, as wall time, peak memory and PDF size with
# our figure over ReportLab's; then 200 orders of the job run as parallel
# processes against the project's Firebird server.
#   scripts/bench-compare.sh [build-folder]    (release build by default)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if ! /usr/bin/python3 -c 'import reportlab' 2>/dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends python3-reportlab
fi
build="${1:-build-release}"
if [ "$build" = build-release ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target report-tool imprimir-pedido
fi
work="$(mktemp -d)"
trap 'scripts/firebird-server.sh stop >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

# Runs a command and prints "seconds kilobytes" from GNU time.
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null
  cat "$work/time"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

printf '%8s | %9s %9s %6s | %9s %9s %6s | %10s %10s %10s | %6s\n' lines "our s" "RL s" ratio "our MB" "RL MB" ratio \
  "our bytes" "RL bytes" ratio pages
for lines in 30 1000 10000 100000; do
  /usr/bin/python3 bench/order_json.py "$lines" "$work/order.json"
  read -r ours_s ours_kb < <(measure "$build/report-tool" render templates/pedido.xml --data "$work/order.json" -o "$work/ours.pdf")
  read -r rl_s rl_kb < <(measure /usr/bin/python3 bench/reportlab_order.py "$work/order.json" "$work/rl.pdf")
  ours_b=$(stat -c %s "$work/ours.pdf")
  rl_b=$(stat -c %s "$work/rl.pdf")
  pages=$(pdfinfo "$work/ours.pdf" | awk '/^Pages:/ { print $2 }')
  printf '%8s | %9s %9s %6s | %9s %9s %6s | %10s %10s %10s | %6s\n' "$lines" "$ours_s" "$rl_s" "$(ratio "$ours_s" "$rl_s")" \
    "$((ours_kb / 1024))" "$((rl_kb / 1024))" "$(ratio "$ours_kb" "$rl_kb")" "$ours_b" "$rl_b" "$(ratio "$ours_b" "$rl_b")" "$pages"
done

# Memory with the prepared pages spilled to disk (report-tool's file cache,
# 10 MB kept in memory): what grows beyond that is the order's rows.
printf '\n%8s | %9s %9s | %6s   (pages spilled to disk)\n' lines "our s" "our MB" pages
for lines in 10000 100000 1000000; do
  /usr/bin/python3 bench/order_json.py "$lines" "$work/order.json"
  read -r ours_s ours_kb < <(measure "$build/report-tool" render templates/pedido.xml --data "$work/order.json" \
    --file-cache 10 -o "$work/ours.pdf")
  pages=$(pdfinfo "$work/ours.pdf" | awk '/^Pages:/ { print $2 }')
  printf '%8s | %9s %9s | %6s\n' "$lines" "$ours_s" "$((ours_kb / 1024))" "$pages"
done
rm -f "$work/order.json" "$work/ours.pdf"

# Many orders: one process per order, as the ERP runs the job.
orders=200
scripts/firebird-server.sh start "$build" >/dev/null
mkdir -p "$work/job"
cp "$build/imprimir-pedido" "$work/job/"
printf '[GENERAL]\r\ndbhost=127.0.0.1\r\ndbname=orvanta\r\n' >"$work/job/imprimir-pedido.ini"
start=$(date +%s.%N)
seq "$orders" | xargs -P "$(nproc)" -I{} sh -c \
  'cd "$1" && ./imprimir-pedido -empresa 1 -proveedor P01 -pedido 77 -tipodoc ctPedidoTradevo -formulario Pedido -usuario compras -outdir "$1" -filename "p$2.pdf" >/dev/null' \
  _ "$work/job" {}
end=$(date +%s.%N)
written=$(find "$work/job" -name 'p*.pdf' | wc -l)
awk -v n="$written" -v s="$start" -v e="$end" -v c="$(nproc)" \
  'BEGIN { t = e - s; printf "%d orders in %.2f s: %.1f orders/s, %.1f orders/s per core (%d cores)\n", n, t, n / t, n / t / c, c }'
