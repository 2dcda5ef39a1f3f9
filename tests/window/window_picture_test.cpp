// The window's picture without a window: where the 4:3 picture goes, the window's first size, the frame
// turned into window pixels, the screenshot name and the closing page for the terminal.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/png_output.h"
#include "platform/sdl_host.h"

namespace quillmark {

// How gtest names a rectangle in a failure.
void PrintTo(const ViewRect& r, std::ostream* os) {
    *os << "(" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
}

namespace {

TEST(LetterboxRect, WholeMultiplesWhenOneFitsOtherwiseTheLargest4To3) {
    struct Row {
        int w, h;
        ViewRect expected;
    };
    // clang-format off
    const std::vector<Row> rows{
        {640,  480,  {0,   0,   640,  480}},
        {1280, 960,  {0,   0,   1280, 960}},
        {1920, 1080, {320, 60,  1280, 960}},   // 3x is too tall: 2x with bars all round
        {2560, 1440, {320, 0,   1920, 1440}},
        {3840, 2160, {640, 120, 2560, 1920}},  // a HiDPI drawable counted in its own pixels
        {800,  600,  {80,  60,  640,  480}},   // 1x fits: no blurry 1.25x
        {1279, 959,  {319, 239, 640,  480}},
        {639,  480,  {0,   0,   639,  479}},   // below 1x: as large as fits, still 4:3
        {320,  240,  {0,   0,   320,  240}},
        {400,  240,  {40,  0,   320,  240}},
        {320,  400,  {0,   80,  320,  240}},
        {1,    1,    {0,   0,   1,    0}},
        {0,    480,  {0,   0,   0,    0}},
        {640,  0,    {0,   0,   0,    0}},
        {-5,   -5,   {0,   0,   0,    0}},
    };
    // clang-format on
    for (const Row& row : rows) {
        EXPECT_EQ(letterboxRect(row.w, row.h), row.expected) << row.w << "x" << row.h;
    }
}

TEST(InitialWindowScale, TheLargestWholeMultipleThatFitsAtLeastOne) {
    struct Row {
        int w, h, scale;
    };
    // clang-format off
    const std::vector<Row> rows{
        {1920, 1050, 2},
        {1920, 1440, 3},
        {1280, 1024, 2},
        {1280, 959,  1},
        {3840, 2100, 4},
        {800,  600,  1},
        {600,  400,  1},   // a desktop smaller than the picture still gets a window
        {0,    0,    1},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(initialWindowScale(row.w, row.h), row.scale) << row.w << "x" << row.h;
}

std::uint32_t argbOf(int index) {
    const Rgb c = VgaPalette[static_cast<std::size_t>(index)];
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

TEST(ConvertFrame, GraphicsPixelsTakeTheirPaletteColours) {
    EXPECT_EQ(argbOf(14), 0xFFFFFF55u) << "yellow is 255,255,85";
    std::vector<std::uint8_t> pixels(std::size_t{ScreenWidth} * ScreenHeight, 7);
    for (int i = 0; i < 16; ++i) pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    pixels[std::size_t{ScreenWidth} * ScreenHeight - 1] = 4;
    std::vector<std::uint32_t> out(std::size_t{ScreenWidth} * ScreenHeight, 0);
    const int height = convertFrame(FrameView{DisplayMode::GraphicsMode, pixels, {}}, out.data());
    EXPECT_EQ(height, ScreenHeight);
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], argbOf(pixels[i]))
            << "first difference at x " << i % ScreenWidth << ", y " << i / ScreenWidth;
    }
}

TEST(ConvertIndexedPixels, BothPathsGiveThePaletteColourOfEveryPixelIncludingTheTail) {
    // Every pair of neighbours, odd lengths for the leftovers, and high bits that must not count.
    std::vector<std::uint8_t> in;
    for (int a = 0; a < 16; ++a) {
        for (int b = 0; b < 16; ++b)
            in.push_back(static_cast<std::uint8_t>(a)), in.push_back(static_cast<std::uint8_t>(b));
    }
    in.push_back(0x3C);
    in.push_back(0xF1);
    for (const bool vectorPath : {false, true}) {
        for (const std::size_t n :
             {in.size(), std::size_t{1}, std::size_t{15}, std::size_t{17}, std::size_t{33}}) {
            std::vector<std::uint32_t> out(n + 1, 0x12345678u);
            convertIndexedPixels(in.data(), out.data(), n, vectorPath);
            for (std::size_t i = 0; i < n; ++i) {
                ASSERT_EQ(out[i], argbOf(in[i] & 0x0F))
                    << (vectorPath ? "vector" : "plain") << " path, n " << n << ", first difference at " << i;
            }
            EXPECT_EQ(out[n], 0x12345678u) << "nothing written past the end";
        }
    }
}

TEST(ConvertFrame, TheTextPageIsDrawnWithTheFontInItsColours) {
    std::vector<TextCell> cells(std::size_t{TextColumns} * TextModeRows, TextCell{});
    // Row 2, column 3: "A" yellow on blue; row 25, column 80: a blinking dark shade, green on red, shown
    // in its visible phase; the background takes only its three low bits.
    cells[1 * TextColumns + 2] = {'A', 0x1E};
    cells[24 * TextColumns + 79] = {0xB2, 0x80 | 0x40 | 0x02};
    std::vector<std::uint32_t> out(std::size_t{ScreenWidth} * ScreenHeight, 0);
    const int height = convertFrame(FrameView{DisplayMode::TextMode, {}, cells}, out.data());
    EXPECT_EQ(height, 400);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const TextCell& cell = cells[static_cast<std::size_t>(y / 16) * TextColumns + x / 8];
            const bool ink =
                (Font8x16[cell.character][static_cast<std::size_t>(y % 16)] & (0x80 >> (x % 8))) != 0;
            const std::uint32_t expected = argbOf(ink ? cell.attribute & 0x0F : (cell.attribute >> 4) & 0x07);
            ASSERT_EQ(out[static_cast<std::size_t>(y) * ScreenWidth + x], expected)
                << "first difference at x " << x << ", y " << y;
        }
    }
    // Nothing below the page is touched.
    EXPECT_EQ(out[std::size_t{ScreenWidth} * 400], 0u);
}

