#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/event_loop.h"
#include "tests/forms/engine_fixture.h"

using forms::Rect;

// The engine's loop on the headless backend, with a journal of what happened
// in which order: handlers, paints, ticks and presents.
class EventLoopTest : public EngineTest {
protected:
    EventLoopTest()
    {
        screenBox.onPaint = [this] { journal.push_back("paint"); };
    }

    void journalPresents()
    {
        backend.onPresent([this](const Rect&) { journal.push_back("present"); });
    }

    // A panel over the surface; hiding it asks the surface to paint what it
    // uncovers, as deferred work.
    forms::PictureBox& addPanel()
    {
        forms::PictureBox& panel = form.addPictureBox(nullptr, "panel", {8, 6, 0, 0});
        panel.setPicture(pattern(12, 10));
        form.runDeferredWork();
        journal.clear();
        return panel;
    }

    forms::Timer& addTimer(const std::string& name, int interval)
    {
        forms::Timer& timer = form.addTimer(name);
        // Each tick notes how many waits came before it.
        timer.onTimer = [this, name] {
            journal.push_back(name + "@" + std::to_string(backend.now() / 1000) + "/" +
                              std::to_string(backend.waits().size()));
        };
        timer.setInterval(interval);
        return timer;
    }

    // Runs the loop until the virtual clock reads `milliseconds`.
    void serveUntil(int milliseconds)
    {
        backend.endRunAt(std::int64_t(milliseconds) * 1000);
        loop.serve();
    }

    using Waits = std::vector<std::optional<std::int64_t>>;

    forms::EventLoop loop{form, backend};
    std::vector<std::string> journal;
};

TEST_F(EventLoopTest, AnEventsHandlerThenItsDeferredWorkThenAPresent)
{
    forms::PictureBox& panel = addPanel();
    const Rect uncovered = form.screenRect(panel);
    journalPresents();
    screenBox.onMouseDown = [&](int, int, float, float) {
        journal.push_back("handler");
        panel.hide();
        EXPECT_EQ(journal.back(), "handler") << "the uncovered part is painted after the handler";
    };
    backend.post(forms::MouseDownEvent{38, 28, forms::kLeftButton, 0});
    backend.endRunAt(0);
    loop.run();

    ASSERT_TRUE(backend.windowPosition().has_value());
    EXPECT_EQ(*backend.windowPosition(), form.window().screenPosition);
    EXPECT_EQ(journal, (std::vector<std::string>{"present", "handler", "paint", "present"}));
    ASSERT_EQ(backend.presented().size(), 2u);
    EXPECT_EQ(backend.presented()[0], form.screen().rect()) << "the window first shows whole";
    EXPECT_EQ(backend.presented()[1].united(uncovered), backend.presented()[1]) << "what the panel uncovered is shown";
}

