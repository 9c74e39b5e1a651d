#!/bin/sh
# Fails when an #include between folders of src/ points up or sideways, or
# when the window-free core includes a window header. The layers, bottom up:
#   core <- model <- trees, panels, search, export (none includes another) <- app
# and tool on core only.
cd "$(dirname "$0")/../src" || exit 2

allowed() { # folder of the including file, folder included
    [ "$1" = "$2" ] && return 0
    case "$1:$2" in
        *:core) [ "$1" != core ] ;;
        trees:model | panels:model | search:model | export:model | app:*) [ "$2" != tool ] ;;
        *) return 1 ;;
    esac
}

status=0
for file in $(find . -name '*.h' -o -name '*.cpp' -o -name '*.inl' | sed 's|^\./||' | sort); do
    folder=${file%%/*}
    [ "$folder" = "$file" ] && folder=main
    for included in $(sed -n 's|^#include "\([a-z]*\)/.*|\1|p' "$file"); do
        [ "$folder" = main ] && [ "$included" = app ] && continue
        if ! allowed "$folder" "$included"; then
            echo "$file includes from $included/, which is not below $folder/"
            status=1
        fi
    done
done
if grep -rlE 'wx/(treectrl|frame|window|listbox|textctrl|menu|app)\.h' core; then
    echo "core/ includes a window header (files above)"
    status=1
fi
exit $status
