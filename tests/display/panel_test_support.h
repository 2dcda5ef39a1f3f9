// Fixtures shared by the letter and side panel tests: a screen with the board's frame, text cells, pixel
// diffs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "platform/font.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"

namespace quillmark::paneltest {

using Pixels = std::vector<std::uint8_t>;

// The palette indices the screens draw in.
constexpr int Black = 0;
constexpr int Blue = 1;
constexpr int Green = 2;
constexpr int Red = 4;
constexpr int Grey = 7;
constexpr int Yellow = 14;
constexpr int White = 15;

// A host whose waits for a key keep a copy of the picture shown at that moment.
class RecordingHost final : public Host {
public:
    void pushKey(std::string key) { keys_.push_back(std::move(key)); }
    std::size_t keysLeft() const { return keys_.size(); }
    int waits() const { return waits_; }
    const Pixels& pixelsAtWait() const { return pixelsAtWait_; }

    std::string takeKey() override {
        if (keys_.empty()) return "";
        std::string key = std::move(keys_.front());
        keys_.pop_front();
        return key;
    }
    std::string waitForKey() override {
        ++waits_;
        const auto pixels = screen().pixels();
        pixelsAtWait_.assign(pixels.begin(), pixels.end());
        if (keys_.empty()) {
            closed_ = true;
            return "";
        }
        return takeKey();
    }
    bool inputClosed() const override { return closed_; }
    std::uint8_t keyboardFlags() const override { return flags_; }
    void setKeyboardFlags(std::uint8_t flags) override { flags_ = flags; }
    void showFrame(const FrameView&) override {}
    std::chrono::microseconds now() override { return clock_; }
    void sleepFor(std::chrono::microseconds duration) override { clock_ += duration; }
    void endRun(int) override {}

private:
    std::deque<std::string> keys_;
    Pixels pixelsAtWait_;
    int waits_ = 0;
    bool closed_ = false;
    std::uint8_t flags_ = 0;
    std::chrono::microseconds clock_{0};
};

inline Pixels snapshot() {
    const auto pixels = screen().pixels();
    return Pixels(pixels.begin(), pixels.end());
}

inline std::uint8_t pixelOf(const Pixels& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * ScreenWidth + static_cast<std::size_t>(x)];
}

// "" when both pictures are equal, else where they first differ and how many pixels differ.
inline std::string firstDifference(const Pixels& expected, const Pixels& actual) {
    std::size_t count = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == actual[i]) continue;
        if (count++ == 0) first = i;
    }
    if (count == 0) return "";
    std::ostringstream out;
    out << count << " pixels differ; first at (" << first % ScreenWidth << "," << first / ScreenWidth
        << "): expected " << int(expected[first]) << ", got " << int(actual[first]);
    return out.str();
}

struct Pixel {
    int x, y;
    friend auto operator<=>(const Pixel&, const Pixel&) = default;
};

// The pixels that differ between two pictures.
inline std::set<Pixel> changedPixels(const Pixels& before, const Pixels& after) {
    std::set<Pixel> changed;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) changed.insert({int(i % ScreenWidth), int(i / ScreenWidth)});
    return changed;
}

// The screen row of a board y: the board's 480 logical rows are spread over the display rows 59..479.
inline int boardRow(double y) {
    return 59 + static_cast<int>(std::nearbyint(y * 420.0 / 479.0));
}

// The screen pixel of a board point: x maps one to one, y as boardRow.
inline Pixel boardPixel(int x, int y) {
    return {x, boardRow(y)};
}

// The board screen's frame: graphics mode, the play area viewport filled grey, the board window, and the
// board's grid lines in black. No blocks, numbers or letters.
inline void drawBoardFixture() {
    Screen& s = screen();
    ASSERT_EQ(s.setMode(GraphicsMode), Failure::None);
    ASSERT_EQ(s.setViewport(0, 59, 639, 479, 7), Failure::None);
    ASSERT_EQ(s.setWindow(0, 0, 639, 479), Failure::None);
    for (int k = 0; k <= 13; ++k) {
        ASSERT_EQ(s.line(at(11 + 24 * k, 15), at(11 + 24 * k, 328), 0), Failure::None);
        ASSERT_EQ(s.line(at(11, 15 + 24 * k), at(324, 15 + 24 * k), 0), Failure::None);
    }
    ASSERT_EQ(s.line(at(12, 16), at(323, 327), 0, LineKind::Box), Failure::None);
}

// Puts the cursor record on a cell the way the progress file's walk does: CellOrigin only.
inline void placeCursor(CellNumber cell) {
    CursorState.CursorCell = cell;
    CursorState.BoardLive = 0;
    CursorState.CellOrigin = cellOrigin(cell).value();
}

// The screen rectangle of a board cell inside its grid lines.
struct PixelBox {
    int x1, y1, x2, y2;
    bool contains(const Pixel& p) const { return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2; }
};
inline PixelBox cellInterior(int row, int column) {
    const int left = 11 + 24 * (column - 1);
    const int top = 15 + 24 * (row - 1);
    return {left + 1, boardRow(top) + 1, left + 23, boardRow(top + 24) - 1};
}

// How a text cell differs from character ch in colour fg on black; "" when it shows exactly that.
// Pixels of colour `overdrawn` (lines drawn over the text afterwards) are accepted anywhere.
inline std::string textCellMismatch(const Pixels& pixels, int row, int column, unsigned char ch, int fg,
                                    int overdrawn = -1) {
    const int x0 = 8 * (column - 1);
    const int y0 = 16 * (row - 1);
    for (int dy = 0; dy < 16; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
            const bool set = (Font8x16[ch][dy] >> (7 - dx)) & 1;
            const int want = set ? fg : 0;
            const int got = pixelOf(pixels, x0 + dx, y0 + dy);
            if (got == want || got == overdrawn) continue;
            std::ostringstream out;
            out << "text cell (" << row << "," << column << ") should show character " << int(ch)
                << " in colour " << fg << ": pixel (" << x0 + dx << "," << y0 + dy << ") is " << got
                << ", expected " << want;
            return out.str();
        }
    }
    return "";
}

// The smallest rectangle holding every pixel of a colour inside a search rectangle; empty when none.
struct Bounds {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    bool empty() const { return x2 < 0; }
};
inline Bounds boundsOf(const Pixels& pixels, int colour, int sx1, int sy1, int sx2, int sy2) {
    Bounds b;
    for (int y = sy1; y <= sy2; ++y) {
        for (int x = sx1; x <= sx2; ++x) {
            if (pixelOf(pixels, x, y) != colour) continue;
            b.x1 = std::min(b.x1, x);
            b.y1 = std::min(b.y1, y);
            b.x2 = std::max(b.x2, x);
            b.y2 = std::max(b.y2, y);
        }
    }
    return b;
}

}  // namespace quillmark::paneltest
