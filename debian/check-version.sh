#!/bin/sh
# Fails unless the version the programs are built with (CMakeLists.txt's
# KZV_VERSION, in the generated header given) is the changelog's.
set -eu
header=$1
package=$2
program=$(sed -n 's/^#define KZV_VERSION "\(.*\)"$/\1/p' "$header")
if [ -z "$program" ]; then
    echo "check-version: no KZV_VERSION in $header" >&2
    exit 1
fi
if [ "$program" != "$package" ]; then
    echo "check-version: CMakeLists.txt gives version $program, debian/changelog $package;" >&2
    echo "add a changelog entry: dch --newversion $program" >&2
    exit 1
fi
