// Start-up and the three opening slides on the shaking story panel.
#include <cmath>

#include "chase/form1.h"

void Form1::Form_Load()
{
    random().seedFromTimeOfDay();
    P1.loadPicture("op1.bmp");
    Timer3.setInterval(10);
}

void Form1::JigglePanel()
{
    // One pixel up or down, then left or right, each with a draw of its own
    // made before the place is read. From (0, 0) each coordinate keeps to the
    // six values -3 to 2.
    auto jiggle = [this](int (forms::Control::*place)() const) {
        const float r = random().draw();
        int t = (P1.*place)() + int(std::floor(r * 2.0f)) * 2 - 1;
        if (t == -4)
            t = -3;
        if (t == 3)
            t = 2;
        return t;
    };
    P1.setTop(jiggle(&forms::Control::top));
    P1.setLeft(jiggle(&forms::Control::left));
}

void Form1::Timer3_Timer() { JigglePanel(); }

void Form1::Command1_Click()
{
    ++slide;
    if (slide == 1) {
        P1.loadPicture("op2.bmp");
        forms::sndPlaySoundA(*this, "UOH.WAV", forms::SND_ASYNC);
    } else if (slide == 2) {
        P1.loadPicture("op3.bmp");
    } else {
        // The opening is over: the panel goes and the chase clock starts.
        Timer3.setInterval(0);
        P1.loadPicture("");
        P1.hide();
        Timer1.setInterval(100);
        Command1.hide();
    }
}
