// Screen: the flood fill, run by run, with a first-in first-out ring of pending runs.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/raster.h"
#include "platform/screen.h"

namespace quillmark {

namespace {

// The last pixel before the next border pixel at or right of x (x itself is not border).
int runEnd(const std::uint8_t* row, int x, int xmax, std::uint8_t border) {
    const void* hit = std::memchr(row + x, border, static_cast<std::size_t>(xmax - x + 1));
    if (!hit) return xmax;
    return static_cast<int>(static_cast<const std::uint8_t*>(hit) - row) - 1;
}

int runStart(const std::uint8_t* row, int x, int xmin, std::uint8_t border) {
    while (x > xmin && row[x - 1] != border) --x;
    return x;
}

// True when some pixel of left..right is not yet the fill colour.
bool anyOther(const std::uint8_t* row, int left, int right, std::uint8_t fill) {
    unsigned differ = 0;
    for (int x = left; x <= right; ++x) differ |= static_cast<unsigned>(row[x] ^ fill);
    return differ != 0;
}

// Paints left..right and tells whether the run changed.
bool paintRun(std::uint8_t* row, int left, int right, std::uint8_t fill) {
    const bool changed = anyOther(row, left, right, fill);
    raster::UnsafeHorizontalRun(row, left, right, fill);
    return changed;
}

}  // namespace

bool Screen::pushFill(FillEntry entry) {
    if (fillCount_ == fillRing_.size()) {
        const std::size_t grown = std::max<std::size_t>(256, fillRing_.size() * 2);
        if (fillCount_ >= fillRingLimit_) return false;
        std::vector<FillEntry> bigger;
        try {
            bigger.resize(std::min(grown, std::max(fillRingLimit_, fillCount_ + 1)));
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (std::size_t i = 0; i < fillCount_; ++i)
            bigger[i] = fillRing_[(fillHead_ + i) % fillRing_.size()];
        fillRing_.swap(bigger);
        fillHead_ = 0;
    }
    fillRing_[(fillHead_ + fillCount_) % fillRing_.size()] = entry;
    ++fillCount_;
    return true;
}

// Processes one entry: the parent run left..right of row spreads into the next row in direction.
Failure Screen::spreadFill(int left, int right, int row, int direction, std::uint8_t fill,
                           std::uint8_t border) {
    const Viewport v = viewport;
    const int y = row + direction;
    if (y < v.ymin || y > v.ymax) return Failure::None;
    std::uint8_t* pixels = raster::rowAt(pixels_.data(), y);
    auto entry = [&](int from, int to, int dir) {
        return pushFill({static_cast<std::int16_t>(from), static_cast<std::int16_t>(y),
                         static_cast<std::int16_t>(to - from + 1), static_cast<std::int8_t>(dir)});
    };

    int x = left;
    while (x <= right && pixels[x] == border) ++x;
    if (x > right) return Failure::None;

    // The first child may reach beyond the parent on both sides.
    const int childLeft = runStart(pixels, x, v.xmin, border);
    int childRight = runEnd(pixels, x, v.xmax, border);
    const bool leftChanged = childLeft < left && anyOther(pixels, childLeft, left - 1, fill);
    const bool changed = paintRun(pixels, childLeft, childRight, fill);
    if (changed && !entry(childLeft, childRight, direction)) return Failure::OutOfMemory;
    // An overhang of two pixels or more turns back to the parent's row; one pixel would meet the border
    // there.
    if (childLeft <= left - 2 && leftChanged && !entry(childLeft, left - 1, -direction))
        return Failure::OutOfMemory;

    // Further children start right of a border pixel, so they never reach left of it.
    while (childRight < right) {
        x = childRight + 1;
        while (x <= right && pixels[x] == border) ++x;
        if (x > right) break;
        childRight = runEnd(pixels, x, v.xmax, border);
        if (paintRun(pixels, x, childRight, fill) && !entry(x, childRight, direction))
            return Failure::OutOfMemory;
    }
    // The right overhang goes back whether or not it changed.
    if (childRight >= right + 2 && !entry(right + 2, childRight, -direction)) return Failure::OutOfMemory;
    return Failure::None;
}

Failure Screen::fillFrom(int sx, int sy, int fill, int border) {
    if (mode != GraphicsMode) return Failure::IllegalFunctionCall;
    const auto f = raster::drawColour(fill);
    const auto b = raster::drawColour(border);
    if (!f || !b) return Failure::IllegalFunctionCall;
    if (!insideViewport(sx, sy)) return Failure::None;
    std::uint8_t* seedRow = raster::rowAt(pixels_.data(), sy);
    if (seedRow[sx] == *b) return Failure::None;

    dirty_ = true;
    fillHead_ = fillCount_ = 0;
    // The seed's run always spreads, up at once and down from the list, even when it was all fill colour.
    const int left = runStart(seedRow, sx, viewport.xmin, *b);
    const int right = runEnd(seedRow, sx, viewport.xmax, *b);
    paintRun(seedRow, left, right, *f);
    if (!pushFill({static_cast<std::int16_t>(left), static_cast<std::int16_t>(sy),
                   static_cast<std::int16_t>(right - left + 1), 1}))
        return Failure::OutOfMemory;
    if (Failure r = spreadFill(left, right, sy, -1, *f, *b); r != Failure::None) return r;
    while (fillCount_ > 0) {
        const FillEntry e = fillRing_[fillHead_];
        fillHead_ = (fillHead_ + 1) % fillRing_.size();
        --fillCount_;
        if (Failure r = spreadFill(e.left, e.left + e.length - 1, e.row, e.direction, *f, *b);
            r != Failure::None)
            return r;
    }
    return Failure::None;
}

Failure Screen::paint(Point p, int fill, std::optional<int> border) {
    if (mode != GraphicsMode) return Failure::IllegalFunctionCall;
    const auto f = raster::drawColour(fill);
    const auto b = raster::drawColour(border.value_or(fill));
    if (!f || !b) return Failure::IllegalFunctionCall;
    Pixel seed;
    if (Failure r = resolvePoint(p, seed); r != Failure::None) return r;
    drawingColour = *f;
    return fillFrom(seed.x, seed.y, *f, *b);
}

}  // namespace quillmark
