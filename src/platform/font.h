// The 8x16 code page 437 font, compiled in from the console font at build time.
#pragma once

#include <array>
#include <cstdint>

namespace quillmark {

// 256 glyphs in code page order, 16 rows each; the high bit of a row is its leftmost pixel.
extern const std::array<std::array<std::uint8_t, 16>, 256> Font8x16;

}  // namespace quillmark
