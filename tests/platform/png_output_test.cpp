// Tests of PNG output: the palette, the rendering of both modes, and the file written through libpng.
#include "platform/png_output.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/font.h"

namespace quillmark {
namespace {

// Checks PNG output in three stages: the palette against literal values, renderFrame against
// palette and font, and writePng by reading its file back through libpng. Since the palette is
// pinned on its own, the rendering tests can compare through rgbOf, and the file test can take
// renderFrame as its reference. rgbAt reads three bytes per pixel, row by row, without a bounds
// check, so the tests assert the image's size before they call it.
std::vector<std::uint8_t> rgbAt(const RgbImage& image, int x, int y) {
    const auto* p = image.rgb.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
    return {p[0], p[1], p[2]};
}

std::vector<std::uint8_t> rgbOf(int colour) {
    const Rgb& c = VgaPalette[static_cast<std::size_t>(colour)];
    return {c.r, c.g, c.b};
}

// An existing folder is not an error for create_directories, so tests can call this repeatedly and
// in any order.
std::filesystem::path tempDir() {
    const char* dir = std::getenv("QUILLMARK_TEST_TMP");
    std::filesystem::path path = dir ? dir : std::filesystem::temp_directory_path() / "quillmark-tests";
    std::filesystem::create_directories(path);
    return path;
}

TEST(VgaPalette, IsTheDefaultSixteenColours) {
    // clang-format off
    const int expected[16][3] = {
        {  0,   0,   0}, {  0,   0, 170}, {  0, 170,   0}, {  0, 170, 170},
        {170,   0,   0}, {170,   0, 170}, {170,  85,   0}, {170, 170, 170},
        { 85,  85,  85}, { 85,  85, 255}, { 85, 255,  85}, { 85, 255, 255},
        {255,  85,  85}, {255,  85, 255}, {255, 255,  85}, {255, 255, 255},
    };
    // clang-format on
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(VgaPalette[i].r, expected[i][0]) << i;
        EXPECT_EQ(VgaPalette[i].g, expected[i][1]) << i;
        EXPECT_EQ(VgaPalette[i].b, expected[i][2]) << i;
    }
}

TEST(RenderFrame, GraphicsModeMapsEachPixelThroughPalette) {
    std::vector<std::uint8_t> pixels(ScreenWidth * ScreenHeight, 0);
    pixels[0] = 6;
    // The last pixel, 479 * 640 + 639 = 307199, catches a wrong row length or an off-by-one at the
    // far corner.
    pixels[479 * ScreenWidth + 639] = 14;
    const RgbImage image = renderFrame({DisplayMode::GraphicsMode, pixels, {}});
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    ASSERT_EQ(image.rgb.size(), 640u * 480 * 3);
    EXPECT_EQ(rgbAt(image, 0, 0), rgbOf(6));
    EXPECT_EQ(rgbAt(image, 1, 0), rgbOf(0));
    EXPECT_EQ(rgbAt(image, 639, 479), rgbOf(14));
}

TEST(RenderFrame, TextModeDrawsCellsWithForegroundAndLowBackgroundBits) {
    std::vector<TextCell> cells(TextColumns * TextModeRows, TextCell{' ', 0x07});
    cells[0] = {'A', 0x1C};                      // light red on blue
    cells[TextColumns * 24 + 79] = {'A', 0xCE};  // blinking yellow on red (background bits 4..6)
    const RgbImage image = renderFrame({DisplayMode::TextMode, {}, cells});
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 400);
    for (int line = 0; line < 16; ++line)
        for (int bit = 0; bit < 8; ++bit) {
            // Bit 7 of a font row is its leftmost pixel, so shifting 0x80 right walks the glyph
            // from left to right.
            const bool on = Font8x16['A'][line] & (0x80 >> bit);
            ASSERT_EQ(rgbAt(image, bit, line), rgbOf(on ? 12 : 1)) << bit << "," << line;
            // Row 24, column 79 starts at pixel (79 * 8, 24 * 16) = (632, 384). Attribute 0xCE
            // gives foreground 14 and, with bit 7 left out, background 4.
            ASSERT_EQ(rgbAt(image, 632 + bit, 384 + line), rgbOf(on ? 14 : 4)) << bit << "," << line;
        }
    EXPECT_EQ(rgbAt(image, 8, 0), rgbOf(0));
}

TEST(WritePng, WritesEightBitRgbThatReadsBackTheSame) {
    std::vector<std::uint8_t> pixels(ScreenWidth * ScreenHeight, 1);
    pixels[10 * ScreenWidth + 20] = 13;
    const FrameView frame{DisplayMode::GraphicsMode, pixels, {}};
    const std::string path = (tempDir() / "png_output_test.png").string();
    std::string reason;
    ASSERT_TRUE(writePng(frame, path, &reason)) << reason;

    png_image image;
    // libpng's simplified API needs the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    // The format must be chosen before the buffer is sized, because PNG_IMAGE_SIZE is computed
    // from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(rgb, renderFrame(frame).rgb);
    std::filesystem::remove(path);
}

TEST(WritePng, ReportsFailureWithReason) {
    std::vector<std::uint8_t> pixels(ScreenWidth * ScreenHeight, 0);
    std::string reason;
    // tempDir creates its own folder but not this subfolder, so the file cannot be opened.
    EXPECT_FALSE(writePng({DisplayMode::GraphicsMode, pixels, {}},
                          (tempDir() / "no-such-dir" / "x.png").string(), &reason));
    EXPECT_FALSE(reason.empty());
}

}  // namespace
}  // namespace quillmark
