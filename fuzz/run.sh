#!/bin/sh
# Builds the fuzzing harnesses with clang into build-fuzz/ and runs each for
# the given number of seconds (default 60). New inputs the fuzzer finds go to
# build-fuzz/corpus/, not into the project; a crash stops with its input
# saved in build-fuzz/ and a non-zero exit.
set -e
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKZV_BUILD_FUZZ=ON -DKZV_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --target kzv_fuzz_bytes kzv_fuzz_roundtrip kzv_fuzz_registry kzv_fuzz_marc kzv_fuzz_import
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for harness in bytes roundtrip registry marc import; do
    corpus=build-fuzz/corpus/$harness
    seeds="fuzz/corpus/$harness"
    # The bundled sample is a seed of the raw-bytes harness too.
    [ "$harness" = bytes ] && seeds="$seeds examples"
    # MARC records and RDF have pieces of their own.
    dict=fuzz/thesaurus.dict
    [ "$harness" = marc ] && dict=fuzz/marc.dict
    [ "$harness" = import ] && dict=fuzz/import.dict
    log=build-fuzz/$harness.log
    mkdir -p "$corpus"
    echo "fuzzing $harness for $SECONDS_EACH s"
    if ! build-fuzz/fuzz/kzv_fuzz_$harness -max_total_time="$SECONDS_EACH" -max_len=16384 \
        -dict="$dict" -artifact_prefix="build-fuzz/$harness-" -print_final_stats=1 \
        "$corpus" $seeds >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzzing $harness found a failure (log: $log)"
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
done
