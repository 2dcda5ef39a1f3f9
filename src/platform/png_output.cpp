// Placeholder until the owning change lands.
#include "platform/png_output.h"
namespace quillmark {
const std::array<Rgb, 16> VgaPalette{};
RgbImage renderFrame(const FrameView&) { return {}; }
bool writePng(const FrameView&, const std::string&, std::string*) { return false; }
}
