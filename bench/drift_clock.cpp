// How far a 100 ms timer of the form engine drifts on the real clock: a tiny
// form on the real SDL backend, in a real window, with one timer at 100 ms
// that counts its ticks. The first tick at or past the run's length (600 s by
// default) quits the program, which then prints the ticks counted against
// the ideal count of whole periods in that time, and how late that last tick
// came after its ideal moment (the timer's start plus its count of periods).
// The game itself cannot keep its 100 ms chase clock running that long: the
// woman gets away or looks back.
//
// usage: drift_clock [SECONDS]
// Prints one line: "ticks N ideal M last-tick-late-ms L monotonic-s S
// wall-clock-s W". It logs its ticks like the game does when QUINBELL_TICK_LOG
// names a file.

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "forms/form.h"
#include "forms/sdl/application.h"

namespace {

constexpr int kIntervalMs = 100;
constexpr std::int64_t kPeriod = std::int64_t(kIntervalMs) * 1000;

std::int64_t wallClockMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

// What the run found, kept beyond the form's life.
struct Count {
    std::int64_t ticks = 0;
    std::int64_t lastLateness = 0;       // µs after start + ticks x period
    std::int64_t monotonicElapsed = 0;   // µs from the timer's start to the last tick
    std::int64_t wallClockElapsed = 0;
};

class ClockForm : public forms::Form {
public:
    ClockForm(forms::Backend& backend, std::int64_t length, Count& count)
        : Form(backend, forms::WindowSettings{"drift_clock", {645, 486}, {196, 139}, {}}),
          clock_(addTimer("Clock")),
          length_(length),
          count_(count)
    {
        onLoad = [this] {
            clock_.setInterval(kIntervalMs);
            start_ = clock_.deadline() - kPeriod;
            wallClockStart_ = wallClockMicroseconds();
        };
        clock_.onTimer = [this] { tick(); };
    }

private:
    void tick()
    {
        // A tick that comes before the loop has seen the quit is not counted.
        if (quitting_)
            return;
        const std::int64_t now = backend().now();
        ++count_.ticks;
        count_.lastLateness = now - (start_ + count_.ticks * kPeriod);
        count_.monotonicElapsed = now - start_;
        count_.wallClockElapsed = wallClockMicroseconds() - wallClockStart_;
        if (now - start_ >= length_) {
            quitting_ = true;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

    forms::Timer& clock_;
    const std::int64_t length_;
    Count& count_;
    std::int64_t start_ = 0;
    std::int64_t wallClockStart_ = 0;
    bool quitting_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: drift_clock [SECONDS]\n");
        return 2;
    }
    const std::int64_t length = std::int64_t(seconds) * 1'000'000;
    Count count;
    const int status = forms::sdl::runApplication(
        {"drift_clock", "quinbell", "quinbell-fonts.conf", {}, "QUINBELL_TICK_LOG"},
        [&](forms::Backend& backend) { return std::make_unique<ClockForm>(backend, length, count); });
    if (status != 0)
        return status;
    std::printf("ticks %lld ideal %lld last-tick-late-ms %.3f monotonic-s %.6f wall-clock-s %.6f\n",
                static_cast<long long>(count.ticks), static_cast<long long>(length / kPeriod),
                double(count.lastLateness) / 1000, double(count.monotonicElapsed) / 1e6,
                double(count.wallClockElapsed) / 1e6);
    return 0;
}
