// The scene's drawing operations on the game screen, each beside the plainest
// copy of the same pixels: memcpy, row by row, of the same rectangles between
// two plain 640x480 buffers. The game runs on the headless backend, with its
// slides and cursors held in memory, past its opening, so that the game screen
// lies uncovered as it does during the chase. The summary at the end gives the
// time of each operation as a multiple of its plain copy's, measured in the
// same run.
//
// usage: scene_bench [Google Benchmark flags, e.g. --benchmark_repetitions=5]
//   With repetitions, the summary takes the median of each, and gives the
//   quickest and the slowest repetition of each drawing operation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "chase/form1.h"
#include "forms/headless/headless_backend.h"

namespace {

using forms::Rect;

constexpr int kSceneWidth = 640;
constexpr int kSceneHeight = 480;
constexpr double kTargetRatio = 2.0;

constexpr Rect kWholeScene{0, 0, kSceneWidth, kSceneHeight};
constexpr Rect kLeftWall{0, 75, 215, 405};
constexpr Rect kRightWall{407, 150, 233, 330};
constexpr Rect kWoman{270, 140, 100, 200};
// The pursuer's box at his places 0 (left), 1 (centre) and 2 (right).
constexpr Rect kPursuer[] = {{42, 127, 102, 353}, {238, 338, 153, 142}, {465, 169, 175, 311}};

// The game past its opening: the story panel is hidden and the game screen
// shows the street, the woman at her nearest and the pursuer by the left wall.
class OpenedGame {
public:
    OpenedGame()
    {
        for (int i = 1; i <= 3; ++i)
            backend_.addPicture("op" + std::to_string(i) + ".bmp",
                                forms::Bitmap(kSceneWidth, kSceneHeight, forms::rgb(std::uint8_t(40 * i), 200, 100)));
        for (const char* name : {"l.ico", "r.ico", "ue.ico", "cent.ico"})
            backend_.addCursor(name, forms::CursorPicture{forms::Bitmap(32, 32, forms::rgb(255, 255, 255)), {16, 16}});
        form_ = std::make_unique<Form1>(backend_);
        form_->load();
        for (int i = 0; i < 3; ++i)
            form_->Command1_Click();
        form_->runDeferredWork();
    }

    Form1& form() { return *form_; }

private:
    forms::headless::HeadlessBackend backend_;
    std::unique_ptr<Form1> form_;
};

// Two plain buffers of the scene's size, the source filled with something
// other than zero. Where they lie decides how fast a copy between them runs:
// when the target lies just past the source modulo a page, the processor
// takes each load for one that may depend on a store just made (4K aliasing)
// and the copy runs at a fraction of memory speed. Two blocks of the scene's
// size from malloc's heap lie so: the scene is exactly 300 pages, and the
// second block begins one 16-byte header after the first. So both start on
// a page here, and the target lies a given number of bytes into its page.
class PlainBuffers {
public:
    static constexpr std::size_t kPage = 4096;

    explicit PlainBuffers(std::size_t targetOffset)
        : from_(allocate(0)), to_(allocate(targetOffset)), target_(reinterpret_cast<forms::Pixel*>(to_.get() + targetOffset))
    {
        forms::Pixel* const source = this->source();
        for (std::size_t i = 0; i < kPixels; ++i)
            source[i] = forms::Pixel(i * 2654435761u);
    }

    void copy(const Rect& area)
    {
        const forms::Pixel* const from = source();
        for (int y = area.y; y < area.bottom(); ++y) {
            const std::size_t start = std::size_t(y) * kSceneWidth + std::size_t(area.x);
            std::memcpy(&target_[start], &from[start], std::size_t(area.width) * sizeof(forms::Pixel));
        }
    }

    const forms::Pixel* target() const { return target_; }

private:
    static constexpr std::size_t kPixels = std::size_t(kSceneWidth) * kSceneHeight;

    struct Free {
        void operator()(std::byte* block) const { std::free(block); }
    };
    using Block = std::unique_ptr<std::byte[], Free>;

    static Block allocate(std::size_t offset)
    {
        const std::size_t bytes = (kPixels * sizeof(forms::Pixel) + offset + kPage - 1) / kPage * kPage;
        Block block(static_cast<std::byte*>(std::aligned_alloc(kPage, bytes)));
        if (!block)
            throw std::bad_alloc();
        return block;
    }

    forms::Pixel* source() const { return reinterpret_cast<forms::Pixel*>(from_.get()); }

