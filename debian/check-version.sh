#!/bin/sh
# Fails unless the version the programs are built with (CMakeLists.txt's
# KZV_VERSION, in the generated header given) is the packages' version (the
# one given, else debian/changelog's).
#     check-version.sh BUILD/generated/KzvVersion.h [VERSION]
set -eu
header=$1
package=${2:-$(dpkg-parsechangelog -l "$(dirname "$0")/changelog" -SVersion)}
program=$(sed -n 's/^#define KZV_VERSION "\(.*\)"$/\1/p' "$header")
if [ -z "$program" ]; then
    echo "check-version: no KZV_VERSION in $header" >&2
    exit 1
fi
if [ "$program" != "$package" ]; then
    echo "check-version: CMakeLists.txt gives version $program, debian/changelog $package;" >&2
    echo "add an entry for $program to debian/changelog (dch --newversion $program, from devscripts)" >&2
    exit 1
fi
