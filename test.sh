#!/bin/sh
# Installs what is missing, builds, and runs every test under a virtual display.
set -e
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
cd build
NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure "$@"
