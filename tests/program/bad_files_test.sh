#!/bin/bash
# The real program in a real window, under an X server of its own, with one of
# its run-time files broken, or on a machine without a display or without an
# audio device. One case a run; each works in a copy of the game's folder.
#
# usage: bad_files_test.sh GAME_DIR CASE CLOSE_REQUEST
#   CASE is FILE:KIND, with FILE one of op1.bmp op2.bmp op3.bmp l.ico r.ico
#   UOH.WAV and KIND one of missing empty folder truncated wrong-format huge;
#   or dismiss:WAY, WAY one of escape click close sigterm sigint; or no-display;
#   or dead-display; or no-audio-device.
#   CLOSE_REQUEST is the tool that asks a window to close (close_request.cpp).
#
# The X server has no core fonts, as on a fresh machine: a box that needs
# them cannot show there.
#
# What each case expects:
#   a slide or a cursor   the program stops where the game first reads the
#                         file (op1.bmp before the window shows, op2.bmp and
#                         op3.bmp at the press of the next button that needs
#                         them, a cursor at the first mouse move over the game
#                         screen that needs it), names the file on standard
#                         error, shows a message box titled with the game's
#                         caption that waits for its user: a dialog to the
#                         window manager, kept over the game's window if there
#                         is one, with text drawn in it; once Return dismisses
#                         it, the program exits with status 1 (the box's text
#                         is only pixels: QUINBELL_KEEP_SHOTS keeps a picture);
#   dismiss:WAY           as op1.bmp:missing, with the box dismissed by Escape,
#                         a click on its OK button, a close request from the
#                         window manager, SIGTERM or SIGINT;
#   UOH.WAV               the game goes on: a sound is still written to SDL's
#                         disk audio (the short default sound, where the file
#                         gives no sound of its own) and the slides advance;
#   no-audio-device       the game runs silently and the slides advance;
#   no-display            a message about the display on standard error, a
#                         note that no message box could be shown, status 1;
#   dead-display          the same, with DISPLAY naming a server that is not
#                         running: the message says no X server answers.
# Exits 0 on success, 1 on a failure, 77 (skipped) without Xvfb, xdotool,
# x11-utils or ImageMagick.
# With QUINBELL_KEEP_SHOTS=DIR the screenshots are kept in DIR.

set -u

source "$(dirname "${BASH_SOURCE[0]}")/../lib/x_session.sh"

game_dir=${1:?usage: bad_files_test.sh GAME_DIR CASE CLOSE_REQUEST}
case_name=${2:?usage: bad_files_test.sh GAME_DIR CASE CLOSE_REQUEST}
close_request=${3:?usage: bad_files_test.sh GAME_DIR CASE CLOSE_REQUEST}
caption='クインベル　～ミルフェア～'
# Client pixels of the next button's middle (the panel's drawing area starts
# 2 pixels in, the button lies at (496, 424) there, 105x33) and of places on
# the game screen in its left and right zones, clear of the meters.
next_x=$((2 + 496 + 52))
next_y=$((2 + 424 + 16))
left_x=$((2 + 100))
right_x=$((2 + 520))
zone_y=$((2 + 300))
# The default sound is 120 ms of a tone; the game's cry lasts 0.72 s.
default_sound_ms=120
# The box's OK button, 88x26, stands 12 pixels in from its bottom right corner,
# in a strip 50 pixels high under the message.
ok_from_right=$((12 + 44))
ok_from_bottom=$((12 + 13))
box_strip_height=50
# What standard error adds where no message box could show.
no_box_note='(no message box could be shown: '

for tool in Xvfb xdotool xwininfo xprop import compare convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

x_fail=fail
x_game_signal=KILL

keep_shots() {
    if [ -n "${QUINBELL_KEEP_SHOTS:-}" ]; then
        mkdir -p "$QUINBELL_KEEP_SHOTS" &&
            for shot in "$work"/*.png; do
                [ -f "$shot" ] && cp "$shot" "$QUINBELL_KEEP_SHOTS/${case_name//[:\/]/-}-${shot##*/}"
            done
    fi
}
x_session_begin keep_shots

