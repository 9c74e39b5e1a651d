#!/bin/sh
# Extracts the translatable texts of src/ into po/kzv.pot and merges them into
# every po/<language>.po; new texts arrive there untranslated, changed ones
# fuzzy. With --check nothing is written: it fails when a text of the
# sources has no finished translation in a catalog, or a catalog is invalid.
set -e
cd "$(dirname "$0")/.."

# The version CMakeLists.txt gives the program.
version=$(sed -n 's/^set(KZV_VERSION \([^)]*\))$/\1/p' CMakeLists.txt)

extract() {
    # Sorted names: the same sources give the same template.
    find src -name '*.cpp' -o -name '*.h' -o -name '*.inl' | LC_ALL=C sort |
        xgettext --files-from=- --output="$1" --language=C++ --from-code=UTF-8 \
            --keyword=_ --keyword=wxPLURAL:1,2 --keyword=wxTRANSLATE \
            --keyword=wxGetTranslation:1 --keyword=wxGetTranslation:1,2 \
            --keyword=wxGETTEXT_IN_CONTEXT:1c,2 --keyword=wxGETTEXT_IN_CONTEXT_PLURAL:1c,2,3 \
            --add-comments=TRANSLATORS: --add-location=file --no-wrap \
            --package-name="KZV Manager" --package-version="$version"
    sed -i -e '1s/.*/# Message catalog template of KZV Manager./' -e 's/charset=CHARSET/charset=UTF-8/' "$1"
}

pot=$(mktemp)
trap 'rm -f "$pot"' EXIT
extract "$pot"

if [ "${1:-}" = "--check" ]; then
    status=0
    for po in po/*.po; do
        msgfmt --check --output-file=/dev/null "$po" || status=1
        # Untranslated and fuzzy entries count as missing.
        if ! msgcmp "$po" "$pot" 2>/dev/null; then
            echo "$po lacks these translations (run scripts/update-po.sh, then translate):"
            for kind in --untranslated --only-fuzzy; do
                msgmerge --quiet --no-wrap "$po" "$pot" | msgattrib --no-obsolete --no-location $kind |
                    sed -n '1,/^$/d; /^msgid/,/^msgstr/{/^msgstr/!p}'
            done
            status=1
        fi
    done
    exit $status
fi

# The template is rewritten only when a text changed, not for a new date.
diff -q -I '^"POT-Creation-Date:' po/kzv.pot "$pot" >/dev/null 2>&1 || cat "$pot" >po/kzv.pot
for po in po/*.po; do
    msgmerge --quiet --update --backup=none --no-wrap --add-location=file "$po" po/kzv.pot
    printf '%s: ' "$po"
    msgfmt --check --statistics --output-file=/dev/null "$po"
done
