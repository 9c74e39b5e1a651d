# Shell functions for the tests that drive the running editor with real key
# presses from another process, as a user does. Each step waits for what the
# editor shows (a window, a menu, a file's content), never for a while: how
# long the editor takes depends on the machine's load. Sourced with KZV and
# DIR set; keeps the editor's process in PID and its main window in WINDOW.

fail() {
    echo "$1" >&2
    exit 1
}

# Runs the command until it succeeds; fails the test, naming what it waited
# for, when it has not after 20 s.
wait_until() {
    what=$1
    shift
    tries=200
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "no $what after 20 s"
        sleep 0.1
    done
}

# Starts the editor on the file.
start_editor() {
    LC_ALL=C.UTF-8 LANGUAGE= NO_AT_BRIDGE=1 "$KZV" "$1" &
    PID=$!
}

# Waits for the main window and points at its Czech tree, which has the focus
# at start: without a window manager keys go to the window under the pointer.
point_at_tree() {
    WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^KZV Manager' | head -1)
    [ -n "$WINDOW" ] || fail "no main window"
    eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
    xdotool mousemove --sync $((X + WIDTH / 4)) $((Y + HEIGHT / 4))
}

# The editor's windows shown: the main window, and each menu it pops up
# adds some.
shown_windows() {
    xdotool search --onlyvisible --pid "$PID" 2>/dev/null | wc -l
}
more_windows_than() {
    [ "$(shown_windows)" -gt "$1" ]
}
windows_back_to() {
    [ "$(shown_windows)" -eq "$1" ]
}

# The context menu of the selected heading, and in it the entry reached by
# the keys given: each key pressed once the menu it goes to is open, and the
# last one chooses the entry, which closes the menus.
from_context_menu() {
    before=$(shown_windows)
    shown=$before
    xdotool key Menu
    for next in "$@"; do
        wait_until "menu open" more_windows_than "$shown"
        shown=$(shown_windows)
        xdotool key "$next"
    done
    wait_until "closing of the menus" windows_back_to "$before"
}

file_holds() {
    [ "$(cat "$1")" = "$2" ]
}

# Waits until the file holds the text; shows both when it does not.
wait_for_file() {
    tries=200
    until file_holds "$1" "$2"; do
        tries=$((tries - 1))
        if [ "$tries" -eq 0 ]; then
            echo "expected:" >&2
            printf '%s' "$2" | cat -A >&2
            echo "the file holds:" >&2
            cat -A "$1" >&2
            exit 1
        fi
        sleep 0.1
    done
}
