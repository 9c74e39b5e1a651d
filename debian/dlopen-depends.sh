#!/bin/sh
# Prints the dependency on the packages holding the libraries the programs
# load with dlopen, one "SONAME PATH" a line in the file given (written by
# CMake). Each is the package's own shlibs entry for that soname, version
# included, as dpkg-shlibdeps would give it for a linked library; the
# package name alone where it has none.
set -eu
list=$1
[ -s "$list" ] || { echo "dlopen-depends: no libraries in $list" >&2; exit 1; }
depends=""
while read -r soname path; do
    file=$(readlink -f "$path")
    package=$(dpkg-query -S "$file" | sed -n '1s/:.*//p')
    [ -n "$package" ] || { echo "dlopen-depends: no package holds $file" >&2; exit 1; }
    # libyaz.so.5 is "libyaz 5" in a shlibs file, libfoo-1.2.so "libfoo 1.2".
    case $soname in
        *.so.*) name=${soname%%.so.*}; version=${soname#*.so.} ;;
        *-*.so) base=${soname%.so}; name=${base%-*}; version=${base##*-} ;;
        *) name=; version= ;;
    esac
    dependency=$(dpkg-query --control-show "$package" shlibs 2>/dev/null |
                 awk -v n="$name" -v v="$version" '$1 == n && $2 == v { $1 = ""; $2 = ""; sub(/^ +/, ""); print; exit }')
    [ -n "$dependency" ] || dependency=${package%%:*}
    depends="${depends:+$depends, }$dependency"
done < "$list"
echo "$depends"
