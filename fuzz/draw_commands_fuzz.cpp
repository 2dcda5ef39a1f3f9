// Fuzzes drawing command strings from arbitrary pen, scale, turn and viewport states: every string
// must return, with no code but 0, 5 or 13, and no pixel outside the viewport may ever change.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/headless_host.h"
#include "platform/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmark;
    using namespace quillmark::fuzz;
    // The first 12 bytes choose the state the string starts from; the rest is the string.
    if (size < 12) return 0;
    auto word = [&](std::size_t i) { return static_cast<int>(data[i] | (data[i + 1] << 8)); };
    static HeadlessHost host;
    Screen& s = installScreen(host);
    (void)s.setMode(GraphicsMode);
    const int x1 = word(0) % ScreenWidth, y1 = word(2) % ScreenHeight;
    const int x2 = word(4) % ScreenWidth, y2 = word(6) % ScreenHeight;
    if (x1 != x2 && y1 != y2) (void)s.setViewport(x1, y1, x2, y2, 7);
    // A pen anywhere, even off the screen, through a real point; then a scale and a turn.
    (void)s.plot(at(word(8) % 1000 - 180, static_cast<int>(data[10]) * 3 - 100), data[11] & 15);
    std::string prefix =
        "s" + std::to_string(1 + data[10] % 255) + "ta" + std::to_string(data[11] % 721 - 360);
    (void)s.drawCommands(prefix);

    static std::int16_t number = 3;
    static const std::string text = "r5 d5 l5 u5 bf1 p2,15";
    s.bindDrawVariable("Number", &number);
    s.bindDrawVariable("Shape", &text);

    const std::vector<std::uint8_t> before(s.pixels().begin(), s.pixels().end());
    const Viewport v = s.viewport;
    const std::string_view commands(reinterpret_cast<const char*>(data + 12), size - 12);
    const Failure result = s.drawCommands(commands);
    if (result != Failure::None && result != Failure::IllegalFunctionCall && result != Failure::TypeMismatch)
        fail("drawCommands returned code " + std::to_string(failureCode(result)));
    const auto after = s.pixels();
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const bool inside = x >= v.xmin && x <= v.xmax && y >= v.ymin && y <= v.ymax;
            const std::size_t i = static_cast<std::size_t>(y) * ScreenWidth + x;
            if (!inside && after[i] != before[i])
                fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                     ") outside the viewport changed");
        }
    }
    return 0;
}