    Block from_;
    Block to_;
    forms::Pixel* target_;
};

// The placement measured against, and a second one that shows the first is
// not a lucky one: both keep source and target half a page or more apart
// modulo a page, on cache-line bounds.
struct Placement {
    const char* name;
    std::size_t targetOffset;
};
constexpr Placement kPlacements[] = {{"plain", 2048}, {"plain-1k", 1024}};

struct Operation {
    std::string name;
    std::function<void(Form1&)> draw;
    std::vector<Rect> rectangles;  // what it copies or fills, in order
};

std::vector<Operation> operations(const Form1& form)
{
    return {
        {"RedrawScene", [](Form1& f) { f.RedrawScene(); },
         {kWholeScene, kLeftWall, kRightWall, kWoman, kPursuer[form.state.pos]}},
        {"DrawWall(0,0)", [](Form1& f) { f.DrawWall(0, 0); }, {kLeftWall}},
        {"DrawWall(1,0)", [](Form1& f) { f.DrawWall(1, 0); }, {kRightWall}},
        {"DrawPlayer(0,0)", [](Form1& f) { f.DrawPlayer(0, 0); }, {kPursuer[0]}},
        {"DrawPlayer(1,0)", [](Form1& f) { f.DrawPlayer(1, 0); }, {kPursuer[1]}},
        {"DrawPlayer(2,0)", [](Form1& f) { f.DrawPlayer(2, 0); }, {kPursuer[2]}},
        {"DrawTarget(false)", [](Form1& f) { f.DrawTarget(false); }, {kWoman}},
    };
}

long long pixelsOf(const std::vector<Rect>& rectangles)
{
    long long pixels = 0;
    for (const Rect& area : rectangles)
        pixels += static_cast<long long>(area.width) * area.height;
    return pixels;
}

// The console's output as usual, and each benchmark's time per iteration kept
// for the summary: the median of the repetitions when there are any.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate)
                aggregates_[{name, run.aggregate_name}] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                singles_[name] = run.GetAdjustedRealTime();
        }
    }

    // Microseconds per iteration, or a negative value when the benchmark did
    // not run.
    double timeOf(const std::string& name) const { return statisticOf(name, "median"); }

    // The quickest and the slowest repetition, as timeOf.
    double lowestOf(const std::string& name) const { return statisticOf(name, "min"); }
    double highestOf(const std::string& name) const { return statisticOf(name, "max"); }

private:
    double statisticOf(const std::string& name, const std::string& statistic) const
    {
        if (const auto found = aggregates_.find({name, statistic}); found != aggregates_.end())
            return found->second;
        if (const auto found = singles_.find(name); found != singles_.end())
            return found->second;
        return -1;
    }

    std::map<std::pair<std::string, std::string>, double> aggregates_;
    std::map<std::string, double> singles_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    OpenedGame game;
    if (game.form().P1.isVisible()) {
        std::fprintf(stderr, "scene_bench: the story panel still covers the game screen after the opening\n");
        return 1;
    }
    const std::vector<Operation> list = operations(game.form());
    auto lowest = [](const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); };
    auto highest = [](const std::vector<double>& times) { return *std::max_element(times.begin(), times.end()); };
    std::vector<std::unique_ptr<PlainBuffers>> buffers;
    for (const Placement& placement : kPlacements)
        buffers.push_back(std::make_unique<PlainBuffers>(placement.targetOffset));
    for (const Operation& operation : list) {
        const long long bytes = pixelsOf(operation.rectangles) * static_cast<long long>(sizeof(forms::Pixel));
        benchmark::RegisterBenchmark(("game/" + operation.name).c_str(),
                                     [&game, &operation, bytes](benchmark::State& state) {
                                         for (auto _ : state) {
                                             operation.draw(game.form());
                                             benchmark::ClobberMemory();
                                         }
                                         state.SetBytesProcessed(state.iterations() * bytes);
                                     })
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", lowest)
            ->ComputeStatistics("max", highest);
        for (std::size_t i = 0; i < std::size(kPlacements); ++i) {
            PlainBuffers& plain = *buffers[i];
            benchmark::RegisterBenchmark((std::string(kPlacements[i].name) + "/" + operation.name).c_str(),
                                         [&plain, &operation, bytes](benchmark::State& state) {
                                             for (auto _ : state) {
                                                 for (const Rect& area : operation.rectangles)
                                                     plain.copy(area);
                                                 benchmark::DoNotOptimize(plain.target());
                                                 benchmark::ClobberMemory();
                                             }
                                             state.SetBytesProcessed(state.iterations() * bytes);
                                         })
                ->Unit(benchmark::kMicrosecond);
        }
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nDrawing on the game screen against a plain copy of the same rectangles (target: within %.0fx)\n",
                kTargetRatio);
    std::printf("%-20s %-18s %8s %12s %12s %7s %12s %12s %12s\n", "", "operation", "pixels", "drawn (us)",
                "plain (us)", "ratio", "plain-1k (us)", "drawn least", "drawn most");
    bool allWithin = true;
    for (const Operation& operation : list) {
        const double drawn = reporter.timeOf("game/" + operation.name);
        const double plain = reporter.timeOf(std::string(kPlacements[0].name) + "/" + operation.name);
        const double second = reporter.timeOf(std::string(kPlacements[1].name) + "/" + operation.name);
        if (drawn < 0 || plain <= 0 || second <= 0)
            continue;  // left out by a filter
        const double ratio = drawn / plain;
        allWithin = allWithin && ratio <= kTargetRatio;
        // One line per operation, also read by report.sh.
        std::printf("ratio to plain copy: %-18s %8lld %12.3f %12.3f %7.2f %12.3f %12.3f %12.3f\n",
                    operation.name.c_str(), pixelsOf(operation.rectangles), drawn, plain, ratio, second,
                    reporter.lowestOf("game/" + operation.name), reporter.highestOf("game/" + operation.name));
    }
    std::printf("%s\n", allWithin ? "every operation within the target" : "SOME OPERATION MISSED THE TARGET");
    return 0;
}