fail() {
    x_print_failure "FAIL: $case_name: $*" "$work/game.out" "$work/game.err"
    exit 1
}

[ -x "$game_dir/quinbell" ] || fail "no program at $game_dir/quinbell"
game="$work/game"
x_copy_folder "$game_dir" "$game"

# --- breaking a file ---

# Writes the little-endian bytes of a 16- or 32-bit number; `byte` gives the
# escape of one byte, which the outer printf turns into the byte.
byte() { printf '\\x%02x' $(($1 & 255)); }
le16() { printf "$(byte "$1")$(byte $(($1 >> 8)))"; }
le32() { printf "$(byte "$1")$(byte $(($1 >> 8)))$(byte $(($1 >> 16)))$(byte $(($1 >> 24)))"; }

# A Windows bitmap header of 24 bits a pixel that claims 60000x60000 pixels,
# followed by one row's worth of pixels.
huge_bmp() {
    local pixels=180000
    {
        printf 'BM'; le32 $((54 + pixels)); le32 0; le32 54
        le32 40; le32 60000; le32 60000; le16 1; le16 24; le32 0; le32 0; le32 2835; le32 2835; le32 0; le32 0
        head -c "$pixels" /dev/zero
    } >"$1"
}

# An icon of one entry whose bitmap claims 60000x60000 pixels (its height
# counts the colour rows and the mask rows together).
huge_ico() {
    local pixels=4096
    {
        le16 0; le16 1; le16 1
        printf '\x00\x00\x00\x00'; le16 1; le16 32; le32 $((40 + pixels)); le32 22
        le32 40; le32 60000; le32 120000; le16 1; le16 32; le32 0; le32 0; le32 0; le32 0; le32 0; le32 0
        head -c "$pixels" /dev/zero
    } >"$1"
}

# The game's own sound with its header claiming nearly 2 GB of samples.
huge_wav() {
    local original=$1 out=$2 claim=$((0x7FFFFFF0))
    [ "$(head -c 4 "$original")" = RIFF ] && [ "$(dd if="$original" bs=1 skip=36 count=4 2>/dev/null)" = data ] ||
        fail "UOH.WAV is not a plain 44-byte-header WAV; cannot make its huge copy"
    {
        printf 'RIFF'; le32 $((claim + 36))
        dd if="$original" bs=1 skip=8 count=32 2>/dev/null
        printf 'data'; le32 "$claim"
        tail -c +45 "$original"
    } >"$out"
}

# A file of another kind under the name: a PNG for a bitmap, a bitmap for an
# icon, a bitmap for a sound.
wrong_format() {
    local file=$1 path=$2
    case $file in
    *.bmp) convert "$game_dir/$file" "png:$path" || fail "cannot convert $file to PNG" ;;
    *) cp "$game_dir/op1.bmp" "$path" ;;
    esac
}

break_file() {
    local file=$1 kind=$2 path="$game/$1"
    [ -f "$path" ] || fail "no $file in $game_dir"
    case $kind in
    missing) rm "$path" ;;
    empty) : >"$path" ;;
    folder) rm "$path" && mkdir "$path" ;;
    truncated) head -c $(($(stat -c %s "$game_dir/$file") / 2)) "$game_dir/$file" >"$path" ;;
    wrong-format) wrong_format "$file" "$path" ;;
    huge)
        case $file in
        *.bmp) huge_bmp "$path" ;;
        *.ico) huge_ico "$path" ;;
        *.WAV) huge_wav "$game_dir/$file" "$path" ;;
        esac
        ;;
    *) fail "unknown kind of broken file: $kind" ;;
    esac
}

# --- the X server and the program ---

# Only the server's built-in font path: no core fonts, as on a machine without
# xfonts-base.
start_x() {
    no_core_fonts=yes x_start_server
}

