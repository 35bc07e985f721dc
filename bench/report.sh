#!/bin/bash
# The performance report: every benchmark of the project in one go, and one
# table of every figure beside its baseline from the same run, their ratio,
# the target and the verdict. Run it by hand on an otherwise quiet machine:
# other load shows up as lateness and CPU time. The load average at the start
# and the end is printed with the table. The figures that load moves (those of
# the real window, and the scene's drawing times) are measured several times:
# the table gives their median and the spread, lowest to highest.
#
#   the scene's drawing operations against a plain copy   (scene_bench)
#   the opening's 10 ms shake, start-up, peak memory       (opening_bench.sh)
#   the ending's endless 10 ms shake                       (ending_bench.sh)
#   a minute of the chase clock at 100 ms                  (chase_bench.sh)
#   the game idle, waiting on the restart button           (idle_bench.sh)
#   a 100 ms timer of the engine over ten minutes          (drift_bench.sh)
#
# usage: report.sh BUILD_DIR [--quick]
#   BUILD_DIR is a build configured with -DQUINBELL_BENCH=ON and built (the
#   target performance_report builds what it needs and runs this). The full
#   run takes about 25 minutes, 10 of them the drift; --quick shortens every
#   measurement (the drift to 60 s) and takes about 10 minutes.

set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/bench_lib.sh"

usage="usage: report.sh BUILD_DIR [--quick]"
build=$(realpath "${1:?$usage}")
quick=
case "${2:-}" in
"") ;;
--quick) quick=yes ;;
*) echo "$usage" >&2; exit 2 ;;
esac

bench_begin report
game_dir=$build/game
minimal=$build/bench/minimal_shake
scene_bench=$build/bench/scene_bench
drift_clock=$build/bench/drift_clock
sound_bench=$build/bench/sound_bench
for program in "$game_dir/quinbell" "$minimal" "$scene_bench" "$drift_clock" "$sound_bench"; do
    [ -x "$program" ] || bench_die "no program at $program: configure with -DQUINBELL_BENCH=ON and build"
done

# Each window benchmark runs this many times, in rounds, so that a burst of
# load on the machine falls on one run of a benchmark rather than on all.
rounds=3
if [ -n "$quick" ]; then
    shake_seconds=5 chase_seconds=20 idle_seconds=5 drift_seconds=60
    scene_repetitions=3 scene_flags=(--benchmark_min_time=0.05)
else
    shake_seconds=10 chase_seconds=60 idle_seconds=10 drift_seconds=600
    scene_repetitions=5 scene_flags=()
fi
scene_flags+=(--benchmark_repetitions="$scene_repetitions" --benchmark_report_aggregates_only=true)

export QUINBELL_BENCH_ROWS=$work/all-rows
bench_rows=$QUINBELL_BENCH_ROWS
: >"$bench_rows"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
started=$EPOCHREALTIME

# run TITLE LOG COMMAND...: runs one benchmark, its own output kept in LOG; a
# benchmark that fails leaves a row that says so, and the others go on.
run() {
    local title=$1 log=$work/$2
    shift 2
    echo "report: $title" >&2
    if ! "$@" >"$log" 2>&1; then
        echo "report: $title FAILED; its output:" >&2
        sed 's/^/    /' "$log" >&2
        bench_section "$title"
        bench_row "$title" FAILED "-" "" eq 0
    fi
}

# memory_rows LOG: the rows of one memory run (memory_run.sh's output).
memory_rows() {
    local peak startup
    peak=$(awk '/^  peak \(VmHWM\)/ {print $3}' "$1")
    startup=$(sed -n 's/^exec to first present.*quinbell \([0-9.]*\), minimal_shake \([0-9.]*\),.*/\1 \2/p' "$1")
    [ -n "$peak" ] || return 0
    bench_section "A whole play: opening, chase, loss, restart, steps toward her, the ending by Command2, the endless shake"
    bench_row "peak resident memory, whole play, every 10 ms (MB)" "$peak" "-" "" le 24
    read -r game_ms minimal_ms <<<"$startup"
    bench_row "exec to first present, whole-play runs, median of 9 (ms)" "$game_ms" "$minimal_ms" "minimal_shake" ratio 1.3
}

