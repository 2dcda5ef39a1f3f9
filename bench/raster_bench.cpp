// Benchmarks of the raster: baselines, the flood fill and the segment rule.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/headless_host.h"
#include "platform/screen.h"

namespace quillmark {
namespace {

// Times the raster's fills and lines on a headless host, with a memset and a memcpy of a buffer of
// the same size as yardsticks. Each drawing case builds its own Fixture, so it starts from a newly
// set graphics mode, and prepares its input before the timed loop. The colour argument changes
// from call to call, and the random inputs come from fixed seeds, so repeated runs of one build
// draw the same picture.
constexpr std::size_t FrameBytes = static_cast<std::size_t>(ScreenWidth) * ScreenHeight;

void BM_BaselineMemsetFrame(benchmark::State& state) {
    std::vector<std::uint8_t> frame(FrameBytes);
    int colour = 0;
    for (auto _ : state) {
        // The mask keeps the value in 0 to 15 while the counter goes on rising.
        std::memset(frame.data(), colour++ & 15, frame.size());
        // Nothing reads the buffer, so without these two calls the compiler could drop the writes
        // being timed.
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes));
}
BENCHMARK(BM_BaselineMemsetFrame);

void BM_BaselineMemcpyFrame(benchmark::State& state) {
    std::vector<std::uint8_t> from(FrameBytes, 7), to(FrameBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes));
}
BENCHMARK(BM_BaselineMemcpyFrame);

// The member order matters: host must be built before s, whose initializer installs a screen on
// it. The constructor body sets the mode once both exist.
struct Fixture {
    HeadlessHost host;
    Screen& s = installScreen(host);
    Fixture() { (void)s.setMode(GraphicsMode); }
};

// Alternating fill colours make every pass repaint every pixel of the region.
void BM_PaintWholeScreen(benchmark::State& state) {
    Fixture f;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.s.paint(at(320, 240), (i++ & 1) ? 1 : 2, 15));
    }
    // Rate and invert together turn the pixel count into time per pixel: 300,000 pixels in 1 ms
    // show as about 3.3 ns.
    state.counters["px"] = benchmark::Counter(static_cast<double>(state.iterations() * FrameBytes),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PaintWholeScreen);

void BM_PaintPlayArea(benchmark::State& state) {
    Fixture f;
    (void)f.s.setViewport(0, 59, 639, 479, 7);
    int i = 0;
    for (auto _ : state) {
        // The two colours alternate so that a pass does not find the area already in the colour it
        // is about to paint.
        benchmark::DoNotOptimize(f.s.paint(at(320, 200), (i++ & 1) ? 7 : 3, 0));
    }
}
BENCHMARK(BM_PaintPlayArea);

// Five per cent of the pixels are border pixels scattered at random: many short runs.
void BM_PaintScatteredBorders(benchmark::State& state) {
    Fixture f;
    std::mt19937 random(12);
    std::uniform_int_distribution<int> x(0, ScreenWidth - 1), y(0, ScreenHeight - 1);
    // Positions may repeat, so the border pixels can come to slightly less than one in twenty.
    for (std::size_t n = 0; n < FrameBytes / 20; ++n) (void)f.s.plot(at(x(random), y(random)), 15);
    int i = 0;
    for (auto _ : state) {
        // The seed moves right along the top row until it is off a border pixel, so the fill does
        // not start on its own border colour.
        int seedX = 0;
        while (f.s.pixelAt(seedX, 0) == 15) ++seedX;
        benchmark::DoNotOptimize(f.s.paint(at(seedX, 0), (i++ & 1) ? 1 : 2, 15));
    }
    // Counts the whole frame, border pixels included, so the figure can be set beside that of
    // BM_PaintWholeScreen.
    state.counters["px"] = benchmark::Counter(static_cast<double>(state.iterations() * FrameBytes),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PaintScatteredBorders);

// Two end points in screen coordinates, in no particular order: x2 may be less than x1, and y2
// less than y1.
struct Segment {
    int x1, y1, x2, y2;
};

std::vector<Segment> randomSegments() {
    std::mt19937 random(1995);
    std::uniform_int_distribution<int> x(0, ScreenWidth - 1), y(0, ScreenHeight - 1);
    std::vector<Segment> segments(10000);
    // Braces evaluate left to right, so the numbers are always drawn in the order x1, y1, x2, y2.
    for (auto& seg : segments) seg = {x(random), y(random), x(random), y(random)};
    return segments;
}

void BM_LineSegments(benchmark::State& state) {
    Fixture f;
    const auto segments = randomSegments();
    std::int64_t pixelsPerPass = 0;
    // A segment counts one pixel per step along its longer axis, both ends included: (10,10) to
    // (13,20) gives max(3, 10) + 1 = 11.
    for (const auto& seg : segments)
        pixelsPerPass += std::max(std::abs(seg.x2 - seg.x1), std::abs(seg.y2 - seg.y1)) + 1;
    int colour = 0;
    for (auto _ : state) {
        for (const auto& seg : segments) {
            benchmark::DoNotOptimize(f.s.line(at(seg.x1, seg.y1), at(seg.x2, seg.y2), colour++ & 15));
        }
    }
    state.counters["ns_per_px"] =
        benchmark::Counter(static_cast<double>(state.iterations() * pixelsPerPass),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LineSegments);

void BM_LineBox(benchmark::State& state) {
    Fixture f;
    int colour = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.s.line(at(0, 0), at(639, 479), colour++ & 15, LineKind::Box));
    }
}
BENCHMARK(BM_LineBox);

// Uses the same corners and colours as BM_LineBox, so the two cases differ only in the LineKind.
void BM_LineFilledBox(benchmark::State& state) {
    Fixture f;
    int colour = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.s.line(at(0, 0), at(639, 479), colour++ & 15, LineKind::FilledBox));
    }
}
BENCHMARK(BM_LineFilledBox);

}  // namespace
}  // namespace quillmark
