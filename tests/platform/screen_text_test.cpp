// Tests of the text grid: the cursor rules, line ends and scrolling, opaque cells, colours and attributes.
#include <gtest/gtest.h>

#include <string>

#include "platform/font.h"
#include "screen_test_fixture.h"

namespace quillmark::testing {
namespace {

using ScreenTextTest = ScreenTest;

// The pixels of a graphics-mode cell holding ch in colour fg: glyph on colour 0.
std::vector<PixelChange> cellPixels(int row, int col, std::uint8_t ch, std::uint8_t fg) {
    std::vector<PixelChange> out;
    // All 128 pixels of the cell are listed, unlit ones too, so a comparison also fails when old
    // pixels show through around the glyph.
    for (int line = 0; line < 16; ++line)
        for (int bit = 0; bit < 8; ++bit) {
            // The highest bit of a font byte is the leftmost pixel: bit 0 tests 0x80 and bit 7
            // tests 0x01.
            const bool on = Font8x16[ch][line] & (0x80 >> bit);
            // Rows and columns count from 1 but pixels from 0, so the cell at row 2, column 2
            // covers x 8 to 15 and y 16 to 31.
            out.push_back(
                {(col - 1) * 8 + bit, (row - 1) * 16 + line, static_cast<std::uint8_t>(on ? fg : 0)});
        }
    return out;
}

// Cells lie row after row, so row 5 starts at index 4 * 80 = 320. The row must be at least 1,
// because row 0 would point before the first cell.
std::string textRow(const Screen& s, int row) {
    std::string out;
    for (int c = 0; c < TextColumns; ++c)
        out += static_cast<char>(s.cells()[(row - 1) * TextColumns + c].character);
    return out;
}

TEST_F(ScreenTextTest, GraphicsCellIsOpaqueGlyphInForegroundOnBlack) {
    // Colour 9 fills the top two lines of the target cell, so the grids agree only if printing
    // also writes the unlit pixels.
    drawPicture(8, 16, {"99999999", "99999999"});
    paintPixels({{7, 16, 9}, {16, 16, 9}});  // neighbours of the cell stay
    scr.setTextColor(14);
    scr.locate(2, 2);
    const Pixels before = grid();
    ASSERT_EQ(scr.printText("A"), Failure::None);
    EXPECT_GRID(withChanges(before, cellPixels(2, 2, 'A', 14)), grid());
    EXPECT_EQ(scr.textCursor.row, 2);
    EXPECT_EQ(scr.textCursor.column, 3);
}

TEST_F(ScreenTextTest, TextIgnoresViewportAndWindow) {
    // The cell at row 1, column 1 lies wholly outside this viewport, so clipping to it would lose
    // the character.
    scr.setViewport(300, 300, 400, 400);
    scr.setWindow(0, 0, 1, 1);
    scr.locate(1, 1);
    const Pixels before = grid();
    // This byte is negative where char is signed, so it has to be turned into an unsigned value
    // before it can pick glyph 0xDB.
    scr.printText("\xDB");
    EXPECT_GRID(withChanges(before, cellPixels(1, 1, 0xDB, 15)), grid());
}

TEST_F(ScreenTextTest, EightyCharactersLeaveCursorAtColumn81WithoutScrolling) {
    // Row 29 is the bottom row of the scrolling area. Moving on as soon as column 80 is filled
    // would scroll the picture, so the cursor waits at column 81 instead.
    scr.locate(29, 1);
    scr.printText(std::string(80, 'x'));
    EXPECT_EQ(scr.textCursor.row, 29);
    EXPECT_EQ(scr.textCursor.column, 81);
    // Row 29 holds the characters; nothing moved up.
    EXPECT_EQ(scr.pixelAt(0, 28 * 16 - 1), 0);
    // Building on an all-zero grid rather than a snapshot also proves that nothing outside row 29
    // was drawn.
    Pixels expected(ScreenWidth * ScreenHeight, 0);
    for (int c = 1; c <= 80; ++c) expected = withChanges(expected, cellPixels(29, c, 'x', 15));
    EXPECT_GRID(expected, grid());
    ASSERT_EQ(scr.locate(3, 7), Failure::None);
    EXPECT_EQ(scr.textCursor.row, 3);
    EXPECT_EQ(scr.textCursor.column, 7);
}

TEST_F(ScreenTextTest, CharacterAtColumn81GoesToNextRowFirst) {
    scr.setMode(TextMode);
    scr.locate(4, 1);
    scr.printText(std::string(80, 'a'));
    // The move to row 5, still pending after the 80 characters, happens here before the b is
    // placed.
    scr.printText("b");
    EXPECT_EQ(textRow(scr, 4), std::string(80, 'a'));
    EXPECT_EQ(textRow(scr, 5), "b" + std::string(79, ' '));
    EXPECT_EQ(scr.textCursor.row, 5);
    EXPECT_EQ(scr.textCursor.column, 2);
}

TEST_F(ScreenTextTest, StringThatDoesNotFitStartsNewRowAndOneThatFitsStays) {
    scr.setMode(TextMode);
    scr.locate(5, 75);
    scr.printText("123456");  // 75 + 6 - 1 = 80: fits
    EXPECT_EQ(textRow(scr, 5).substr(74), "123456");
    EXPECT_EQ(scr.textCursor.column, 81);
    scr.locate(7, 75);
    scr.printText("1234567");  // one too many: starts row 8
    // The string moves as a whole: none of its characters may stay behind in columns 75 to 80.
    EXPECT_EQ(textRow(scr, 7), std::string(80, ' '));
    EXPECT_EQ(textRow(scr, 8).substr(0, 8), "1234567 ");
    EXPECT_EQ(scr.textCursor.row, 8);
    EXPECT_EQ(scr.textCursor.column, 8);
}

TEST_F(ScreenTextTest, LongStringFromColumnOneWrapsWithoutBlankRow) {
    scr.setMode(TextMode);
    scr.locate(2, 1);
    // These 82 characters fit on no row, so the rule of starting a new row first must not apply at
    // column 1. The string splits after 80 characters instead.
    scr.printText(std::string(80, 'a') + "bc");
    EXPECT_EQ(textRow(scr, 1), std::string(80, ' '));
    EXPECT_EQ(textRow(scr, 2), std::string(80, 'a'));
    EXPECT_EQ(textRow(scr, 3).substr(0, 3), "bc ");
}

TEST_F(ScreenTextTest, LineEndMovesToColumnOneOfNextRow) {
    scr.setMode(TextMode);
    scr.locate(10, 30);
    scr.printText("hi", true);
    EXPECT_EQ(scr.textCursor.row, 11);
    EXPECT_EQ(scr.textCursor.column, 1);
}

TEST_F(ScreenTextTest, LineEndOnBottomRowOfTextAreaScrollsRowsOneTo29Only) {
    for (int row = 1; row <= 30; ++row) {
        scr.locate(row, 1);
        // The colour runs from 1 to 15 and is never 0, which would be invisible. Letters repeat
        // after 26 rows, but then with another colour, so no two rows look alike.
        scr.setTextColor(row % 15 + 1);
        scr.printText(std::string(1, static_cast<char>('A' + row % 26)));
    }
    const Pixels before = grid();
    scr.locate(29, 2);
    // An empty string still performs the line end, so the scroll is seen without any new character
    // in the picture.
    scr.printText("", true);
    EXPECT_EQ(scr.textCursor.row, 29);
    EXPECT_EQ(scr.textCursor.column, 1);
    Pixels expected = before;
    // Rows 2..29 move up by one text row, row 29 is blank, row 30 stays.
    std::copy(before.begin() + ScreenWidth * 16, before.begin() + ScreenWidth * 16 * 29, expected.begin());
    std::fill(expected.begin() + ScreenWidth * 16 * 28, expected.begin() + ScreenWidth * 16 * 29, 0);
    EXPECT_GRID(expected, grid());
}

TEST_F(ScreenTextTest, LineEndOnLastRowScrollsTextAreaAndStaysOnItsBottomRow) {
    scr.setMode(TextMode);
    scr.locate(1, 1);
    scr.printText("first");
    scr.locate(24, 1);
    scr.printText("bottom");
    scr.locate(25, 1);
    // Row 25 lies below the scrolling area, which ends at row 24. Its line end scrolls rows 1 to
    // 24, leaves row 25 in place and puts the cursor on row 24.
    scr.printText("last", true);
    EXPECT_EQ(scr.textCursor.row, 24);
    EXPECT_EQ(scr.textCursor.column, 1);
    EXPECT_EQ(textRow(scr, 1), std::string(80, ' '));
    EXPECT_EQ(textRow(scr, 23).substr(0, 7), "bottom ");
    EXPECT_EQ(textRow(scr, 24), std::string(80, ' '));
    EXPECT_EQ(textRow(scr, 25).substr(0, 5), "last ");
}

struct LocateCase {
    DisplayMode mode;
    int row, col;
    Failure expected;
};

TEST_F(ScreenTextTest, LocateAcceptsTextAreaAndLastRowOnly) {
    // clang-format off
    const LocateCase cases[] = {
        {GraphicsMode, 30, 50, Failure::None},
        {GraphicsMode, 29, 80, Failure::None},
        {GraphicsMode, 31,  1, Failure::IllegalFunctionCall},
        {GraphicsMode,  0,  1, Failure::IllegalFunctionCall},
        {GraphicsMode,  1,  0, Failure::IllegalFunctionCall},
        {GraphicsMode,  1, 81, Failure::IllegalFunctionCall},
        {TextMode,     25,  1, Failure::None},
        {TextMode,     26,  1, Failure::IllegalFunctionCall},
    };
    // clang-format on
    for (const auto& c : cases) {
        scr.setMode(c.mode);
        // A known start position, different from every accepted case, shows both that a good call
        // moves the cursor and that a refused one leaves it alone.
        scr.locate(2, 3);
        EXPECT_EQ(scr.locate(c.row, c.col), c.expected) << c.row << "," << c.col;
        const bool moved = c.expected == Failure::None;
        EXPECT_EQ(scr.textCursor.row, moved ? c.row : 2);
        EXPECT_EQ(scr.textCursor.column, moved ? c.col : 3);
    }
}

TEST_F(ScreenTextTest, RowThirtyOfGraphicsModeCanBeWritten) {
    ASSERT_EQ(scr.locate(30, 50), Failure::None);
    const Pixels before = grid();
    scr.printText("Q");
    EXPECT_GRID(withChanges(before, cellPixels(30, 50, 'Q', 15)), grid());
}

TEST_F(ScreenTextTest, NumberFieldIsTwoPositionsRightAligned) {
    scr.setMode(TextMode);
    scr.locate(1, 1);
    scr.printNumberField(7);
    // The fields are " 7" and "42" with nothing added between or after them, so four positions are
    // used and the cursor stands at column 5.
    scr.printNumberField(42);
    EXPECT_EQ(textRow(scr, 1).substr(0, 5), " 742 ");
    EXPECT_EQ(scr.textCursor.column, 5);
    scr.locate(1, 80);
    scr.printNumberField(5);  // does not fit: a new row first
    EXPECT_EQ(textRow(scr, 2).substr(0, 3), " 5 ");
}

TEST_F(ScreenTextTest, NumberFieldDrawsSpaceAsOpaqueCellInGraphicsMode) {
    drawPicture(0, 0, {"33333333"});
    scr.locate(1, 1);
    const Pixels before = grid();
    scr.printNumberField(7);
    Pixels expected = withChanges(before, cellPixels(1, 1, ' ', 15));
    EXPECT_GRID(withChanges(expected, cellPixels(1, 2, '7', 15)), grid());
}

struct AttributeCase {
    int fg, bg;
    std::uint8_t attribute;
};

// The attribute is the low four bits of the foreground, the low three bits of the background
// shifted left by 4, and 0x80 for a foreground of 16 or more. For 18 on 1 that is 0x02 + 0x10 +
// 0x80 = 0x92.
TEST_F(ScreenTextTest, TextModeColourGivesAttributeWithBlinkAndLowBackgroundBits) {
    // clang-format off
    const AttributeCase cases[] = {
        {12,  9, 0x1C},  // light red on blue: a background of 9 shows as 1
        { 2,  4, 0x42},  // green on red
        {18,  1, 0x92},  // 16 and up blink
        {31, 15, 0xFF},
        { 7,  0, 0x07},
    };
    // clang-format on
    scr.setMode(TextMode);
    for (const auto& c : cases) {
        ASSERT_EQ(scr.setTextColor(c.fg, c.bg), Failure::None);
        scr.locate(3, 3);
        scr.printText("z");
        EXPECT_EQ(scr.cells()[2 * TextColumns + 2], (TextCell{'z', c.attribute})) << c.fg << "," << c.bg;
    }
}

TEST_F(ScreenTextTest, TextColourRangesDependOnMode) {
    EXPECT_EQ(scr.setTextColor(16), Failure::IllegalFunctionCall);
    EXPECT_EQ(scr.setTextColor(-1), Failure::IllegalFunctionCall);
    // Both numbers would be valid in text mode; in graphics mode giving a background at all is
    // refused.
    EXPECT_EQ(scr.setTextColor(2, 4), Failure::IllegalFunctionCall);
    EXPECT_EQ(scr.foreground, 15);
    scr.setMode(TextMode);
    EXPECT_EQ(scr.setTextColor(31), Failure::None);
    EXPECT_EQ(scr.setTextColor(32), Failure::IllegalFunctionCall);
    EXPECT_EQ(scr.setTextColor(1, 16), Failure::IllegalFunctionCall);
    // The last refused call had a valid foreground of 1, so both arguments must be checked before
    // either is stored.
    EXPECT_EQ(scr.foreground, 31);
}

TEST_F(ScreenTextTest, SetModeTextClearsToGreySpacesAndHomesCursor) {
    scr.locate(5, 5);
    scr.setMode(TextMode);
    // The assertion ends the test at the first wrong cell instead of reporting each of them.
    for (const TextCell& cell : scr.cells()) ASSERT_EQ(cell, (TextCell{' ', 0x07}));
    EXPECT_EQ(scr.foreground, 7);
    EXPECT_EQ(scr.background, 0);
    EXPECT_EQ(scr.textAreaBottom, 24);
    EXPECT_EQ(scr.textCursor.row, 1);
    EXPECT_EQ(scr.textCursor.column, 1);
    EXPECT_EQ(scr.mode, TextMode);
}

}  // namespace
}  // namespace quillmark::testing
