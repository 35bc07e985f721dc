#!/bin/bash
# A chase lost and restarted in the real program in a real window. After the
# opening, one click at the centre of the game screen brings the pursuer out
# from the left wall to the centre; he never advances, so the woman walks
# away, faster as his score rises, pausing whenever she looks back (the draws
# are real: the program seeds them from the time of day), until she gets
# away. The lost animation then ends with the lost picture squashed below a
# red band and the restart button shown, as the game's own code draws it; a
# click on the button puts the scene back as the opening left it.
#
# usage: chase_window_test.sh GAME_DIR WRITE_EXPECTED_SCENE
#   GAME_DIR holds the program `quinbell` and the files beside it;
#   WRITE_EXPECTED_SCENE is the tool that writes the expected pictures.
# Exits 0 on success, 1 on a failure, 77 (skipped) when Xvfb is not installed.
# With QUINBELL_KEEP_SHOTS=DIR the screenshots are kept in DIR.

game_dir=${1:?usage: chase_window_test.sh GAME_DIR WRITE_EXPECTED_SCENE}
tool=${2:?usage: chase_window_test.sh GAME_DIR WRITE_EXPECTED_SCENE}
source "$(dirname "$0")/window_lib.sh"

# In pixels of the game screen's drawing area.
centre_box=153x142+238+338
left_wall_box=215x405+0+75
cm2_box=89x41+480+88
# Two pixels of the restart button's face, clear of its caption and bevel;
# the street is red there.
cm2_face=("$((480 + 44)) $((88 + 5))" "$((480 + 4)) $((88 + 20))")
face_colour='#D4D0C8'

# The part $2 of the game screen in screenshot $1, as a picture name to read.
on_pm() {
    local size=${2%%+*} at=${2#*+}
    echo "$1[$size+$((pm_x + ${at%+*}))+$((pm_y + ${at#*+}))]"
}

cm2_shown() {
    local at
    for at in "${cm2_face[@]}"; do
        read -r x y <<<"$at"
        [ "$(pixel_colour "$1" $((pm_x + x)) $((pm_y + y)))" = "$face_colour" ] || return 1
    done
}

write_expected "$tool"
start_window
finish_opening

# The first chase tick writes the meters; until then presses do nothing. The
# score meter is empty and plain red before it.
ticked=
for _ in $(seq 50); do
    shot=$(screenshot)
    if ! all_of_colour "$(on_pm "$shot" "$lb0_box")" '#FF0000'; then
        ticked=yes
        break
    fi
    sleep 0.1
done
[ -n "$ticked" ] || fail "the score meter shows nothing 5 s after the opening ended"

# To the centre: the pursuer stands there as bp1 shows him, and the left wall
# region shows the wall alone again.
click_at $((pm_x + 320)) $((pm_y + 300))
moved=
for _ in $(seq 50); do
    shot=$(screenshot)
    if [ "$(differing_pixels "$(on_pm "$shot" "$centre_box")" "$expected/pursuer.bmp[$centre_box]")" = 0 ]; then
        moved=yes
        break
    fi
    sleep 0.1
done
[ -n "$moved" ] || fail "after a click at the centre the pursuer does not stand there ($shot)"
[ "$(differing_pixels "$(on_pm "$shot" "$left_wall_box")" "$expected/street.bmp[$left_wall_box]")" = 0 ] ||
    fail "the pursuer went to the centre but the left wall region does not show the wall alone ($shot)"
chase_began_ms=$(now_ms)

# She gets away in some 6 s of walking; her glances back pause her.
lost=
for _ in $(seq 180); do
    sleep 0.5
    shot=$(screenshot)
    if cm2_shown "$shot"; then
        lost=yes
        break
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the program ended during the chase"
done
[ -n "$lost" ] || fail "the restart button did not show within 90 s of the chase"
lost_ms=$(now_ms)

# The last frame of the lost animation, with the restart button over the
# scene; the button's caption, like the meters, is drawn in the real font.
# Below the lost picture the woman's walking picture for distance 5 still
# shows, as in the tool's chase without glances: every glance ends with her
# walking picture, and she only steps away while she walks.
name=${shot##*/}
name=${name%.*}
pm_area "$shot" "$work/$name-pm.ppm"
masked "$work/$name-pm.ppm" "$work/$name-pm-masked.ppm" "$lbd_box" "$lb0_box" "$cm2_box"
masked "$expected/lost.bmp" "$work/lost-masked.ppm" "$lbd_box" "$lb0_box" "$cm2_box"
wrong=$(differing_pixels "$work/$name-pm-masked.ppm" "$work/lost-masked.ppm")
if [ "$wrong" != 0 ]; then
    compare "$work/$name-pm-masked.ppm" "$work/lost-masked.ppm" "$work/$name-differences.png" 2>/dev/null
    fail "$wrong pixels of the game screen differ from the end of the lost animation (see $name-differences.png)"
fi

# The restart.
restart_ms=$(now_ms)
click_at $((pm_x + 480 + 44)) $((pm_y + 88 + 20))
restarted=
for _ in $(seq 50); do
    shot=$(screenshot)
    shot_ms=$(now_ms)
    if ! cm2_shown "$shot"; then
        restarted=yes
        break
    fi
done
[ -n "$restarted" ] || fail "a click on the restart button did not hide it"
check_zero_scene "$shot" "after the restart" $((shot_ms - restart_ms))

kill -0 "$game_pid" 2>/dev/null || fail "the program ended by itself"
quit_game

echo "PASS: to the centre, lost after $(((lost_ms - chase_began_ms) / 1000)) s, the lost animation's end as drawn by the game, and the restart's scene (the woman: $woman_picture)"
