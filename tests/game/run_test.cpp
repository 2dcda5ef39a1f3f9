// The whole run end to end on the headless host: title, lock keys, set-up, key loop, save, resume, closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "display/display.h"
#include "game/error_trap.h"
#include "game/game.h"
#include "platform/headless_host.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"
#include "support/run_fixture.h"

namespace quillmark {
namespace {

using testing::firstCellDifference;
using testing::firstPixelDifference;
using testing::GameRun;
using testing::readFileBytes;
using testing::runKeys;
using testing::TempDir;
using testing::writeFileBytes;

// Plays the game from title to closing page with scripted keys and checks the phase, pixels, lock
// flags, error codes and progress file left behind. Most tests call runKeys and compare the
// GameRun it returns, often with a second run that should look the same. Runs within a test share
// the fixture's temporary directory, so a file saved by one run changes what the next one meets,
// and the order of calls matters. Tests of the title's timing install their own host and set the
// graphics mode before calling the game directly.
constexpr const char* ProgressFile = "kribo12.sav";

// A progress file as the save writes it: line 1 one byte per cell (255 empty), line 2 " n ".
std::string progressBytes(const std::string& letters, int cursor) {
    // Letters overwrite the 0xFF filler from cell 1 on, so the line stays 125 bytes as long as no
    // more than 125 letters are passed. With "QU" and cursor 2, bytes 0 and 1 are letters, 123
    // bytes stay empty and the second line is " 2 ".
    std::string line1(125, '\xFF');
    line1.replace(0, letters.size(), letters);
    return line1 + "\r\n " + std::to_string(cursor) + " \r\n";
}

// The cursor bar of cell 1 in screen pixels: CellOrigin (69, 35) and (69, 36) through the board window.
bool barUnderCellOne(const GameRun& run, int colour) {
    // The bar is 13 pixels wide and two rows high; the board window adds 55 to y, so 35 and 36
    // become 90 and 91. One pixel of another colour is enough to fail.
    for (int x = 69; x <= 81; ++x) {
        if (run.pixel(x, 90) != colour || run.pixel(x, 91) != colour) return false;
    }
    return true;
}

class Run : public ::testing::Test {
protected:
    // Built anew for each test, so no progress file passes from one test to another.
    TempDir dir;
};

TEST_F(Run, EmptyScriptStopsAtTheTitleBeforeThePromptShows) {
    const GameRun run = runKeys("");
    EXPECT_EQ(run.phase, RunPhase::Title);
    EXPECT_EQ(run.mode, GraphicsMode);
    EXPECT_FALSE(run.ended);
    // The display is the title screen as drawn, with no prompt written over it yet.
    HeadlessHost host;
    // The title is drawn here by hand for comparison; the screen must have its host and graphics
    // mode before anything is drawn.
    installScreen(host);
    resetRunState();
    ASSERT_EQ(screen().setMode(GraphicsMode), Failure::None);
    showTitleScreen();
    // Copied out so that the expected pixels are held apart from the live screen.
    const std::vector<std::uint8_t> title(screen().pixels().begin(), screen().pixels().end());
    EXPECT_EQ(firstPixelDifference(run.pixels, title), "");
}

// A host whose one key arrives at a chosen time on its clock, and which notes at every wait whether
// the title prompt stands on the display (its pixels hold yellow).
class BlinkHost final : public Host {
public:
    explicit BlinkHost(std::chrono::microseconds keyTime) : keyTime_(keyTime) {}
    std::string takeKey() override {
        // Counted before the key is decided, so polls that find nothing count too.
        ++polls;
        // The key is handed out once, at the first poll at or after its time; other polls get an
        // empty string.
        if (keyGiven_ || clock_ < keyTime_) return "";
        keyGiven_ = true;
        return "x";
    }
    // Does not block: it answers like a poll, so it returns an empty string when the key is not
    // due.
    std::string waitForKey() override { return takeKey(); }
    bool inputClosed() const override { return false; }
    std::uint8_t keyboardFlags() const override { return 0; }
    void setKeyboardFlags(std::uint8_t) override {}
    void showFrame(const FrameView&) override {}
    std::chrono::microseconds now() override { return clock_; }
    // The display is looked at before the clock moves, so the whole wait is booked under what the
    // player would see during it. Only the fake clock advances, and the tests take no real time.
    void sleepFor(std::chrono::microseconds d) override {
        (promptShown() ? shownTime : hiddenTime) += d;
        // Shows whether a phase was waited out in one call or cut into shorter ones.
        longestSlice = std::max(longestSlice, d);
        clock_ += d;
    }
    void endRun(int) override {}

