#!/bin/bash
# The game's opening against the least SDL program that does the same visible
# work (minimal_shake), each alone under an X server of our own with no window
# manager. For each it gives the lateness of the 10 ms ticks, the ticks lost,
# the CPU time per second, the time from exec to the first present and the
# peak resident memory, then the CPU per second while only a 100 ms timer
# runs, and the ratio of each figure to the yardstick's. The start-up is the
# median of a few starts of each. Run it by hand on an
# otherwise quiet machine: other load shows up as lateness.
#
# usage: opening_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]
#   GAME_DIR holds `quinbell` and its files (op1.bmp among them); MINIMAL_SHAKE
#   is the yardstick program; SECONDS (default 10) is each measurement's length.

set -u
source "$(dirname "${BASH_SOURCE[0]}")/bench_lib.sh"

game_dir=${1:?usage: opening_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]}
minimal=$(realpath "${2:?usage: opening_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]}")
seconds=${3:-10}
# The chase, the game's 100 ms state, lasts only until the woman gets away:
# without presses that is six steps of ten ticks, about 6 s.
chase_seconds=$((seconds < 5 ? seconds : 5))
settle_seconds=1

bench_begin opening_bench
[ -x "$game_dir/quinbell" ] || bench_die "no program at $game_dir/quinbell"
[ -x "$minimal" ] || bench_die "no program at $minimal"
bench_start_x

run_opening() {
    local name=$1
    shift
    bench_start "$name" "$game_dir" "$@"
    sleep "$settle_seconds"
    bench_measure "$seconds" "$name"
    bench_stop
}

run_opening quinbell ./quinbell
run_opening minimal "$minimal"

# The game's state where only a 100 ms timer runs: the chase, which the end of
# the opening starts. The chase clock alternates with the glance watch, each
# 100 ms, until the woman gets away.
bench_start quinbell-chase "$game_dir" ./quinbell
sleep "$settle_seconds"
bench_finish_opening
sleep 0.5
bench_measure "$chase_seconds" quinbell-chase
bench_stop

bench_start minimal-chase "$game_dir" "$minimal" --interval-ms 100
sleep "$settle_seconds"
bench_measure "$chase_seconds" minimal-chase
bench_stop

# One start-up varies by tens of milliseconds from the next: each program is
# started a few more times, in turns, and the median is taken.
startup_runs=5
for run in $(seq "$startup_runs"); do
    for program in quinbell minimal; do
        if [ "$program" = quinbell ]; then
            bench_start "start-$program-$run" "$game_dir" ./quinbell
        else
            bench_start "start-$program-$run" "$game_dir" "$minimal"
        fi
        sleep 0.5
        bench_stop
    done
done

read -r q50 q99 qmax qticks qlost <<<"$(bench_tick_figures quinbell 10000)"
read -r m50 m99 mmax mticks mlost <<<"$(bench_tick_figures minimal 10000)"
slack=$(bench_cpu_resolution quinbell)
chase_slack=$(bench_cpu_resolution quinbell-chase)

bench_section "Opening: ${seconds} s of the 10 ms shake after ${settle_seconds} s to settle; 100 ms state ${chase_seconds} s"
bench_row "10 ms ticks, opening: lateness p50 (ms)" "$q50" "$m50" minimal_shake le 0.5
bench_row "10 ms ticks, opening: lateness p99 (ms)" "$q99" "$m99" minimal_shake le 2
bench_row "10 ms ticks, opening: lateness max (ms)" "$qmax" "$mmax" minimal_shake none
bench_row "10 ms ticks, opening: served" "$qticks" "$mticks" minimal_shake none
bench_row "10 ms ticks, opening: lost" "$qlost" "$mlost" minimal_shake eq 0
bench_row "CPU, opening shake (% of a core)" "$(bench_cpu quinbell)" "$(bench_cpu minimal)" minimal_shake ratio 1.3 "$slack"
bench_row "exec to first present, median of ${startup_runs} (ms)" "$(bench_startup_median quinbell "$startup_runs")" "$(bench_startup_median minimal "$startup_runs")" \
    minimal_shake ratio 1.3
bench_row "peak resident memory, opening (MB)" "$(bench_hwm_mb quinbell)" "$(bench_hwm_mb minimal)" minimal_shake le 24
bench_row "CPU, 100 ms chase state (% of a core)" "$(bench_cpu quinbell-chase)" "$(bench_cpu minimal-chase)" "minimal 100ms" ratio 1.3 "$chase_slack"

[ -n "${QUINBELL_BENCH_ROWS:-}" ] || bench_table
