#!/bin/bash
# The game screen as the real program shows it in a real window when the
# opening ends: after the three clicks of the next button the panel goes, and
# the screenshot of the game screen's drawing area equals, pixel for pixel, the
# scene that the game's own code draws on the headless backend: the street
# with both walls standing, the woman walking away at her nearest and the
# pursuer by the left wall. The meters, drawn in the real fonts, are left out.
#
# usage: scene_window_test.sh GAME_DIR WRITE_EXPECTED_SCENE
#   GAME_DIR holds the program `quinbell` and the files beside it;
#   WRITE_EXPECTED_SCENE is the tool that writes the expected pictures.
# Exits 0 on success, 1 on a failure, 77 (skipped) when Xvfb is not installed.
# With QUINBELL_KEEP_SHOTS=DIR the screenshots are kept in DIR.

game_dir=${1:?usage: scene_window_test.sh GAME_DIR WRITE_EXPECTED_SCENE}
tool=${2:?usage: scene_window_test.sh GAME_DIR WRITE_EXPECTED_SCENE}
source "$(dirname "$0")/window_lib.sh"

write_expected "$tool"
start_window
finish_opening
check_zero_scene "$uncovered_shot" "when the opening ends" $((uncovered_ms - opening_ended_ms))
quit_game

echo "PASS: the game screen uncovered at the end of the opening is the expected scene (the woman: $woman_picture)"
