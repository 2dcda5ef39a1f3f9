// The frame on its way to the window: one 640x480 index frame turned into the window's ARGB pixels,
// beside a copy of the converted frame as the baseline of the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(QUILLMARK_BENCH_WINDOW)
#include "platform/screen.h"
#include "platform/sdl_host.h"
#endif

namespace quillmark {
namespace {

constexpr std::size_t FramePixels = std::size_t{640} * 480;

void BM_MemcpyConvertedFrame(benchmark::State& state) {
    std::vector<std::uint32_t> from(FramePixels, 0xFF0000AAu), to(FramePixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), FramePixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * FramePixels * sizeof(std::uint32_t)));
}
BENCHMARK(BM_MemcpyConvertedFrame);

#if defined(QUILLMARK_BENCH_WINDOW)
// A frame with every colour in it, in runs as a drawn screen has them.
std::vector<std::uint8_t> indexFrame() {
    std::vector<std::uint8_t> pixels(FramePixels);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>((i / 7 + i / 640) % 16);
    return pixels;
}

// The whole step the window host takes for each frame: convertFrame, as showFrame calls it.
void BM_ConvertFrame(benchmark::State& state) {
    const std::vector<std::uint8_t> pixels = indexFrame();
    std::vector<std::uint32_t> argb(FramePixels);
    const FrameView frame{DisplayMode::GraphicsMode, pixels, {}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(convertFrame(frame, argb.data()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConvertFrame);

// The plain path the host takes on a processor without the vector one.
void BM_ConvertFramePlainPath(benchmark::State& state) {
    const std::vector<std::uint8_t> pixels = indexFrame();
    std::vector<std::uint32_t> argb(FramePixels);
    for (auto _ : state) {
        convertIndexedPixels(pixels.data(), argb.data(), FramePixels, false);
        benchmark::DoNotOptimize(argb.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConvertFramePlainPath);
#endif

}  // namespace
}  // namespace quillmark
