# Shared by the real-window tests, sourced by each of them: an X server of the
# test's own with no window manager, the program started in it, screenshots,
# clicks, the opening played through, and comparisons of parts of a screenshot
# with expected pictures.
#
# The sourcing script sets `game_dir` (the folder of the program `quinbell`
# and the files beside it) before it calls start_game. Everything lives in
# $work, removed at exit; with QUINBELL_KEEP_SHOTS=DIR the pictures made there
# (screenshots and the parts of them that were compared) are kept in DIR as
# PNG. On the way pictures are written as 8-bit PPM, which is quick to write
# and to read. A test exits 0 on success, 1 on a failure and 77 (skipped) when
# Xvfb is not installed.

set -u

source "$(dirname "${BASH_SOURCE[0]}")/../lib/x_session.sh"

if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed"
    exit 77
fi

client_width=645
client_height=486
client_x=196
client_y=139
# The game screen's drawing area starts 2 pixels into the client area, inside
# its border, and so does the story panel's while the panel stands at (0, 0).
pm_x=2
pm_y=2
# The next button lies at (496, 424) of the panel's drawing area, 105x33 in
# size; its middle stays on it however the panel shakes (by at most 3 pixels).
next_button_x=$((2 + 496 + 52))
next_button_y=$((2 + 424 + 16))
# The meters lie on the game screen; their captions are drawn in the real
# fonts, which the expected pictures do not have.
lbd_box=153x33+72+8
lb0_box=209x33+424+8
# The woman's picture on the game screen.
woman_box=100x200+270+140

x_fail=fail
wid=

keep_shots() {
    if [ -n "${QUINBELL_KEEP_SHOTS:-}" ] && mkdir -p "$QUINBELL_KEEP_SHOTS"; then
        local picture name
        for picture in "$work"/*.png "$work"/*.ppm; do
            [ -f "$picture" ] || continue
            name=${picture##*/}
            convert "$picture" "$QUINBELL_KEEP_SHOTS/${name%.*}.png" 2>/dev/null
        done
    fi
}
x_session_begin keep_shots

fail() {
    x_print_failure "FAIL: $*" "$work/game.log"
    exit 1
}

# Milliseconds on the wall clock.
now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# Starts an X server of the test's own (see x_start_server for the options a
# test may set) and points DISPLAY at it.
start_x_server() {
    x_start_server
}

# Starts the program in its folder and waits for its window; sets game_pid and
# wid.
start_game() {
    [ -x "$game_dir/quinbell" ] || fail "no program at $game_dir/quinbell"
    x_start_program "$game_dir" "$work/game.log" - ./quinbell
    game_pid=$x_program_pid
    wid=$(x_wait_for_window "$game_pid")
    [ -n "$wid" ] || fail "no window of the program showed within 20 s"
}

# Prints the client area's geometry as WIDTHxHEIGHT+X+Y.
window_geometry() {
    xwininfo -id "$wid" | awk -F: '/Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
        /^ *Width/ {w = $2} /^ *Height/ {h = $2}
        END {gsub(/ /, "", x); gsub(/ /, "", y); gsub(/ /, "", w); gsub(/ /, "", h);
             print w "x" h "+" x "+" y}'
}

# Waits up to 5 s for the client area to have the geometry $1; the program
# places its window just after it shows.
wait_for_geometry() {
    local wanted=$1 geometry=
    for _ in $(seq 50); do
        geometry=$(window_geometry)
        [ "$geometry" = "$wanted" ] && return 0
        sleep 0.1
    done
    fail "client area $geometry, not $wanted"
}

# Starts the server and the program and waits for the window to stand at its
# designed place and size.
start_window() {
    start_x_server
    start_game
    wait_for_geometry "${client_width}x${client_height}+${client_x}+${client_y}"
}

# Takes a screenshot of the client area and prints its file name, which sorts
# in the order the screenshots were taken.
screenshot() {
    local shot="$work/shot-$(date +%s%N).ppm"
    x_screenshot "$wid" "$shot" -depth 8
    echo "$shot"
}