# Starts the program in its folder with the environment given as NAME=VALUE
# arguments, and after them any command to run it under.
start_game() {
    x_start_program "$game" "$work/game.out" "$work/game.err" "$@" ./quinbell
    game_pid=$x_program_pid
}

# True while the program runs; one that has ended but is not yet waited for
# counts as ended.
running() {
    [ -n "$game_pid" ] || return 1
    local state
    state=$(awk '{print $3}' "/proc/$game_pid/stat" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ]
}

# Waits up to $1 seconds for the program to end and sets exit_status to its
# status, or to nothing if it is still running then.
exit_status=
wait_for_exit() {
    local deadline=$((SECONDS + $1))
    while running && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.05
    done
    exit_status=
    running && return 0
    [ -n "$game_pid" ] || return 0
    wait "$game_pid"
    exit_status=$?
    game_pid=
}

# Fails with $1 and how the program stands.
fail_as_it_stands() {
    if running; then
        fail "$1; the program is still running"
    fi
    wait_for_exit 0
    fail "$1; the program ended with status $exit_status"
}

# Prints the viewable top-level windows as "ID TYPE WIDTHxHEIGHT", TYPE being
# dialog for a message box and window for anything else.
windows() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
        local info
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q 'Map State: IsViewable' <<<"$info" || continue
        local size
        size=$(awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w "x" h}' <<<"$info")
        if xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
            echo "$id dialog $size"
        else
            echo "$id window $size"
        fi
    done
}

# Waits up to $1 seconds for a message box and prints its id.
wait_for_box() {
    local deadline=$((SECONDS + $1)) box
    while [ "$SECONDS" -lt "$deadline" ]; do
        box=$(windows | awk '$2 == "dialog" {print $1; exit}')
        if [ -n "$box" ]; then
            echo "$box"
            return 0
        fi
        running || return 1
        sleep 0.1
    done
    return 1
}

wait_for_game_window() {
    wid=$(x_wait_for_window "$game_pid")
    [ -n "$wid" ] || fail "no window of the program showed within 20 s"
}

screenshot() {
    local shot="$work/shot-$(date +%s%N).png"
    x_screenshot "$wid" "$shot"
    echo "$shot"
}

# True when slide $1 (its part from (4, 4), clear of the next button) stands
# in the shaking panel, whose place keeps within -3 to 2 on each axis.
slide_shows() {
    local slide=$1 shot
    [ -f "$work/$slide-part.png" ] ||
        convert "$game_dir/$slide.bmp" -crop 400x300+4+4 +repage "$work/$slide-part.png" || fail "cannot read $slide.bmp"
    shot=$(screenshot)
    convert "$shot" -crop 405x305+3+3 +repage "$work/search.png"
    local found
    found=$(compare -metric AE -dissimilarity-threshold 1 -subimage-search "$work/search.png" "$work/$slide-part.png" \
        null: 2>&1)
    [ "${found%% *}" = 0 ]
}

# Waits up to 20 s for slide $1 to show.
wait_for_slide() {
    local deadline=$((SECONDS + 20))
    while [ "$SECONDS" -lt "$deadline" ]; do
        slide_shows "$1" && return 0
        running || fail "the program ended while $1.bmp was awaited"
        sleep 0.2
    done
    return 1
}

click_next() { xdotool mousemove --window "$wid" "$next_x" "$next_y" click 1 || fail "xdotool could not click"; }

# The three presses of the next button, each once its slide shows.
play_the_opening() {
    wait_for_slide op1 || fail "op1.bmp does not show"
    click_next
    wait_for_slide op2 || fail "the first press did not bring op2.bmp"
    click_next
    wait_for_slide op3 || fail "the second press did not bring op3.bmp"
    click_next
}

# Prints how many pixels darker than a fifth of white lie in the part
# $2 (WIDTHxHEIGHT+X+Y) of the picture $1: the box's text is black on light
# ground, its button's bevel a lighter grey.
ink_in() {
    convert "$1" -crop "$2" +repage -colorspace Gray -threshold 20% -negate -format '%[fx:round(mean*w*h)]' info: \
        2>/dev/null
}

