// She got away: the word lost is squashed onto the screen from the top in 17
// frames, and the restart button comes up.
#include "chase/form1.h"
#include "forms/numbers.h"

void Form1::Timer4_Timer()
{
    if (squash == 0)
        squash = 1;
    squash = float(double(squash) * 1.4);
    const float h = 400.0f - squash;
    const float top = 280.0f - h;

    // The box clears what the taller frame before left above the new top.
    forms::fillBox(pm, 210, 0, 410, top, forms::paletteColor(12));
    forms::StretchBlt(pm, 210, int(forms::roundHalfEven(top)), 200, int(forms::roundHalfEven(h)), pov, 0, 0, 200, 100,
                      forms::SRCCOPY);

    if (h < 100) {
        Timer4.setInterval(0);
        squash = 0;
        CM2.show();
    }
}

void Form1::CM2_Click()
{
    CM2.hide();
    state.dist = 0;
    state.pos = 0;
    state.wallGoneL = 0;
    state.wallGoneR = 0;
    RedrawScene();
    // The next chase tick finds `playing` at 0 and sets the chase up anew.
    Timer1.setInterval(100);
}
