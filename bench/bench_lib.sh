# Shared by the benchmark scripts; sourced, never run. It gives each script an
# X server of its own with no window manager (through tests/lib/x_session.sh), starts programs there with their
# tick log (QUINBELL_TICK_LOG), reads their CPU time and peak memory from
# /proc, works out tick figures from the log, and collects the rows of a result
# table.
#
# A script calls bench_begin NAME first. The globals it may use afterwards:
#   work   a scratch folder, removed on exit
#   pid    the program started last, until it is stopped
#   wid    its window
#
# Rows go to the file named by QUINBELL_BENCH_ROWS when it is set (report.sh
# gathers every script's rows into one table that way), otherwise to a file
# of the script's own that bench_table prints.

source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib/x_session.sh"

bench_begin() {
    bench_name=$1
    work=$(mktemp -d)
    pid=
    wid=
    x_fail=bench_die
    bench_rows=${QUINBELL_BENCH_ROWS:-$work/rows}
    clock_ticks=$(getconf CLK_TCK)
    x_session_traps bench_cleanup
}

bench_cleanup() {
    x_stop_process "$pid"
    x_session_stop
    rm -rf "$work"
}

bench_die() {
    echo "$bench_name: $*" >&2
    exit 1
}

bench_require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || bench_die "$tool is not installed"
    done
}

# Starts an X server of our own, which does not reset when its last client
# leaves: a reset would be counted as the next program's start-up.
bench_start_x() {
    bench_require Xvfb xdotool awk
    x_start_server
}

# bench_start NAME FOLDER COMMAND...: starts COMMAND in FOLDER with its tick log
# in $work/NAME.log and waits for its window. The wall-clock time just before
# exec is kept, to measure the start-up.
bench_start() {
    local name=$1 folder=$2
    shift 2
    x_exec_stamp="$work/$name.exec" x_start_program "$folder" "$work/$name.out" - QUINBELL_TICK_LOG="$work/$name.log" "$@"
    pid=$x_program_pid
    wid=$(x_wait_for_window "$pid")
    [ -n "$wid" ] || bench_die "$name showed no window: $(cat "$work/$name.out")"
}

# CPU time in clock ticks, user and system: of every thread of the program,
# and of its main thread alone, which runs the event loop.
bench_cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
bench_main_thread_cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/task/$pid/stat"; }

# bench_measure_begin NAME ... bench_measure_end NAME: measures the running
# program between the two calls: CPU time (all threads, user and system) per
# second of wall clock in per cent of one core, into NAME.cpu, and that of the
# main thread alone, into NAME.main-cpu; the wall-clock window, into
# NAME.window; VmHWM in kB at the end, into NAME.hwm.
bench_measure_begin() {
    echo "$EPOCHREALTIME $(bench_cpu_ticks) $(bench_main_thread_cpu_ticks)" >"$work/$1.begin"
}

bench_measure_end() {
    local name=$1 t0 c0 main0 t1 c1 main1
    t1=$EPOCHREALTIME
    c1=$(bench_cpu_ticks)
    main1=$(bench_main_thread_cpu_ticks)
    read -r t0 c0 main0 <"$work/$name.begin"
    awk -v c="$((c1 - c0))" -v hz="$clock_ticks" -v a="$t0" -v b="$t1" \
        'BEGIN {printf "%.2f\n", 100 * c / hz / (b - a)}' >"$work/$name.cpu"
    awk -v c="$((main1 - main0))" -v hz="$clock_ticks" -v a="$t0" -v b="$t1" \
        'BEGIN {printf "%.2f\n", 100 * c / hz / (b - a)}' >"$work/$name.main-cpu"
    echo "$t0 $t1" >"$work/$name.window"
    awk '/^VmHWM/ {print $2}' "/proc/$pid/status" >"$work/$name.hwm"
}

bench_measure() {
    bench_measure_begin "$2"
    sleep "$1"
    bench_measure_end "$2"
}

# CPU time is counted in clock ticks (10 ms each, as a rule): the resolution
# of NAME's CPU figure in per cent, for the slack of a comparison.
bench_cpu_resolution() {
    local from to
    read -r from to <"$work/$1.window"
    awk -v hz="$clock_ticks" -v a="$from" -v b="$to" 'BEGIN {printf "%.2f\n", 100 / hz / (b - a)}'
}

# Asks the program to quit (SDL makes SIGTERM a quit request, so the tick log
# is written out) and waits for it.
bench_stop() {
    kill -TERM "$pid"
    wait "$pid"
    pid=
}

