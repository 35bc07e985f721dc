#!/bin/bash
# The real program on an X screen of the given depth, with no window manager:
# the first slide shows in the panel, in its colours, and the program runs on
# and quits cleanly. On 15 and 16-bit screens each channel keeps only its top
# 5 or 6 bits, up to 8 levels of 255 lost in each; on a 30-bit screen the
# colours are exact, but the screenshot's conversion from 10 bits a channel can
# put a level one off; on a 24-bit screen they must be exact. The tolerance is
# ImageMagick's colour distance over the three channels together.
#
# usage: depths_window_test.sh GAME_DIR DEPTH [no-shared-memory]
#   GAME_DIR holds the program `quinbell` and the files beside it; DEPTH is
#   15, 16, 24 or 30. With `no-shared-memory` the X server offers no MIT-SHM,
#   and the pixels must reach it over the connection.
# Exits 0 on success, 1 on a failure, 77 (skipped) when Xvfb is not installed.
# With QUINBELL_KEEP_SHOTS=DIR the screenshots are kept in DIR.

game_dir=${1:?usage: depths_window_test.sh GAME_DIR DEPTH}
screen_depth=${2:?usage: depths_window_test.sh GAME_DIR DEPTH [no-shared-memory]}
no_shared_memory=
[ "${3:-}" = no-shared-memory ] && no_shared_memory=yes
source "$(dirname "$0")/window_lib.sh"

case $screen_depth in
15 | 16) tolerance=6% ;;
24) tolerance=0 ;;
30) tolerance=0.5% ;;
*) fail "no such depth: $screen_depth" ;;
esac

prepare_slides
start_x_server
depth=$(xdpyinfo | awk '/depth of root window/ {print $5; exit}')
[ "$depth" = "$screen_depth" ] || fail "the X server's root window is $depth bits deep, not $screen_depth"
if [ -n "$no_shared_memory" ] && xdpyinfo | grep -q MIT-SHM; then
    fail "the X server offers MIT-SHM all the same"
fi
start_game
wait_for_geometry "${client_width}x${client_height}+${client_x}+${client_y}"

# Prints where op1.bmp stands in screenshot $1, as slide_position does, with
# each channel allowed to be off by the tolerance.
slide_near() {
    convert "$1" -crop 405x305+3+3 +repage "$work/search.ppm"
    local found different at
    found=$(compare -metric AE -fuzz "$tolerance" -dissimilarity-threshold 1 -subimage-search \
        "$work/search.ppm" "$work/op1-part.ppm" null: 2>&1)
    read -r different _ at <<<"$found"
    [ "$different" = 0 ] || return 0
    echo "$((${at%,*} - 1)) $((${at#*,} - 1))"
}

shown=
for _ in $(seq 25); do
    shot=$(screenshot)
    if [ -n "$(slide_near "$shot")" ]; then
        shown=yes
        break
    fi
    sleep 0.2
done
[ -n "$shown" ] || fail "op1.bmp does not show on the $screen_depth-bit screen (tolerance $tolerance; see ${shot##*/})"

# The panel keeps shaking, and every present goes on working. Without shared
# memory a present reaches the server in several requests, so a screenshot
# can fall between two of them: one whole frame among a few is enough.
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the program ended by itself"
shown=
for _ in $(seq 5); do
    if [ -n "$(slide_near "$(screenshot)")" ]; then
        shown=yes
        break
    fi
    sleep 0.1
done
[ -n "$shown" ] || fail "op1.bmp went from the $screen_depth-bit screen"
quit_game
