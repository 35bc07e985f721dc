#!/bin/bash
# Double clicks and resizing in the real program in a real window. During the
# chase, a quick double left click in the left zone of the game screen sends
# the pursuer to the left and then, as the double click's press at the centre,
# to the centre; two quick right clicks there, or two quick left clicks 10
# pixels apart, are two presses and leave him by the left wall. Once the
# chase is lost and every timer is idle, the window is made small and then
# large again with the mouse away from it: the game screen comes back as it
# was, lost picture and all.
#
# usage: input_window_test.sh GAME_DIR WRITE_EXPECTED_SCENE
#   GAME_DIR holds the program `quinbell` and the files beside it;
#   WRITE_EXPECTED_SCENE is the tool that writes the expected pictures.
# Exits 0 on success, 1 on a failure, 77 (skipped) when Xvfb is not installed.
# With QUINBELL_KEEP_SHOTS=DIR the screenshots are kept in DIR.

game_dir=${1:?usage: input_window_test.sh GAME_DIR WRITE_EXPECTED_SCENE}
tool=${2:?usage: input_window_test.sh GAME_DIR WRITE_EXPECTED_SCENE}
source "$(dirname "$0")/window_lib.sh"

# The pursuer's box at each place, in pixels of the game screen's drawing area.
declare -A pursuer_box=([left]=102x353+42+127 [centre]=153x142+238+338)
# Where the clicks go: the left zone of the game screen, in client pixels.
left_x=$((pm_x + 100))
left_y=$((pm_y + 300))

# The part $2 of the game screen in screenshot $1, as a picture name to read.
on_pm() {
    local size=${2%%+*} at=${2#*+}
    echo "$1[$size+$((pm_x + ${at%+*}))+$((pm_y + ${at#*+}))]"
}

# Whether screenshot $1 shows the pursuer at place $2 as bp1 draws him there.
pursuer_shows() {
    [ "$(differing_pixels "$(on_pm "$1" "${pursuer_box[$2]}")" "$expected/pursuer.bmp[${pursuer_box[$2]}]")" = 0 ]
}

# Waits up to 5 s for the pursuer to show at place $1.
wait_for_pursuer() {
    local shot
    for _ in $(seq 50); do
        shot=$(screenshot)
        pursuer_shows "$shot" "$1" && return 0
        sleep 0.1
    done
    fail "$2: the pursuer does not stand at the $1 ($shot)"
}

# For a second, every screenshot shows him at the left and none at the centre.
stays_left() {
    local shot
    for _ in $(seq 10); do
        shot=$(screenshot)
        pursuer_shows "$shot" centre && fail "$1: the pursuer came to the centre ($shot)"
        pursuer_shows "$shot" left || fail "$1: the pursuer is not at the left ($shot)"
        sleep 0.1
    done
}

write_expected "$tool"
start_window
finish_opening

# Presses count from the first chase tick on, which writes the score meter.
for _ in $(seq 50); do
    all_of_colour "$(on_pm "$(screenshot)" "$lb0_box")" '#FF0000' || break
    sleep 0.1
done
wait_for_pursuer left "at the start of the chase"

xdotool mousemove --window "$wid" "$left_x" "$left_y" click --repeat 2 --delay 50 1 ||
    fail "xdotool could not double-click"
wait_for_pursuer centre "after a double click in the left zone"

xdotool mousemove --window "$wid" "$left_x" "$left_y" click --repeat 2 --delay 50 3 ||
    fail "xdotool could not right-click"
wait_for_pursuer left "after the first of two quick right clicks in the left zone"
stays_left "after two quick right clicks in the left zone"

xdotool mousemove --window "$wid" "$left_x" "$left_y" click 1 sleep 0.05 \
    mousemove --window "$wid" $((left_x + 10)) "$left_y" click 1 || fail "xdotool could not click"
stays_left "after two quick left clicks 10 pixels apart"

# She gets away in some 6 s; then the restart button waits and nothing ticks.
lost=
for _ in $(seq 180); do
    sleep 0.5
    shot=$(screenshot)
    if [ "$(pixel_colour "$shot" $((pm_x + 480 + 44)) $((pm_y + 88 + 5)))" = '#D4D0C8' ]; then
        lost=yes
        break
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the program ended during the chase"
done
[ -n "$lost" ] || fail "the restart button did not show within 90 s of the chase"
xdotool mousemove 1270 1010 || fail "xdotool could not move the mouse away"
sleep 0.3
before=$(screenshot)
xdotool windowsize "$wid" 200 150 || fail "xdotool could not shrink the window"
wait_for_geometry "200x150+${client_x}+${client_y}"
xdotool windowsize "$wid" "$client_width" "$client_height" || fail "xdotool could not grow the window"
wait_for_geometry "${client_width}x${client_height}+${client_x}+${client_y}"
back=
for _ in $(seq 20); do
    sleep 0.1
    after=$(screenshot)
    if [ "$(differing_pixels "$before" "$after")" = 0 ]; then
        back=yes
        break
    fi
done
if [ -z "$back" ]; then
    compare "$before" "$after" "$work/resize-differences.png" 2>/dev/null
    fail "made small and large again, the window does not show what it showed before (see resize-differences.png)"
fi

quit_game
echo "PASS: a double click, two right clicks and two clicks apart, and the lost screen kept through a resize"
