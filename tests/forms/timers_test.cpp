/*
 * Drives the form's timers with the driver's simulated clock and checks when each one ticks and in
 * what order. Handlers installed by the fixture log the timer's name and the current millisecond,
 * so an expected list such as a@105 fixes both. Advancing the clock delivers each tick at its own
 * time, whereas a stall jumps ahead and delivers what fell due only at the end.
 */
#include <string>
#include <vector>

#include "tests/forms/engine_fixture.h"

class TimersTest : public EngineTest {
protected:
    forms::Timer& addTimer(const std::string& name)
    {
        forms::Timer& timer = form.addTimer(name);
        timer.onTimer = [this, &timer] { ticks.push_back(timer.name() + "@" + std::to_string(driver.nowMilliseconds())); };
        return timer;
    }

    std::vector<std::string> ticks;
};

TEST_F(TimersTest, FirstTickComesOneIntervalAfterStartAndStopEndsThem)
{
    forms::Timer& timer = addTimer("a");
    EXPECT_FALSE(timer.isRunning());
    // Moves the clock off zero before the start, so that a first tick at 105 proves the period
    // counts from the start of the timer.
    driver.advance(5);
    timer.setInterval(100);
    driver.advance(99);
    EXPECT_TRUE(ticks.empty());
    driver.advance(1);
    driver.advance(200);
    EXPECT_EQ(ticks, (std::vector<std::string>{"a@105", "a@205", "a@305"}));
    timer.setInterval(0);
    driver.advance(1000);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TimersTest, NewIntervalRestartsThePeriodWhileTheSameOneKeepsTheSchedule)
{
    forms::Timer& timer = addTimer("a");
    timer.setInterval(100);
    driver.advance(60);
    timer.setInterval(100);  // the same: the tick still comes at 100
    driver.advance(40);
    timer.setInterval(50);  // new: the period starts again from 100
    driver.advance(110);
    EXPECT_EQ(ticks, (std::vector<std::string>{"a@100", "a@150", "a@200"}));
}

TEST_F(TimersTest, HandlerThatReArmsItsOwnTimerDoesNotDrift)
{
    forms::Timer& timer = form.addTimer("a");
    int count = 0;
    // Setting the same interval again keeps the schedule, so the 600000 ms hold exactly 60000
    // ticks. The next one is due at 600010 ms; the deadline is held in thousandths of a
    // millisecond.
    timer.onTimer = [&] {
        ++count;
        timer.setInterval(10);
    };
    timer.setInterval(10);
    driver.advance(600000);  // ten minutes
    EXPECT_EQ(count, 60000);
    EXPECT_EQ(timer.deadline(), std::int64_t(600010) * 1000);
}

TEST_F(TimersTest, StallOfSeveralIntervalsFoldsIntoOneTickAndResumesFromNow)
{
    forms::Timer& timer = addTimer("a");
    timer.setInterval(10);
    driver.advance(10);
    // The ticks due at 20, 30, 40, 50 and 60 become a single one at 65. The next period counts
    // from there, giving 75 and 85.
    driver.stall(55);  // the program was busy from 10 to 65
    driver.advance(20);
    EXPECT_EQ(ticks, (std::vector<std::string>{"a@10", "a@65", "a@75", "a@85"}));
}

TEST_F(TimersTest, TimersDueTogetherTickInTheOrderTheyWereCreated)
{
    forms::Timer& first = addTimer("first");
    forms::Timer& second = addTimer("second");
    // Started before the other timer on purpose: at 100 both are due, and the one created first
    // still ticks first.
    second.setInterval(100);
    first.setInterval(50);
    driver.advance(100);
    EXPECT_EQ(ticks, (std::vector<std::string>{"first@50", "first@100", "second@100"}));
    ticks.clear();
    // After a stall both are due: the earlier deadline goes first, whatever
    // the order of creation.
    second.setInterval(30);
    // The clock stands at 100, so the deadlines are 130 and 170. The stall ends at 300, and each
    // timer ticks once there.
    first.setInterval(70);
    driver.stall(200);
    EXPECT_EQ(ticks, (std::vector<std::string>{"second@300", "first@300"}));
}

TEST_F(TimersTest, TimerStartedInAHandlerTicksOnlyAfterItsInterval)
{
    forms::Timer& starter = form.addTimer("starter");
    forms::Timer& started = addTimer("started");
    starter.onTimer = [&] {
        // An interval of zero stops the timer, so this handler runs once, at 100. The other
        // timer's period starts at that moment, giving ticks at 110 and 120 before the clock ends
        // at 125.
        starter.setInterval(0);
        started.setInterval(10);
    };
    starter.setInterval(100);
    driver.advance(125);
    EXPECT_EQ(ticks, (std::vector<std::string>{"started@110", "started@120"}));
    EXPECT_THROW(started.setInterval(-1), std::invalid_argument);
}
