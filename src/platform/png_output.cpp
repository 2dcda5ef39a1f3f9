// PNG output: a frame rendered to 8-bit RGB through the VGA palette and written with libpng.
#include "platform/png_output.h"

#include <png.h>

#include <cstring>

#include "platform/font.h"

namespace quillmark {

// clang-format off
const std::array<Rgb, 16> VgaPalette{{
    {  0,   0,   0},  //  0 black
    {  0,   0, 170},  //  1 blue
    {  0, 170,   0},  //  2 green
    {  0, 170, 170},  //  3 cyan
    {170,   0,   0},  //  4 red
    {170,   0, 170},  //  5 magenta
    {170,  85,   0},  //  6 brown
    {170, 170, 170},  //  7 light grey
    { 85,  85,  85},  //  8 dark grey
    { 85,  85, 255},  //  9 light blue
    { 85, 255,  85},  // 10 light green
    { 85, 255, 255},  // 11 light cyan
    {255,  85,  85},  // 12 light red
    {255,  85, 255},  // 13 light magenta
    {255, 255,  85},  // 14 yellow
    {255, 255, 255},  // 15 white
}};
// clang-format on

namespace {

// Does no bounds check: x and y must lie inside the image, and rgb must already have its full
// size. In a 640 wide image, pixel (2, 1) starts at byte (640 + 2) * 3 = 1926.
void putPixel(RgbImage& image, int x, int y, int colour) {
    // The mask keeps the index within the 16 palette entries, so a pixel byte of 0x1F is drawn as
    // 15.
    const Rgb& c = VgaPalette[static_cast<std::size_t>(colour & 15)];
    std::uint8_t* p =
        image.rgb.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
            3;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

}  // namespace

RgbImage renderFrame(const FrameView& frame) {
    RgbImage image;
    image.width = ScreenWidth;
    if (frame.mode == DisplayMode::GraphicsMode) {
        image.height = ScreenHeight;
        image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
        // A pixel buffer that is too small gives a black image of full size, because resize has
        // zeroed the bytes; writePng then still writes a file.
        if (frame.pixels.size() < static_cast<std::size_t>(ScreenWidth) * ScreenHeight) return image;
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x)
                putPixel(image, x, y, frame.pixels[static_cast<std::size_t>(y) * ScreenWidth + x]);
        return image;
    }
    image.height = TextModeRows * 16;
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    if (frame.cells.size() < static_cast<std::size_t>(TextColumns) * TextModeRows) return image;
    for (int row = 0; row < TextModeRows; ++row) {
        for (int col = 0; col < TextColumns; ++col) {
            const TextCell& cell = frame.cells[static_cast<std::size_t>(row) * TextColumns + col];
            // A blinking cell is shown in its visible phase.
            const int fg = cell.attribute & 15;
            // Only bits 4 to 6 are the background; bit 7 is the blink flag and must not reach the
            // colour. Attribute 0x9F gives foreground 15 on background 1.
            const int bg = (cell.attribute >> 4) & 7;
            const auto& glyph = Font8x16[cell.character];
            for (int line = 0; line < 16; ++line) {
                const std::uint8_t bits = glyph[static_cast<std::size_t>(line)];
                // Bit 0x80 is the leftmost pixel. Every pixel of the cell is written, so the cell
                // is opaque.
                for (int bit = 0; bit < 8; ++bit)
                    putPixel(image, col * 8 + bit, row * 16 + line, (bits & (0x80 >> bit)) ? fg : bg);
            }
        }
    }
    return image;
}

bool writePng(const FrameView& frame, const std::string& path, std::string* reason) {
    RgbImage image = renderFrame(frame);
    png_image png;
    // libpng's simplified API needs the opaque pointer null and the version set before the write
    // call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // The 0 asks for no conversion to 8 bits, as the data already is. The stride is positive, so
    // rows run from the top down, and an RGB format needs no colour map.
    const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), image.width * 3, nullptr);
    if (!ok) {
        // reason may be null, and it is left untouched on success.
        if (reason) *reason = std::string("cannot write ") + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    png_image_free(&png);
    return true;
}

}  // namespace quillmark
