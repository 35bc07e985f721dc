#!/bin/bash
# The game's opening against the least SDL program that does the same visible
# work (minimal_shake), each alone under an X server of our own with no window
# manager. For each it prints the lateness of the 10 ms ticks, the ticks lost,
# the CPU time per second, the time from exec to the first present and the
# peak resident memory, then the CPU per second while only a 100 ms timer
# runs, and the ratio of each figure to the yardstick's. Run it by hand on an
# otherwise quiet machine: other load shows up as lateness.
#
# usage: opening_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]
#   GAME_DIR holds `quinbell` and its files (op1.bmp among them); MINIMAL_SHAKE
#   is the yardstick program; SECONDS (default 10) is each measurement's length.

set -u

game_dir=${1:?usage: opening_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]}
minimal=$(realpath "${2:?usage: opening_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]}")
seconds=${3:-10}
# The chase, the game's 100 ms state, lasts only until the woman gets away:
# without presses that is six steps of ten ticks, about 6 s.
chase_seconds=$((seconds < 5 ? seconds : 5))
settle_seconds=1
button_x=$((2 + 496 + 52))
button_y=$((2 + 424 + 16))

work=$(mktemp -d)
xvfb_pid=
pid=

cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

die() {
    echo "opening_bench: $*" >&2
    exit 1
}

for tool in Xvfb xdotool awk; do
    command -v "$tool" >/dev/null || die "$tool is not installed"
done
[ -x "$game_dir/quinbell" ] || die "no program at $game_dir/quinbell"
[ -x "$minimal" ] || die "no program at $minimal"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || die "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
clock_ticks=$(getconf CLK_TCK)

# Starts a program as run NAME COMMAND... in the game's folder, with its tick
# log, and waits for its window. The wall-clock time just before exec is kept
# to measure the start-up.
start() {
    local name=$1
    shift
    (
        cd "$game_dir" || exit 1
        # No desktop session, so no session bus for D-Bus to look for.
        export QUINBELL_TICK_LOG="$work/$name.log" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
            DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
        echo "$EPOCHREALTIME" >"$work/$name.exec"
        exec "$@"
    ) >"$work/$name.out" 2>&1 &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$wid" ] || die "$name showed no window: $(cat "$work/$name.out")"
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }

# Measures the running program for $1 seconds: CPU per second in per cent,
# into $2.cpu; the wall-clock window, into $2.window; VmHWM in kB, into $2.hwm.
measure() {
    local length=$1 name=$2 t0 c0 t1 c1
    t0=$EPOCHREALTIME
    c0=$(cpu_ticks)
    sleep "$length"
    t1=$EPOCHREALTIME
    c1=$(cpu_ticks)
    awk -v c="$((c1 - c0))" -v hz="$clock_ticks" -v a="$t0" -v b="$t1" \
        'BEGIN {printf "%.2f\n", 100 * c / hz / (b - a)}' >"$work/$name.cpu"
    echo "$t0 $t1" >"$work/$name.window"
    awk '/^VmHWM/ {print $2}' "/proc/$pid/status" >"$work/$name.hwm"
}

# Asks the program to quit (SDL makes SIGTERM a quit request, so the tick log
# is written out) and waits for it.
stop() {
    kill -TERM "$pid"
    wait "$pid"
    pid=
}

# The hook that brings the game into its state where only a 100 ms timer runs:
# the chase, which the third click on the next button starts. The chase clock
# alternates with the glance watch, each 100 ms, until the woman gets away.
quinbell_enter_hundred_ms_state() {
    for _ in 1 2 3; do
        xdotool mousemove --window "$wid" "$button_x" "$button_y" click 1
        sleep 0.3
    done
}

run_opening() {
    local name=$1
    shift
    start "$name" "$@"
    sleep "$settle_seconds"
    measure "$seconds" "$name"
    stop
}

run_opening quinbell ./quinbell
run_opening minimal "$minimal"

start quinbell-chase ./quinbell
sleep "$settle_seconds"
quinbell_enter_hundred_ms_state
sleep 0.5
measure "$chase_seconds" quinbell-chase
stop

start minimal-chase "$minimal" --interval-ms 100
sleep "$settle_seconds"
measure "$chase_seconds" minimal-chase
stop

