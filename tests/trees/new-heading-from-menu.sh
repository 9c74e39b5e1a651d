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

printf '^_A^cEA\r\n^_B^cEB\r\n' > "$DIR/t.kzv"
LC_ALL=C.UTF-8 LANGUAGE= NO_AT_BRIDGE=1 "$KZV" "$DIR/t.kzv" &
PID=$!
WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^KZV Manager' | head -1)
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
# Without a window manager keys go to the window under the pointer: the
# Czech tree, which has the focus at start.
xdotool mousemove $((X + WIDTH / 4)) $((Y + HEIGHT / 4))
sleep 0.5
key() {
    xdotool key "$1"
    sleep 0.5
}
key Down   # the first heading, A
key Menu   # its context menu
key n      # New
key c      # Child
xdotool type --delay 30 Novy
key Return
key ctrl+s

EXPECTED=$(printf '^_A^cEA\r\n^.^_Novy\r\n^_B^cEB\r\n')
for _ in $(seq 50); do
    [ "$(cat "$DIR/t.kzv")" = "$EXPECTED" ] && exit 0
    sleep 0.2
done
echo "expected the new child Novy below A; the file holds:" >&2
cat -A "$DIR/t.kzv" >&2
exit 1
