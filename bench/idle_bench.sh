#!/bin/bash
# The CPU time of the game with nothing running, against minimal_shake with no
# timer (--idle), each alone under an X server of our own with no window
# manager. The game's idle state: after the opening, with no presses the woman
# gets away within a few seconds; the lost animation ends by showing the
# restart button, and from then on no timer runs until it is clicked.
#
# usage: idle_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]
#   GAME_DIR holds `quinbell` and its files; MINIMAL_SHAKE is the yardstick
#   program; SECONDS (default 10) is each measurement's length.

set -u
source "$(dirname "${BASH_SOURCE[0]}")/bench_lib.sh"

game_dir=${1:?usage: idle_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]}
minimal=$(realpath "${2:?usage: idle_bench.sh GAME_DIR MINIMAL_SHAKE [SECONDS]}")
seconds=${3:-10}
settle_seconds=1
# The restart button, in client pixels: (480, 88) on the game screen, whose
# drawing area begins at (2, 2), 89x41; its face is the buttons' grey.
restart_area=89x41+482+90
button_face='#D4D0C8'

bench_begin idle_bench
[ -x "$game_dir/quinbell" ] || bench_die "no program at $game_dir/quinbell"
[ -x "$minimal" ] || bench_die "no program at $minimal"
bench_require import convert
bench_start_x

restart_button_shown() {
    import -window "$wid" "$work/shot.png" 2>/dev/null || return 1
    convert "$work/shot.png" -crop "$restart_area" +repage -format %c histogram:info:- |
        awk -v face="$button_face" '$3 == face && $1 + 0 > 1000 {found = 1} END {exit !found}'
}

bench_start quinbell-idle "$game_dir" ./quinbell
sleep "$settle_seconds"
bench_finish_opening
# Without presses she is gone after 60 chase ticks; glances pause the count.
shown=
for _ in $(seq 180); do
    sleep 1
    if restart_button_shown; then
        shown=yes
        break
    fi
done
[ -n "$shown" ] || bench_die "the restart button did not show within 3 minutes of the chase"
sleep "$settle_seconds"
bench_measure "$seconds" quinbell-idle
bench_stop

bench_start minimal-idle "$game_dir" "$minimal" --idle
sleep "$settle_seconds"
bench_measure "$seconds" minimal-idle
bench_stop

bench_section "Idle: ${seconds} s waiting on the restart button"
slack=$(bench_cpu_resolution quinbell-idle)
bench_row "CPU, idle (% of a core)" "$(bench_cpu quinbell-idle)" "$(bench_cpu minimal-idle)" "minimal idle" \
    ratio 1.3 "$slack"
# The game has threads of SDL's beside its event loop (the sound's, for one):
# the event loop's own share tells whether the loop itself sleeps.
bench_row "CPU, idle, event thread alone (% of a core)" "$(bench_main_thread_cpu quinbell-idle)" \
    "$(bench_main_thread_cpu minimal-idle)" "minimal idle" ratio 1.3 "$slack"

[ -n "${QUINBELL_BENCH_ROWS:-}" ] || bench_table
