#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test twice: in the plain
# build and in the AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

scripts/build.sh dev
scripts/build.sh asan

# Some tests reach the demo database through the project's own Firebird
# server (scripts/firebird-server.conf); it runs while each build's tests run,
# serving that build's database, and is stopped afterwards, also when a test
# fails.
trap 'scripts/firebird-server.sh stop' EXIT

scripts/firebird-server.sh start build
ctest --preset dev -j "$jobs"
scripts/firebird-server.sh stop

scripts/firebird-server.sh start build-asan
ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -j "$jobs"