// The window shows what the PNG shows: the same frame through both paths gives the same colours.
TEST(ConvertFrame, AgreesWithThePngRenderingPixelForPixel) {
    std::vector<TextCell> cells(std::size_t{TextColumns} * TextModeRows, TextCell{});
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i] = {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13)};
    }
    std::vector<std::uint8_t> pixels(std::size_t{ScreenWidth} * ScreenHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>((i * 31 + i / 640) % 16);
    for (const FrameView& frame : {FrameView{DisplayMode::GraphicsMode, pixels, cells},
                                   FrameView{DisplayMode::TextMode, pixels, cells}}) {
        const RgbImage png = renderFrame(frame);
        std::vector<std::uint32_t> out(std::size_t{ScreenWidth} * ScreenHeight, 0);
        const int height = convertFrame(frame, out.data());
        ASSERT_EQ(png.width, ScreenWidth);
        ASSERT_EQ(png.height, height);
        for (std::size_t i = 0; i < std::size_t{ScreenWidth} * static_cast<std::size_t>(height); ++i) {
            const std::uint32_t fromPng = 0xFF000000u | (std::uint32_t{png.rgb[3 * i]} << 16) |
                                          (std::uint32_t{png.rgb[3 * i + 1]} << 8) | png.rgb[3 * i + 2];
            ASSERT_EQ(out[i], fromPng)
                << (frame.mode == DisplayMode::TextMode ? "text" : "graphics") << ": first difference at x "
                << i % ScreenWidth << ", y " << i / ScreenWidth;
        }
    }
}

// A picture whose every pixel is its own index, so each output pixel names the picture pixel it shows.
std::vector<std::uint32_t> numberedPicture() {
    std::vector<std::uint32_t> picture(std::size_t{ScreenWidth} * ScreenHeight);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint32_t>(i);
    return picture;
}

constexpr std::uint32_t Untouched = 0xDEADBEEFu;