# Clicks the left button at client pixel ($1, $2).
click_at() {
    xdotool mousemove --window "$wid" "$1" "$2" click 1 || fail "xdotool could not click at ($1, $2)"
}

# Writes the part $2 (an ImageMagick geometry WxH+X+Y) of picture $1 to $3.
# Where a picture is read, a part of it can also be named as FILE[WxH+X+Y].
crop() {
    convert "$1" -crop "$2" +repage "$3" || fail "cannot crop $2 of $1"
}

# Prints how many pixels of pictures $1 and $2 differ; pictures of different
# sizes count as wholly different.
differing_pixels() {
    local count
    count=$(compare -metric AE "$1" "$2" null: 2>&1)
    case $count in
    '' | *[!0-9]*) echo 999999999 ;;
    *) echo "$count" ;;
    esac
}

# Whether picture $1 is a single colour $2 (#RRGGBB) throughout.
all_of_colour() {
    local colours
    colours=$(convert "$1" -depth 8 -format %c histogram:info:-) || return 1
    [ "$(wc -l <<<"$colours")" = 1 ] && grep -qi "$2" <<<"$colours"
}

# The colour of client pixel ($2, $3) of screenshot $1, as #RRGGBB.
pixel_colour() {
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 -format '#%[hex:u.p{0,0}]' info:- 2>/dev/null
}

