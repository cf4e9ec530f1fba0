#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them, adding new inputs to
# the saved corpora: scripts/fuzz.sh [SECONDS] [TARGET...]
# (600 seconds each and every target by default; see fuzz/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends clang libclang-rt-14-dev
fi
seconds="${1:-600}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*.cpp; do
    name="$(basename "$src" .cpp)"
    [ "$name" = ReplayMain ] || targets+=("$name")
  done
fi
cmake --preset fuzz >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"
for t in "${targets[@]}"; do
  mkdir -p "fuzz/corpus/$t" "fuzz/crashes/$t" "build-fuzz/new-corpus/$t"
  echo "--- $t: $seconds s ---"
  # New inputs go to a scratch folder first, then merge keeps only those that add coverage.
  build-fuzz/"fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=20 \
    -artifact_prefix="fuzz/crashes/$t/" -print_final_stats=1 "build-fuzz/new-corpus/$t" "fuzz/corpus/$t" 2>&1 |
    grep -E '^(#[0-9]+ +DONE|stat::|==[0-9]+==ERROR|SUMMARY)' || true
  build-fuzz/"fuzz_$t" -merge=1 "fuzz/corpus/$t" "build-fuzz/new-corpus/$t" >/dev/null 2>&1 || true
done
