// Private raster helpers of Screen: colour rules and unclipped byte loops over the 640x480 buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/host.h"

namespace quillmark::raster {

// Colours 16..255 are drawn as 15; anything below 0 or above 255 is no colour at all.
inline std::optional<std::uint8_t> drawColour(int colour) {
    if (colour < 0 || colour > 255) return std::nullopt;
    return static_cast<std::uint8_t>(colour > 15 ? 15 : colour);
}

inline std::uint8_t* rowAt(std::uint8_t* pixels, int y) {
    return pixels + static_cast<std::ptrdiff_t>(y) * ScreenWidth;
}

// Sets x1..x2 (x1 <= x2) of one row; the caller has clipped.
inline void UnsafeHorizontalRun(std::uint8_t* row, int x1, int x2, std::uint8_t colour) {
    std::memset(row + x1, colour, static_cast<std::size_t>(x2 - x1 + 1));
}

// Sets y1..y2 (y1 <= y2) of one column; the caller has clipped.
inline void UnsafeVerticalRun(std::uint8_t* pixels, int x, int y1, int y2, std::uint8_t colour) {
    std::uint8_t* p = rowAt(pixels, y1) + x;
    for (int y = y1; y <= y2; ++y, p += ScreenWidth) *p = colour;
}

}  // namespace quillmark::raster
