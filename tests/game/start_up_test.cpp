// What the window leaves undone until the game needs it: the built-in
// pictures are decoded when a copy from them first lands on the screen, and
// captions are rendered when they first show.
#include <map>
#include <string>
#include <vector>

#include "tests/forms/counting_text.h"
#include "tests/game/game_fixture.h"

namespace {

class StartUpTest : public GameTest {
protected:
    StartUpTest() { backend.setTextRenderer(text); }

    // The holders whose pictures are in memory, by name.
    std::vector<std::string> madeHolders() const
    {
        std::vector<forms::PictureBox*> holders = {&form->Pe, &form->bp1, &form->bp0, &form->bp2, &form->pov};
        for (int i = 0; i < 6; ++i) {
            holders.push_back(&form->pt[i]);
            holders.push_back(&form->ptn[i]);
        }
        std::vector<std::string> made;
        for (const forms::PictureBox* holder : holders)
            if (holder->isPictureMade())
                made.push_back(holder->name());
        return made;
    }

    // Nothing is pressed and she never turns: she walks off and gets away.
    void letHerGetAway()
    {
        useDraws(std::vector<float>(1000, 0.5f));
        driver->advance(10000);
    }

    CountingText text;
};

using Names = std::vector<std::string>;

TEST_F(StartUpTest, HoldersAreDecodedWhenTheGameFirstShowsThem)
{
    Form1& f = start();
    // The first slide covers the whole game screen: nothing is decoded, yet
    // every holder has its size.
    EXPECT_EQ(madeHolders(), Names{});
    EXPECT_EQ(f.bp0.bounds(), (forms::Rect{24, 528, 644, 484}));
    EXPECT_EQ(f.pt[5].bounds(), (forms::Rect{768, 80, 104, 204}));
    EXPECT_EQ(f.pov.bounds(), (forms::Rect{680, 104, 204, 104}));

    finishOpening();
    // The street, the pursuer and the woman at her nearest, as the scene
    // shows them.
    EXPECT_EQ(madeHolders(), (Names{"bp1", "bp0", "pt(0)"}));

    // She gets away: each step away shows her farther off, and the lost
    // animation stretches its word over the screen.
    letHerGetAway();
    ASSERT_TRUE(f.CM2.isVisible());
    EXPECT_EQ(madeHolders(), (Names{"bp1", "bp0", "pov", "pt(0)", "pt(1)", "pt(2)", "pt(3)", "pt(4)", "pt(5)"}));

    f.Command2_Click();
    EXPECT_TRUE(f.Pe.isPictureMade());
}

TEST_F(StartUpTest, CaptionsAreRenderedWhenTheyFirstShow)
{
    Form1& f = start();
    // Only the next button shows on the first slide: the meters lie under
    // it, and the closing line, the credits, the restart button and the
    // shortcuts beyond the right edge are hidden.
    EXPECT_EQ(text.rendered, (std::map<std::string, int>{{"次・・・", 1}}));

    finishOpening();
    EXPECT_EQ(text.rendered.count("Label1"), 1u);
    letHerGetAway();
    ASSERT_TRUE(f.CM2.isVisible());
    EXPECT_EQ(text.rendered["復活"], 1);
    EXPECT_EQ(text.rendered.count("Command2"), 0u);

    form->resizeClient(700, 486);
    form->runDeferredWork();
    EXPECT_EQ(text.rendered["Command2"], 1);
    EXPECT_EQ(text.rendered["Command3"], 1);
    EXPECT_EQ(text.rendered.count("[クインベル] the end"), 0u);
}

}  // namespace
