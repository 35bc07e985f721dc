#!/bin/bash
# The ending as the real program shows it in a real window, reached through
# the shortcut button just right of the client area: the window is widened
# (there is no window manager, so the program gets the new size as it is) until
# the button shows, and the first click lays the story panel at (0, 0) over
# the game screen, red with the profile on the right, exactly as the ending
# picture holds it. Every further click runs one more ending tick at once: the
# three frames over the lips, one after another, then the closing line, then
# the credits and the endless shake, which carries the panel's drawing along.
#
# usage: ending_window_test.sh GAME_DIR WRITE_EXPECTED_SCENE
#   GAME_DIR holds the program `quinbell` and the files beside it;
#   WRITE_EXPECTED_SCENE is the tool that writes the expected pictures.
# Exits 0 on success, 1 on a failure, 77 (skipped) when Xvfb is not installed.
# With QUINBELL_KEEP_SHOTS=DIR the screenshots are kept in DIR.

game_dir=${1:?usage: ending_window_test.sh GAME_DIR WRITE_EXPECTED_SCENE}
tool=${2:?usage: ending_window_test.sh GAME_DIR WRITE_EXPECTED_SCENE}
source "$(dirname "$0")/window_lib.sh"

wide_width=760
wide_height=520
command2_box=25x33+648+64
command2_x=$((648 + 12))
command2_y=$((64 + 16))
# On the panel's drawing area: the closing line and the credit lines, each
# with the red background of the ground. The last two credit lines share row
# 424, where the lower one lies over the upper one.
label1_box=457x33+16+8
credit_boxes=(161x17+16+376 161x16+16+408 161x17+16+424)
# Where each frame lies in the ending picture, and the square of the lips on
# the panel that each one replaces.
frames=(296+194 12+16 11+118 9+229)
lips=+296+194

write_expected "$tool"

