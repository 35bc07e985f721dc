#!/bin/bash
# `cmake --install` into a prefix of its own: the executable, the files beside
# the game, the menu entry and the icon land where the freedesktop conventions
# put them, and the game started as its menu entry says (its command, in its
# folder) opens its window on the first slide, fonts and all.
#
# usage: install_test.sh BUILD_DIR
# Exits 0 on success, 1 on a failure, 77 (skipped) when Xvfb is not installed.

set -u

source "$(dirname "${BASH_SOURCE[0]}")/../lib/x_session.sh"

build=${1:?usage: install_test.sh BUILD_DIR}
caption='クインベル　～ミルフェア～'

if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed"
    exit 77
fi

x_fail=fail
x_session_begin

fail() {
    x_print_failure "FAIL: $*" "$work/game.log"
    exit 1
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "install failed: $(cat "$work/install.log")"

entry="$prefix/share/applications/quinbell.desktop"
for file in bin/quinbell share/icons/hicolor/32x32/apps/quinbell.png share/applications/quinbell.desktop \
    share/quinbell/op1.bmp share/quinbell/op2.bmp share/quinbell/op3.bmp share/quinbell/UOH.WAV \
    share/quinbell/l.ico share/quinbell/r.ico share/quinbell/ue.ico share/quinbell/cent.ico \
    share/quinbell/quinbell-fonts.conf; do
    [ -e "$prefix/$file" ] || fail "nothing installed at $file"
done
[ -x "$prefix/bin/quinbell" ] || fail "the installed game is not executable"
[ "$(identify -format '%wx%h' "$prefix/share/icons/hicolor/32x32/apps/quinbell.png")" = 32x32 ] ||
    fail "the icon is not 32x32"

command=$(sed -n 's/^Exec=//p' "$entry")
folder=$(sed -n 's/^Path=//p' "$entry")
[ "$command" = "$prefix/bin/quinbell" ] || fail "the entry runs '$command'"
[ "$folder" = "$prefix/share/quinbell" ] || fail "the entry starts in '$folder'"
grep -qx 'Type=Application' "$entry" || fail "the entry is not an application"
grep -qx 'Icon=quinbell' "$entry" || fail "the entry names no icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the entry does not validate"
fi

x_start_server

# Far from the build tree, as a desktop would start it.
x_start_program "$folder" "$work/game.log" - "$command"
game_pid=$x_program_pid
window=$(x_wait_for_window "$game_pid" 30)
[ -n "$window" ] || fail "no window appeared"
name=$(xprop -id "$window" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//')
[ "$name" = "$caption" ] || fail "the window is called '$name'"

# The first slide stands in the shaking panel: find its middle row somewhere
# within the shake's few pixels of its place.
sleep 0.5
x_screenshot "$window" "$work/shot.png"
convert "$folder/op1.bmp" -crop 600x1+20+240 +repage "$work/row.png"
found=no
for dy in -3 -2 -1 0 1 2; do
    for dx in -3 -2 -1 0 1 2; do
        convert "$work/shot.png" -crop "600x1+$((22 + dx))+$((242 + dy))" +repage "$work/got.png"
        if [ "$(compare -metric AE "$work/row.png" "$work/got.png" null: 2>&1)" = 0 ]; then
            found=yes
            break 2
        fi
    done
done
[ "$found" = yes ] || fail "the first slide is not on the screen"
kill -0 "$game_pid" 2>/dev/null || fail "the game stopped"
echo "PASS: installed at $prefix, started from its menu entry"
