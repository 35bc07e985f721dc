#!/bin/bash
# The ending's endless shake in the real window against minimal_shake, each
# alone under an X server of our own with no window manager: the lateness of
# the 10 ms ticks, the ticks lost, the CPU time per second and the peak
# resident memory. The game gets there the quick way: once the opening is
# over, the window is widened to reach the shortcut Command2 beyond its right
# edge; each click runs one ending tick at once, and the 14th starts the shake
# every 10 ms. The window then goes back to its designed size.
#
# usage: ending_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]
#   GAME_DIR holds `quinbell` and its files; MINIMAL_SHAKE is the yardstick
#   program; SECONDS (default 10) is each measurement's length.

set -u
source "$(dirname "${BASH_SOURCE[0]}")/bench_lib.sh"

game_dir=${1:?usage: ending_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]}
minimal=$(realpath "${2:?usage: ending_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]}")
seconds=${3:-10}
settle_seconds=1

bench_begin ending_bench
[ -x "$game_dir/quinbell" ] || bench_die "no program at $game_dir/quinbell"
[ -x "$minimal" ] || bench_die "no program at $minimal"
bench_start_x

bench_start quinbell-ending "$game_dir" ./quinbell
sleep "$settle_seconds"
bench_finish_opening
bench_play_to_endless_shake
xdotool windowsize "$wid" 645 486
sleep "$settle_seconds"
bench_measure "$seconds" quinbell-ending
[ -n "${QUINBELL_BENCH_SHOT:-}" ] && import -window "$wid" "$QUINBELL_BENCH_SHOT" 2>/dev/null
bench_stop

bench_start minimal "$game_dir" "$minimal"
sleep "$settle_seconds"
bench_measure "$seconds" minimal
bench_stop

read -r q50 q99 qmax qticks qlost <<<"$(bench_tick_figures quinbell-ending 10000)"
read -r m50 m99 mmax mticks mlost <<<"$(bench_tick_figures minimal 10000)"

bench_section "Endless shake: ${seconds} s of the ending's 10 ms shake after ${settle_seconds} s to settle"
bench_row "10 ms ticks, endless shake: lateness p50 (ms)" "$q50" "$m50" minimal_shake le 0.5
bench_row "10 ms ticks, endless shake: lateness p99 (ms)" "$q99" "$m99" minimal_shake le 2
bench_row "10 ms ticks, endless shake: lateness max (ms)" "$qmax" "$mmax" minimal_shake none
bench_row "10 ms ticks, endless shake: served" "$qticks" "$mticks" minimal_shake none
bench_row "10 ms ticks, endless shake: lost" "$qlost" "$mlost" minimal_shake eq 0
slack=$(bench_cpu_resolution quinbell-ending)
bench_row "CPU, endless shake (% of a core)" "$(bench_cpu quinbell-ending)" "$(bench_cpu minimal)" minimal_shake \
    ratio 1.3 "$slack"
# The game has threads of SDL's beside its event loop (the sound's, for one).
bench_row "CPU, endless shake, event thread alone" "$(bench_main_thread_cpu quinbell-ending)" \
    "$(bench_main_thread_cpu minimal)" minimal_shake ratio 1.3 "$slack"
# The game's run went through the opening and the start of the chase before
# the ending: its peak covers all three.
bench_row "peak resident memory, opening to shake (MB)" "$(bench_hwm_mb quinbell-ending)" "$(bench_hwm_mb minimal)" \
    minimal_shake le 24

[ -n "${QUINBELL_BENCH_ROWS:-}" ] || bench_table
