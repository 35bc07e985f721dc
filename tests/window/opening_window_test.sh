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

set -u

game_dir=${1:?usage: opening_window_test.sh GAME_DIR}
caption='クインベル　～ミルフェア～'
client_width=645
client_height=486
client_x=196
client_y=139
# The next button's middle, in client pixels: the panel's drawing area starts
# 2 pixels in, and the button lies at (496, 424) there, 105x33 in size. The
# shake moves it by at most 3 pixels, well inside its half-width.
button_x=$((2 + 496 + 52))
button_y=$((2 + 424 + 16))

if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed"
    exit 77
fi

work=$(mktemp -d)
xvfb_pid=
game_pid=

cleanup() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    if [ -n "${QUINBELL_KEEP_SHOTS:-}" ]; then
        mkdir -p "$QUINBELL_KEEP_SHOTS" && cp "$work"/*.png "$QUINBELL_KEEP_SHOTS"/ 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/game.log" ]; then
        echo "--- the program's output:" >&2
        cat "$work/game.log" >&2
    fi
    exit 1
}

[ -x "$game_dir/quinbell" ] || fail "no program at $game_dir/quinbell"
for slide in op1 op2 op3; do
    [ -f "$game_dir/$slide.bmp" ] || fail "no $slide.bmp in $game_dir"
done

# The server picks a free display number itself and writes it once it accepts
# connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start within 10 s"
export DISPLAY=":$(head -n 1 "$work/display")"

# A bare X server has no desktop session: with no session bus to reach, D-Bus
# is kept from launching one of its own, which could outlive the test.
(cd "$game_dir" && DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus" \
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec ./quinbell) >"$work/game.log" 2>&1 &
game_pid=$!

wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -n 1)
[ -n "$wid" ] || fail "no window of the program showed within 20 s"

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
geometry=
for _ in $(seq 50); do
    info=$(xwininfo -id "$wid")
    geometry=$(awk -F: '/Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
                        /^ *Width/ {w = $2} /^ *Height/ {h = $2}
                        END {gsub(/ /, "", x); gsub(/ /, "", y); gsub(/ /, "", w); gsub(/ /, "", h);
                             print w "x" h "+" x "+" y}' <<<"$info")
    [ "$geometry" = "${client_width}x${client_height}+${client_x}+${client_y}" ] && break
    sleep 0.1
done
[ "$geometry" = "${client_width}x${client_height}+${client_x}+${client_y}" ] ||
    fail "client area ${geometry}, not ${client_width}x${client_height}+${client_x}+${client_y}"

# --- the panel ---

# Takes a screenshot of the client area and prints its file name, which sorts
# in the order the screenshots were taken.
screenshot() {
    local shot="$work/shot-$(date +%s%N).png"
    import -window "$wid" "$shot" 2>>"$work/import.log" || fail "no screenshot: $(cat "$work/import.log")"
    echo "$shot"
}

for slide in op1 op2 op3; do
    convert "$game_dir/$slide.bmp" -crop 400x300+4+4 +repage "$work/$slide-part.png" || fail "cannot read $slide.bmp"
done

# Prints where slide $1 stands in screenshot $2: the client pixel of the
# slide's top left, as "X Y", or nothing when it is not there. The panel's
# place shakes between -3 and 2 on each axis and the slide lies 2 pixels inside
# its border, so the slide's corner is searched for from -1 to 4; a part of the
# slide from (4, 4), clear of the next button, is compared pixel for pixel.
slide_position() {
    local slide=$1 shot=$2
    convert "$shot" -crop 405x305+3+3 +repage "$work/search.png"
    local found
    found=$(compare -metric AE -dissimilarity-threshold 1 -subimage-search \
        "$work/search.png" "$work/$slide-part.png" null: 2>&1)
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
    xdotool mousemove --window "$wid" "$button_x" "$button_y" click 1 || fail "xdotool could not click"
}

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

# SDL turns SIGTERM into a request to quit, as closing the window would be.
kill -TERM "$game_pid"
for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the program did not quit within 5 s"
wait "$game_pid"
status=$?
game_pid=
[ "$status" = 0 ] || fail "the program quit with status $status"

echo "PASS: window ${geometry}, caption, icon and frame hints; op1.bmp at $first, shaking; three clicks uncover the game"