scene() {
    "$scene_bench" "${scene_flags[@]}" || return 1
}
run "scene drawing" scene.log scene
if grep -q '^ratio to plain copy:' "$work/scene.log"; then
    bench_section "Scene drawing on the game screen (headless), against a plain memcpy of the same rectangles;" \
        "median of ${scene_repetitions} repetitions"
    while read -r _ _ _ _ operation pixels drawn plain _ _ least most; do
        bench_row "draw ${operation}, ${pixels} px (us)" "$drawn" "$plain" "plain copy" ratio 2 0 "${least}-${most}"
    done < <(grep '^ratio to plain copy:' "$work/scene.log")
    # The plain copy again with its target elsewhere in its page: a yardstick
    # that measured where the buffers happen to lie would differ here.
    worst=$(awk '/^ratio to plain copy:/ {d = ($10 - $8) / $8; if (d < 0) d = -d; if (d > w) w = d} END {printf "%.1f\n", 100 * w}' \
        "$work/scene.log")
    bench_row "plain copy, other placement: worst change (%)" "$worst" "-" "" le 15
fi

# The window benchmarks, each run in every round into rows of its own, merged
# into one row a figure at the end.
for round in $(seq "$rounds"); do
    for bench in opening ending chase idle; do
        case $bench in
        opening) title="opening (${shake_seconds} s each)" seconds=$shake_seconds ;;
        ending) title="endless shake (${shake_seconds} s each)" seconds=$shake_seconds ;;
        chase) title="chase (${chase_seconds} s each)" seconds=$chase_seconds ;;
        idle) title="idle (${idle_seconds} s each)" seconds=$idle_seconds ;;
        esac
        export QUINBELL_BENCH_ROWS=$work/rows-$bench-$round
        bench_rows=$QUINBELL_BENCH_ROWS
        : >"$bench_rows"
        run "$title, round $round of $rounds" "$bench-$round.log" \
            bash "$here/${bench}_bench.sh" "$game_dir" "$minimal" "$seconds"
    done
    export QUINBELL_BENCH_ROWS=$work/rows-memory-$round
    bench_rows=$QUINBELL_BENCH_ROWS
    : >"$bench_rows"
    run "memory through a whole play, round $round of $rounds" "memory-$round.log" \
        bash "$here/memory_run.sh" "$game_dir" "$minimal" 9
    memory_rows "$work/memory-$round.log"
done
export QUINBELL_BENCH_ROWS=$work/all-rows
bench_rows=$QUINBELL_BENCH_ROWS
for bench in opening ending chase idle memory; do
    bench_merge_rows "$work"/rows-"$bench"-* >>"$bench_rows"
done

# The sound player on SDL's disk driver: the game's cry, no file, and files
# that are large or slow to convert, with a 10 ms timer running meanwhile.
run "sound" sound.log "$sound_bench" "$game_dir/UOH.WAV"
if grep -q 'play-call-us' "$work/sound.log"; then
    bench_section "Sound: a play call, its first samples at the device, a 10 ms timer meanwhile (max of 10 plays), and the idle after it"
    while read -r file what _ _ _ most _; do
        file=${file%:}
        case $what in
        play-call-us) bench_row "sound ${file}: play call on the game's thread (us)" "$most" "-" "" le 1000 ;;
        first-samples-ms) bench_row "sound ${file}: first samples at the device (ms)" "$most" "-" "" le 10 ;;
        timer-late-ms) bench_row "sound ${file}: 10 ms timer lateness meanwhile (ms)" "$most" "-" "" le 2 ;;
        esac
    done < <(grep -E ': (play-call-us|first-samples-ms|timer-late-ms) median' "$work/sound.log")
    wakeups=$(awk '/^after-a-sound: idle-wakeups-per-s/ {print $3}' "$work/sound.log")
    held=$(awk '/^sdl-device-held-paused: idle-wakeups-per-s/ {print $3}' "$work/sound.log")
    bench_row "wake-ups a second, idle after a sound" "$wakeups" "$held" "device held" eq 0
fi

run "drift (${drift_seconds} s)" drift.log bash "$here/drift_bench.sh" "$drift_clock" "$drift_seconds"

load_after=$(cut -d' ' -f1-3 /proc/loadavg)
echo
echo "quinbell performance report${quick:+ (quick)}: $(date '+%Y-%m-%d %H:%M'), $(nproc) cores, build $build"
awk -v a="$started" -v b="$EPOCHREALTIME" -v before="$load_before" -v after="$load_after" \
    'BEGIN {printf "took %.0f s; load average %s before, %s after\n", b - a, before, after}'
echo "Baselines: minimal_shake (the least SDL program doing the same visible work), run beside each game run;"
echo "a plain memcpy of the same rectangles; the ideal tick count. CPU in % of one core from utime+stime"
echo "(10 ms clock ticks, so CPU targets allow one tick of slack: the +N in the target). Figures that load moves"
echo "are medians of ${rounds} runs (the window) or of repetitions (the scene), the spread their lowest to highest;"
echo "a ratio is that of the two medians. The drift runs once, for its length."
bench_print_rows "$bench_rows"
