#!/bin/sh
# Builds the Debian packages kzv (the editor) and kzvtool (the command line)
# from this clone, in release mode, into build-deb/:
#     build-deb/kzv_VERSION_ARCH.deb  build-deb/kzvtool_VERSION_ARCH.deb
# Installs what is missing first. The build runs on a copy of the clone's
# files in build-deb/, so the clone itself is left as it was.
set -e
cd "$(dirname "$0")/.."
top=$(pwd)
scripts/install-deps.sh
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
# Whatever debian/control asks for beyond install-deps.sh's list.
if ! dpkg-checkbuilddeps >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get build-dep -y -qq ./
fi

version=$(dpkg-parsechangelog -SVersion)
out=$top/build-deb
source=$out/kzv-$version
rm -rf "$out"
mkdir -p "$source"
# The files git knows, committed or not, untracked ones too unless ignored;
# everything but build folders outside a clone.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        tar -cf - --null --no-recursion --ignore-failed-read -T - 2>/dev/null | tar -xf - -C "$source"
else
    tar -cf - --exclude='./build*' . | tar -xf - -C "$source"
fi

# The packages' build moves HOME elsewhere: the compiler cache is named,
# paths are hashed relative to the copy, so that another clone hits it too,
# and compiles with a precompiled header are cached (ccache needs these two
# sloppinesses for them).
if command -v ccache >/dev/null; then
    CCACHE_DIR=$(ccache -k cache_dir)
    CCACHE_BASEDIR=$source
    CCACHE_SLOPPINESS=pch_defines,time_macros
    export CCACHE_DIR CCACHE_BASEDIR CCACHE_SLOPPINESS
fi
(cd "$source" && dpkg-buildpackage -b -us -uc)
rm -rf "$source"
ls "$out"/*.deb
