// The red X of the title logo as an RGBA icon, drawn by the game's own title screen.
#pragma once

#include <cstdint>
#include <vector>

namespace quillmark {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row by row, 4 bytes a pixel; transparent around the X
};

// Draws the title screen on a headless host of its own and cuts the X out of it. Every global of the run
// is back at its start value afterwards; the caller installs its own Screen before the run. Empty when
// the X could not be found.
IconImage drawLogoIcon();

}  // namespace quillmark
