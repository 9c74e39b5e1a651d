#!/bin/sh
# Installs what is missing, builds the benchmark in release mode and prints
# its table for the given sizes (default 10000 100000 500000 headings).
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKZV_BUILD_BENCH=ON -DKZV_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target kzv_bench kzv_generate kzvtool
NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/kzv_bench "$@"