# The message box $1 is a dialog titled with the caption, kept over the game's
# window when one shows, with text in its message area and on its button.
check_the_box() {
    local box=$1 title
    title=$(LC_ALL=C.UTF-8 xprop -id "$box" _NET_WM_NAME)
    [ "$title" = "_NET_WM_NAME(UTF8_STRING) = \"$caption\"" ] || fail "message box title: $title"
    if [ -n "${wid:-}" ]; then
        local owner
        owner=$(xprop -id "$box" WM_TRANSIENT_FOR | awk '{print $NF}')
        [ -n "$owner" ] && [ "$((owner))" = "$((wid))" ] ||
            fail "the message box is not kept over the game's window $wid: $(xprop -id "$box" WM_TRANSIENT_FOR)"
    fi
    local width height
    read -r width height <<<"$(xwininfo -id "$box" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w, h}')"
    import -window "$box" "$work/message-box.png" 2>>"$work/import.log" || fail "no screenshot of the message box"
    local text_ink button_ink
    text_ink=$(ink_in "$work/message-box.png" "${width}x$((height - box_strip_height))+0+0")
    button_ink=$(ink_in "$work/message-box.png" "88x26+$((width - 100))+$((height - 38))")
    [ "${text_ink:-0}" -ge 100 ] || fail "no text in the message box ($text_ink dark pixels)"
    [ "${button_ink:-0}" -ge 20 ] || fail "no caption on the OK button ($button_ink dark pixels)"
}

# Dismisses the message box $1 as a user would, by $2: return, escape, click,
# close or sigterm. Keys and clicks are given again should a busy machine let
# the first reach the box before it listens.
dismiss_the_box() {
    local box=$1 way=$2 width height
    read -r width height <<<"$(xwininfo -id "$box" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w, h}')"
    exit_status=
    if [ "$way" = sigterm ] || [ "$way" = sigint ]; then
        # A signal is not lost while the box starts up: once is enough.
        kill "-${way#sig}" "$game_pid" 2>/dev/null
        wait_for_exit 10
    fi
    for _ in 1 2 3 4 5; do
        [ -n "$exit_status" ] && break
        case $way in
        return) timeout 5 xdotool windowfocus --sync "$box" key Return 2>/dev/null ;;
        escape) timeout 5 xdotool windowfocus --sync "$box" key Escape 2>/dev/null ;;
        click)
            timeout 5 xdotool mousemove --window "$box" $((width - ok_from_right)) $((height - ok_from_bottom)) \
                click 1 2>/dev/null
            ;;
        close) "$close_request" "$box" 2>>"$work/close.log" ;;
        sigterm | sigint) fail "the program did not end within 10 s of $way" ;;
        *) fail "unknown way to dismiss the box: $way" ;;
        esac
        wait_for_exit 2
    done
    [ -n "$exit_status" ] || fail "the program did not end after $way on its message box"
    [ "$exit_status" = 1 ] || fail "exit status $exit_status after $way on the message box, not 1"
}

# The file named on standard error, the message box shown, dismissed as a user
# would (with Return unless $3 says otherwise), and then status 1.
expect_stop_naming() {
    local file=$1 when=$2 way=${3:-return} box
    box=$(wait_for_box 20) || fail_as_it_stands "no message box $when"
    grep -qF "$file" "$work/game.err" || fail "standard error does not name $file"
    ! grep -qF "$no_box_note" "$work/game.err" || fail "standard error says no box showed"
    check_the_box "$box"
    # The box waits for its user.
    sleep 0.3
    running || fail "the program ended before its message box was dismissed"
    dismiss_the_box "$box" "$way"
    message=$(grep -F "$file" "$work/game.err" | head -n 1)
    # A picture too large is refused for its size, before any decoding.
    if [ "${case_name#*:}" = huge ] && [[ "$message" != *60000x60000* ]]; then
        fail "the message does not tell the size the file claims: $message"
    fi
}

