#!/bin/sh
# New child chosen in the context menu of the running editor, with real key
# presses from another process: the label typed right after it becomes the
# new heading's label, and Save writes it. Only the editor's own event loop
# shows whether the label edit outlives the closing menu; the test process,
# which pumps events by hand, does not.
# Usage: new-heading-from-menu.sh PATH-TO-KZV (under a display)
set -eu
KZV="$1"
DIR=$(mktemp -d)
PID=""
cleanup() {
    [ -n "$PID" ] && kill "$PID" 2>/dev/null || true
    rm -rf "$DIR"
}
trap cleanup EXIT INT TERM
# Its recovery data goes with the test, never into the user's folder.
export XDG_STATE_HOME="$DIR/state"
. "$(dirname "$0")/../drive-editor.sh"

printf '^_A^cEA\r\n^_B^cEB\r\n' > "$DIR/t.kzv"
start_editor "$DIR/t.kzv"
point_at_tree
xdotool key Down # the first heading, A
# New, Child: the label edit starts once the menus have closed.
from_context_menu n c
xdotool type --delay 30 Novy
xdotool key Return ctrl+s

wait_for_file "$DIR/t.kzv" "$(printf '^_A^cEA\r\n^.^_Novy\r\n^_B^cEB\r\n')"
