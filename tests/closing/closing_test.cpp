// The closing page cell by cell, the cursor left on row 24, the end of the run, the lock-key restore.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "closing/closing.h"
#include "game/game.h"
#include "platform/headless_host.h"
#include "platform/screen.h"
#include "support/run_fixture.h"

namespace quillmark {
namespace {

using testing::firstCellDifference;

// Runs the closing screen on a headless host and checks what it leaves behind: the text cells, the
// cursor, the exit status and the keyboard flags. The fixture's show() prepares a fresh host and
// run state, sets the two lock-key flags and draws the page; the tests then read the screen and
// the host. One test compares the whole page with a copy built here by expectedPage, and a table
// of cases covers the lock keys. An attribute holds the background in the high four bits, so
// attr(12, 1) is 0x1C.
constexpr std::uint8_t attr(int fg, int bg) {
    return static_cast<std::uint8_t>(bg * 16 + fg);
}

// The page as it must look, built from its description: the pattern, the frame, the lines.
std::vector<TextCell> expectedPage() {
    std::vector<TextCell> page(static_cast<std::size_t>(TextColumns * TextModeRows));
    // Later calls overwrite earlier ones, so the order below matters: pattern, then box, then
    // text. Nothing is clipped, so a text too long for its row would run on into the next.
    auto put = [&](int row, int column, std::string_view text, std::uint8_t a) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            page[static_cast<std::size_t>((row - 1) * TextColumns + column - 1) + i] = {
                static_cast<std::uint8_t>(text[i]), a};
        }
    };
    // Stops at row 24; row 25 keeps the default TextCell.
    for (int row = 1; row <= 24; ++row) put(row, 1, std::string(80, '\xB2'), attr(2, 4));
    // Covers columns 21 to 62: a blank, a corner in column 22, 38 bars, a corner in column 61 and
    // a blank.
    put(3, 21, " \xC9" + std::string(38, '\xCD') + "\xBB ", attr(7, 4));
    for (int row = 4; row <= 11; ++row) put(row, 21, " \xBA" + std::string(38, ' ') + "\xBA ", attr(7, 4));
    put(12, 21, " \xC8" + std::string(38, '\xCD') + "\xBC ", attr(7, 4));
    // 34 characters from column 25 end at column 58, leaving two columns in the box's own colour
    // on either side.
    put(4, 25, "      The QUILLMARK Crossword     ", attr(12, 1));
    put(5, 25, "       Published Every Monday     ", attr(12, 1));
    put(6, 25, "                by                ", attr(12, 1));
    // Rows 7 to 11 come from ClosingLines[3] to [7], so here the comparison proves place and
    // colour; the texts have a test of their own below.
    for (int row = 7; row <= 11; ++row)
        put(row, 25, ClosingLines[static_cast<std::size_t>(row - 4)].text, attr(12, 1));
    put(15, 13, " ATTENTION AUTHORS: Publish Your Manuscript Electronically ", attr(14, 1));
    put(16, 28, " Inquire From Above Address ", attr(14, 1));
    put(18, 17, "    OUR NEW Crossnumber Puzzle Is Now Available    ", attr(15, 1));
    put(19, 17, "                Download VELMO3.ZIP                ", attr(15, 1));
    put(21, 13, "     To Advertise In This Crossword, Contact The Above     ", attr(14, 1));
    return page;
}

