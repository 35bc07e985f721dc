# A private X session for the scripts that run the real program in a real
# window, the tests and the benchmarks alike; sourced, never run. It starts an
# X server of the script's own, a window manager on it where one is wanted,
# programs in it (in a copy of their folder where the script changes files),
# waits for their windows, takes screenshots and stops it all at exit.
#
# The sourcing script calls x_session_begin first, or sets `work` (its
# scratch folder) and a clean-up of its own that calls x_session_stop. It may
# set `x_fail` to the name of its own failure function, which gets the
# message; without one a failure prints the message and exits 1.
#
# Options, read by x_start_server:
#   screen_depth      bits of the screen, 24 unless set
#   no_shared_memory  when set, the server offers no MIT-SHM, as one on another
#                     machine could not
#   no_core_fonts     when set, only the server's built-in font path, as on a
#                     machine without xfonts-base

x_server_pid=
x_window_manager_pid=

x_session_fail() {
    if [ -n "${x_fail:-}" ]; then
        "$x_fail" "$@"
    else
        echo "$*" >&2
    fi
    exit 1
}

# x_print_failure MESSAGE LOG...: MESSAGE on standard error, and after it the
# program's output from the LOG files when any of them holds some.
x_print_failure() {
    local message=$1 log shown=
    shift
    echo "$message" >&2
    for log in "$@"; do
        [ -s "$log" ] && shown=yes
    done
    [ -n "$shown" ] || return 0
    echo "--- the program's output:" >&2
    cat "$@" >&2
}

# x_session_traps CLEANUP: runs CLEANUP at exit, and exits 1 on a signal so
# that it runs then too.
x_session_traps() {
    trap "$1" EXIT
    trap 'exit 1' INT TERM HUP
}

# x_stop_process PID [SIGNAL]: ends PID, if it still runs, and reaps it.
x_stop_process() {
    [ -n "$1" ] || return 0
    kill "-${2:-TERM}" "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 0
}

# x_session_begin [KEEP]: a scratch folder in `work`; at exit the program in
# `game_pid` (the script's game, while it runs) is ended with
# $x_game_signal (TERM unless set), the window manager and the X server are
# stopped, the function KEEP runs if given (to keep pictures out of `work`),
# and `work` is removed.
x_session_begin() {
    work=$(mktemp -d)
    game_pid=
    x_keep=${1:-}
    x_session_traps x_session_end
}

x_session_end() {
    x_stop_process "$game_pid" "${x_game_signal:-TERM}"
    x_session_stop
    [ -z "$x_keep" ] || "$x_keep"
    rm -rf "$work"
}

# Stops the window manager and the X server.
x_session_stop() {
    x_stop_process "$x_window_manager_pid"
    x_window_manager_pid=
    x_stop_process "$x_server_pid"
    x_server_pid=
}

# Starts the X server and points DISPLAY at it. The server picks a free
# display number itself and writes it once it accepts connections, so scripts
# can run side by side. With -noreset it does not reset when its last client
# leaves: a reset compiles the keymap again (xkbcomp), and the next program's
# first round trip would wait for it.
x_start_server() {
    Xvfb -displayfd 3 -screen 0 "1280x1024x${screen_depth:-24}" ${no_shared_memory:+-extension MIT-SHM} \
        ${no_core_fonts:+-fp built-ins} -dpi 96 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    x_server_pid=$!
    local _
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$x_server_pid" 2>/dev/null || x_session_fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
    [ -s "$work/display" ] || x_session_fail "Xvfb did not start within 10 s"
    export DISPLAY=":$(head -n 1 "$work/display")"
}

# Starts openbox on the server and waits up to 10 s for it to manage the
# screen.
x_start_window_manager() {
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus" openbox --sm-disable >"$work/openbox.log" 2>&1 &
    x_window_manager_pid=$!
    local _
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    x_session_fail "openbox did not start within 10 s: $(cat "$work/openbox.log")"
}

# x_copy_folder FROM TO: a copy of the game's folder to change files in.
x_copy_folder() {
    mkdir -p "$2" && cp -R "$1"/. "$2"/ || x_session_fail "cannot copy $1"
}

# x_start_program FOLDER OUT ERR [NAME=VALUE...] COMMAND...: starts COMMAND in
# FOLDER with the environment given, its standard output in OUT and its
# standard error in ERR, or in OUT too when ERR is -; sets x_program_pid. With
# x_exec_stamp set, the wall-clock time just before the exec is written to
# that file. The programs run on the server's SDL video driver and SDL's
# silent audio unless the environment given says otherwise. A bare X server
# has no desktop session: with no session bus to reach, D-Bus is kept from
# launching one of its own, which could outlive the script.
x_start_program() {
    local folder=$1 out=$2 err=$3
    shift 3
    if [ "$err" = - ]; then
        (x_exec_in "$folder" "$@") >"$out" 2>&1 &
    else
        (x_exec_in "$folder" "$@") >"$out" 2>"$err" &
    fi
    x_program_pid=$!
}

# x_exec_in FOLDER [NAME=VALUE...] COMMAND...: what x_start_program runs in
# its subshell.
x_exec_in() {
    cd "$1" || exit 1
    shift
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
    while [ $# -gt 0 ] && [[ $1 == [A-Za-z_]*=* ]]; do
        export "${1?}"
        shift
    done
    [ -z "${x_exec_stamp:-}" ] || echo "$EPOCHREALTIME" >"$x_exec_stamp"
    exec "$@"
}

# x_wait_for_window PID [SECONDS]: prints the first visible window of PID,
# waiting up to SECONDS (20 unless given); prints nothing if none showed.
x_wait_for_window() {
    timeout "${2:-20}" xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1
}

# Asks the program in `game_pid` to quit as closing its window would (SDL
# turns SIGTERM into that request), and fails unless it ends with status 0
# within 5 s.
x_quit_game() {
    kill -TERM "$game_pid"
    local _
    for _ in $(seq 50); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && x_session_fail "the program did not quit within 5 s"
    wait "$game_pid"
    local status=$?
    game_pid=
    [ "$status" = 0 ] || x_session_fail "the program quit with status $status"
}

# x_screenshot WINDOW FILE [IMPORT OPTIONS...]: a screenshot of WINDOW.
x_screenshot() {
    local window=$1 file=$2
    shift 2
    import -window "$window" "$@" "$file" 2>>"$work/import.log" ||
        x_session_fail "no screenshot: $(cat "$work/import.log")"
}
