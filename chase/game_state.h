#pragma once

#include <cstdint>

// What the chase knows between handlers. Every field is a 16-bit signed
// integer, 0 when the window is created; flags hold 1 when set.
struct GameState {
    std::int16_t dist = 0;       // the woman's distance step, 0 (nearest) to 5 (farthest)
    std::int16_t playing = 0;    // a chase is under way and presses count
    std::int16_t wallGoneL = 0;  // the left wall is gone
    std::int16_t wallGoneR = 0;  // the right wall is gone
    std::int16_t pos = 0;        // the pursuer: 0 by the left wall, 1 at the centre, 2 by the right wall
    std::int16_t stepTicks = 0;  // chase ticks per step of the woman
    std::int16_t wariness = 0;   // the woman's wariness
    std::int16_t love = 0;       // the pursuit score
};

// Wariness only grows, and nothing in the game bounds it. It stops at the top
// of its 16-bit range instead of wrapping round to a negative value, so a very
// long chase goes on with the woman at her fastest pace.
std::int16_t raiseWariness(std::int16_t wariness, int by);
