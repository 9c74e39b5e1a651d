#!/bin/sh
# Installs the build into a temporary prefix and checks that a desktop gets
# what it needs: programs, catalog, desktop entry, icon, metainfo and manual
# pages, the entry and the metainfo passing their validators.
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail=0
problem() { echo "FAIL: $*"; fail=1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

id=cz.kzv.Manager
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
for file in bin/kzv bin/kzvtool share/locale/cs/LC_MESSAGES/kzv.mo share/applications/$id.desktop \
            share/icons/hicolor/scalable/apps/$id.svg share/metainfo/$id.metainfo.xml share/man/man1/kzv.1 \
            share/man/man1/kzvtool.1; do
    [ -s "$prefix/$file" ] || problem "not installed: $file"
done
[ -x "$prefix/bin/kzv" ] || problem "bin/kzv is not executable"
if command -v rsvg-convert >/dev/null; then
    for size in 16 32 48 64 128 256; do
        png=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
        # Width and height stand in the PNG header at bytes 16 to 23.
        header=$(od -An -tu4 --endian=big -j16 -N8 "$png" 2>/dev/null | tr -s ' ')
        [ "$header" = " $size $size" ] || problem "no ${size}x$size PNG icon"
    done
fi

desktop-file-validate "$desktop" || problem "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" >/dev/null || { appstreamcli validate --no-net "$metainfo"; problem "appstreamcli validate"; }

# The entry starts the installed program with the file as its argument, and
# every name it gives points at an installed file.
grep -qx 'Exec=kzv %f' "$desktop" || problem "Exec is not 'kzv %f'"
grep -qx "Icon=$id" "$desktop" || problem "Icon is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || problem "metainfo names no $id.desktop"
for binary in kzv kzvtool; do
    grep -q "<binary>$binary</binary>" "$metainfo" || problem "metainfo names no binary $binary"
done

# The catalog is the Czech one and the manual page formats cleanly.
msgunfmt "$prefix/share/locale/cs/LC_MESSAGES/kzv.mo" | grep -q '"&Soubor"' || problem "the catalog holds no Czech menu"
for page in kzv kzvtool; do
    warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/$page.1" 2>&1)
    [ -z "$warnings" ] || problem "$page.1 warnings: $warnings"
done
render() { groff -man -Tutf8 -P-cbou "$prefix/share/man/man1/$1.1" 2>/dev/null; }
render kzv | grep -q 'Shift+F10' || problem "kzv.1 lists no keys"
render kzv | tr -s ' \n' '  ' | grep -q 'every line ends in CR LF' || problem "kzv.1 does not say that lines end in CR LF"
# kzvtool.1 names every command and option that --help names, and the exit
# statuses.
help=$("$prefix/bin/kzvtool" --help)
names=$(echo "$help" | grep -o -e '--[a-z]*' -e 'kzvtool [a-z]*' -e '\b\(cz\|en\)\(-see\|-also\)\?\b' |
        sed 's/^kzvtool //' | sort -u)
[ -n "$names" ] || problem "kzvtool --help names nothing"
page=$(groff -man -Tascii -P-cbou "$prefix/share/man/man1/kzvtool.1" 2>/dev/null)
for name in $names; do
    echo "$page" | grep -q -e "$name\b" || problem "kzvtool.1 does not name $name"
done
echo "$page" | grep -q 'EXIT STATUS' || problem "kzvtool.1 gives no exit statuses"

[ $fail -eq 0 ] && echo "1 passed, 0 failed: install into $prefix"
exit $fail
