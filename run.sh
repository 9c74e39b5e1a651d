#!/bin/sh
# Installs what is missing, builds, and starts the editor on the named file,
# or on the bundled sample thesaurus.
set -e
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
FILE="${1:-examples/sample.kzv}"
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
    echo "No display: run this from a desktop session, or headless as: xvfb-run -a ./run.sh $FILE" >&2
    exit 1
fi
exec build/kzv "$FILE"
