// A long run of the real game on the headless backend, watching the resident
// memory: the endless shake of the ending for a day of virtual time, a
// thousand chases lost and restarted in one window, and a hundred chases won
// into the ending, each in a window of its own. Slides and cursors are read
// from the game's folder through the real decoders each time the game asks,
// as the program does; sounds are only counted.
//
// usage: soak [--part shake|lost|won|all] [--shake-hours H] [--chases N]
//             [--wins N] [--seed S] [GAME_DIR]
// Prints the seed, the resident memory at the start and the end of each part
// (and along the way), the timer ticks handled and the run time. Exits 1 when
// the game does not go where the run drives it.

#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "chase/form1.h"
#include "forms/headless/headless_backend.h"
#include "forms/sdl/picture_files.h"

#ifndef QUINBELL_GAME_DIR
#define QUINBELL_GAME_DIR "."
#endif

namespace {

using Clock = std::chrono::steady_clock;

// VmRSS of this process, in kB. The allocator first hands back what it keeps
// free for reuse, so that the reading counts what is held.
long residentKb()
{
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

[[noreturn]] void fault(const std::string& what) { throw std::runtime_error(what); }

// The headless backend with the game's own files read from disk at every use,
// through the decoders of the real program. Nothing is recorded per call, so a
// long run measures the game and not a growing record of it.
class SoakBackend : public forms::headless::HeadlessBackend {
public:
    explicit SoakBackend(std::string gameDir) : dir_(std::move(gameDir)) {}

    forms::Bitmap loadPicture(const std::string& fileName) override
    {
        ++pictures;
        return forms::sdl::loadPictureFile(dir_ + "/" + fileName);
    }
    forms::CursorPicture loadCursor(const std::string& fileName) override
    {
        ++cursors;
        return forms::sdl::loadCursorFile(dir_ + "/" + fileName);
    }
    void playSound(const std::string& /*fileName*/) override { ++sounds; }

    long pictures = 0;
    long cursors = 0;
    long sounds = 0;

private:
    std::string dir_;
};

// Ticks handled by the engine, per timer of Form1.
struct TickCount {
    long chase = 0;   // Timer1
    long glance = 0;  // Timer2
    long shake = 0;   // Timer3
    long lost = 0;    // Timer4
    long ending = 0;  // Timer5
    long total() const { return chase + glance + shake + lost + ending; }
    void add(const TickCount& other)
    {
        chase += other.chase;
        glance += other.glance;
        shake += other.shake;
        lost += other.lost;
        ending += other.ending;
    }
};

void printTicks(const TickCount& ticks)
{
    std::printf("  timer ticks handled: %ld (Timer1 %ld, Timer2 %ld, Timer3 %ld, Timer4 %ld, Timer5 %ld)\n",
                ticks.total(), ticks.chase, ticks.glance, ticks.shake, ticks.lost, ticks.ending);
}

// One window of the game on the backend, with its timers counted and its draws
// from the real generator under the run's seed.
class Game {
public:
    Game(SoakBackend& backend, std::uint32_t seed) : form_(std::make_unique<Form1>(backend)), driver_(backend, *form_)
    {
        count(form_->Timer1, ticks.chase);
        count(form_->Timer2, ticks.glance);
        count(form_->Timer3, ticks.shake);
        count(form_->Timer4, ticks.lost);
        count(form_->Timer5, ticks.ending);
        form_->load();
        // Load seeds from the time of day; the run's own seed replaces it.
        form_->random().seed(seed);
    }

    Form1& form() { return *form_; }
    forms::headless::Driver& driver() { return driver_; }

    // Lets virtual time pass and presents, as the loop does after its work.
    void advance(int milliseconds)
    {
        driver_.advance(milliseconds);
        form_->takeChangedArea();
    }

    // The three presses of the next button, through the mouse.
    void playTheOpening()
    {
        for (int i = 0; i < 3; ++i) {
            advance(300);
            driver_.click(form_->Command1);
        }
        if (form_->P1.isVisible() || !form_->Timer1.isRunning())
            fault("the third press of the next button did not start the chase");
    }

    // A press or a move on the game screen, in its drawing coordinates.
    void pressPm(int x, int y) { driver_.press(x + 2, y + 2); }
    void movePm(int x, int y) { driver_.move(x + 2, y + 2); }

    // The player widens the window until the shortcut buttons show.
    void widen() { form_->resizeClient(700, 486); }

    TickCount ticks;

private:
    static void count(forms::Timer& timer, long& counter)
    {
        timer.onTimer = [handler = timer.onTimer, &counter] {
            ++counter;
            handler();
        };
    }

    std::unique_ptr<Form1> form_;
    forms::headless::Driver driver_;
};

// The part's memory: `before` it built anything, `start` once its state is
// under way (the window built, the first round played), then along the way.
struct Memory {
    long before = 0;
    long start = 0;
    long end = 0;
    long low = 0;
    long high = 0;
    void see(long kb)
    {
        low = low ? std::min(low, kb) : kb;
        high = std::max(high, kb);
    }
};

void printMemory(const char* part, const Memory& memory)
{
    std::printf("  VmRSS: before the part %ld kB; start %ld kB, end %ld kB, change %+ld kB; lowest %ld kB, "
                "highest %ld kB along the way\n",
                memory.before, memory.start, memory.end, memory.end - memory.start, memory.low, memory.high);
    std::printf("  %s: %s\n", part, memory.end - memory.start <= 1024 ? "flat within 1 MB" : "GREW by more than 1 MB");
}

// (a) The ending's endless shake, reached by 14 clicks of Command2 after the
// opening, then the virtual clock in steps of 10 ms: one shake tick a step.
bool soakTheShake(SoakBackend& backend, std::uint32_t seed, double hours)
{
    const long steps = long(hours * 3600.0 * 100.0);
    std::printf("(a) endless shake: %.4g h of virtual time, %ld steps of 10 ms\n", hours, steps);
    Memory memory;
    memory.before = residentKb();
    const auto began = Clock::now();

    Game game(backend, seed);
    Form1& f = game.form();
    game.playTheOpening();
    game.advance(1000);
    game.widen();
    for (int i = 0; i < 14; ++i)
        game.driver().click(f.Command2);
    if (f.endTick != 13 || f.Timer5.interval() != 10 || !f.Label2[2].isVisible())
        fault("14 clicks of Command2 did not bring the endless shake");
    game.advance(0);
    const long before = game.ticks.ending;
    memory.start = residentKb();

    const long report = std::max(1L, steps / 8);
    for (long step = 1; step <= steps; ++step) {
        game.advance(10);
        if (step % report == 0 || step == steps) {
            const long kb = residentKb();
            memory.see(kb);
            std::printf("  %6.2f h virtual, %7.1f s real: VmRSS %ld kB\n", double(step) / 360000.0,
                        secondsSince(began), kb);
            std::fflush(stdout);
        }
    }
    if (game.ticks.ending - before != steps)
        fault("the shake ticked " + std::to_string(game.ticks.ending - before) + " times in " +
              std::to_string(steps) + " steps");
    const int left = f.P1.left();
    const int top = f.P1.top();
    if (left < -3 || left > 2 || top < -3 || top > 2 || f.endTick != 13)
        fault("the shake left its range");

    memory.end = residentKb();
    const double seconds = secondsSince(began);
    printTicks(game.ticks);
    std::printf("  shake ticks in the timed steps: %ld; run time %.1f s (%.2f us a tick)\n",
                game.ticks.ending - before, seconds, 1e6 * seconds / double(steps));
    printMemory("endless shake", memory);
    return memory.end - memory.start <= 1024;
}

// (b) Chases lost and restarted in one window. In each the player looks
// around the screen, steps out to the centre and closes in a little, then
// hides by a wall and lets her walk away; the lost animation runs its frames
// and the restart button starts the next chase.
bool soakLostChases(SoakBackend& backend, std::uint32_t seed, int chases)
{
    std::printf("(b) %d chases lost and restarted in one window\n", chases);
    Memory memory;
    memory.before = residentKb();
    const auto began = Clock::now();
    const long cursorsBefore = backend.cursors;
    const long soundsBefore = backend.sounds;

    std::mt19937 player(seed);
    auto chance = [&player](int outOf) { return std::uniform_int_distribution<int>(0, outOf - 1)(player) == 0; };
    auto pick = [&player](int low, int high) { return std::uniform_int_distribution<int>(low, high)(player); };

    Game game(backend, seed);
    Form1& f = game.form();
    game.playTheOpening();
    const std::int64_t partStart = game.driver().nowMilliseconds();
    std::int64_t virtualMs = 0;
    const int report = std::max(1, chases / 10);
    for (int chase = 1; chase <= chases; ++chase) {
        const std::int64_t chaseStart = game.driver().nowMilliseconds();
        game.advance(100);  // the set-up tick
        if (f.state.playing != 1 || f.state.love != 0)
            fault("chase " + std::to_string(chase) + " was not set up");

        for (int i = pick(0, 4); i > 0; --i)
            game.movePm(pick(0, 639), pick(0, 479));
        if (!chance(4)) {
            game.pressPm(300, 250);  // out to the centre
            for (int i = pick(2, 15); i > 0 && f.state.playing; --i) {
                game.advance(100);
                if (chance(3))
                    game.pressPm(pick(215, 400), pick(0, 479));  // closer
                if (chance(5))
                    game.movePm(pick(0, 639), pick(0, 479));
            }
        }
        if (f.state.playing)
            game.pressPm(chance(2) ? pick(0, 200) : pick(420, 639), pick(0, 479));  // by a wall

        // She walks away; the lost picture comes down in its frames.
        while (!f.CM2.isVisible()) {
            game.advance(100);
            if (game.driver().nowMilliseconds() - chaseStart > 600000)
                fault("chase " + std::to_string(chase) + " did not end in ten minutes");
        }
        if (f.state.playing != 0 || f.Timer4.isRunning() || f.squash != 0)
            fault("chase " + std::to_string(chase) + " ended in an odd state");
        if (chance(3))
            game.movePm(pick(0, 639), pick(0, 479));
        game.driver().click(f.CM2);
        if (f.CM2.isVisible() || !f.Timer1.isRunning())
            fault("the restart button did not restart chase " + std::to_string(chase));
        virtualMs = game.driver().nowMilliseconds() - partStart;
        if (chase == 1)
            memory.start = residentKb();

        if (chase % report == 0 || chase == chases) {
            const long kb = residentKb();
            memory.see(kb);
            std::printf("  chase %4d, %7.1f s virtual, %6.1f s real: VmRSS %ld kB\n", chase, double(virtualMs) / 1000.0,
                        secondsSince(began), kb);
            std::fflush(stdout);
        }
    }
    memory.end = residentKb();
    printTicks(game.ticks);
    std::printf("  losses: %ld lost animations of %ld frames in all (%.1f a loss); cursor files read %ld; sounds %ld\n",
                long(chases), game.ticks.lost, double(game.ticks.lost) / chases, backend.cursors - cursorsBefore,
                backend.sounds - soundsBefore);
    std::printf("  virtual time %.1f s; run time %.1f s\n", double(virtualMs) / 1000.0, secondsSince(began));
    printMemory("lost chases", memory);
    if (game.ticks.lost != 17L * chases)
        fault("the lost animation did not run 17 frames each time");
    return memory.end - memory.start <= 1024;
}

// (c) Chases won through Command3, each in a fresh window, since the ending
// never stops: the opening, a few ticks of the chase, the score set to 1500,
// the next tick at the centre wins, and the ending runs into its shake.
bool soakWonChases(SoakBackend& backend, std::uint32_t seed, int wins)
{
    std::printf("(c) %d chases won through Command3, a new window each\n", wins);
    Memory memory;
    memory.before = residentKb();
    const auto began = Clock::now();
    const long picturesBefore = backend.pictures;
    std::mt19937 player(seed ^ 0x5eed);
    auto pick = [&player](int low, int high) { return std::uniform_int_distribution<int>(low, high)(player); };

    TickCount all;
    const int report = std::max(1, wins / 10);
    for (int win = 1; win <= wins; ++win) {
        double wonAt = 0;
        int love = 0;
        long inWindowKb = 0;
        {
            Game game(backend, seed + std::uint32_t(win));
            Form1& f = game.form();
            const std::int64_t windowStart = game.driver().nowMilliseconds();
            auto elapsed = [&] { return game.driver().nowMilliseconds() - windowStart; };
            game.playTheOpening();
            game.advance(100);
            game.pressPm(300, 250);
            for (int i = pick(0, 30); i > 0; --i) {
                game.advance(100);
                if (f.state.dist >= 4 && f.Timer1.isRunning())
                    game.pressPm(300, 250);
            }
            if (f.state.dist == 5)
                game.pressPm(300, 250);
            game.widen();
            game.driver().click(f.Command3);
            if (f.state.love != 1500)
                fault("Command3 did not set the score to 1500 in window " + std::to_string(win));
            // The next tick at the centre, after any glance, wins.
            while (!f.Timer5.isRunning()) {
                game.advance(100);
                if (f.state.dist >= 4 && f.Timer1.isRunning())
                    game.pressPm(300, 250);
                if (elapsed() > 600000)
                    fault("window " + std::to_string(win) + " was not won in ten minutes");
            }
            if (f.state.love <= 1500 || f.endStarted != 1 || f.Timer1.isRunning())
                fault("the win in window " + std::to_string(win) + " did not lead into the ending");
            wonAt = double(elapsed()) / 1000.0;
            love = f.state.love;
            game.advance(26000 + 1000);  // ending ticks 2 to 14, then a second of the shake
            if (f.endTick != 13 || f.Timer5.interval() != 10 || !f.Label1.isVisible())
                fault("the ending of window " + std::to_string(win) + " did not reach its shake");
            all.add(game.ticks);
            inWindowKb = residentKb();
        }
        // Readings between windows, each after the last one has gone.
        const long kb = residentKb();
        if (win == 1)
            memory.start = kb;
        if (win % report == 0 || win == wins) {
            memory.see(kb);
            std::printf("  window %3d won %4.1f s after it opened (love %d): VmRSS %ld kB in the ending, "
                        "%ld kB after it closed (%.1f s real)\n",
                        win, wonAt, love, inWindowKb, kb, secondsSince(began));
            std::fflush(stdout);
        }
    }
    memory.end = residentKb();
    printTicks(all);
    std::printf("  slide files read %ld; run time %.1f s\n", backend.pictures - picturesBefore,
                secondsSince(began));
    printMemory("won chases", memory);
    return memory.end - memory.start <= 1024;
}

void usage()
{
    std::fprintf(stderr, "usage: soak [--part shake|lost|won|all] [--shake-hours H] [--chases N] [--wins N] "
                         "[--seed S] [GAME_DIR]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string part = "all";
    double hours = 24;
    int chases = 1000;
    int wins = 100;
    auto seed = std::uint32_t(std::random_device{}());
    std::string gameDir = QUINBELL_GAME_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage();
            return argv[++i];
        };
        if (arg == "--part")
            part = value();
        else if (arg == "--shake-hours")
            hours = std::stod(value());
        else if (arg == "--chases")
            chases = std::stoi(value());
        else if (arg == "--wins")
            wins = std::stoi(value());
        else if (arg == "--seed")
            seed = std::uint32_t(std::stoul(value()));
        else if (!arg.empty() && arg[0] == '-')
            usage();
        else
            gameDir = arg;
    }
    if (part != "all" && part != "shake" && part != "lost" && part != "won")
        usage();

    std::printf("soak: seed %u, game files from %s; VmRSS at start %ld kB\n", seed, gameDir.c_str(), residentKb());
    std::fflush(stdout);
    SoakBackend backend(gameDir);
    bool flat = true;
    try {
        if (part == "all" || part == "shake")
            flat = soakTheShake(backend, seed, hours) && flat;
        if (part == "all" || part == "lost")
            flat = soakLostChases(backend, seed, chases) && flat;
        if (part == "all" || part == "won")
            flat = soakWonChases(backend, seed, wins) && flat;
    } catch (const std::exception& error) {
        std::printf("soak: FAILED (seed %u): %s\n", seed, error.what());
        return 1;
    }
    std::printf("soak: %s\n", flat ? "memory flat in every part" : "memory grew in some part");
    return 0;
}
