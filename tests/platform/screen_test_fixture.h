// Shared fixture of the Screen tests: a fresh Screen over a headless host, and pixel-grid diffs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless_host.h"
#include "platform/screen.h"

namespace quillmark::testing {

using Pixels = std::vector<std::uint8_t>;

struct PixelChange {
    int x, y;
    std::uint8_t colour;
};

// Empty when the grids agree, else the first differing pixel in reading order.
inline std::string firstDifference(const Pixels& expected, const Pixels& actual) {
    if (expected.size() != actual.size()) return "grids differ in size";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i]) {
            std::ostringstream out;
            out << "first differing pixel (" << i % ScreenWidth << ", " << i / ScreenWidth << "): expected "
                << int(expected[i]) << ", got " << int(actual[i]);
            return out.str();
        }
    }
    return "";
}

inline Pixels withChanges(Pixels grid, const std::vector<PixelChange>& changes) {
    for (const auto& c : changes) grid[static_cast<std::size_t>(c.y) * ScreenWidth + c.x] = c.colour;
    return grid;
}

class ScreenTest : public ::testing::Test {
protected:
    HeadlessHost host;
    Screen& scr = installScreen(host);

    Pixels grid() const { return Pixels(scr.pixels().begin(), scr.pixels().end()); }
    // Sets pixels directly into a fixture, with no viewport, pen or colour change.
    void paintPixels(const std::vector<PixelChange>& changes) {
        auto pixels = scr.fixturePixels();
        for (const auto& c : changes) pixels[static_cast<std::size_t>(c.y) * ScreenWidth + c.x] = c.colour;
    }
    // Draws a picture given as rows of characters: '.' leaves a pixel, a hex digit sets that colour.
    void drawPicture(int left, int top, const std::vector<std::string>& rows) {
        std::vector<PixelChange> changes;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                if (rows[r][c] != '.')
                    changes.push_back(
                        {left + int(c), top + int(r),
                         static_cast<std::uint8_t>(std::stoi(std::string(1, rows[r][c]), nullptr, 16))});
        paintPixels(changes);
    }
    // The picture as it stands now, in the same notation (every pixel as a hex digit).
    std::vector<std::string> picture(int left, int top, int width, int height) const {
        std::vector<std::string> rows;
        for (int y = top; y < top + height; ++y) {
            std::string row;
            for (int x = left; x < left + width; ++x) row += "0123456789ABCDEF"[scr.pixelAt(x, y) & 15];
            rows.push_back(row);
        }
        return rows;
    }
};

#define EXPECT_GRID(expected, actual)                                \
    do {                                                             \
        const std::string diff_ = firstDifference(expected, actual); \
        EXPECT_TRUE(diff_.empty()) << diff_;                         \
    } while (0)

}  // namespace quillmark::testing
