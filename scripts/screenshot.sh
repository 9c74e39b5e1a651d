#!/bin/sh
# Refreshes the README's screenshots: the editor on the sample thesaurus,
# drawn under a virtual display, in English (docs/screenshot.png) and in
# Czech (docs/screenshot-cs.png).
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cmake --build build --target kzv_screenshot
mkdir -p docs
shot() {
    env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="$1" NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
        build/kzv_screenshot examples/sample.kzv "$2" "Počítače"
    echo "$2"
}
shot C.UTF-8 docs/screenshot.png
shot cs_CZ.UTF-8 docs/screenshot-cs.png
