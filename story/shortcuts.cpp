// Two buttons just right of the client area lead straight toward the ending;
// a player finds them by widening the window.
#include "chase/form1.h"

void Form1::Command2_Click() { StartEnding(); }

void Form1::Command3_Click() { state.love = 1500; }
