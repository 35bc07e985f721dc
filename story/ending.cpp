// The ending after a won chase: the profile on red, three frames that part its
// lips, the closing line with the cry, the credits, and a shake without end.
#include "chase/form1.h"

using forms::BitBlt;
using forms::SRCCOPY;

// Reached by the winning chase tick and by the shortcut button alike: the chase
// and any glance stop, and the first ending tick runs at once.
void Form1::StartEnding()
{
    Timer5.setInterval(2000);
    Timer1.setInterval(0);
    Timer2.setInterval(0);
    Timer5_Timer();
}

void Form1::Timer5_Timer()
{
    // Once for the life of the window, however the ending is reached again.
    if (endStarted == 0) {
        P1.show();
        P1.move(0, 0);
        P1.setWidth(644);
        P1.setHeight(488);
        forms::fillBox(P1, 0, 0, 640, 480, forms::paletteColor(12));
        BitBlt(P1, 240, 0, 400, 480, Pe, 240, 0, SRCCOPY);
        endStarted = 1;
        endTick = 0;
    }

    ++endTick;
    switch (endTick) {
    case 3:
        BitBlt(P1, 296, 194, 90, 90, Pe, 12, 16, SRCCOPY);
        break;
    case 6:
        BitBlt(P1, 296, 194, 90, 90, Pe, 11, 118, SRCCOPY);
        break;
    case 9:
        BitBlt(P1, 296, 194, 90, 90, Pe, 9, 229, SRCCOPY);
        break;
    case 12:
        forms::sndPlaySoundA(*this, "UOH.WAV", forms::SND_ASYNC);
        Label1.show();
        break;
    case 14:
        // From here every tick comes back to this step: the endless shake.
        Label2[0].show();
        Label2[1].show();
        Label2[2].show();
        endTick = 13;
        JigglePanel();
        Timer5.setInterval(10);
        break;
    default:
        break;
    }
}
