#pragma once

#include <cstdint>

#include "chase/game_state.h"
#include "forms/drawing.h"
#include "forms/form.h"
#include "forms/program.h"

// The game's only window, with every control, the game state and the counters
// that single handlers keep from one call to the next. Its handlers are named
// after their control and event and are defined across the files of chase/
// (the street and the chase) and story/ (the opening, the ending and the
// shortcuts).
class Form1 : public forms::Form {
public:
    explicit Form1(forms::Backend& backend);

    // What the engine needs to know of the game before the window exists: its
    // caption, its installed folder and the fonts that stand in for its faces.
    static forms::ProgramInfo programInfo();

    // --- controls, in the order they lie from bottom to top ---
    // Picture holders, outside the client area at its designed size.
    forms::PictureBox& Pe;
    forms::PictureBox& bp1;
    forms::PictureBox& bp0;
    forms::PictureBox& bp2;
    forms::PictureBox& pov;
    forms::ControlArray<forms::PictureBox> pt;   // the woman walking away, by distance
    forms::ControlArray<forms::PictureBox> ptn;  // the woman looking back, by distance
    // The game screen and what lies on it.
    forms::PictureBox& pm;
    forms::Label& lbd;  // wariness meter
    forms::Label& lb0;  // pursuit score meter
    forms::Button& CM2;  // restart
    // The story panel over the game screen, and what lies on it.
    forms::PictureBox& P1;
    forms::Button& Command1;  // next slide
    forms::Label& Label1;     // the closing line
    forms::ControlArray<forms::Label> Label2;  // the credit lines
    // The two shortcuts, just right of the client area.
    forms::Button& Command2;
    forms::Button& Command3;

    forms::Timer& Timer1;  // the chase clock
    forms::Timer& Timer2;  // the glance watch
    forms::Timer& Timer3;  // the opening shake
    forms::Timer& Timer4;  // the lost animation
    forms::Timer& Timer5;  // the ending

    GameState state;

    // --- per-handler counters ---
    std::int16_t slide = 0;       // presses of the next button so far (Command1_Click)
    std::int16_t tick = 0;        // chase ticks since her last step (Timer1_Timer)
    std::int16_t lookTick = 0;    // ticks into the current glance (Timer2_Timer)
    float squash = 0;             // drives the lost animation (Timer4_Timer)
    int endTick = 0;              // ticks of the ending (Timer5_Timer)
    std::int16_t endStarted = 0;  // the ending has set up its panel (Timer5_Timer)

    // --- handlers ---
    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void Timer5_Timer();
    void pm_MouseDown(int button, int shift, float x, float y);
    void pm_DblClick();
    void pm_MouseMove(int button, int shift, float x, float y);
    void pm_Paint();
    void Command1_Click();
    void CM2_Click();
    void Command2_Click();
    void Command3_Click();

    void StartEnding();  // the win and Command2 both end the chase here

    // --- drawing the scene ---
    void DrawWall(std::int16_t side, std::int16_t gone);
    void DrawPlayer(std::int16_t place, std::int16_t erase);
    void DrawTarget(bool lookingBack);
    void RedrawScene();

    void JigglePanel();
    void ShowLove();
    void ShowWariness();
};