# bench_click X Y: one click of the left button at client pixel (X, Y).
bench_click() {
    xdotool mousemove --window "$wid" "$1" "$2" click 1
}

# The game's opening ends at the third click on the next button, which lies at
# (496, 424) on the story panel, 105x33, the panel's drawing area beginning 2
# pixels in; the shake moves it by at most 3 pixels, well inside its half-width.
bench_finish_opening() {
    local _
    for _ in 1 2 3; do
        bench_click $((2 + 496 + 52)) $((2 + 424 + 16))
        sleep 0.3
    done
}

# The window widened to show Command2, at (648, 64) in the client area, 25x33,
# 3 pixels beyond the designed width of 645, and Command2 clicked 14 times:
# each click, well within the ending's 2 s rhythm, moves the ending on by one
# tick, and the 14th starts the endless shake.
bench_play_to_endless_shake() {
    local _
    xdotool windowsize "$wid" 700 486
    sleep 0.3
    for _ in $(seq 14); do
        bench_click $((648 + 12)) $((64 + 16))
        sleep 0.1
    done
}

# bench_tick_figures NAME PERIOD_US: figures of the ticks of a timer of that
# period within NAME's measured window, as "p50 p99 max served lost" (lateness
# in ms). The log has a line for each time the loop served timers, with the
# earliest deadline due; the engine keeps every deadline on its timer's grid
# (next = previous + period), so a line belongs to a timer of that period when
# the deadline before or after it lies exactly one period away. A tick served
# n periods late or more stood in for n ticks that never came: those are lost.
bench_tick_figures() {
    local name=$1 period_us=$2 from to
    read -r from to <"$work/$name.window"
    awk -v from="$from" -v to="$to" -v period="$period_us" '
        /^first-present/ { offset = $4 - $2 }   # monotonic minus wall clock, µs
        /^tick/ { deadline[n] = $2; late[n] = $3; n++ }
        END {
            lo = from * 1e6 + offset; hi = to * 1e6 + offset
            m = 0; lost = 0
            for (i = 0; i < n; i++) {
                if (deadline[i] < lo || deadline[i] > hi) continue
                if (!((i > 0 && deadline[i] - deadline[i - 1] == period) ||
                      (i + 1 < n && deadline[i + 1] - deadline[i] == period))) continue
                sample[m++] = late[i]
                lost += int(late[i] / period)
            }
            if (m == 0) { print "nan nan nan 0 0"; exit }
            # a plain insertion sort keeps the script free of gawk extensions
            for (i = 1; i < m; i++) { v = sample[i]; for (j = i - 1; j >= 0 && sample[j] > v; j--) sample[j + 1] = sample[j]; sample[j + 1] = v }
            printf "%.3f %.3f %.3f %d %d\n", sample[int(0.5 * (m - 1))] / 1000, sample[int(0.99 * (m - 1))] / 1000, sample[m - 1] / 1000, m, lost
        }' "$work/$name.log"
}

# Milliseconds from the exec of NAME to its first present.
bench_startup_ms() {
    local name=$1 exec_time
    exec_time=$(cat "$work/$name.exec")
    awk -v exec_time="$exec_time" '/^first-present/ {printf "%.1f\n", ($2 / 1e6 - exec_time) * 1000}' "$work/$name.log"
}

# bench_startup_median PROGRAM RUNS: the median of bench_startup_ms over the
# runs named start-PROGRAM-1 to start-PROGRAM-RUNS.
bench_startup_median() {
    local run
    for run in $(seq "$2"); do
        bench_startup_ms "start-$1-$run"
    done | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}

bench_cpu() { cat "$work/$1.cpu"; }
bench_main_thread_cpu() { cat "$work/$1.main-cpu"; }
bench_hwm_mb() { awk '{printf "%.1f\n", $1 / 1024}' "$work/$1.hwm"; }

# bench_row FIGURE VALUE BASELINE AGAINST RULE [LIMIT [SLACK [SPREAD]]]: one
# row of the result table. AGAINST names the baseline; SPREAD, where VALUE is
# a median, the range of the values it is the median of. RULE:
#   le     VALUE <= LIMIT
#   eq     VALUE == LIMIT
#   ratio  VALUE <= LIMIT x BASELINE + SLACK (SLACK defaults to 0; with a
#          BASELINE of 0 and no SLACK, VALUE must be 0 too)
#   near   VALUE within SLACK of LIMIT
#   none   shown, not judged
# The file holds the rule itself, and the verdict is reached when the table
# is printed, so that rows of repeated runs can be merged first.
bench_row() {
    printf '%s|%s|%s|%s|%s|%s|%s|%s\n' "$1" "$2" "$3" "$4" "$5" "${6:-}" "${7:-0}" "${8:-}" >>"$bench_rows"
}

