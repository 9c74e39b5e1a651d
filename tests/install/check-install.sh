#!/bin/sh
# Installs the build into a temporary prefix and checks that a desktop gets
# what it needs: program, catalog, desktop entry, icon, metainfo and manual
# page, the entry and the metainfo passing their validators.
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
for file in bin/kzv share/locale/cs/LC_MESSAGES/kzv.mo share/applications/$id.desktop \
            share/icons/hicolor/scalable/apps/$id.svg share/metainfo/$id.metainfo.xml share/man/man1/kzv.1; do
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
grep -q "<binary>kzv</binary>" "$metainfo" || problem "metainfo names no binary kzv"

# The catalog is the Czech one and the manual page formats cleanly.
msgunfmt "$prefix/share/locale/cs/LC_MESSAGES/kzv.mo" | grep -q '"&Soubor"' || problem "the catalog holds no Czech menu"
page=$prefix/share/man/man1/kzv.1
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] || problem "manual page warnings: $warnings"
groff -man -Tutf8 -P-cbou "$page" 2>/dev/null | grep -q 'Shift+F10' || problem "the manual page lists no keys"

[ $fail -eq 0 ] && echo "1 passed, 0 failed: install into $prefix"
exit $fail
