#!/bin/bash
# The drift of a 100 ms timer of the form engine over ten minutes on the real
# clock: drift_clock, a tiny form with one timer on the real SDL backend, in a
# real window under an X server of our own, counts its ticks until the first
# one at or past the run's length. The drift is how late that last tick came
# after its ideal moment (the timer's start plus its count of periods) on the
# monotonic clock: a timer that slipped would carry every slip into it. The
# count of ticks is shown too, but it is the ideal count by construction: the
# run ends at the first tick past its length, however late the ticks came.
# The lateness of every tick comes from the tick log.
#
# usage: drift_bench.sh DRIFT_CLOCK [SECONDS]
#   DRIFT_CLOCK is the program; SECONDS (default 600) the run's length.

set -u
source "$(dirname "${BASH_SOURCE[0]}")/bench_lib.sh"

drift_clock=$(realpath "${1:?usage: drift_bench.sh DRIFT_CLOCK [SECONDS]}")
seconds=${2:-600}

bench_begin drift_bench
[ -x "$drift_clock" ] || bench_die "no program at $drift_clock"
bench_start_x

bench_start drift "$(dirname "$drift_clock")" "$drift_clock" "$seconds"
bench_measure_begin drift
# The program quits by itself; the figures of /proc are read just before.
sleep "$((seconds - 1))"
bench_measure_end drift
wait "$pid" || bench_die "drift_clock failed: $(cat "$work/drift.out")"
pid=

read -r _ ticks _ ideal _ last_late _ monotonic _ wall_clock <<<"$(grep '^ticks' "$work/drift.out")"
[ -n "${ticks:-}" ] || bench_die "drift_clock printed no count: $(cat "$work/drift.out")"
# Every tick of the run, not only those of the window measured.
echo "0 $EPOCHREALTIME" >"$work/drift.window"
read -r d50 d99 dmax dticks dlost <<<"$(bench_tick_figures drift 100000)"

bench_section "Drift: a 100 ms timer of the engine for ${seconds} s (${monotonic} s monotonic, ${wall_clock} s wall clock)"
bench_row "100 ms clock over ${seconds} s: drift (ms)" "$last_late" "-" "" le 2
bench_row "100 ms clock over ${seconds} s: ticks" "$ticks" "$ideal" ideal none
bench_row "100 ms clock: lateness p50 (ms)" "$d50" "-" "" le 0.5
bench_row "100 ms clock: lateness p99 (ms)" "$d99" "-" "" le 2
bench_row "100 ms clock: lateness max (ms)" "$dmax" "-" "" none
bench_row "100 ms clock: lost" "$dlost" "-" "" eq 0
bench_row "CPU, 100 ms clock alone (% of a core)" "$(bench_cpu drift)" "-" "" none

[ -n "${QUINBELL_BENCH_ROWS:-}" ] || bench_table
