// The red X of the title logo as an RGBA icon: the window's icon and the desktop's.
#include "logo_icon.h"

#include <algorithm>

#include "display/display.h"
#include "game/game.h"
#include "platform/headless_host.h"
#include "platform/png_output.h"
#include "platform/screen.h"

namespace quillmark {

namespace {
// The X stands left of the first letter of the word, above the flag panel and its red bars.
constexpr int LogoLeft = 30, LogoTop = 40, LogoRightOfX = 170, LogoBottom = 280;
constexpr int Red = 4;
constexpr int Margin = 4;
}  // namespace

IconImage drawLogoIcon() {
    HeadlessHost host;
    Screen& s = installScreen(host);
    resetRunState();
    (void)s.setMode(GraphicsMode);
    showTitleScreen();

    int x0 = ScreenWidth, y0 = ScreenHeight, x1 = -1, y1 = -1;
    for (int y = LogoTop; y <= LogoBottom; ++y) {
        for (int x = LogoLeft; x < LogoRightOfX; ++x) {
            if (s.pixelAt(x, y) != Red) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    IconImage icon;
    if (x1 >= 0) {
        // Square, centred, with a little room around the X.
        const int side = std::max(x1 - x0, y1 - y0) + 1 + 2 * Margin;
        const int left = x0 - (side - (x1 - x0 + 1)) / 2;
        const int top = y0 - (side - (y1 - y0 + 1)) / 2;
        icon.width = icon.height = side;
        icon.rgba.assign(static_cast<std::size_t>(side) * side * 4, 0);
        const Rgb red = VgaPalette[Red];
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int sx = left + x, sy = top + y;
                if (sx < x0 || sx > x1 || sy < y0 || sy > y1 || s.pixelAt(sx, sy) != Red) continue;
                std::uint8_t* p = &icon.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
                p[0] = red.r, p[1] = red.g, p[2] = red.b, p[3] = 255;
            }
        }
    }
    resetRunState();
    return icon;
}

}  // namespace quillmark
