#!/bin/bash
# The game's memory through a whole play and its start-up, against
# minimal_shake, under an X server of our own (started with -noreset, so that
# the server does not reset between clients and each start finds it ready).
#
# The memory run samples the game's VmRSS and VmHWM every 10 ms from its start
# through the opening (three slides), the chase, a loss (nothing is pressed, so
# she gets away), the restart, steps toward her, and the ending reached by the shortcut Command2
# (the window widened to reach it), into its endless shake. It prints the
# peak of each phase and the peak of the whole run. The start-up figure is the
# time from exec to the first present, the median of several starts of each
# program, taken in turns.
#
# usage: memory_run.sh GAME_DIR MINIMAL_SHAKE [STARTS]
#   GAME_DIR holds `quinbell` and its files; MINIMAL_SHAKE is the yardstick
#   program; STARTS (default 9) is how many times each is started.

set -u
source "$(dirname "${BASH_SOURCE[0]}")/bench_lib.sh"

game_dir=${1:?usage: memory_run.sh GAME_DIR MINIMAL_SHAKE [STARTS]}
minimal=$(realpath "${2:?usage: memory_run.sh GAME_DIR MINIMAL_SHAKE [STARTS]}")
starts=${3:-9}
# Without presses the woman gets away in six steps of about a second each;
# the lost animation then takes a fraction of a second.
loss_seconds=9
shake_seconds=3
# The restart button CM2 lies at (480, 88) on the game screen, 89x41, inside
# its 2-pixel border.
restart_x=$((2 + 480 + 44))
restart_y=$((2 + 88 + 20))

bench_begin memory_run
[ -x "$game_dir/quinbell" ] || bench_die "no program at $game_dir/quinbell"
[ -x "$minimal" ] || bench_die "no program at $minimal"
bench_start_x

# memory_sample PID: a line "time rss hwm" (kB) every 10 ms while PID lives.
# The kernel brings its counts up to date lazily, so one sample may read a few
# hundred kB off and VmHWM may even seem to fall; the peak is the highest read.
memory_sample() {
    local target=$1 key value _ rss hwm
    while [ -r "/proc/$target/status" ]; do
        rss=
        hwm=
        while read -r key value _; do
            case $key in
            VmHWM:) hwm=$value ;;
            VmRSS:) rss=$value ;;
            esac
        done <"/proc/$target/status" 2>/dev/null
        [ -n "$rss" ] && echo "$EPOCHREALTIME $rss $hwm"
        sleep 0.01
    done
}

# phase NAME: what the run does from now on.
phase() { echo "$EPOCHREALTIME $1" >>"$work/phases"; }

# The game's own start, exec to window, is part of the run: the sampler is
# started the moment the program is.
: >"$work/phases"
phase start-up
x_start_program "$game_dir" "$work/run.out" - ./quinbell
pid=$x_program_pid
memory_sample "$pid" >"$work/samples" &
sampler_pid=$!
wid=$(x_wait_for_window "$pid")
[ -n "$wid" ] || bench_die "the game showed no window: $(cat "$work/run.out")"
sleep 1
phase "opening"
bench_click $((2 + 496 + 52)) $((2 + 424 + 16))
sleep 0.5
bench_click $((2 + 496 + 52)) $((2 + 424 + 16))
sleep 0.5
phase "chase and loss"
bench_click $((2 + 496 + 52)) $((2 + 424 + 16))
sleep "$loss_seconds"
phase "restart"
bench_click "$restart_x" "$restart_y"
sleep 1
phase "closing in"
# Steps toward her from the centre, each of which rolls both walls anew, and
# a few moves to either wall, so that the pictures of her looking back and of
# him by a wall that is gone are in use as well.
for x in 320 320 320 320 100 520 320 100 520 320 100 520; do
    bench_click $((2 + x)) $((2 + 300))
    sleep 0.3
done
phase "ending"
bench_play_to_endless_shake
phase "endless shake"
sleep "$shake_seconds"
phase end
bench_stop
wait "$sampler_pid" 2>/dev/null

echo "memory of one run (MB), sampled every 10 ms"
awk '
    BEGIN { n = 0; top = 0; samples = 0 }
    FNR == NR { at[n] = $1 + 0; name[n] = substr($0, index($0, " ") + 1); n++; next }
    {
        p = 0
        while (p + 1 < n && $1 + 0 >= at[p + 1]) p++
        if ($2 + 0 > rss[p] + 0) rss[p] = $2 + 0
        if ($3 + 0 > hwm[p] + 0) hwm[p] = $3 + 0
        if ($3 + 0 > top) top = $3 + 0
        samples++
    }
    END {
        printf "  %-16s %10s %10s\n", "phase", "VmRSS max", "VmHWM"
        for (p = 0; p + 1 < n; p++)
            printf "  %-16s %10.1f %10.1f\n", name[p], rss[p] / 1024, hwm[p] / 1024
        printf "  peak (VmHWM) %.1f MB over %d samples\n", top / 1024, samples
    }' "$work/phases" "$work/samples"
grep -q . "$work/run.out" && { echo "the game wrote:"; cat "$work/run.out"; }

for run in $(seq "$starts"); do
    bench_start "start-quinbell-$run" "$game_dir" ./quinbell
    sleep 0.3
    bench_stop
    bench_start "start-minimal-$run" "$game_dir" "$minimal"
    sleep 0.3
    bench_stop
done

game_ms=$(bench_startup_median quinbell "$starts")
minimal_ms=$(bench_startup_median minimal "$starts")
echo "exec to first present, median of $starts (ms): quinbell $game_ms, minimal_shake $minimal_ms," \
    "ratio $(awk -v a="$game_ms" -v b="$minimal_ms" 'BEGIN {printf "%.2f", a / b}')"
