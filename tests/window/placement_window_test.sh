#!/bin/bash
# The client area's place on the screen under a window manager that frames
# the window: openbox puts a title bar above it and a border around it, and
# the program must still show its client area with the top left at (196, 139),
# as it does on a bare X server.
#
# usage: placement_window_test.sh GAME_DIR
#   GAME_DIR holds the program `quinbell` and the files beside it.
# Exits 0 on success, 1 on a failure, 77 (skipped) when Xvfb or openbox is not
# installed. With QUINBELL_KEEP_SHOTS=DIR the screenshot is kept in DIR.

game_dir=${1:?usage: placement_window_test.sh GAME_DIR}
source "$(dirname "$0")/window_lib.sh"

if ! command -v openbox >/dev/null; then
    echo "SKIP: openbox is not installed"
    exit 77
fi

start_x_server
x_start_window_manager

start_game
wait_for_geometry "${client_width}x${client_height}+${client_x}+${client_y}"

# The window really stands in a frame, with a title bar above the client area.
extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS)
read -r left right top bottom <<<"$(sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)$/\1 \2 \3 \4/p' <<<"$extents")"
[ -n "${top:-}" ] && [ "$top" -gt 0 ] || fail "openbox put no frame around the window ($extents)"
parent=$(xwininfo -tree -id "$wid" | awk '/Parent window id:/ {print $4}')
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
[ "$parent" != "$root" ] || fail "the window was not framed: its parent is the root window"

# The frame stays put once placed: the window has not moved a second later.
sleep 1
geometry=$(window_geometry)
[ "$geometry" = "${client_width}x${client_height}+${client_x}+${client_y}" ] ||
    fail "the client area moved to $geometry after it was placed"
screenshot >/dev/null

quit_game
echo "PASS: under openbox (frame $left, $right, $top, $bottom) the client area stands at ($client_x, $client_y)"