struct ScaledView {
    int pictureHeight;
    ViewRect view;
};
// clang-format off
const std::vector<ScaledView> ScaledViews{
    {480, {0, 0, 1280, 960}},  // the graphics mode at 2x
    {480, {0, 0, 1920, 1440}}, // 3x
    {480, {0, 0, 500,  375}},  // below 1x
    {400, {0, 0, 1280, 960}},  // the text page at 4:3: 2x across, 2.4x down
};
// clang-format on

// Nearest neighbour repeats each picture pixel k times at a whole multiple k, so the window's pixels stay
// those of the screenshots, and otherwise shows the picture pixel under each output pixel's centre.
TEST(NearestScaler, EveryOutputPixelShowsThePicturePixelUnderItsCentre) {
    const std::vector<std::uint32_t> picture = numberedPicture();
    for (const ScaledView& c : ScaledViews) {
        NearestScaler scaler;
        scaler.setLayout(c.pictureHeight, c.view);
        const std::ptrdiff_t pitch = c.view.w + 3;  // a row longer than the view: the rest stays untouched
        std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(c.view.h),
                                       Untouched);
        const ViewRect drawn =
            scaler.draw(picture.data(), {0, 0, ScreenWidth, c.pictureHeight}, out.data(), pitch);
        EXPECT_EQ(drawn, (ViewRect{0, 0, c.view.w, c.view.h}));
        for (int y = 0; y < c.view.h; ++y) {
            const int sy = (2 * y + 1) * c.pictureHeight / (2 * c.view.h);
            for (int x = 0; x < pitch; ++x) {
                const int sx = (2 * x + 1) * ScreenWidth / (2 * c.view.w);
                const std::uint32_t expected =
                    x < c.view.w ? static_cast<std::uint32_t>(sy * ScreenWidth + sx) : Untouched;
                ASSERT_EQ(out[static_cast<std::size_t>(y * pitch + x)], expected)
                    << c.view.w << "x" << c.view.h << " from height " << c.pictureHeight
                    << ": first difference at x " << x << ", y " << y;
            }
        }
    }
}

// A changed part drawn alone leaves the output as a whole new drawing would, and touches nothing else.
TEST(NearestScaler, DrawingAChangedPartEqualsDrawingTheWholeNewPicture) {
    const std::vector<std::uint32_t> before = numberedPicture();
    // clang-format off
    const std::vector<ViewRect> parts{
        {10,  20,  3,   4},
        {0,   0,   1,   1},
        {639, 399, 1,   1},
        {300, 0,   40,  399},
        {0,   0,   640, 400},
    };
    // clang-format on
    for (const ScaledView& c : ScaledViews) {
        NearestScaler scaler;
        scaler.setLayout(c.pictureHeight, c.view);
        for (const ViewRect& part : parts) {
            std::vector<std::uint32_t> after = before;
            for (int y = part.y; y < part.y + part.h; ++y) {
                for (int x = part.x; x < part.x + part.w; ++x)
                    after[std::size_t{ScreenWidth} * y + x] |= 0x80000000u;
            }
            const std::size_t size = static_cast<std::size_t>(c.view.w) * static_cast<std::size_t>(c.view.h);
            std::vector<std::uint32_t> partly(size, Untouched), whole(size, Untouched);
            scaler.draw(before.data(), {0, 0, ScreenWidth, c.pictureHeight}, partly.data(), c.view.w);
            std::vector<std::uint32_t> old = partly;
            const ViewRect drawn = scaler.draw(after.data(), part, partly.data(), c.view.w);
            scaler.draw(after.data(), {0, 0, ScreenWidth, c.pictureHeight}, whole.data(), c.view.w);
            for (std::size_t i = 0; i < size; ++i) {
                const int x = static_cast<int>(i % static_cast<std::size_t>(c.view.w));
                const int y = static_cast<int>(i / static_cast<std::size_t>(c.view.w));
                ASSERT_EQ(partly[i], whole[i])
                    << "part " << part.x << "," << part.y << " " << part.w << "x" << part.h << " in "
                    << c.view.w << "x" << c.view.h << ": first difference at x " << x << ", y " << y;
                const bool inside =
                    x >= drawn.x && x < drawn.x + drawn.w && y >= drawn.y && y < drawn.y + drawn.h;
                if (!inside) {
                    ASSERT_EQ(partly[i], old[i]) << "drawn outside its rectangle at x " << x << ", y " << y;
                }
            }
            if (c.view.w % ScreenWidth == 0 && c.pictureHeight == ScreenHeight) {
                const int k = c.view.w / ScreenWidth;
                EXPECT_EQ(drawn, (ViewRect{part.x * k, part.y * k, part.w * k, part.h * k}));
            }
        }
    }
}

