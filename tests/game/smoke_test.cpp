/*
 * Runs the game's start end to end, from the shaking opening panel through three button presses to
 * the score caption.
 */
#include "tests/game/game_fixture.h"

TEST_F(GameTest, OpeningShakesThenThirdPressUncoversTheStreet)
{
    Form1& f = start();
    EXPECT_EQ(f.P1.width(), 644);
    EXPECT_EQ(f.P1.height(), 484);
    EXPECT_EQ(f.Timer3.interval(), 10);
    driver->advance(1000);
    EXPECT_GE(f.P1.left(), -3);
    EXPECT_LE(f.P1.left(), 2);
    driver->click(f.Command1);
    driver->click(f.Command1);
    driver->click(f.Command1);
    EXPECT_EQ(f.slide, 3);
    EXPECT_FALSE(f.P1.isVisible());
    EXPECT_EQ(f.Timer1.interval(), 100);
    EXPECT_EQ(backend.soundsPlayed(), std::vector<std::string>{"UOH.WAV"});
    // One whole Timer1 interval passes before the state and the caption are read.
    driver->advance(100);
    EXPECT_EQ(f.state.playing, 1);
    EXPECT_EQ(f.lb0.shownCaption(), "追跡愛; 0");
}
