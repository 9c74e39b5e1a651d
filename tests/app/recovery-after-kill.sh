#!/bin/sh
# The running editor is killed (kill -9) once its last edit (a label, a new
# heading, deletes with undo and redo, typing in a panel) is done; started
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
. "$(dirname "$0")/../drive-editor.sh"

# The search window is shown once the editor has handled every key pressed
# before Ctrl+F: the edits those keys made are in the journal by then.
search_window_shown() {
    xdotool search --all --onlyvisible --pid "$PID" --name '^Search/History' >/dev/null 2>&1
}
title_says_modified() {
    case "$(xdotool getwindowname "$WINDOW")" in *"(modified)"*) return 0 ;; esac
    return 1
}
no_recovery_data() {
    [ -z "$(ls "$XDG_STATE_HOME/kzv")" ]
}
question_gone() {
    ! xdotool search --onlyvisible --name '^Recover unsaved changes' >/dev/null 2>&1
}

# $1: what the edits are, as commands; $2: the file saved after recovering them.
session() {
    printf '^_A^cEA\r\n^_B^cEB\r\n^_C^cEC\r\n' > "$DIR/t.kzv"
    cp "$DIR/t.kzv" "$DIR/original"
    start_editor "$DIR/t.kzv"
    point_at_tree
    eval "$1"
    xdotool key ctrl+f
    wait_until "search window after the edits" search_window_shown
    kill -9 "$PID"
    wait "$PID" 2>/dev/null || true
    PID=""
    cmp -s "$DIR/t.kzv" "$DIR/original" || fail "the killed editor wrote the file"

    start_editor "$DIR/t.kzv"
    timeout 20 xdotool search --sync --onlyvisible --name '^Recover unsaved changes' >/dev/null ||
        fail "no question after the kill"
    xdotool key Return
    wait_until "answer to the question" question_gone
    point_at_tree
    wait_until "\"(modified)\" in the title of the recovered document" title_says_modified
    cmp -s "$DIR/t.kzv" "$DIR/original" || fail "recovering wrote the file"
    xdotool key ctrl+s
    wait_for_file "$DIR/t.kzv" "$2"
    # The recovery data goes once the file is written.
    wait_until "removal of the recovery data after the save" no_recovery_data
    kill "$PID"
    wait "$PID" 2>/dev/null || true
    PID=""
}

# A label typed with F2, then a new child with its label.
session 'xdotool key Down F2; xdotool type --delay 30 X; xdotool key Return; from_context_menu n c;
         xdotool type --delay 30 Novy; xdotool key Return' \
    "$(printf '^_X^cEA\r\n^.^_Novy\r\n^_B^cEB\r\n^_C^cEC\r\n')"
# A heading deleted from the context menu, the deletion undone (back to what
# the file holds) and done again, another heading deleted.
session 'xdotool key Down Down; from_context_menu d; xdotool key ctrl+z ctrl+y Down; from_context_menu d' \
    "$(printf '^_C^cEC\r\n')"
# Typing in the Czech See panel (below the Czech tree, on the right): two
# lines, one step.
session 'xdotool key Down; xdotool mousemove --sync $((X + WIDTH * 3 / 8)) $((Y + HEIGHT * 5 / 6)) click 1;
         xdotool type --delay 30 Viz; xdotool key Return; xdotool type --delay 30 Dalsi' \
    "$(printf '^_A^aViz^aDalsi^cEA\r\n^_B^cEB\r\n^_C^cEC\r\n')"
