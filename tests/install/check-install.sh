#!/bin/sh
# Installs the build into a temporary prefix and checks that a desktop gets
# what it needs: programs, catalog, desktop entry, icon, metainfo, file type
# and manual pages, the entry, the metainfo and the type passing their
# validators, and a file manager opening a thesaurus with the editor.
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
            share/man/man1/kzvtool.1 share/mime/packages/$id.xml; do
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
type=application/x-kzv-thesaurus
grep -qx "MimeType=$type;" "$desktop" || problem "the entry names no MimeType $type"
grep -q "<mediatype>$type</mediatype>" "$metainfo" || problem "metainfo names no mediatype $type"

# The file type: the install compiled the caches, the type's XML compiles
# without a word, and a desktop of this prefix alone knows a thesaurus by its
# name or, without one, by its first line, and opens it with the editor,
# passing the file (a stand-in kzv records its arguments).
[ -s "$prefix/share/mime/mime.cache" ] || problem "the install compiled no MIME cache"
[ -s "$prefix/share/applications/mimeinfo.cache" ] || problem "the install compiled no mimeinfo.cache"
export XDG_DATA_HOME="$prefix/home" XDG_CONFIG_HOME="$prefix/config" XDG_CONFIG_DIRS="$prefix/config"
export XDG_DATA_DIRS="$prefix/share:/usr/share"
words=$(update-mime-database "$prefix/share/mime" 2>&1)
[ -z "$words" ] || problem "update-mime-database: $words"
probe=$prefix/probe
mkdir -p "$probe" "$prefix/stand-in"
printf '^c\r\n' > "$probe/no-czech-label.kzv"
printf '^_Voda^cWater\r\n' > "$probe/thesaurus"
printf '\357\273\277^_Voda\r\n' > "$probe/with-signature"
printf 'Voda\r\n' > "$probe/plain"
for file in no-czech-label.kzv thesaurus with-signature plain; do
    expected=$type
    [ $file = plain ] && expected=text/plain
    found=$(gio info -a standard::content-type "$probe/$file" | sed -n 's/^ *standard::content-type: //p')
    [ "$found" = "$expected" ] || problem "$file is taken for '$found', not $expected"
done
cat > "$prefix/stand-in/kzv" <<EOF
#!/bin/sh
printf '%s\\n' "\$@" > "$prefix/arguments.part" && mv "$prefix/arguments.part" "$prefix/arguments"
EOF
chmod +x "$prefix/stand-in/kzv"
for file in no-czech-label.kzv thesaurus; do
    rm -f "$prefix/arguments"
    PATH="$prefix/stand-in:$PATH" gio open "$probe/$file" || problem "gio open $file"
    for wait in 1 2 3 4 5 6 7 8 9 10; do
        [ -e "$prefix/arguments" ] && break
        sleep 0.5
    done
    [ "$(cat "$prefix/arguments" 2>/dev/null)" = "$probe/$file" ] ||
        problem "opening $file started no 'kzv $probe/$file'"
done

# The catalog is the Czech one and the manual page formats cleanly.
msgunfmt "$prefix/share/locale/cs/LC_MESSAGES/kzv.mo" | grep -q '"&Soubor"' || problem "the catalog holds no Czech menu"
for page in kzv kzvtool; do
    warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/$page.1" 2>&1)
    [ -z "$warnings" ] || problem "$page.1 warnings: $warnings"
done
render() { groff -man -Tutf8 -P-cbou "$prefix/share/man/man1/$1.1" 2>/dev/null; }
render kzv | grep -q 'Shift+F10' || problem "kzv.1 lists no keys"
render kzv | tr -s ' \n' '  ' | grep -q 'every line ends in CR LF' || problem "kzv.1 names no CR LF line ends"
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
# Its name line and description name every kind of command, and the exit
# statuses say what skos gives when it leaves lines out.
section() { echo "$page" | sed -n "/^$1\$/,/^[A-Z]/p" | tr -s ' \n' '  '; }
for word in check compar export SKOS merge; do
    section NAME | grep -q "$word" || problem "the NAME of kzvtool.1 does not name $word"
    section DESCRIPTION | grep -q "$word" || problem "the DESCRIPTION of kzvtool.1 does not name $word"
done
section 'EXIT STATUS' | grep -q 'skos reported See Also lines that it left out' ||
    problem "kzvtool.1 does not say what skos exits with when it leaves lines out"

# One version: the one kzvtool gives names the manual pages and the newest
# release of the metainfo.
version=$("$prefix/bin/kzvtool" --version | sed -n 's/^kzvtool //p')
[ -n "$version" ] || problem "kzvtool --version gives no version"
for page in kzv kzvtool; do
    head -n 1 "$prefix/share/man/man1/$page.1" | grep -qF "\"KZV Manager $version\"" ||
        problem "$page.1 does not name version $version: $(head -n 1 "$prefix/share/man/man1/$page.1")"
done
grep -m 1 '<release ' "$metainfo" | grep -qF "version=\"$version\"" ||
    problem "the metainfo's newest release is not $version"

[ $fail -eq 0 ] && echo "1 passed, 0 failed: install into $prefix"
exit $fail
