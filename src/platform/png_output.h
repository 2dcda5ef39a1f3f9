// PNG output of either buffer: 640x480 for the graphics mode, 640x400 for the 80x25 text page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/host.h"

namespace quillmark {

struct Rgb {
    std::uint8_t r, g, b;
};
// The standard VGA default palette, 8-bit RGB.
extern const std::array<Rgb, 16> VgaPalette;

// Turns a frame into 8-bit RGB rows: 640x480 in the graphics mode, 640x400 in the text mode.
// Text cells are drawn with the compiled-in 8x16 font; blinking cells are shown in their visible phase.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3
};
RgbImage renderFrame(const FrameView& frame);

// Writes the frame as a PNG file; returns false with a reason when the file could not be written.
bool writePng(const FrameView& frame, const std::string& path, std::string* reason = nullptr);

}  // namespace quillmark
