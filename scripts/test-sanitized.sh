#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs the whole test suite in one process under a
# virtual display. Arguments go to the test programs (--gtest_filter=...).
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Line tables are enough for the sanitizers' reports and build much faster.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKZV_SANITIZE=ON >/dev/null
cmake --build build-sanitize --target kzv_tests kzv_core_tests kzv_catalogs
# Leaks are looked for too; the system libraries' own, kept until the process
# ends (fontconfig's font cache), are listed in lsan.supp.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build-sanitize/tests/kzv_core_tests "$@"
NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build-sanitize/tests/kzv_tests "$@"