# The panel's drawing area as the ending draws it, with frame 0 (the
# profile's own lips) to 3 over the lips. What a comparison takes of it: all
# but the top row and the left column, which leave the screen when the shake
# takes the panel 3 pixels up or left, and with the labels left out.
shifted() {
    local size=${1%%+*} at=${1#*+}
    echo "$size+$((${at%+*} - 1))+$((${at#*+} - 1))"
}
convert -size 640x480 xc:'#FF0000' \( "$expected/ending.bmp" -crop 400x480+240+0 +repage \) \
    -geometry +240+0 -composite "$work/ending-base.ppm" || fail "cannot build the ending's picture"
for k in 0 1 2 3; do
    convert "$work/ending-base.ppm" \( "$expected/ending.bmp" -crop "90x90+${frames[$k]}" +repage \) \
        -geometry "$lips" -composite "$work/ending$k.ppm" || fail "cannot build frame $k"
    masked "$work/ending$k.ppm[639x479+1+1]" "$work/ending$k-masked.ppm" "$(shifted "$label1_box")" \
        "$(shifted "${credit_boxes[0]}")" "$(shifted "${credit_boxes[1]}")" "$(shifted "${credit_boxes[2]}")"
done
# The square of the lips in each frame, and what each label's box shows while
# the label is hidden.
for k in 0 1 2 3; do
    crop "$work/ending$k.ppm" "90x90$lips" "$work/lips$k.ppm"
done
for box in "$label1_box" "${credit_boxes[@]}"; do
    crop "$work/ending0.ppm" "$box" "$work/hidden-$box.ppm"
done

# Where the panel stands in screenshot $1: sets panel_left and panel_top, or
# returns 1 when the red ground is not there or stands outside the shake's
# range, -3 to 2 on each axis. The red ground's right edge crosses client row
# 60 at x 641 + left, where the ending picture is red too, and its bottom edge
# crosses client column 100 at y 481 + top; the first pixels beyond them are
# the panel's own border and background. (Further out, with the panel 3 pixels
# left, the game screen's last column shows, red too.)
panel_place() {
    local right bottom
    right=$(convert "$1" -crop 40x1+625+60 +repage -depth 8 txt:- |
        awk -F'[,:]' 'NR > 1 && !/#FF0000/ {if (NR > 2) print $1 - 1; exit}')
    bottom=$(convert "$1" -crop 1x40+100+465 +repage -depth 8 txt:- |
        awk -F'[,:]' 'NR > 1 && !/#FF0000/ {if (NR > 2) print $2 - 1; exit}')
    [ -n "$right" ] && [ -n "$bottom" ] || return 1
    panel_left=$((625 + right - 641))
    panel_top=$((465 + bottom - 481))
    [ "$panel_left" -ge -3 ] && [ "$panel_left" -le 2 ] && [ "$panel_top" -ge -3 ] && [ "$panel_top" -le 2 ]
}

# What label box $2 (on the panel's drawing area) shows in screenshot $1 with
# the panel at its place: "hidden" when it shows the ending's drawing there
# unchanged; "shown" when it shows text on the red background instead: only
# pure red and its blends with dark text, red above all, and some dark text;
# anything else is "wrong".
label_state() {
    local shot=$1 box=$2
    local size=${box%%+*} at=${box#*+}
    local part="${shot}[$size+$((2 + panel_left + ${at%+*}))+$((2 + panel_top + ${at#*+}))]"
    if [ "$(differing_pixels "$part" "$work/hidden-$box.ppm")" = 0 ]; then
        echo hidden
        return
    fi
    convert "$part" -depth 8 -format %c histogram:info:- | awk '
        {
            count = $0; sub(/:.*/, "", count); gsub(/ /, "", count)
            rgb = $0; sub(/^[^(]*\(/, "", rgb); sub(/\).*/, "", rgb); gsub(/ /, "", rgb); split(rgb, c, ",")
            total += count
            if (c[1] == 255 && c[2] == 0 && c[3] == 0) red += count
            else if (c[2] == 0 && c[3] == 0) { if (c[1] < 128) dark += count }
            else other += count
        }
        END { print (other == 0 && red * 2 > total && dark >= 10) ? "shown" : "wrong" }'
}

# Reads what screenshot $1 shows of the ending: sets panel_left and
# panel_top, frame (0 to 3, the lips' frame), closing (the closing line's
# state) and credits (the credit lines' state, all three alike). Returns 1
# when the red ground is not there (yet); fails on anything else that is not
# the ending. With $2 "quick" it looks at the square of the lips and the first
# credit line alone, and not at the rest of the panel.
frame=
read_ending() {
    local shot=$1 mode=${2:-full} name=${1##*/}
    name=${name%.*}
    panel_place "$shot" || return 1
    # The frames come in order: the last one seen is the likeliest.
    local last=${frame:-0} k
    frame=
    if [ "$mode" = quick ]; then
        local lips_at="90x90+$((2 + panel_left + 296))+$((2 + panel_top + 194))"
        for k in $(seq "$last" 3) $(seq 0 $((last - 1))); do
            if [ "$(differing_pixels "${shot}[$lips_at]" "$work/lips$k.ppm")" = 0 ]; then
                frame=$k
                break
            fi
        done
        [ -n "$frame" ] || fail "the square of the lips shows none of the profile's frames ($name)"
    else
        masked "${shot}[639x479+$((3 + panel_left))+$((3 + panel_top))]" "$work/$name-masked.ppm" "$(shifted "$label1_box")" \
            "$(shifted "${credit_boxes[0]}")" "$(shifted "${credit_boxes[1]}")" "$(shifted "${credit_boxes[2]}")"
        for k in $(seq "$last" 3) $(seq 0 $((last - 1))); do
            if [ "$(differing_pixels "$work/$name-masked.ppm" "$work/ending$k-masked.ppm")" = 0 ]; then
                frame=$k
                break
            fi
        done
        if [ -z "$frame" ]; then
            compare "$work/$name-masked.ppm" "$work/ending$last-masked.ppm" "$work/$name-differences.png" 2>/dev/null
            fail "the panel at ($panel_left, $panel_top) shows neither the red ground with the profile nor one of its frames ($name, $name-differences.png)"
        fi
    fi
    closing=$(label_state "$shot" "$label1_box")
    [ "$closing" = wrong ] && fail "the closing line's box on the panel shows neither the ending nor text on red ($name)"
    credits=
    local box state boxes=("${credit_boxes[@]}")
    [ "$mode" = quick ] && boxes=("${credit_boxes[1]}")
    for box in "${boxes[@]}"; do
        state=$(label_state "$shot" "$box")
        [ "$state" = wrong ] && fail "the credit line's box $box on the panel shows neither the ending nor text on red ($name)"
        [ -n "$credits" ] && [ "$state" != "$credits" ] && fail "only some credit lines are shown ($name)"
        credits=$state
    done
    return 0
}

# The ending's steps in order, each with the ending ticks that show it: the
# profile on ticks 1 and 2, a frame from ticks 3, 6 and 9, the closing line
# from tick 12 and the credits from tick 14 on.
step_of() {
    case "$frame $closing $credits" in
    "0 hidden hidden") echo "0 1 2" ;;
    "1 hidden hidden") echo "1 3 5" ;;
    "2 hidden hidden") echo "2 6 8" ;;
    "3 hidden hidden") echo "3 9 11" ;;
    "3 shown hidden") echo "4 12 13" ;;
    "3 shown shown") echo "5 14 1000" ;;
    *) echo "" ;;
    esac
}
step_names=("the profile" "frame 1" "frame 2" "frame 3" "the closing line" "the credits")

