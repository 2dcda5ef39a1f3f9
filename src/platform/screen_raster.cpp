// Screen: the segment raster, boxes and filled rectangles, clipped to the viewport.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/raster.h"
#include "platform/screen.h"

namespace quillmark {

// The segment's pixels are those of the whole segment, from its left end, that lie inside the viewport.
// Cutting this way keeps every pixel exactly where the uncut segment puts it, whichever end lies
// outside, so a segment crossing an edge looks the same as its part on the screen.
void Screen::drawSegment(int x1, int y1, int x2, int y2, int colour) {
    if (mode != GraphicsMode) return;
    const auto c = raster::drawColour(colour);
    if (!c) return;
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const Viewport v = viewport;
    if (x2 < v.xmin || x1 > v.xmax || std::max(y1, y2) < v.ymin || std::min(y1, y2) > v.ymax) return;
    std::uint8_t* base = pixels_.data();
    dirty_ = true;

    const std::int64_t dx = x2 - x1;
    const std::int64_t dy = y2 - y1;
    const std::int64_t a = std::abs(dy);
    const int s = dy < 0 ? -1 : 1;

    if (a == 0) {
        raster::UnsafeHorizontalRun(raster::rowAt(base, y1), std::max<int>(x1, v.xmin),
                                    std::min<int>(x2, v.xmax), *c);
        return;
    }
    if (dx == 0) {
        raster::UnsafeVerticalRun(base, x1, std::max<int>(std::min(y1, y2), v.ymin),
                                  std::min<int>(std::max(y1, y2), v.ymax), *c);
        return;
    }
    if (a < dx) {
        // Flat: x steps every pixel; y steps once the exact line has passed a quarter pixel.
        const std::int64_t kFirst = std::max<std::int64_t>(0, v.xmin - x1);
        const std::int64_t kLast = std::min<std::int64_t>(dx, v.xmax - x1);
        // Enter the walk at kFirst with the values the incremental rule would have reached there.
        std::int64_t m = (4 * kFirst * a + 3 * dx) / (4 * dx);
        std::int64_t e = 4 * (kFirst + 1) * a - dx - 4 * dx * m;
        int x = x1 + static_cast<int>(kFirst);
        int y = y1 + s * static_cast<int>(m);
        for (std::int64_t k = kFirst; k <= kLast; ++k, ++x) {
            if (y >= v.ymin && y <= v.ymax) raster::rowAt(base, y)[x] = *c;
            if (e >= 0) {
                e += 4 * (a - dx);
                y += s;
            } else {
                e += 4 * a;
            }
        }
        return;
    }
    // Steep: y steps every pixel; x steps once the exact line has passed a quarter pixel.
    const std::int64_t kFirst = std::max<std::int64_t>(0, s > 0 ? v.ymin - y1 : y1 - v.ymax);
    const std::int64_t kLast = std::min<std::int64_t>(a, s > 0 ? v.ymax - y1 : y1 - v.ymin);
    std::int64_t m = (4 * kFirst * dx + 3 * a) / (4 * a);
    std::int64_t e = 4 * (kFirst + 1) * dx - a - 4 * a * m;
    int x = x1 + static_cast<int>(m);
    int y = y1 + s * static_cast<int>(kFirst);
    for (std::int64_t k = kFirst; k <= kLast; ++k, y += s) {
        if (x >= v.xmin && x <= v.xmax) raster::rowAt(base, y)[x] = *c;
        if (e >= 0) {
            e += 4 * (dx - a);
            ++x;
        } else {
            e += 4 * dx;
        }
    }
}

void Screen::drawBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    drawSegment(x1, y1, x2, y1, colour);
    drawSegment(x2, y1, x2, y2, colour);
    drawSegment(x2, y2, x1, y2, colour);
    drawSegment(x1, y2, x1, y1, colour);
}

void Screen::fillRectangle(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    const int left = std::max<int>(std::min(x1, x2), viewport.xmin);
    const int right = std::min<int>(std::max(x1, x2), viewport.xmax);
    const int top = std::max<int>(std::min(y1, y2), viewport.ymin);
    const int bottom = std::min<int>(std::max(y1, y2), viewport.ymax);
    if (left > right || top > bottom) return;
    std::uint8_t* base = pixels_.data();
    for (int y = top; y <= bottom; ++y)
        raster::UnsafeHorizontalRun(raster::rowAt(base, y), left, right, colour);
    dirty_ = true;
}

}  // namespace quillmark
