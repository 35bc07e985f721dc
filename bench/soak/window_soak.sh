#!/bin/bash
# A long run of the real program in a real window, under an X server of its
# own with no window manager, watching what the X server holds for the game:
#
#   1. the mouse moves over the game screen after the opening, and each move
#      reads a cursor file and makes a new pointer (the chase runs meanwhile,
#      is lost and restarted with the restart button now and then);
#   2. the window is widened, Command2 is clicked 14 times, and the ending's
#      endless shake runs, with the mouse still moving over the window.
#
# At the start and the end of each phase, and every minute, it prints the X
# server's count of the game's resources (windows, GCs, pixmaps, cursors,
# others, bytes), read with xrestop through the X-Resource extension, and the
# game's resident memory. The figures should stay flat: one cursor, however
# many moves.
#
# usage: window_soak.sh GAME_DIR [MOVE_SECONDS [SHAKE_SECONDS]]
#   GAME_DIR holds `quinbell` and its files; MOVE_SECONDS (default 300) is the
#   length of phase 1, SHAKE_SECONDS (default 600) that of phase 2.
# Needs Xvfb, xdotool and xrestop (apt-get install -y xvfb xdotool xrestop).
# Exits 0 when the figures stayed flat and the game ran to the end, 1 if not.

set -u

source "$(dirname "${BASH_SOURCE[0]}")/../../tests/lib/x_session.sh"

game_dir=${1:?usage: window_soak.sh GAME_DIR [MOVE_SECONDS [SHAKE_SECONDS]]}
move_seconds=${2:-300}
shake_seconds=${3:-600}
# Client pixels: the game screen's drawing area starts at (2, 2); the next
# button lies at (496, 424) on the panel and the restart button at (480, 88)
# on the game screen; Command2 at (648, 64), 25x33, beyond the designed width.
next_x=$((2 + 496 + 52))
next_y=$((2 + 424 + 16))
restart_x=$((2 + 480 + 44))
restart_y=$((2 + 88 + 20))
command2_x=$((648 + 12))
command2_y=$((64 + 16))
wide_width=700
height=486

x_fail=die
x_session_begin

die() {
    x_print_failure "window_soak: $*" "$work/game.log"
    exit 1
}

for tool in Xvfb xdotool xrestop; do
    command -v "$tool" >/dev/null || die "$tool is not installed (apt-get install -y xvfb xdotool xrestop)"
done
[ -x "$game_dir/quinbell" ] || die "no program at $game_dir/quinbell"

x_start_server
x_start_program "$game_dir" "$work/game.log" - ./quinbell
game_pid=$x_program_pid
wid=$(x_wait_for_window "$game_pid")
[ -n "$wid" ] || die "no window of the program showed within 20 s"

# The X server hands each client a range of resource ids; the game's window
# id lies in the game's range.
mask=$(xrestop -b -m 1 2>/dev/null | awk '/res_mask/ {print $3; exit}')
[ -n "$mask" ] || die "xrestop reads nothing from the X server"
base=$(printf '0x%x' $((wid & ~mask)))

# Prints the game's resources as "windows GCs pixmaps cursors others bytes".
resources() {
    xrestop -b -m 1 2>/dev/null | awk -v base="$base" '
        /res_base/ {ours = ($3 == base)}
        ours && /windows/ {w = $3} ours && /GCs/ {g = $3} ours && /pixmaps/ {p = $3}
        ours && /cursors/ {c = $3} ours && /unknowns/ {u = $3}
        ours && /total bytes/ {b = $4; sub(/~/, "", b)}
        END {if (w != "") print w, g, p, c, u, b}'
}

rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$game_pid/status"; }