start_window
finish_opening

xdotool windowsize "$wid" "$wide_width" "$wide_height" || fail "xdotool could not resize the window"
wait_for_geometry "${wide_width}x${wide_height}+${client_x}+${client_y}"
# The button shows once the program has taken the new size.
shown=
for _ in $(seq 50); do
    colours=$(convert "$(screenshot)[$command2_box]" -format %c histogram:info:- | wc -l)
    if [ "$colours" -gt 1 ]; then
        shown=yes
        break
    fi
    sleep 0.1
done
[ -n "$shown" ] || fail "Command2 does not show at (648, 64) in the widened window"

# The first click: the panel, red with the profile, at (0, 0).
first_click_ms=$(now_ms)
click_at "$command2_x" "$command2_y"
clicks=1
begun=
for _ in $(seq 50); do
    shot=$(screenshot)
    if read_ending "$shot"; then
        begun=yes
        break
    fi
    sleep 0.1
done
[ -n "$begun" ] || fail "the first click on Command2 did not lay the red panel over the game screen"
[ "$panel_left $panel_top" = "0 0" ] || fail "the ending's panel stands at ($panel_left, $panel_top), not (0, 0)"
[ "$frame $closing $credits" = "0 hidden hidden" ] ||
    fail "the first ending tick shows frame $frame, the closing line $closing and the credits $credits"

# Each further click runs one ending tick at once, so the clicks come in
# bursts, each to the first tick of the next step: 2 clicks to tick 3 (frame
# 1), 3 to tick 6 (frame 2), 3 to 9 (frame 3), 3 to 12 (the closing line) and
# 2 to 14 (the credits). After each burst the screen must come to that step;
# only Timer5, which ticks on its own every 2 s since the first click, can take
# it further, by one step at most for every 2 s passed.
step=0
for burst in "2 1" "3 2" "3 3" "3 4" "2 5"; do
    read -r count wanted <<<"$burst"
    xdotool mousemove --window "$wid" "$command2_x" "$command2_y" click --repeat "$count" --delay 40 1 ||
        fail "xdotool could not click Command2"
    clicks=$((clicks + count))
    reached=
    for _ in $(seq 30); do
        shot=$(screenshot)
        elapsed=$(($(now_ms) - first_click_ms))
        read_ending "$shot" quick || fail "after $clicks clicks the red panel is gone or stands outside the shake's range ($shot)"
        last=$step
        read -r step least _ <<<"$(step_of)"
        [ -n "$step" ] || fail "after $clicks clicks: frame $frame with the closing line $closing and the credits $credits is no step of the ending ($shot)"
        [ "$step" -ge "$last" ] || fail "after $clicks clicks ${step_names[$step]} came back after ${step_names[$last]}"
        if [ "$step" -ge "$wanted" ]; then
            [ "$step" = "$wanted" ] || [ "$least" -le $((clicks + elapsed / 2000)) ] ||
                fail "$clicks clicks in $elapsed ms brought ${step_names[$step]}, which ending tick $least first shows"
            reached=yes
            break
        fi
        sleep 0.1
    done
    [ -n "$reached" ] || fail "$clicks clicks on Command2 did not bring ${step_names[$wanted]}; the screen shows ${step_names[$step]}"
    if [ "$step" -lt 5 ] && [ "$panel_left $panel_top" != "0 0" ]; then
        fail "the panel moved before the credits, to ($panel_left, $panel_top)"
    fi
    [ "$step" = 5 ] && break
done
# The whole panel with the credits, wherever the shake has taken it by now.
read_ending "$shot" || fail "the red panel is gone with the credits ($shot)"
[ "$(step_of)" = "5 14 1000" ] || fail "the panel with the credits does not show frame 3 and the closing line ($shot)"

# The endless shake: the panel moves and keeps its drawing, labels and all.
first_place="$panel_left $panel_top"
moved=
for _ in $(seq 10); do
    sleep 0.5
    shot=$(screenshot)
    read_ending "$shot" || fail "during the shake the red panel is gone or stands outside the shake's range ($shot)"
    [ "$(step_of)" = "5 14 1000" ] || fail "the shaking panel does not show frame 3, the closing line and the credits ($shot)"
    if [ "$panel_left $panel_top" != "$first_place" ]; then
        moved=yes
        break
    fi
done
[ -n "$moved" ] || fail "the panel does not shake: it stays at ($first_place) with the credits shown"

kill -0 "$game_pid" 2>/dev/null || fail "the program ended by itself"
quit_game

echo "PASS: the ending from Command2: the profile, three frames, the closing line and the credits in $clicks clicks ($elapsed ms), then the shake from ($first_place) to ($panel_left $panel_top)"