# Writes picture $1 to $2 with the boxes $3... (geometries WxH+X+Y) painted
# over in one colour, to leave them out of a comparison.
masked() {
    local in=$1 out=$2 box draws=()
    shift 2
    for box in "$@"; do
        local size=${box%%+*} at=${box#*+}
        local w=${size%x*} h=${size#*x} x=${at%+*} y=${at#*+}
        draws+=(-draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
    done
    convert "$in" +repage -fill '#00FF00' "${draws[@]}" "$out" || fail "cannot mask $in"
}

# --- the opening ---

# Makes the parts of the slides that slide_position looks for.
prepare_slides() {
    local slide
    for slide in op1 op2 op3; do
        [ -f "$game_dir/$slide.bmp" ] || fail "no $slide.bmp in $game_dir"
        convert "$game_dir/$slide.bmp" -crop 400x300+4+4 +repage "$work/$slide-part.ppm" || fail "cannot read $slide.bmp"
    done
}

# Prints where slide $1 stands in screenshot $2: the client pixel of the
# slide's top left, as "X Y", or nothing when it is not there. The panel's
# place shakes between -3 and 2 on each axis and the slide lies 2 pixels inside
# its border, so the slide's corner is searched for from -1 to 4; a part of the
# slide from (4, 4), clear of the next button, is compared pixel for pixel.
slide_position() {
    local slide=$1 shot=$2
    convert "$shot" -crop 405x305+3+3 +repage "$work/search.ppm"
    local found
    found=$(compare -metric AE -dissimilarity-threshold 1 -subimage-search \
        "$work/search.ppm" "$work/$slide-part.ppm" null: 2>&1)
    # "DIFFERENT_PIXELS @ X,Y"
    read -r different _ at <<<"$found"
    [ "$different" = 0 ] || return 0
    echo "$((${at%,*} - 1)) $((${at#*,} - 1))"
}

# Waits up to 5 s for slide $1 to show and prints its position.
wait_for_slide() {
    local slide=$1 position
    for _ in $(seq 25); do
        position=$(slide_position "$slide" "$(screenshot)")
        if [ -n "$position" ]; then
            echo "$position"
            return 0
        fi
        sleep 0.2
    done
    return 1
}

click_next() {
    click_at "$next_button_x" "$next_button_y"
}

# Plays the opening through: each slide in turn, a click of the next button
# once it shows, and then waits for the panel to go. Sets opening_ended_ms to
# the time just before the third click, uncovered_shot to the first screenshot
# without the panel and uncovered_ms to the time just after it was taken.
finish_opening() {
    prepare_slides
    wait_for_slide op1 >/dev/null || fail "op1.bmp did not show"
    click_next
    wait_for_slide op2 >/dev/null || fail "the first click on the next button did not bring op2.bmp"
    click_next
    wait_for_slide op3 >/dev/null || fail "the second click on the next button did not bring op3.bmp"
    opening_ended_ms=$(now_ms)
    click_next
    uncovered_shot=
    local shot
    for _ in $(seq 100); do
        shot=$(screenshot)
        uncovered_ms=$(now_ms)
        if [ -z "$(slide_position op3 "$shot")" ]; then
            uncovered_shot=$shot
            return 0
        fi
    done
    fail "the third click on the next button did not take the panel away"
}

# Quits the program as closing the window would, and checks that it ends
# cleanly.
quit_game() {
    x_quit_game
}

# --- the game screen ---

# Writes the game screen's drawing area of screenshot $1 to $2.
pm_area() {
    crop "$1" "640x480+$pm_x+$pm_y" "$2"
}

# Checks that screenshot $1 shows the game screen as the opening leaves it or
# as the restart draws it, the scene in $expected/scene.bmp, pixel for pixel
# but for the meters; $2 names the moment for the messages. The woman may have
# begun to look back at any chase tick since the scene was drawn, and her
# first step comes on the tenth tick, 1000 ms after it: $3 is how long after
# the scene was drawn, at most, the screenshot was taken. Her picture must
# show her walking or looking back at distance 0, or, only when that could be
# 1000 ms or more, at distance 1. Sets woman_picture to the one it showed.
check_zero_scene() {
    local shot=$1 moment=$2 since_ms=$3 name=${1##*/}
    name=${name%.*}
    pm_area "$shot" "$work/$name-pm.ppm"
    masked "$work/$name-pm.ppm" "$work/$name-pm-masked.ppm" "$lbd_box" "$lb0_box" "$woman_box"
    masked "$expected/scene.bmp" "$work/scene-masked.ppm" "$lbd_box" "$lb0_box" "$woman_box"
    local wrong
    wrong=$(differing_pixels "$work/$name-pm-masked.ppm" "$work/scene-masked.ppm")
    if [ "$wrong" != 0 ]; then
        compare "$work/$name-pm-masked.ppm" "$work/scene-masked.ppm" "$work/$name-differences.png" 2>/dev/null
        fail "$moment: $wrong pixels of the game screen differ from the scene with the pursuer by the left wall, both walls standing and the woman at her nearest (see $name-differences.png)"
    fi
    local allowed=(walking0 looking0) picture
    [ "$since_ms" -ge 1000 ] && allowed+=(walking1 looking1)
    for picture in "${allowed[@]}"; do
        if [ "$(differing_pixels "$work/$name-pm.ppm[$woman_box]" "$expected/$picture.bmp")" = 0 ]; then
            woman_picture=$picture
            return 0
        fi
    done
    fail "$moment: the woman's picture is none of ${allowed[*]} ($since_ms ms after the scene was drawn; see $name-pm.ppm)"
}

# Writes the expected pictures into $work/expected with the tool $1 and sets
# `expected` to that folder. The scene that the game drew on the headless
# backend must be what the holders' pictures make by the game's rules: the
# street whole, the woman's walking picture for distance 0 at (270, 140) and
# the pursuer's box at the left place, (42, 127) 102x353, from bp1.
write_expected() {
    expected=$work/expected
    mkdir -p "$expected"
    "$1" "$expected" 2>>"$work/tool.log" || fail "the expected pictures could not be written: $(cat "$work/tool.log")"
    convert "$expected/street.bmp" "$expected/walking0.bmp" -geometry +270+140 -composite \
        \( "$expected/pursuer.bmp" -crop 102x353+42+127 +repage \) -geometry +42+127 -composite \
        "$work/scene-made.ppm" || fail "cannot make the scene from the holders' pictures"
    masked "$work/scene-made.ppm" "$work/scene-made-masked.ppm" "$lbd_box" "$lb0_box"
    masked "$expected/scene.bmp" "$work/scene-drawn-masked.ppm" "$lbd_box" "$lb0_box"
    [ "$(differing_pixels "$work/scene-made-masked.ppm" "$work/scene-drawn-masked.ppm")" = 0 ] ||
        fail "the scene drawn on the headless backend is not the street with the woman at her nearest and the pursuer by the left wall"
}