class ClosingScreen : public ::testing::Test {
protected:
    // The two flags are set after resetRunState so that the reset cannot overwrite them, and
    // before showClosingScreen, which acts on them. flags is the keyboard state the host starts
    // with.
    void show(std::uint8_t flags, std::int16_t numChanged, std::int16_t capsChanged) {
        host = std::make_unique<HeadlessHost>(flags);
        installScreen(*host);
        resetRunState();
        NumLockChanged = numChanged;
        CapsLockChanged = capsChanged;
        showClosingScreen();
    }
    std::vector<TextCell> cells() const { return {screen().cells().begin(), screen().cells().end()}; }
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(ClosingScreen, PageMatchesItsDescriptionCellByCell) {
    show(0x00, 0, 0);
    EXPECT_EQ(screen().mode, TextMode);
    EXPECT_EQ(firstCellDifference(cells(), expectedPage()), "");
}

TEST_F(ClosingScreen, RowTwentyFiveStaysBlankAndNothingScrolled) {
    show(0x00, 0, 0);
    const auto page = cells();
    for (int column = 1; column <= 80; ++column) {
        // Row 25 starts at 24 * 80 = 1920, so this reads cells 1920 to 1999.
        const TextCell& c = page[static_cast<std::size_t>(24 * TextColumns + column - 1)];
        EXPECT_EQ(c, (TextCell{' ', 0x07})) << "row 25, column " << column;
    }
    // A scroll would have moved row 1's pattern away and the box's top edge off row 3.
    EXPECT_EQ(page[0], (TextCell{0xB2, attr(2, 4)}));
    // 2 * 80 + 21 = 181 is row 3, column 22: the corner, one column right of the box's blank
    // margin.
    EXPECT_EQ(page[static_cast<std::size_t>(2 * TextColumns + 21)], (TextCell{0xC9, attr(7, 4)}));
}

TEST_F(ClosingScreen, CursorIsParkedOnRowTwentyFourAndTheRunEndsWithStatusZero) {
    show(0x00, 0, 0);
    EXPECT_EQ(screen().textCursor.row, 24);
    EXPECT_EQ(screen().textCursor.column, 1);
    EXPECT_TRUE(screen().programEnded());
    EXPECT_TRUE(host->ended());
    EXPECT_EQ(host->exitStatus(), 0);
    EXPECT_EQ(CurrentPhase, RunPhase::Closing);
}

TEST_F(ClosingScreen, PersonalLinesAreThirtyFourPrintableColumnsWithReservedAddresses) {
    for (std::size_t i = 3; i < 8; ++i) {
        const std::string_view text = ClosingLines[i].text;
        // Entries 3 to 7 belong on rows 7 to 11, the same offset of 4 that expectedPage uses.
        EXPECT_EQ(ClosingLines[i].row, static_cast<int>(i) + 4);
        EXPECT_EQ(text.size(), 34U) << text;
        for (char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << text;
    }
    EXPECT_NE(ClosingLines[3].text.find("QUILLMARK Crossword Team"), std::string_view::npos);
    EXPECT_NE(ClosingLines[7].text.find("@example.org"), std::string_view::npos);
}

// One run: the keyboard flags before, the two change flags, and the keyboard flags expected after.
// Num Lock is bit 0x20 and Caps Lock 0x40.
struct RestoreCase {
    const char* name;
    std::uint8_t before;
    std::int16_t numChanged;
    std::int16_t capsChanged;
    std::uint8_t after;
};

// clang-format off
const RestoreCase RestoreCases[] = {
    {"NothingChangedTouchesNothing",          0x00, 0, 0, 0x00},
    {"NothingChangedKeepsEveryOtherBit",      0xBF, 0, 0, 0xBF},
    {"NumLockSwitchedOffComesBackOn",         0x40, 1, 0, 0x60},
    {"CapsLockSwitchedOnGoesBackOff",         0x40, 0, 1, 0x00},
    {"BothComeBack",                          0x40, 1, 1, 0x20},
    {"BothComeBackOtherBitsKept",             0xDF, 1, 1, 0xBF},
    {"FlipNotSetNumLockPressedInPlayEndsOff", 0x60, 1, 0, 0x40},
    {"FlipNotSetCapsLockPressedInPlayEndsOn", 0x00, 0, 1, 0x40},
    {"FlagZeroLeavesPlayersNumLockPress",     0x60, 0, 0, 0x60},
    {"FlagZeroLeavesPlayersCapsLockPress",    0x00, 0, 0, 0x00},
};
// clang-format on

class ClosingRestore : public ClosingScreen, public ::testing::WithParamInterface<RestoreCase> {};

// The bits are flipped, not set to a fixed value: with numChanged 1, 0x40 becomes 0x60 and 0x60
// becomes 0x40. With both flags set, 0xDF becomes 0xBF and the other bits stay.
TEST_P(ClosingRestore, FlipsExactlyTheBitsWhoseFlagIsSet) {
    const RestoreCase& c = GetParam();
    show(c.before, c.numChanged, c.capsChanged);
    // Widened to int so that a failure prints numbers, not characters.
    EXPECT_EQ(int{host->keyboardFlags()}, int{c.after});
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, ClosingRestore, ::testing::ValuesIn(RestoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmark
