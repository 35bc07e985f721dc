// The chase clock: every 100 ms while the woman walks away.
#include <cmath>

#include "chase/form1.h"
#include "forms/numbers.h"

void Form1::Timer1_Timer()
{
    // A new chase: the first tick after the opening and after every restart.
    if (state.playing == 0) {
        tick = 0;
        state.wariness = 0;
        state.love = 0;
        state.stepTicks = 10;
        ShowLove();
        lb0.refresh();
        ShowWariness();
        lbd.refresh();
        state.pos = 0;
        state.playing = 1;
        state.dist = 0;
    }

    // Score and pace, while the pursuer stands at the centre behind her. Half
    // of an odd distance is a true tie, which goes to the even neighbour.
    if (state.pos == 1) {
        const std::int16_t sum = std::int16_t(state.love + 3);
        state.love = forms::toInt16(float(sum) - float(state.dist) / 2.0f);
        ShowLove();
        if (state.love > 1500) {
            StartEnding();
            return;
        }
        const float pace = std::floor(10.0f - float(state.love) / 200.0f) - std::floor(float(state.wariness) / 20.0f);
        state.stepTicks = forms::toInt16(pace);
        if (state.stepTicks < 1)
            state.stepTicks = 1;
    }

    // Her step.
    ++tick;
    if (tick >= state.stepTicks) {
        tick = 0;
        ++state.dist;
        if (state.dist == 6) {
            // She got away.
            Timer1.setInterval(0);
            Timer4.setInterval(10);
            state.dist = 5;
            state.playing = 0;
            return;
        }
        DrawTarget(false);
    }

    // A glance back, or else now and then the cry.
    if (random().draw() > 0.98f) {
        Timer1.setInterval(0);
        DrawTarget(true);
        Timer2.setInterval(100);
    } else if (random().draw() > 0.99f) {
        forms::sndPlaySoundA(*this, "UOH.WAV", forms::SND_ASYNC);
    }
}