# Runs the program with no display it can use (the environment changes given
# as -u NAME or NAME=VALUE arguments, in that order) and expects status 1, a message about the
# display that contains $1, and the note that no box showed.
expect_no_display() {
    local says=$1
    shift
    start_game env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@"
    wait_for_exit 20
    [ -n "$exit_status" ] || fail "the program did not end within 20 s without a display"
    [ "$exit_status" = 1 ] || fail "exit status $exit_status, not 1"
    message=$(grep -i 'display' "$work/game.err" | head -n 1)
    [ -n "$message" ] || fail "no message about the display on standard error"
    [[ "$message" == *"$says"* ]] || fail "the message does not say \"$says\": $message"
    grep -qF "$no_box_note" "$work/game.err" || fail "standard error does not say that no message box showed"
    # The message comes first, the note after it (SDL may write its own lines).
    local message_line note_line
    message_line=$(grep -n -i -m 1 'display' "$work/game.err" | cut -d: -f1)
    note_line=$(grep -n -F -m 1 "$no_box_note" "$work/game.err" | cut -d: -f1)
    [ "$message_line" -lt "$note_line" ] || fail "the note that no box showed comes before the message"
}

# The program keeps running; asked to quit, it ends with status 0.
expect_clean_quit() {
    running || fail_as_it_stands "the program ended"
    [ -z "$(windows | awk '$2 == "dialog"')" ] || fail "a message box showed: $(cat "$work/game.err")"
    # SDL turns SIGTERM into a request to quit, as closing the window would be.
    kill -TERM "$game_pid"
    wait_for_exit 10
    [ -n "$exit_status" ] || fail "the program did not quit within 10 s"
    [ "$exit_status" = 0 ] || fail "the program quit with status $exit_status"
}

# Prints what SDL's disk audio wrote (16-bit stereo frames at 44100 Hz) as
# "SPAN_MS PEAK AFTER_MS": the time from the first sounding frame to the last,
# the largest sample, and the silence written since; "0 0 0" for silence.
sound_written() {
    od -An -v -t d2 -w4 "$1" 2>/dev/null | awk '
        {n++; a = $1 < 0 ? -$1 : $1; b = $2 < 0 ? -$2 : $2; m = a > b ? a : b
         if (m > 0) {if (!first) first = n; last = n; if (m > peak) peak = m}}
        END {if (!first) print "0 0 0"
             else printf "%d %d %d\n", (last - first + 1) * 1000 / 44100, peak, (n - last) * 1000 / 44100}'
}

# Waits up to 10 s for a sound to be written whole, followed by half a second
# of silence (the disk driver writes in real time), and sets span and peak.
wait_for_sound() {
    local deadline=$((SECONDS + 10)) after
    while :; do
        read -r span peak after <<<"$(sound_written "$1")"
        [ "$peak" -gt 0 ] && [ "$after" -ge 500 ] && return 0
        [ "$SECONDS" -lt "$deadline" ] || return 0
        running || fail "the program ended while its sound was awaited"
        sleep 0.2
    done
}

# --- the cases ---

message=
case $case_name in
no-display)
    # The game is started as a user would without a desktop: no display, no
    # video driver asked for.
    expect_no_display 'DISPLAY is not set' -u DISPLAY
    echo "PASS: $case_name: status 1, \"$message\", no box"
    ;;

dead-display)
    # A display number no server listens on. The test servers take the lowest
    # free numbers, so one far above them stays free while this row runs (a
    # server started and stopped here could see its number taken at once by a
    # test running beside this one).
    dead=31999
    while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do
        dead=$((dead + 1))
    done
    expect_no_display 'no X server answers' DISPLAY=":$dead"
    echo "PASS: $case_name: status 1, \"$message\", no box"
    ;;

dismiss:*)
    break_file op1.bmp missing
    start_x
    if [ "${case_name#*:}" = sigint ]; then
        # A job started in the background ignores SIGINT, and the program
        # leaves an ignored signal alone; a second env gives it back its
        # default, as in a terminal.
        start_game env --default-signal=INT
    else
        start_game
    fi
    expect_stop_naming op1.bmp "at start-up" "${case_name#*:}"
    echo "PASS: $case_name: the box ended the program with status 1"
    ;;