# A heading between rows.
bench_section() {
    echo "# $*" >>"$bench_rows"
}

# Prints the rows collected so far as a table.
bench_table() {
    bench_print_rows "$bench_rows"
}

# bench_merge_rows FILE...: the rows of several runs of the same benchmarks as
# one set of rows, in the order they first appear: each figure and baseline
# the median of its runs, and the spread of the figure over the runs (lowest
# to highest) beside it. A value that is not a number in any run (a failure)
# stands for the row.
bench_merge_rows() {
    awk -F'|' '
        function median(list,    v, n, i, j, x) {
            n = split(list, v, " ")
            # sorted as numbers, kept as written
            for (i = 2; i <= n; i++) { x = v[i]; for (j = i - 1; j >= 1 && v[j] + 0 > x + 0; j--) v[j + 1] = v[j]; v[j + 1] = x }
            lowest = v[1]; highest = v[n]
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        function numeric(x) { return x ~ /^-?[0-9]*\.?[0-9]+$/ }
        /^# / { if (!($0 in seen)) { seen[$0] = 1; order[++rows] = $0 }; next }
        {
            if (!($1 in seen)) { seen[$1] = 1; order[++rows] = $1; line[$1] = $0 }
            if (!numeric($2)) bad[$1] = $2; else figures[$1] = figures[$1] " " $2
            if (!numeric($3)) baseline_bad[$1] = $3; else baselines[$1] = baselines[$1] " " $3
            runs[$1]++
        }
        END {
            for (r = 1; r <= rows; r++) {
                key = order[r]
                if (key ~ /^# /) { print key; continue }
                split(line[key], f, "|")
                spread = ""
                if (key in bad) q = bad[key]
                else {
                    q = median(figures[key])
                    if (runs[key] > 1) spread = lowest "-" highest
                }
                m = (key in baseline_bad) ? baseline_bad[key] : median(baselines[key])
                printf "%s|%s|%s|%s|%s|%s|%s|%s\n", key, q, m, f[4], f[5], f[6], f[7], spread
            }
        }' "$@"
}

# Prints rows as a table with each verdict, and the count of figures that
# missed their target last. The spread column shows only where some row has
# one.
bench_print_rows() {
    awk -F'|' '
        function numeric(x) { return x ~ /^-?[0-9]*\.?[0-9]+$/ }
        { text[NR] = $0; if ($8 != "") spreads = 1 }
        END {
            format = spreads ? "%-46s %10s %-17s %10s  %-14s %6s  %-13s %s\n" : "%-46s %10s%s %10s  %-14s %6s  %-13s %s\n"
            printf format, "figure", "measured", spreads ? "spread" : "", "baseline", "baseline is", "ratio", "target", "verdict"
            missed = 0
            for (r = 1; r <= NR; r++) {
                if (text[r] ~ /^# /) { printf "\n%s\n", substr(text[r], 3); continue }
                split(text[r], f, "|")
                name = f[1]; q = f[2]; m = f[3]; against = f[4]; rule = f[5]; limit = f[6]; slack = f[7] + 0
                ratio = (numeric(m) && m + 0 != 0 && numeric(q)) ? sprintf("%.2f", q / m) : "-"
                if (rule == "none") ok = -1
                else if (!numeric(q)) ok = 0
                else if (rule == "le") ok = (q + 0 <= limit + 0)
                else if (rule == "eq") ok = (q + 0 == limit + 0)
                else if (rule == "ratio") ok = (q + 0 <= limit * m + slack + 1e-9)
                else if (rule == "near") ok = (q - limit <= slack && limit - q <= slack)
                else ok = -1
                if (rule == "le") target = "<= " limit
                else if (rule == "eq") target = "= " limit
                else if (rule == "ratio") target = "<= " limit "x" (slack > 0 ? " +" slack : "")
                else if (rule == "near") target = limit " +-" slack
                else target = ""
                verdict = ok < 0 ? "" : (ok ? "ok" : "MISSED")
                missed += ok == 0
                printf format, name, q, spreads ? f[8] : "", m, against, ratio, target, verdict
            }
            printf "\n%d figure(s) missed their target.\n", missed
        }' "$1"
}
