#!/bin/bash
# The game's 10 ms shake while its cry starts, in a real window under an X
# server of our own: the first press of the next button brings the second
# slide and plays UOH.WAV. Run once with the game's own file and once with
# each of the large or slow files that sound_bench writes in its place; the
# figures are the lateness of the shake's ticks over the second after the
# press (p50, p99, max in ms) and the ticks lost. With the game's own file,
# also the wake-ups of the game's threads other than the event thread, which
# runs the shake, once the cry has played out.
#
# usage: sound_window_bench.sh GAME_DIR SOUND_BENCH

set -u
source "$(dirname "${BASH_SOURCE[0]}")/bench_lib.sh"

game_dir=$(realpath "${1:?usage: sound_window_bench.sh GAME_DIR SOUND_BENCH}")
sound_bench=$(realpath "${2:?usage: sound_window_bench.sh GAME_DIR SOUND_BENCH}")

bench_begin sound_window_bench
[ -x "$game_dir/quinbell" ] || bench_die "no program at $game_dir/quinbell"
bench_start_x
mkdir -p "$work/files"
"$sound_bench" --write-files "$work/files" || bench_die "sound_bench could not write its files"

# Context switches of every thread of the game but its main one.
other_threads_switches() {
    local task total=0 n
    for task in /proc/"$pid"/task/*; do
        [ "${task##*/}" = "$pid" ] && continue
        n=$(awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s + 0}' "$task/status" 2>/dev/null)
        total=$((total + ${n:-0}))
    done
    echo "$total"
}

echo "file: shake-late-ms p50 p99 max, ticks, lost"
for sound in "$game_dir/UOH.WAV" "$work/files"/*.wav; do
    name=$(basename "$sound" .wav)
    copy=$work/game-$name
    x_copy_folder "$game_dir" "$copy"
    cp "$sound" "$copy/UOH.WAV"
    bench_start "$name" "$copy" ./quinbell
    sleep 1
    bench_measure_begin "$name"
    bench_click $((2 + 496 + 52)) $((2 + 424 + 16))
    sleep 1
    bench_measure_end "$name"
    if [ "$sound" = "$game_dir/UOH.WAV" ]; then
        sleep 1
        before=$(other_threads_switches)
        sleep 5
        after=$(other_threads_switches)
        echo "$name: other threads $(($(ls "/proc/$pid/task" | wc -l) - 1)), their wake-ups per s" \
            "$(awk -v a="$before" -v b="$after" 'BEGIN {printf "%.1f", (b - a) / 5}')"
    fi
    bench_stop
    echo "$name: $(bench_tick_figures "$name" 10000)"
    rm -rf "$copy"
done