no-audio-device)
    # SDL's disk audio asked to write into a folder that does not exist: a
    # driver whose device cannot open on any machine.
    start_x
    start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/no-such-folder/audio.raw"
    wait_for_game_window
    play_the_opening
    sleep 0.5
    running || fail "the program ended after the opening"
    expect_clean_quit
    echo "PASS: $case_name: silent, the three slides and the game screen came"
    ;;

UOH.WAV:*)
    kind=${case_name#*:}
    break_file UOH.WAV "$kind"
    start_x
    start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
    wait_for_game_window
    wait_for_slide op1 || fail "op1.bmp does not show"
    [ "$(sound_written "$work/audio.raw")" = "0 0 0" ] || fail "a sound played before the first press"
    # The first press plays the cry with the second slide.
    click_next
    wait_for_slide op2 || fail "the first press did not bring op2.bmp"
    wait_for_sound "$work/audio.raw"
    [ "$peak" -gt 1000 ] || fail "nothing audible was played at the first press (peak $peak)"
    heard="a sound of $span ms, peak $peak"
    case $kind in
    missing | empty | folder | wrong-format)
        # The file gives nothing to play: the default sound stands in.
        [ "$span" -ge $((default_sound_ms - 20)) ] && [ "$span" -le $((default_sound_ms + 10)) ] ||
            fail "not the default sound: $heard"
        heard="the default sound ($span ms, peak $peak)"
        ;;
    esac
    click_next
    wait_for_slide op3 || fail "the second press did not bring op3.bmp"
    expect_clean_quit
    echo "PASS: $case_name: the game went on; $heard"
    ;;

op1.bmp:*)
    break_file op1.bmp "${case_name#*:}"
    start_x
    start_game
    box=$(wait_for_box 20) || fail_as_it_stands "no message box at start-up"
    # Start-up stopped before the game's window was made.
    others=$(windows | awk '$2 != "dialog"')
    [ -z "$others" ] || fail "a window other than the message box showed: $others"
    expect_stop_naming op1.bmp "at start-up"
    echo "PASS: $case_name: before the window, \"$message\", status 1"
    ;;

op2.bmp:* | op3.bmp:*)
    file=${case_name%%:*}
    break_file "$file" "${case_name#*:}"
    start_x
    start_game
    wait_for_game_window
    wait_for_slide op1 || fail "op1.bmp does not show"
    if [ "$file" = op3.bmp ]; then
        click_next
        wait_for_slide op2 || fail "the first press did not bring op2.bmp"
    fi
    # The slide is read at the press that needs it, not before.
    running || fail "the program ended before the press that reads $file"
    [ -z "$(windows | awk '$2 == "dialog"')" ] || fail "a message box showed before the press that reads $file"
    click_next
    expect_stop_naming "$file" "at the press that reads $file"
    echo "PASS: $case_name: at its press, \"$message\", status 1"
    ;;

l.ico:* | r.ico:*)
    file=${case_name%%:*}
    break_file "$file" "${case_name#*:}"
    [ "$file" = l.ico ] && zone_x=$left_x || zone_x=$right_x
    start_x
    start_game
    wait_for_game_window
    play_the_opening
    # The pointer leaves the window, then comes back over the game screen.
    xdotool mousemove 1270 1010 || fail "xdotool could not move"
    sleep 0.5
    running || fail "the program ended before the pointer came over the game screen"
    [ -z "$(windows | awk '$2 == "dialog"')" ] || fail "a message box showed before the pointer came over the game screen"
    xdotool mousemove --window "$wid" "$zone_x" "$zone_y" || fail "xdotool could not move"
    expect_stop_naming "$file" "at the first move over the game screen"
    echo "PASS: $case_name: at the first move over the game screen, \"$message\", status 1"
    ;;

*)
    fail "unknown case"
    ;;
esac
exit 0