start_time=$SECONDS
# Prints one line of figures, labelled $1, and keeps their counts in $last.
# The pointer is put at one place of the game screen first, so that every
# sample sees it over the same control.
sample() {
    local label=$1 figures
    xdotool mousemove --window "$wid" 300 200
    sleep 0.3
    figures=$(resources)
    [ -n "$figures" ] || die "the X server holds nothing for the game ($label)"
    kill -0 "$game_pid" 2>/dev/null || die "the program ended ($label)"
    read -r w g p c u b <<<"$figures"
    printf '  %-22s %5d s  windows %s  GCs %s  pixmaps %s  cursors %s  others %s  bytes %s  VmRSS %s kB\n' \
        "$label" $((SECONDS - start_time)) "$w" "$g" "$p" "$c" "$u" "$b" "$(rss_kb)"
    last="$p $c $w $g $u"
}

# Compares the counts of two samples "pixmaps cursors windows GCs others".
flat=yes
compare() {
    local phase=$1 first=$2 final=$3
    if [ "$first" != "$final" ]; then
        echo "  $phase: X resources CHANGED (pixmaps cursors windows GCs others: $first -> $final)"
        flat=
    else
        echo "  $phase: X resources flat (pixmaps cursors windows GCs others: $final)"
    fi
}

# True when the window's picture changes within a second, as the shaking
# panel makes it do; a chase that was lost stands still.
shaking() {
    import -window "$wid" "$work/before.png" 2>/dev/null || return 1
    for _ in $(seq 10); do
        sleep 0.1
        import -window "$wid" "$work/after.png" 2>/dev/null || return 1
        local different
        different=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)
        [ "${different%% *}" != 0 ] && return 0
    done
    return 1
}

# Moves the mouse across the three zones of the game screen and elsewhere in
# the window, for $1 seconds, one xdotool command a move; every 10 s it clicks
# where the restart button shows after a lost chase (without it, the click
# moves the pursuer to the right wall), and prints a sample every minute.
moves=0
keep_moving() {
    local until=$((SECONDS + $1)) next_click=$((SECONDS + 10)) next_sample=$((SECONDS + 60)) i=0
    local -a xs=(60 180 300 330 400 520 620 250 641 120)
    local -a ys=(100 300 200 420 60 250 380 150 470 30)
    while [ "$SECONDS" -lt "$until" ]; do
        xdotool mousemove --window "$wid" "${xs[i % 10]}" "${ys[(i * 3) % 10]}" || die "xdotool could not move"
        i=$((i + 1))
        moves=$((moves + 1))
        if [ "$SECONDS" -ge "$next_click" ]; then
            xdotool mousemove --window "$wid" "$restart_x" "$restart_y" click 1
            next_click=$((SECONDS + 10))
        fi
        if [ "$SECONDS" -ge "$next_sample" ]; then
            sample "$2"
            next_sample=$((SECONDS + 60))
        fi
        sleep 0.01
    done
}

echo "window_soak: game $game_dir on $DISPLAY, window $wid (resources from $base)"
sample "opening"

for _ in 1 2 3; do
    sleep 0.5
    xdotool mousemove --window "$wid" "$next_x" "$next_y" click 1
done
sleep 1

echo "phase 1: ${move_seconds} s of mouse moves over the game screen"
sample "moves, start"
phase_start=$last
read -r _ cursors _ <<<"$last"
[ "$cursors" -ge 1 ] || die "the pointer over the game screen made no cursor"
keep_moving "$move_seconds" "moves"
sample "moves, end"
compare "phase 1 ($moves moves)" "$phase_start" "$last"

echo "phase 2: ${shake_seconds} s of the endless shake"
xdotool windowsize "$wid" "$wide_width" "$height" || die "xdotool could not widen the window"
sleep 0.5
for _ in $(seq 14); do
    xdotool mousemove --window "$wid" "$command2_x" "$command2_y" click 1
    sleep 0.1
done
sleep 1
shaking || die "the ending does not shake after 14 clicks of Command2"
sample "shake, start"
phase_start=$last
moves_before=$moves
keep_moving "$shake_seconds" "shake"
shaking || die "the shake stopped"
sample "shake, end"
compare "phase 2 ($((moves - moves_before)) moves)" "$phase_start" "$last"

x_quit_game

if [ -n "$flat" ]; then
    echo "window_soak: X resources flat in both phases; the program ran to the end and quit cleanly"
    exit 0
fi
echo "window_soak: X resources changed"
exit 1
