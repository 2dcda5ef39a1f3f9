// Screen: the segment raster, boxes and filled rectangles, clipped to the viewport.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/raster.h"
#include "platform/screen.h"

namespace quillmark {

namespace {

// Smallest k >= 0 with floor((4k * minor + 3 * major) / (4 * major)) >= lo, where 0 < minor <= major
// steps k of the major axis and the floor is the minor axis' offset: the first step whose minor
// coordinate has reached lo.
std::int64_t firstStepReaching(std::int64_t lo, std::int64_t minor, std::int64_t major) {
    if (lo <= 0) return 0;
    const std::int64_t n = 4 * major * lo - 3 * major;  // positive for lo >= 1
    return (n + 4 * minor - 1) / (4 * minor);
}

// Largest k with that offset <= hi (hi >= 0): 4k * minor + 3 * major < 4 * major * (hi + 1).
std::int64_t lastStepWithin(std::int64_t hi, std::int64_t minor, std::int64_t major) {
    const std::int64_t n = 4 * major * (hi + 1) - 3 * major;  // positive for hi >= 0
    return (n - 1) / (4 * minor);
}

// The step loops of an already clipped segment: every pixel they reach is inside, so none is checked.
// at is the first pixel's offset in the buffer (an integer, not a pointer, since after the last pixel it
// may point outside); each step moves majorStep, and minorStep more when the minor coordinate steps.

// The minor offset at step k is floor(k * minor / major + 3/4). Kept as a fixed-point number with 48
// fraction bits and a slope rounded up, it is exact for major < 2^16: the rounding adds less than k to
// the number, while a value that is not a whole number lies at least 2^48 / (4 * major) > 2^30 below the
// next one. The loop then carries one addition from pixel to pixel instead of a compare and a step.
void UnsafeFixedPointSteps(std::uint8_t* pixels, std::ptrdiff_t at, std::ptrdiff_t majorStep,
                           std::ptrdiff_t minorStep, std::int64_t kFirst, std::int64_t minor,
                           std::int64_t major, std::int64_t count, std::uint8_t colour) {
    const auto slope = ((static_cast<std::uint64_t>(minor) << 48) + static_cast<std::uint64_t>(major) - 1) /
                       static_cast<std::uint64_t>(major);
    std::uint64_t offset = (std::uint64_t{3} << 46) + static_cast<std::uint64_t>(kFirst) * slope;
    const std::uint64_t first = offset >> 48;
    for (std::int64_t k = 0; k < count; ++k, at += majorStep, offset += slope)
        pixels[at + static_cast<std::ptrdiff_t>((offset >> 48) - first) * minorStep] = colour;
}

// The incremental rule itself, for spans too long for the fixed-point loop: the minor coordinate steps
// once e >= 0.
void UnsafeErrorSteps(std::uint8_t* pixels, std::ptrdiff_t at, std::ptrdiff_t majorStep,
                      std::ptrdiff_t minorStep, std::int64_t e, std::int64_t eMinor, std::int64_t eMajor,
                      std::int64_t count, std::uint8_t colour) {
    for (std::int64_t k = 0; k < count; ++k) {
        pixels[at] = colour;
        if (e >= 0) {
            at += majorStep + minorStep;
            e += eMinor;
        } else {
            at += majorStep;
            e += eMajor;
        }
    }
}

}  // namespace

// The segment's pixels are those of the whole segment, from its left end, that lie inside the viewport.
// Cutting this way keeps every pixel exactly where the uncut segment puts it, whichever end lies
// outside, so a segment crossing an edge looks the same as its part on the screen. The steps that land
// inside are worked out once per segment, so the loop over them checks nothing.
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
    // Flat (a < dx): x steps every pixel, y is the minor axis; steep: y steps every pixel, x is minor.
    // The minor coordinate steps once the exact line has passed a quarter pixel: its offset from the
    // start is floor((4k * minor + 3 * major) / (4 * major)) at step k, and inside it lies in lo..hi.
    const bool flat = a < dx;
    const std::int64_t major = flat ? dx : a;
    const std::int64_t minor = flat ? a : dx;
    const std::int64_t xLo = v.xmin - x1, xHi = v.xmax - x1;
    const std::int64_t yLo = s > 0 ? v.ymin - y1 : y1 - v.ymax;
    const std::int64_t yHi = s > 0 ? v.ymax - y1 : y1 - v.ymin;
    const std::int64_t majorLo = flat ? xLo : yLo, majorHi = flat ? xHi : yHi;
    const std::int64_t minorLo = flat ? yLo : xLo, minorHi = flat ? yHi : xHi;
    const std::int64_t kFirst =
        std::max({std::int64_t{0}, majorLo, firstStepReaching(minorLo, minor, major)});
    const std::int64_t kLast = std::min({major, majorHi, lastStepWithin(minorHi, minor, major)});
    if (kFirst > kLast) return;

    const std::ptrdiff_t rowStep = static_cast<std::ptrdiff_t>(s) * ScreenWidth;
    const std::ptrdiff_t majorStep = flat ? 1 : rowStep;
    const std::ptrdiff_t minorStep = flat ? rowStep : 1;
    // Enter the walk at kFirst with the values the incremental rule would have reached there.
    const std::int64_t m = (4 * kFirst * minor + 3 * major) / (4 * major);
    const std::ptrdiff_t at =
        static_cast<std::ptrdiff_t>(y1) * ScreenWidth + x1 + kFirst * majorStep + m * minorStep;
    const std::int64_t count = kLast - kFirst + 1;
    if (major < (std::int64_t{1} << 16)) {
        UnsafeFixedPointSteps(base, at, majorStep, minorStep, kFirst, minor, major, count, *c);
    } else {
        const std::int64_t e = 4 * (kFirst + 1) * minor - major - 4 * major * m;
        UnsafeErrorSteps(base, at, majorStep, minorStep, e, 4 * (minor - major), 4 * minor, count, *c);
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