TEST_F(EventLoopTest, DueTimersTickInDeadlineOrderTiesInCreationOrderAndEachWaitIsForTheNextDeadline)
{
    addTimer("a", 30);
    addTimer("b", 20);
    addTimer("c", 20);
    serveUntil(60);
    EXPECT_EQ(journal, (std::vector<std::string>{"b@20/1", "c@20/1", "a@30/2", "b@40/3", "c@40/3", "a@60/4",
                                                 "b@60/4", "c@60/4"}));
    EXPECT_EQ(backend.waits(), (Waits{20'000, 30'000, 40'000, 60'000, 80'000}));
    EXPECT_EQ(backend.now(), 60'000);
}

TEST_F(EventLoopTest, TimersThatFellDueWhileBusyTickOnceBeforeAnyWait)
{
    addTimer("a", 30);
    addTimer("b", 20);
    backend.setNow(75'000);
    serveUntil(75);
    EXPECT_EQ(journal, (std::vector<std::string>{"b@75/0", "a@75/0"}));
    EXPECT_EQ(backend.waits(), (Waits{95'000}));
}

TEST_F(EventLoopTest, WhatATickDrawsIsPresentedBeforeTheNextWait)
{
    forms::Timer& timer = addTimer("a", 20);
    const auto tick = timer.onTimer;
    int shade = 0;
    timer.onTimer = [&] {
        tick();
        forms::fillBox(screenBox, 0, 0, 4, 4, forms::rgb(std::uint8_t(100 + ++shade), 0, 0));
    };
    serveUntil(0);
    backend.onPresent([this](const Rect&) { journal.push_back("present/" + std::to_string(backend.waits().size())); });
    serveUntil(40);
    EXPECT_EQ(journal, (std::vector<std::string>{"a@20/2", "present/2", "a@40/3", "present/3"}));
}

TEST_F(EventLoopTest, ADeadlinePassedDuringAHandlerIsServedWithoutAWait)
{
    forms::Timer& timer = addTimer("a", 20);
    const auto tick = timer.onTimer;
    bool slow = true;
    timer.onTimer = [&] {
        tick();
        if (std::exchange(slow, false))
            backend.setNow(backend.now() + 50'000);
    };
    serveUntil(100);
    EXPECT_EQ(journal, (std::vector<std::string>{"a@20/1", "a@70/1", "a@90/2"}));
    EXPECT_EQ(backend.waits(), (Waits{20'000, 90'000, 110'000}));
}

TEST_F(EventLoopTest, WithNoTimerRunningTheLoopWaitsForInputAlone)
{
    forms::Timer& timer = addTimer("a", 50);
    timer.setInterval(0);
    serveUntil(1000);
    EXPECT_EQ(backend.waits(), (Waits{std::nullopt}));

    backend.post(forms::MouseMoveEvent{5, 5, 0, 0});
    serveUntil(2000);
    EXPECT_EQ(backend.waits(), (Waits{std::nullopt, std::nullopt})) << "an event handled is no reason to wake";
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventLoopTest, AnEventHandledBetweenWaitsLeavesTheDeadlineAsItWas)
{
    addTimer("a", 100);
    screenBox.onMouseMove = [this](int, int, float, float) { journal.push_back("move"); };
    serveUntil(0);
    backend.post(forms::MouseMoveEvent{10, 10, 0, 0});
    serveUntil(100);
    EXPECT_EQ(journal, (std::vector<std::string>{"move", "a@100/2"}));
    EXPECT_EQ(backend.waits(), (Waits{100'000, 100'000, 200'000}));
}

TEST_F(EventLoopTest, AResizeIsFollowedByItsDeferredWorkAndAWholePresent)
{
    forms::PictureBox& panel = addPanel();
    // A surface at the edge paints the part that the larger window adds to
    // the screen, and then hides the panel.
    forms::PictureBox& edge = form.addPictureBox(nullptr, "edge", {50, 40, 30, 30});
    edge.onPaint = [&] {
        if (form.clientRect().width == kWidth)
            return;
        journal.push_back("edge");
        panel.hide();
    };
    serveUntil(0);
    const std::size_t before = backend.presented().size();
    journal.clear();
    journalPresents();

    backend.post(forms::WindowResizedEvent{kWidth + 10, kHeight + 6});
    serveUntil(0);
    EXPECT_EQ(form.clientRect(), (Rect{0, 0, kWidth + 10, kHeight + 6}));
    EXPECT_EQ(journal, (std::vector<std::string>{"edge", "paint", "present"}));
    ASSERT_EQ(backend.presented().size(), before + 1);
    EXPECT_EQ(backend.presented().back(), form.screen().rect());
}

TEST_F(EventLoopTest, AnExposedWindowIsPresentedWholeAndAnUnchangedOneNotAtAll)
{
    serveUntil(0);
    const std::size_t before = backend.presented().size();
    backend.post(forms::MouseMoveEvent{5, 5, 0, 0});
    serveUntil(0);
    EXPECT_EQ(backend.presented().size(), before);

    backend.post(forms::WindowExposedEvent{});
    serveUntil(0);
    ASSERT_EQ(backend.presented().size(), before + 1);
    EXPECT_EQ(backend.presented().back(), form.screen().rect());
}

TEST_F(EventLoopTest, QuitEndsTheLoopBeforeTheEventsAfterIt)
{
    int downs = 0;
    screenBox.onMouseDown = [&](int, int, float, float) { ++downs; };
    backend.post(forms::QuitEvent{});
    backend.post(forms::MouseDownEvent{38, 28, forms::kLeftButton, 0});
    serveUntil(0);
    EXPECT_EQ(downs, 0);
    EXPECT_TRUE(backend.waits().empty());
    serveUntil(0);
    EXPECT_EQ(downs, 1);
}
