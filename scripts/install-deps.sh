#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
set -e
PACKAGES="build-essential cmake ninja-build pkg-config libwxgtk3.2-dev libgtest-dev libbenchmark-dev gettext xvfb xauth clang libclang-rt-dev"
MISSING=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || MISSING="$MISSING $p"
done
if [ -n "$MISSING" ]; then
    echo "Installing:$MISSING"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $MISSING
fi
