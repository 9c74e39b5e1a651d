#!/bin/sh
# The running editor is killed (kill -9) two seconds after its last edit (a label,
# a new heading, deletes with undo and redo, typing in a panel); started
# again on the same file, it asks whether to recover, and Enter (Recover, the
# default) brings the edits back, unsaved, while the file itself was never
# written. Real key presses from another process drive both runs.
# Usage: recovery-after-kill.sh PATH-TO-KZV (under a display)
set -eu
KZV="$1"
DIR=$(mktemp -d)
PID=""
cleanup() {
    [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null || true
    rm -rf "$DIR"
}
trap cleanup EXIT INT TERM
export XDG_STATE_HOME="$DIR/state"

fail() {
    echo "$1" >&2
    exit 1
}
key() {
    xdotool key "$1"
    sleep 0.5
}
# Starts the editor on the file and points at its Czech tree: without a
# window manager keys go to the window under the pointer.
start() {
    LC_ALL=C.UTF-8 LANGUAGE= NO_AT_BRIDGE=1 "$KZV" "$DIR/t.kzv" &
    PID=$!
}
focus_tree() {
    WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^KZV Manager' | head -1)
    eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
    xdotool mousemove $((X + WIDTH / 4)) $((Y + HEIGHT / 4))
    sleep 0.5
}
wait_for_file() {
    for _ in $(seq 50); do
        [ "$(cat "$DIR/t.kzv")" = "$1" ] && return 0
        sleep 0.2
    done
    echo "expected:" >&2
    printf '%s' "$1" | cat -A >&2
    echo "the file holds:" >&2
    cat -A "$DIR/t.kzv" >&2
    exit 1
}

# $1: what the edits are, as keys; $2: the file saved after recovering them.
session() {
    printf '^_A^cEA\r\n^_B^cEB\r\n^_C^cEC\r\n' > "$DIR/t.kzv"
    cp "$DIR/t.kzv" "$DIR/original"
    start
    focus_tree
    eval "$1"
    sleep 2
    kill -9 "$PID"
    wait "$PID" 2>/dev/null || true
    PID=""
    cmp -s "$DIR/t.kzv" "$DIR/original" || fail "the killed editor wrote the file"

    start
    timeout 20 xdotool search --sync --onlyvisible --name '^Recover unsaved changes' >/dev/null ||
        fail "no question after the kill"
    sleep 0.5
    xdotool key Return
    focus_tree
    title=$(xdotool getwindowname "$WINDOW")
    case "$title" in *"(modified)"*) ;; *) fail "recovered, but not modified: $title" ;; esac
    cmp -s "$DIR/t.kzv" "$DIR/original" || fail "recovering wrote the file"
    key ctrl+s
    wait_for_file "$2"
    kill "$PID"
    wait "$PID" 2>/dev/null || true
    PID=""
    [ -z "$(ls "$XDG_STATE_HOME/kzv")" ] || fail "recovery data left after the save: $(ls "$XDG_STATE_HOME/kzv")"
}

# A label typed with F2, then a new child with its label.
session 'key Down; key F2; xdotool type --delay 30 X; key Return; key Menu; key n; key c;
         xdotool type --delay 30 Novy; key Return' \
    "$(printf '^_X^cEA\r\n^.^_Novy\r\n^_B^cEB\r\n^_C^cEC\r\n')"
# A heading deleted from the context menu, the deletion undone (back to what
# the file holds) and done again, another heading deleted.
session 'key Down; key Down; key Menu; key d; key ctrl+z; key ctrl+y; key Down; key Menu; key d' \
    "$(printf '^_C^cEC\r\n')"
# Typing in the Czech See panel (below the Czech tree, on the right): two
# lines, one step.
session 'key Down; xdotool mousemove $((X + WIDTH * 3 / 8)) $((Y + HEIGHT * 5 / 6)) click 1; sleep 0.5;
         xdotool type --delay 30 Viz; key Return; xdotool type --delay 30 Dalsi' \
    "$(printf '^_A^aViz^aDalsi^cEA\r\n^_B^cEB\r\n^_C^cEC\r\n')"
