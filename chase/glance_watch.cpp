// While the woman looks back, this watch ticks in place of the chase clock.
#include "chase/form1.h"

void Form1::Timer2_Timer()
{
    // The slower she walks, the longer she looks back.
    const std::int16_t lookTicks = std::int16_t(state.stepTicks * 2 + 6);
    ++lookTick;

    const bool hidden = (state.pos == 0 && state.wallGoneL == 0) || (state.pos == 2 && state.wallGoneR == 0);
    if (!hidden && lookTick >= lookTicks / 3) {
        state.wariness = raiseWariness(state.wariness, 1);
        ShowWariness();
    }

    if (lookTick >= lookTicks) {
        lookTick = 0;
        Timer1.setInterval(100);
        Timer2.setInterval(0);
        DrawTarget(false);
    }
}
