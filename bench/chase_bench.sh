#!/bin/bash
# The chase clock over a minute of play in the real window, against
# minimal_shake ticking every 100 ms, each alone under an X server of our own
# with no window manager: the lateness of the 100 ms ticks and the ticks lost.
#
# The player clicks in a steady rhythm, one click every 0.7 s: three in the
# middle of the street (the first steps out to the centre, the next two
# advance) and one at the right, on the spot of the restart button: there it
# hides the pursuer by the right wall, and once the woman has got away it
# restarts the chase. So the chase clock keeps running, but for the glances,
# when the glance watch ticks every 100 ms in its place, and the lost
# animations. The ticks of both 100 ms timers are counted. The yardstick gets
# the same clicks.
#
# usage: chase_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]
#   GAME_DIR holds `quinbell` and its files; MINIMAL_SHAKE is the yardstick
#   program; SECONDS (default 60) is each measurement's length.

set -u
source "$(dirname "${BASH_SOURCE[0]}")/bench_lib.sh"

game_dir=${1:?usage: chase_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]}
minimal=$(realpath "${2:?usage: chase_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]}")
seconds=${3:-60}
settle_seconds=1
beat=0.7
# Client pixels: the game screen's drawing area begins at (2, 2); the middle of
# the street is x 320 there, and the restart button lies at (480, 88), 89x41.
middle_x=$((2 + 320))
middle_y=$((2 + 300))
restart_x=$((2 + 480 + 44))
restart_y=$((2 + 88 + 20))

bench_begin chase_bench
[ -x "$game_dir/quinbell" ] || bench_die "no program at $game_dir/quinbell"
[ -x "$minimal" ] || bench_die "no program at $minimal"
bench_start_x

# Plays the rhythm on the window of the program started last for $1 seconds.
play() {
    local until beat_number=0
    until=$(awk -v now="$EPOCHREALTIME" -v seconds="$1" 'BEGIN {printf "%.6f", now + seconds}')
    while awk -v now="$EPOCHREALTIME" -v until="$until" 'BEGIN {exit !(now < until)}'; do
        if [ $((beat_number % 4)) = 3 ]; then
            bench_click "$restart_x" "$restart_y"
        else
            bench_click "$middle_x" "$middle_y"
        fi
        beat_number=$((beat_number + 1))
        sleep "$beat"
    done
}

bench_start quinbell-chase "$game_dir" ./quinbell
sleep "$settle_seconds"
bench_finish_opening
sleep 0.5
bench_measure_begin quinbell-chase
play "$seconds"
bench_measure_end quinbell-chase
[ -n "${QUINBELL_BENCH_SHOT:-}" ] && import -window "$wid" "$QUINBELL_BENCH_SHOT" 2>/dev/null
bench_stop

bench_start minimal-chase "$game_dir" "$minimal" --interval-ms 100
sleep "$settle_seconds"
bench_measure_begin minimal-chase
play "$seconds"
bench_measure_end minimal-chase
bench_stop

read -r q50 q99 qmax qticks qlost <<<"$(bench_tick_figures quinbell-chase 100000)"
read -r m50 m99 mmax mticks mlost <<<"$(bench_tick_figures minimal-chase 100000)"
# Each loss plays the lost animation: 17 ticks of a 10 ms timer.
read -r _ _ _ animation_ticks _ <<<"$(bench_tick_figures quinbell-chase 10000)"
losses=$(((animation_ticks + 8) / 17))

bench_section "Chase: ${seconds} s of play, a click every ${beat} s"
bench_row "100 ms ticks, chase: lateness p50 (ms)" "$q50" "$m50" "minimal 100ms" le 0.5
bench_row "100 ms ticks, chase: lateness p99 (ms)" "$q99" "$m99" "minimal 100ms" le 2
bench_row "100 ms ticks, chase: lateness max (ms)" "$qmax" "$mmax" "minimal 100ms" none
bench_row "100 ms ticks, chase: served" "$qticks" "$mticks" "minimal 100ms" none
bench_row "100 ms ticks, chase: lost" "$qlost" "$mlost" "minimal 100ms" eq 0
bench_row "chase: times she got away (restarted)" "$losses" "-" "" none
bench_row "CPU, chase with clicks (% of a core)" "$(bench_cpu quinbell-chase)" "$(bench_cpu minimal-chase)" \
    "minimal 100ms" ratio 1.3 "$(bench_cpu_resolution quinbell-chase)"

[ -n "${QUINBELL_BENCH_ROWS:-}" ] || bench_table
