#!/bin/bash
# The real program in a real window, under an X server of its own with no
# window manager: the window's caption, icon, frame hints, size and place; the
# first slide standing inside the shaking panel's border; three clicks of the
# next button that bring the second and third slides and then take the panel
# away, uncovering the game screen; and a clean exit when asked to quit.
#
# usage: opening_window_test.sh GAME_DIR
#   GAME_DIR holds the program `quinbell` and the files beside it.
# Exits 0 on success, 1 on a failure, 77 (skipped) when Xvfb is not installed.
# With QUINBELL_KEEP_SHOTS=DIR the screenshots are kept in DIR.

game_dir=${1:?usage: opening_window_test.sh GAME_DIR}
source "$(dirname "$0")/window_lib.sh"

caption='クインベル　～ミルフェア～'

prepare_slides
start_x_server
start_game

# --- the window ---

name=$(LC_ALL=C.UTF-8 xprop -id "$wid" _NET_WM_NAME)
[ "$name" = "_NET_WM_NAME(UTF8_STRING) = \"$caption\"" ] || fail "caption: $name"

icon=$(xprop -id "$wid" _NET_WM_ICON | head -n 1)
[[ "$icon" == *"Icon (32 x 32)"* ]] || fail "icon: $icon"

# Functions resize, move and close; decorations border, resize handles, title
# and menu: no maximise and no minimise button.
hints=$(xprop -id "$wid" _MOTIF_WM_HINTS)
[ "$hints" = "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x26, 0x1e, 0x0, 0x0" ] || fail "frame hints: $hints"

# The window is placed just after it shows.
geometry="${client_width}x${client_height}+${client_x}+${client_y}"
wait_for_geometry "$geometry"

# --- the panel ---

first=$(wait_for_slide op1) || fail "op1.bmp is not shown inside the panel's border at the top left"
# The panel shakes: within a second the slide shows somewhere else, and always
# within the panel's range.
moved=
for _ in $(seq 10); do
    position=$(slide_position op1 "$(screenshot)")
    [ -n "$position" ] || fail "op1.bmp left its place in the shaking panel"
    if [ "$position" != "$first" ]; then
        moved=yes
        break
    fi
    sleep 0.1
done
[ -n "$moved" ] || fail "the panel does not shake: op1.bmp stays at $first"

click_next
wait_for_slide op2 >/dev/null || fail "the first click on the next button did not bring op2.bmp"
click_next
wait_for_slide op3 >/dev/null || fail "the second click on the next button did not bring op3.bmp"
click_next

# The third click takes the panel away: no slide is left, and the game screen
# shows in its place: the street's pure red ground and pure blue walls.
gone=
for _ in $(seq 25); do
    sleep 0.2
    shot=$(screenshot)
    [ -n "$(slide_position op3 "$shot")" ] && continue
    [ -n "$(slide_position op1 "$shot")" ] && fail "op1.bmp came back after the third click"
    colours=$(convert "$shot" -crop 640x480+2+2 +repage -format %c histogram:info:-)
    if grep -q '#FF0000' <<<"$colours" && grep -q '#0000FF' <<<"$colours"; then
        gone=yes
        break
    fi
done
[ -n "$gone" ] || fail "after the third click the panel is still there or the game screen does not show"

kill -0 "$game_pid" 2>/dev/null || fail "the program ended by itself"
quit_game

echo "PASS: window ${geometry}, caption, icon and frame hints; op1.bmp at $first, shaking; three clicks uncover the game"