    std::chrono::microseconds shownTime{0}, hiddenTime{0}, longestSlice{0};
    int polls = 0;

private:
    static bool promptShown() {
        // The prompt's area is 16 characters of 8 pixels, x 392 to 519, in the rows 464 to 479. A
        // single yellow pixel counts as shown.
        for (int y = 464; y < 480; ++y) {
            for (int x = 392; x < 392 + 16 * 8; ++x) {
                if (screen().pixelAt(x, y) == 14) return true;
            }
        }
        return false;
    }
    std::chrono::microseconds keyTime_;
    std::chrono::microseconds clock_{0};
    bool keyGiven_ = false;
};

bool promptAreaBlack() {
    for (int y = 464; y < 480; ++y) {
        for (int x = 392; x < 392 + 16 * 8; ++x) {
            // Stricter than the host's check for yellow: a leftover pixel of any colour but 0
            // fails.
            if (screen().pixelAt(x, y) != 0) return false;
        }
    }
    return true;
}

TEST_F(Run, TitleKeyWaitingAtTheStartStillRunsOneWholeBlink) {
    BlinkHost host(std::chrono::microseconds{0});
    installScreen(host);
    resetRunState();
    ASSERT_EQ(screen().setMode(GraphicsMode), Failure::None);
    EXPECT_EQ(awaitTitleKey(), "x");
    // The key is taken by the first poll, yet both phases of that cycle are still waited out in
    // full.
    EXPECT_EQ(host.polls, 1);
    EXPECT_EQ(host.shownTime, titleWait(TitleShownCounts));
    EXPECT_EQ(host.hiddenTime, titleWait(TitleHiddenCounts));
    EXPECT_TRUE(promptAreaBlack());  // hidden again before the board begins
}

TEST_F(Run, TitleKeyPressedWhileThePromptIsHiddenIsTakenAtTheNextCycle) {
    // The key comes half a second in, while the first cycle's prompt is hidden.
    BlinkHost host(std::chrono::microseconds{500000});
    installScreen(host);
    resetRunState();
    ASSERT_EQ(screen().setMode(GraphicsMode), Failure::None);
    EXPECT_EQ(awaitTitleKey(), "x");
    EXPECT_EQ(host.polls, 2);  // once per cycle, at its start
    // The poll at 0 finds nothing. The first cycle ends at 210527 + 789474 = 1000001 microseconds,
    // past the key's 500000, so the second poll takes it and one more whole cycle follows.
    EXPECT_EQ(host.shownTime, 2 * titleWait(TitleShownCounts));
    EXPECT_EQ(host.hiddenTime, 2 * titleWait(TitleHiddenCounts));
    EXPECT_TRUE(promptAreaBlack());
}

TEST_F(Run, TitleBlinkAsksTheHostForEachPhaseInOneWaitSoAnIdleWindowSleeps) {
    BlinkHost host(std::chrono::microseconds{0});
    installScreen(host);
    resetRunState();
    ASSERT_EQ(screen().setMode(GraphicsMode), Failure::None);
    awaitTitleKey();
    // The hidden phase is the longer of the two; had it been split into slices, the longest wait
    // would be shorter than this.
    EXPECT_EQ(host.longestSlice, titleWait(TitleHiddenCounts));
}

TEST(TitleBlink, OneCycleOfShownAndHiddenCountsTakesASecond) {
    // Together with the hidden phase this makes 1000001 microseconds, one more than a second.
    EXPECT_EQ(titleWait(TitleShownCounts), std::chrono::microseconds{210527});
    EXPECT_EQ(titleWait(TitleHiddenCounts), std::chrono::microseconds{789474});
}

TEST_F(Run, EscAtTheTitleEndsOnTheClosingPageTouchingNothing) {
    const std::string saved = progressBytes("QUILL", 17);
    writeFileBytes(ProgressFile, saved);
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    // Dated 400 days back, so that even a rewrite with the same bytes would show in the time
    // stamp.
    std::filesystem::last_write_time(ProgressFile, stamp);

    // Covers the four combinations of the Num Lock bit 0x20 and the Caps Lock bit 0x40, two of
    // them also with the other bits set, which must come back unchanged.
    for (std::uint8_t flags : {0x00, 0x20, 0x40, 0x60, 0xBF, 0xFF}) {
        const GameRun run = runKeys("{esc}", flags);
        EXPECT_EQ(run.phase, RunPhase::Closing);
        EXPECT_EQ(run.mode, TextMode);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(int{run.flags}, int{flags});
        EXPECT_EQ(run.numLockChanged, 0);
        EXPECT_EQ(run.capsLockChanged, 0);
    }
    EXPECT_EQ(readFileBytes(ProgressFile), saved);
    EXPECT_EQ(std::filesystem::last_write_time(ProgressFile), stamp);

    // Without a file an open would have left 53 (file not found): none was tried.
    TempDir empty;
    EXPECT_EQ(runKeys("{esc}").lastErrorCode, 0);
    // The counterpart in the same empty directory: going past the title does try the file, so the
    // 0 above means that no open was attempted.
    EXPECT_EQ(runKeys("x").lastErrorCode, 53);
}

TEST_F(Run, ClosingPageIsTheSameFromTheTitleAndAfterSavingOrNot) {
    const GameRun fromTitle = runKeys("{esc}");
    const GameRun notSaved = runKeys("x{esc}n");
    // The saving run comes last: its file holds a letter, and a later "x" would then stop at the
    // continue prompt instead of starting play.
    const GameRun saved = runKeys("xQ{esc}y");
    EXPECT_EQ(firstCellDifference(notSaved.cells, fromTitle.cells), "");
    EXPECT_EQ(firstCellDifference(saved.cells, fromTitle.cells), "");
}

TEST_F(Run, AnySpecialKeyAtTheTitleLeavesItLikeAPlainKeyAndMovesNothing) {
    const GameRun plain = runKeys("x");
    ASSERT_EQ(plain.phase, RunPhase::Play);
    for (const char* key : {"{up}", "{down}", "{right}", "{f1}", "{enter}", "{numlock}a"}) {
        const GameRun run = runKeys(key);
        EXPECT_EQ(run.phase, RunPhase::Play) << key;
        EXPECT_EQ(run.cursor.CursorCell, 1) << key;
        EXPECT_EQ(firstPixelDifference(run.pixels, plain.pixels), "") << key;
    }
}

TEST_F(Run, SetUpRaisesNoFailureAndAMissingFileIsFileNotFound) {
    const GameRun run = runKeys("x");
    // Failures raised before the trap is installed are kept apart in this code, so 0 here shows
    // that set-up raised none; the 53 below comes from looking for the progress file.
    EXPECT_EQ(run.untrappedErrorCode, 0);
    EXPECT_EQ(run.lastErrorCode, 53);
}

TEST_F(Run, WithoutAProgressFilePlayStartsOnCellOneWithItsClues) {
    const GameRun run = runKeys("x");
    EXPECT_EQ(run.phase, RunPhase::Play);
    EXPECT_EQ(run.cursor.CursorCell, 1);
    EXPECT_EQ(run.cursor.BoardLive, 1);
    EXPECT_EQ(run.cursor.AcrossClueNumber, 1);
    EXPECT_EQ(run.cursor.DownClueNumber, 1);
    // Colour 4 marks the cell the cursor is on; once it moves away the same pixels must be 7, as
    // checked below.
    EXPECT_TRUE(barUnderCellOne(run, 4));
    EXPECT_FALSE(std::filesystem::exists(ProgressFile));

    const GameRun moved = runKeys("x{right}");
    EXPECT_EQ(moved.cursor.CursorCell, 2);
    EXPECT_TRUE(barUnderCellOne(moved, 7));
    // Back again: the bar and the clue lines are those of cell 1 once more, pixel for pixel.
    const GameRun back = runKeys("x{right}{left}");
    EXPECT_EQ(firstPixelDifference(back.pixels, run.pixels), "");
}

// A changed value of 1 means that play had to switch that lock: Num Lock when bit 0x20 was on at
// the start, Caps Lock when bit 0x40 was off.
struct LockCase {
    std::uint8_t start;
    std::int16_t numChanged;
    std::int16_t capsChanged;
};

TEST_F(Run, LockKeysAreOffAndOnDuringPlayAndComeBackAtTheEnd) {
    // clang-format off
    const LockCase cases[] = {
        {0x00, 0, 1}, {0x20, 1, 1}, {0x40, 0, 0}, {0x60, 1, 0},
        {0x9F, 0, 1}, {0xBF, 1, 1}, {0xDF, 0, 0}, {0xFF, 1, 0},
    };
    // clang-format on
    for (const LockCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start flags 0x" << std::hex << int{c.start});
        const GameRun play = runKeys("x", c.start);
        // Only the two lock bits may differ from the start: 0xBF loses 0x20 to become 0x9F, then
        // gains 0x40 to become 0xDF.
        EXPECT_EQ(int{play.flags}, (c.start & ~0x20) | 0x40);
        EXPECT_EQ(play.numLockChanged, c.numChanged);
        EXPECT_EQ(play.capsLockChanged, c.capsChanged);
        const GameRun end = runKeys("x{esc}n", c.start);
        EXPECT_EQ(end.phase, RunPhase::Closing);
        EXPECT_EQ(int{end.flags}, int{c.start});
    }
}

// The flags at the end are the flags during play, with the player's presses applied, and each lock
// that was switched at the start flipped once more.
struct PressCase {
    const char* keys;
    std::uint8_t start;
    std::uint8_t end;
};

TEST_F(Run, PlayersLockPressDuringPlayIsFlippedBackNotSet) {
    // A press takes effect right after the key before it, so "{right}" puts it inside play.
    // clang-format off
    const PressCase cases[] = {
        {"x{right}{numlock}{esc}n",  0x20, 0x00},  // Num Lock on at start, on again in play: ends off
        {"x{right}{capslock}{esc}n", 0x00, 0x40},  // Caps Lock off at start, off in play: ends on
        {"x{right}{numlock}{esc}n",  0x40, 0x60},  // flag 0: the press stays as the player left it
        {"x{right}{capslock}{esc}n", 0x40, 0x00},
        {"x{right}{numlock}{capslock}{esc}n", 0x9F, 0xFF},  // Num flag 0 (press kept), Caps flag 1 (flipped)
    };
    // clang-format on
    for (const PressCase& c : cases) {
        // Traced for the first case: 0x20 becomes 0x40 for play, the press makes it 0x60, and
        // flipping both changed locks gives 0x00. Setting the starting value back instead would
        // give 0x20.
        const GameRun end = runKeys(c.keys, c.start);
        EXPECT_EQ(end.phase, RunPhase::Closing) << c.keys;
        EXPECT_EQ(int{end.flags}, int{c.end}) << c.keys << " from 0x" << std::hex << int{c.start};
    }
    // The same press with the run stopped in play shows 0x60, so the 0x00 in the first case comes
    // from the flip at the end and not from a lost press.
    EXPECT_EQ(int{runKeys("x{right}{numlock}", 0x20).flags}, 0x60);
}

TEST_F(Run, LockPressAtTheTitleLandsBeforeTheSwitch) {
    // Num Lock pressed on at the title is switched off like one that was on from the start.
    const GameRun play = runKeys("x{numlock}", 0x00);
    // The press turns 0x00 into 0x20 before the switch sees it, so Num Lock counts as changed and
    // play runs with 0x40 alone.
    EXPECT_EQ(play.numLockChanged, 1);
    EXPECT_EQ(int{play.flags}, 0x40);
}

TEST_F(Run, LowerCaseLettersTypeLikeCapitals) {
    const GameRun lower = runKeys("xq{right}z{up}m");
    const GameRun upper = runKeys("xQ{right}Z{up}M");
    // Makes the same moves without typing, so the difference checked below can come only from the
    // letters.
    const GameRun blank = runKeys("x{right}{up}");
    EXPECT_EQ(lower.entries[1], "Q");
    EXPECT_EQ(lower.entries[2], "Z");
    EXPECT_EQ(firstPixelDifference(lower.pixels, upper.pixels), "");
    EXPECT_NE(firstPixelDifference(lower.pixels, blank.pixels), "");
}

TEST_F(Run, KeysOutsideTheTableChangeNoPixel) {
    const GameRun plain = runKeys("xQ");
    // Letters, space, the arrows, Esc, slash and backslash are left out because play acts on them.
    // The "{{" is one literal brace, and the last two characters are bytes above the ASCII range.
    const GameRun noise = runKeys(
        "xQ0123456789{enter}{tab}{bksp}{f1}{f2}{f10}{home}{end}{pgup}{pgdn}{ins}{del}"
        "!@#$%^&*()-=+[]{{};:'\",.<>?`~_\xE9\x81");
    EXPECT_EQ(noise.phase, RunPhase::Play);
    EXPECT_EQ(noise.cursor.CursorCell, 1);
    EXPECT_EQ(noise.entries[1], "Q");
    EXPECT_EQ(firstPixelDifference(noise.pixels, plain.pixels), "");
}

TEST_F(Run, SpaceClearsTheCurrentCell) {
    const GameRun typed = runKeys("xQ");
    const GameRun cleared = runKeys("xQ ");
    const GameRun fresh = runKeys("x");
    EXPECT_EQ(typed.entries[1], "Q");
    EXPECT_EQ(cleared.entries[1], "");
    // A cleared cell must look like one that was never typed in, not merely have an empty entry.
    EXPECT_EQ(firstPixelDifference(cleared.pixels, fresh.pixels), "");
}

TEST_F(Run, SlashAndBackslashBothShowTheSolution) {
    const GameRun slash = runKeys("x/");
    const GameRun backslash = runKeys("x\\");
    const GameRun board = runKeys("x");
    EXPECT_EQ(slash.phase, RunPhase::Solution);
    EXPECT_EQ(backslash.phase, RunPhase::Solution);
    EXPECT_EQ(firstPixelDifference(backslash.pixels, slash.pixels), "");
    EXPECT_NE(firstPixelDifference(slash.pixels, board.pixels), "");
}

TEST_F(Run, KeyThatClosesTheSolutionIsNotActedOn) {
    const GameRun board = runKeys("xQ");
    // In play these keys would type, move, clear the cell, open the solution again or ask to save,
    // so acting on one of them would show in the phase, cursor, entry or pixels.
    for (const char* closing : {"A", "a", "{up}", "{right}", " ", "/", "{esc}"}) {
        const GameRun run = runKeys(std::string("xQ/") + closing);
        EXPECT_EQ(run.phase, RunPhase::Play) << closing;
        EXPECT_EQ(run.cursor.CursorCell, 1) << closing;
        EXPECT_EQ(run.entries[1], "Q") << closing;
        EXPECT_EQ(firstPixelDifference(run.pixels, board.pixels), "") << closing;
    }
    // Play goes on after the view: the next key is acted on.
    const GameRun after = runKeys("xQ/A{right}");
    EXPECT_EQ(after.cursor.CursorCell, 2);
}

TEST_F(Run, EscInPlayAlwaysAsksToSaveAndOtherAnswersAreIgnored) {
    const GameRun empty = runKeys("x{esc}");
    const GameRun full = runKeys("xQ{right}U{esc}");
    EXPECT_EQ(empty.phase, RunPhase::Save);
    EXPECT_EQ(full.phase, RunPhase::Save);
    // Holds keys that mean something at other points: c and r answer the continue prompt, and Esc
    // and slash act in play. A second Esc does not cancel the question either.
    const GameRun ignored = runKeys("x{esc}qc r1{up}{esc}/");
    EXPECT_EQ(ignored.phase, RunPhase::Save);
    EXPECT_EQ(firstPixelDifference(ignored.pixels, empty.pixels), "");
    EXPECT_FALSE(std::filesystem::exists(ProgressFile));
}

TEST_F(Run, AnswersAreCaseBlind) {
    for (const char* keys : {"xQ{esc}y", "xQ{esc}Y"}) {
        const GameRun run = runKeys(keys);
        EXPECT_EQ(run.phase, RunPhase::Closing) << keys;
        EXPECT_EQ(readFileBytes(ProgressFile), progressBytes("Q", 1)) << keys;
        // A file left here would make the next run's "x" stop at the continue prompt, where Q and
        // Esc are ignored.
        std::filesystem::remove(ProgressFile);
    }
    for (const char* keys : {"xQ{esc}n", "xQ{esc}N"}) {
        const GameRun run = runKeys(keys);
        EXPECT_EQ(run.phase, RunPhase::Closing) << keys;
        EXPECT_FALSE(std::filesystem::exists(ProgressFile)) << keys;
    }
}

TEST_F(Run, AnsweringNoLeavesAnEarlierGameAsItWas) {
    const std::string earlier = progressBytes("WORD", 3);
    writeFileBytes(ProgressFile, earlier);
    // The file holds letters, so "x" is followed by the prompt and "r" is needed to reach play
    // before Q can be typed.
    const GameRun run = runKeys("xrQ{esc}n");
    EXPECT_EQ(run.phase, RunPhase::Closing);
    EXPECT_EQ(readFileBytes(ProgressFile), earlier);
}

TEST_F(Run, AFileOfEmptyCellsShowsNoPromptAndStartsOnCellOne) {
    writeFileBytes(ProgressFile, progressBytes("", 17));
    const GameRun run = runKeys("x");
    EXPECT_EQ(run.phase, RunPhase::Play);
    // The file says 17, but with no letters in it there is no game to resume, and its cursor is
    // not used.
    EXPECT_EQ(run.cursor.CursorCell, 1);
    // A second, empty directory gives the run without a file that this one must match.
    TempDir elsewhere;
    const GameRun fresh = runKeys("x");
    EXPECT_EQ(firstPixelDifference(run.pixels, fresh.pixels), "");
}

TEST_F(Run, SavedLettersAskContinueOrRenewAndOtherKeysAreIgnored) {
    writeFileBytes(ProgressFile, progressBytes("QU", 2));
    const GameRun prompt = runKeys("x");
    EXPECT_EQ(prompt.phase, RunPhase::Continue);
    // The save question's answers y and n do not count here, nor does Esc leave the prompt.
    const GameRun ignored = runKeys("xyn1{esc}{up}/");
    EXPECT_EQ(ignored.phase, RunPhase::Continue);
    EXPECT_EQ(firstPixelDifference(ignored.pixels, prompt.pixels), "");
}

TEST_F(Run, ContinueRestoresLettersCursorAndClueLines) {
    // The game as it was left: Q in cell 1, U in cell 2, the cursor on 2.
    const GameRun before = runKeys("xq{right}u");
    // This run writes the file, so the reference run above has to come first; afterwards "x" alone
    // would no longer reach the board.
    const GameRun left = runKeys("xQ{right}U{esc}y");
    ASSERT_EQ(left.phase, RunPhase::Closing);
    for (const char* answer : {"c", "C"}) {
        const GameRun resumed = runKeys(std::string("x") + answer);
        // Both answers resume from the same file, since neither run saves.
        EXPECT_EQ(resumed.phase, RunPhase::Play) << answer;
        EXPECT_EQ(resumed.entries[1], "Q");
        EXPECT_EQ(resumed.entries[2], "U");
        EXPECT_EQ(resumed.cursor.CursorCell, 2);
        EXPECT_EQ(resumed.cursor.AcrossClueNumber, before.cursor.AcrossClueNumber);
        EXPECT_EQ(resumed.cursor.DownClueNumber, before.cursor.DownClueNumber);
        EXPECT_EQ(firstPixelDifference(resumed.pixels, before.pixels), "") << answer;
    }
}

TEST_F(Run, ContinueTakesTheSavedCursorCell) {
    writeFileBytes(ProgressFile, progressBytes("Q", 17));
    const GameRun run = runKeys("xc");
    EXPECT_EQ(run.cursor.CursorCell, 17);
    runKeys("xc{esc}y");
    // Resuming and saving without a change must give back the same bytes, the cursor cell
    // included.
    EXPECT_EQ(readFileBytes(ProgressFile), progressBytes("Q", 17));
}

TEST_F(Run, RenewGivesAFreshBoardAndLeavesTheFileUntilALaterYes) {
    const std::string earlier = progressBytes("QUILLMAR", 5);
    writeFileBytes(ProgressFile, earlier);
    GameRun fresh;
    {
        // The fresh board is taken in its own directory, because the file written above would
        // bring up the prompt; the inner scope ends before the file is needed again.
        TempDir elsewhere;
        fresh = runKeys("x");
    }
    for (const char* answer : {"r", "R"}) {
        const GameRun renewed = runKeys(std::string("x") + answer);
        EXPECT_EQ(renewed.phase, RunPhase::Play) << answer;
        EXPECT_EQ(renewed.cursor.CursorCell, 1);
        // Entries are counted from 1, like the cells, so the loop starts there and includes
        // WhiteCellCount.
        for (int i = 1; i <= WhiteCellCount; ++i) EXPECT_EQ(renewed.entries[static_cast<std::size_t>(i)], "");
        EXPECT_EQ(firstPixelDifference(renewed.pixels, fresh.pixels), "") << answer;
        // Choosing to renew does not itself write or remove the file, so the second answer meets
        // the same prompt.
        EXPECT_EQ(readFileBytes(ProgressFile), earlier);
    }
    runKeys("xr{esc}y");
    // Yes saves even a board with no letters: the eight earlier ones are replaced by empty cells
    // and the cursor becomes 1.
    EXPECT_EQ(readFileBytes(ProgressFile), progressBytes("", 1));
}

TEST_F(Run, ResumedGameCanBeSavedAgainWithItsChanges) {
    writeFileBytes(ProgressFile, progressBytes("Q", 1));
    runKeys("xc{right}U{esc}y");
    // U goes to cell 2 beside the restored Q, and the cursor is saved where the move left it.
    EXPECT_EQ(readFileBytes(ProgressFile), progressBytes("QU", 2));
}

TEST_F(Run, ManyRunsInOneProcessStartFromTheSameState) {
    const GameRun first = runKeys("xQ{right}");
    // Stops with other letters, another cursor and the solution open, so state carried over would
    // show in the next run.
    runKeys("xZ{down}{down}/");
    const GameRun again = runKeys("xQ{right}");
    EXPECT_EQ(firstPixelDifference(again.pixels, first.pixels), "");
    EXPECT_EQ(again.cursor.CursorCell, first.cursor.CursorCell);
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

// The whole key is upper-cased, scan code included, so a special key whose scan code is a lower-case
// letter turns into another key: Alt+F4 (0, 107 "k") becomes the left arrow (0, 75 "K").
TEST_F(Run, UpperCasingTheScanCodeTurnsAltF4IntoTheLeftArrow) {
    HeadlessHost host;
    // The key goes in as raw bytes, the NUL and the scan code, instead of through a key script.
    host.pushKeys({"x", std::string{'\0', 'k'}});
    installScreen(host);
    resetRunState();
    runGame();
    EXPECT_EQ(CursorState.CursorCell, 8);  // left from cell 1 wraps to the row's last cell
}

TEST_F(Run, ErrorTrapIsInForceFromTheResumeOnAndNeverAtTheTitle) {
    // The flag is read after the run has returned, so it shows the state in which that run
    // stopped: here it never got past the title.
    runKeys("{esc}");
    EXPECT_FALSE(ErrorTrapInstalled);
    runKeys("x");
    EXPECT_TRUE(ErrorTrapInstalled);
}

}  // namespace
}  // namespace quillmark
