// The player's mouse on the game screen: presses move the pursuer between the
// left wall, the centre and the right wall, and advance him from the centre.
#include "chase/form1.h"

namespace {

// The zones across the screen; their bounds are not the walls' edges.
enum class Zone { Left, Centre, Right };

Zone zoneOf(float x)
{
    if (x < 208)
        return Zone::Left;
    if (x > 409)
        return Zone::Right;
    return Zone::Centre;
}

}  // namespace

void Form1::pm_MouseDown(int /*button*/, int /*shift*/, float x, float /*y*/)
{
    if (state.playing == 0)
        return;

    // Wherever he stood, no figure is left after these three.
    DrawWall(0, state.wallGoneL);
    DrawPlayer(1, 1);
    DrawWall(1, state.wallGoneR);

    switch (zoneOf(x)) {
    case Zone::Left:
        state.pos = 0;
        DrawPlayer(0, 0);
        return;
    case Zone::Right:
        state.pos = 2;
        DrawPlayer(2, 0);
        return;
    case Zone::Centre:
        if (state.pos != 1) {
            state.pos = 1;
            DrawPlayer(1, 0);
            return;
        }
        break;
    }

    // An advance from the centre.
    --state.dist;
    DrawPlayer(1, 0);
    if (state.dist <= -1) {
        // He came past her nearest step, and she notices him.
        state.wariness = raiseWariness(state.wariness, 10);
        ShowWariness();
        state.dist = 0;
        Timer1.setInterval(0);
        DrawTarget(true);
        Timer2.setInterval(100);
        return;
    }
    if (Timer1.isRunning()) {
        DrawTarget(false);
    } else {
        // She is looking back while he closes in.
        state.wariness = raiseWariness(state.wariness, 5);
        ShowWariness();
        DrawTarget(true);
    }
    state.wallGoneL = random().draw() <= 0.2f ? 1 : 0;
    DrawWall(0, state.wallGoneL);
    state.wallGoneR = random().draw() <= 0.2f ? 1 : 0;
    DrawWall(1, state.wallGoneR);
}

void Form1::pm_DblClick() { pm_MouseDown(1, 0, 320, 200); }

void Form1::pm_MouseMove(int /*button*/, int /*shift*/, float x, float /*y*/)
{
    const char* file = "cent.ico";
    switch (zoneOf(x)) {
    case Zone::Left:
        file = "l.ico";
        break;
    case Zone::Right:
        file = "r.ico";
        break;
    case Zone::Centre:
        file = state.pos == 1 ? "ue.ico" : "cent.ico";
        break;
    }
    // Read anew at every move, so a replaced file shows at once.
    pm.loadCursor(file);
}
