// Two buttons just right of the client area lead straight toward the ending;
// a player finds them by widening the window.
#include "chase/form1.h"

void Form1::Command2_Click()
{
    // The same steps as the winning chase tick after its score.
    Timer5.setInterval(2000);
    Timer1.setInterval(0);
    Timer2.setInterval(0);
    Timer5_Timer();
}

void Form1::Command3_Click() { state.love = 1500; }