# Tick figures of one run, within its measured window: p50, p99 and max
# lateness in ms, ticks served and ticks lost (a gap of n periods between two
# deadlines served loses n - 1 ticks).
tick_figures() {
    local name=$1 period_us=$2
    read -r from to <"$work/$name.window"
    awk -v from="$from" -v to="$to" -v period="$period_us" '
        /^first-present/ { offset = $4 - $2 }   # monotonic minus wall clock, µs
        /^tick/ { deadline[n] = $2; late[n] = $3; n++ }
        END {
            lo = from * 1e6 + offset; hi = to * 1e6 + offset
            m = 0; lost = 0; previous = -1
            for (i = 0; i < n; i++) {
                if (deadline[i] < lo || deadline[i] > hi) continue
                sample[m++] = late[i]
                if (previous >= 0) lost += int((deadline[i] - previous) / period + 0.5) - 1
                previous = deadline[i]
            }
            if (m == 0) { print "nan nan nan 0 0"; exit }
            # a plain insertion sort keeps the script free of gawk extensions
            for (i = 1; i < m; i++) { v = sample[i]; for (j = i - 1; j >= 0 && sample[j] > v; j--) sample[j + 1] = sample[j]; sample[j + 1] = v }
            printf "%.3f %.3f %.3f %d %d\n", sample[int(0.5 * (m - 1))] / 1000, sample[int(0.99 * (m - 1))] / 1000, sample[m - 1] / 1000, m, lost
        }' "$work/$name.log"
}

startup_ms() {
    local name=$1 exec_time
    exec_time=$(cat "$work/$name.exec")
    awk -v exec_time="$exec_time" '/^first-present/ {printf "%.1f\n", ($2 / 1e6 - exec_time) * 1000}' "$work/$name.log"
}

read -r q50 q99 qmax qticks qlost <<<"$(tick_figures quinbell 10000)"
read -r m50 m99 mmax mticks mlost <<<"$(tick_figures minimal 10000)"
qcpu=$(cat "$work/quinbell.cpu")
mcpu=$(cat "$work/minimal.cpu")
qstart=$(startup_ms quinbell)
mstart=$(startup_ms minimal)
qmem=$(awk '{printf "%.1f", $1 / 1024}' "$work/quinbell.hwm")
mmem=$(awk '{printf "%.1f", $1 / 1024}' "$work/minimal.hwm")
qchase=$(cat "$work/quinbell-chase.cpu")
mchase=$(cat "$work/minimal-chase.cpu")

row() {
    # name, quinbell, minimal, target text, verdict expression on q (quinbell) and m (minimal)
    awk -v name="$1" -v q="$2" -v m="$3" -v target="$4" -v rule="$5" 'BEGIN {
        ratio = (m + 0 != 0) ? sprintf("%.2f", q / m) : "-"
        if (rule == "le")      ok = (q + 0 <= target + 0)
        else if (rule == "eq") ok = (q + 0 == target + 0)
        else if (rule == "ratio") ok = (m + 0 == 0) ? (q + 0 == 0) : (q / m <= target + 0)
        else ok = -1
        verdict = ok < 0 ? "" : (ok ? "ok" : "MISSED")
        shown = rule == "ratio" ? "<= " target "x yardstick" : (rule == "eq" ? "= " target : (rule == "le" ? "<= " target : ""))
        printf "%-34s %10s %10s %7s   %-18s %s\n", name, q, m, ratio, shown, verdict
    }'
}

echo
echo "Opening, ${seconds} s of the 10 ms shake after ${settle_seconds} s to settle; 100 ms state ${chase_seconds} s"
printf "%-34s %10s %10s %7s   %-18s %s\n" "" quinbell minimal ratio target verdict
row "tick lateness p50 (ms)" "$q50" "$m50" 0.5 le
row "tick lateness p99 (ms)" "$q99" "$m99" 2 le
row "tick lateness max (ms)" "$qmax" "$mmax" "" none
row "ticks served" "$qticks" "$mticks" "" none
row "ticks lost" "$qlost" "$mlost" 0 eq
row "CPU, 10 ms shake (% of one core)" "$qcpu" "$mcpu" 1.3 ratio
row "exec to first present (ms)" "$qstart" "$mstart" 1.3 ratio
row "peak resident memory (MB)" "$qmem" "$mmem" 32 le
row "CPU, 100 ms timer (% of one core)" "$qchase" "$mchase" 1.3 ratio