TEST(ChangedPart, TheSmallestRectangleHoldingEveryDifferingPixel) {
    struct Row {
        std::vector<std::pair<int, int>> changed;
        ViewRect expected;
    };
    // clang-format off
    const std::vector<Row> rows{
        {{},                     {0,   0,   0,   0}},
        {{{5, 7}},               {5,   7,   1,   1}},
        {{{600, 3}, {2, 470}},   {2,   3,   599, 468}},
        {{{639, 479}},           {639, 479, 1,   1}},
        {{{0, 0}, {639, 479}},   {0,   0,   640, 480}},
    };
    // clang-format on
    const std::vector<std::uint8_t> before(std::size_t{ScreenWidth} * ScreenHeight, 3);
    for (const Row& row : rows) {
        std::vector<std::uint8_t> after = before;
        for (auto [x, y] : row.changed) after[std::size_t{ScreenWidth} * y + x] = 12;
        EXPECT_EQ(changedPart(before, after), row.expected) << row.changed.size() << " changed pixels";
    }
    // A frame of another size is all new.
    EXPECT_EQ(changedPart(before, std::vector<std::uint8_t>(100, 3)),
              (ViewRect{0, 0, ScreenWidth, ScreenHeight}));
}

TEST(ScreenshotName, DateAndTimeWithLeadingZeros) {
    std::tm t{};
    t.tm_year = 2026 - 1900, t.tm_mon = 0, t.tm_mday = 5, t.tm_hour = 7, t.tm_min = 4, t.tm_sec = 9;
    EXPECT_EQ(screenshotName(t), "quillmark-20260105-070409.png");
    t.tm_mon = 11, t.tm_mday = 31, t.tm_hour = 23, t.tm_min = 59, t.tm_sec = 59;
    EXPECT_EQ(screenshotName(t), "quillmark-20261231-235959.png");
}

std::vector<std::string> linesOf(const std::string& s) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n') lines.push_back(s.substr(start, i - start)), start = i + 1;
    }
    EXPECT_EQ(start, s.size()) << "the page ends with a line end";
    return lines;
}

TEST(TerminalPage, ColoursAsAnsiEscapesAndCodePage437AsUtf8) {
    std::vector<TextCell> cells(std::size_t{TextColumns} * TextModeRows, TextCell{});
    auto cell = [&](int row, int column) -> TextCell& {
        return cells[static_cast<std::size_t>(row - 1) * TextColumns + static_cast<std::size_t>(column - 1)];
    };
    cell(1, 1) = {0xB2, 0x42};  // dark shade, green on red
    cell(1, 2) = {0xB2, 0x42};  // same colours: no new escape
    cell(1, 3) = {'A', 0x1C};   // light red on blue
    cell(1, 4) = {0xC9, 0x8F};  // a blinking white corner on black
    cell(2, 5) = {' ', 0x10};   // a blue space is not trailing blank
    cell(3, 1) = {0x03, 0x07};  // a control character shows as a space, not as a control
    const std::vector<std::string> lines = linesOf(terminalPage(cells));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0],
              "\x1b[0;32;41m\xE2\x96\x93\xE2\x96\x93"
              "\x1b[0;91;44mA"
              "\x1b[0;97;40;5m\xE2\x95\x94"
              "\x1b[0m");
    EXPECT_EQ(lines[1], "\x1b[0;37;40m    \x1b[0;30;44m \x1b[0m");
    EXPECT_EQ(lines[2], "\x1b[0;37;40m \x1b[0m");
    for (std::size_t i = 3; i < lines.size(); ++i) EXPECT_EQ(lines[i], "\x1b[0m") << "row " << i + 1;
}

}  // namespace
}  // namespace quillmark
