// The progress file: the exact bytes a save writes, and what a run shows for each kind of saved file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/error_trap.h"
#include "persist/persist.h"
#include "platform/files.h"
#include "puzzle/puzzle.h"
#include "support/child_process.h"
#include "support/run_fixture.h"
#include "support/scratch_dir.h"

namespace quillmark {
namespace {

using testing::fileBytes;
using testing::firstPixelDifference;
using testing::GameRun;
using testing::putFileBytes;
using testing::runKeys;

// Checks the progress file in both directions: the bytes saveProgress() writes from the global
// puzzle state, and the phase, entries and cursor a whole run ends with when it starts on a given
// file. The saving tests fill CellEntries and CursorState by hand; the resuming tests put a file
// in place, type keys through runKeys() and look at the returned GameRun. A normal file is 125
// cell bytes, a line end, the cursor's cell number between spaces and another line end, with byte
// 255 for an empty cell. The state is global, so the fixtures reset it, and many loops reset it
// again before each run.
constexpr const char* SaveName = "kribo12.sav";

// Line 1 with the given letters (cell number to byte) and 255 everywhere else.
std::string lineOne(const std::map<int, char>& letters) {
    std::string line(WhiteCellCount, '\xFF');
    // Cells count from 1 and bytes from 0, so cell 125 lands on index 124. Cell numbers must lie
    // in 1 to 125, or the write falls outside the string.
    for (const auto& [cell, c] : letters) line[static_cast<std::size_t>(cell - 1)] = c;
    return line;
}

std::string progressFile(const std::string& line1, const std::string& line2) {
    return line1 + "\r\n" + line2 + "\r\n";
}

// ---- saving ----

class SaveProgressTest : public ::testing::Test {
protected:
    // Clears what an earlier test in the same process may have left. The trap is installed after
    // its reset, so that the reset cannot undo it.
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        resetPuzzleState();
        resetPersistState();
        resetErrorTrap();
        installErrorTrap();
    }
    void TearDown() override {
        resetPersistState();
        resetErrorTrap();
    }
    // Puts the entries into the globals, saves and returns the bytes on disk. It is for saves that
    // should succeed, since it expects no failure reason and no error code. Cells not named keep
    // their earlier text, so a second call in one test adds to the board.
    std::string save(const std::map<int, std::string>& entries, int cursor) {
        for (const auto& [cell, text] : entries) CellEntries[static_cast<std::size_t>(cell)] = text;
        CursorState.CursorCell = static_cast<CellNumber>(cursor);
        saveProgress();
        EXPECT_EQ(SaveFailureReason, "");
        EXPECT_EQ(LastErrorCode, 0);
        return fileBytes(SaveName);
    }
    testing::ScratchDir dir;
};

TEST_F(SaveProgressTest, EmptyBoardWithCursorOnCellOne) {
    std::string expected(125, '\xFF');
    // CR LF, then " 1 ", then CR LF: seven bytes after the 125 cells, 132 in all.
    expected += {13, 10, 32, 49, 32, 13, 10};
    EXPECT_EQ(save({}, 1), expected);
}

TEST_F(SaveProgressTest, LetterInCell125WithCursorOnCellOneIs132Bytes) {
    const std::string bytes = save({{125, "Q"}}, 1);
    EXPECT_EQ(bytes.size(), 132u);
    // The last cell stands directly before the line end, so an offset wrong by one would show
    // here.
    EXPECT_EQ(bytes, std::string(124, '\xFF') + "Q\r\n 1 \r\n");
}

TEST_F(SaveProgressTest, SecondLineHoldsTheCursorBetweenSpaces) {
    struct Case {
        int cursor;
        const char* line2;
    };
    for (const Case c : {Case{17, " 17 "}, Case{9, " 9 "}, Case{125, " 125 "}}) {
        SCOPED_TRACE(c.cursor);
        const std::string bytes = save({}, c.cursor);
        EXPECT_EQ(bytes.substr(125), std::string("\r\n") + c.line2 + "\r\n");
        // 131 is 125 cells, two line ends of two bytes and two spaces; the digits come on top, so
        // cursor 17 gives 133.
        EXPECT_EQ(bytes.size(), 131u + std::to_string(c.cursor).size());
    }
}

TEST_F(SaveProgressTest, EveryCellInCellOrder) {
    std::map<int, std::string> entries;
    std::string line;
    for (int i = 1; i <= WhiteCellCount; ++i) {
        // The letters wrap after Z: cell 26 is Z, cell 27 is A and cell 125 is U. Neighbours
        // differ, so a board shifted by one cell cannot match.
        const char c = static_cast<char>('A' + (i - 1) % 26);
        entries[i] = std::string(1, c);
        line += c;
    }
    EXPECT_EQ(save(entries, 63), progressFile(line, " 63 "));
}

TEST_F(SaveProgressTest, EntriesOtherThanLettersAreWrittenUnchanged) {
    // 0xFE is one below the byte for an empty cell and must still be kept as an entry.
    const std::string bytes = save({{2, "\x01"}, {3, "a"}, {4, "\xFE"}, {5, "7"}}, 1);
    EXPECT_EQ(bytes, progressFile(lineOne({{2, '\x01'}, {3, 'a'}, {4, '\xFE'}, {5, '7'}}), " 1 "));
}

TEST_F(SaveProgressTest, SaveReplacesTheOldFileAndLeavesNothingElse) {
    // The old letter and cursor differ from the new ones, so the test fails if the save merges
    // with the old file instead of replacing it.
    putFileBytes(SaveName, progressFile(lineOne({{1, 'Z'}}), " 40 "));
    EXPECT_EQ(save({{7, "K"}}, 7), progressFile(lineOne({{7, 'K'}}), " 7 "));
    std::vector<std::string> names;
    // Lists the whole directory, so a temporary file left behind by the save would show up.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{SaveName});
}

TEST_F(SaveProgressTest, FailedSaveSaysWhyAndKeepsTheOldFile) {
    // A directory cannot be replaced by a file even by root, so this failure does not depend on
    // who runs the test.
    std::filesystem::create_directory(SaveName);
    // Set directly rather than through save(), which would report the expected failure as an
    // error.
    CellEntries[1] = "A";
    saveProgress();
    EXPECT_EQ(SaveFailureReason, "Is a directory");
    EXPECT_NE(LastErrorCode, 0);
    EXPECT_TRUE(std::filesystem::is_directory(SaveName));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / SaveName));
    // A later save that works clears the reason.
    std::filesystem::remove(SaveName);
    // The entry is still in memory after the failed save, so saving again needs no new input.
    saveProgress();
    EXPECT_EQ(SaveFailureReason, "");
    EXPECT_EQ(fileBytes(SaveName), progressFile(lineOne({{1, 'A'}}), " 1 "));
}

TEST_F(SaveProgressTest, ResetRestoresProgramStartValues) {
    // Each value differs from its start value, so a field the reset leaves out is noticed.
    SavedCursorCell = 17;
    ProgressFound = 1;
    CursorRestored = 1;
    SaveFailureReason = "Disk full";
    resetPersistState();
    EXPECT_EQ(SavedCursorCell, 0);
    EXPECT_EQ(ProgressFound, 0);
    EXPECT_EQ(CursorRestored, 0);
    EXPECT_EQ(SaveFailureReason, "");
}

// ---- resuming ----

class ResumeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.ok()); }
    void TearDown() override { resetRunState(); }

    // A run with no progress file, the keys typed after the title, for the pictures to compare with.
    GameRun freshRun(const std::string& keys) {
        const std::string saved = std::filesystem::exists(SaveName) ? fileBytes(SaveName) : "";
        // Kept apart from the contents, because an empty file and an absent one both give an empty
        // string.
        const bool had = std::filesystem::exists(SaveName);
        // With the file gone the run has nothing to continue, and the added space takes it from
        // the title to play.
        std::filesystem::remove(SaveName);
        GameRun run = runKeys(" " + keys);
        // Puts back the bytes as they were found, so callers can compare pictures in the middle of
        // a test and still check their file afterwards.
        if (had) putFileBytes(SaveName, saved);
        return run;
    }
    static void expectEmptyBoard(const GameRun& run) {
        for (int i = 1; i <= WhiteCellCount; ++i)
            EXPECT_EQ(run.entries[static_cast<std::size_t>(i)], "") << i;
    }
    static void expectCursorOn(const GameRun& run, int cell) {
        EXPECT_EQ(run.cursor.CursorCell, cell);
        EXPECT_EQ(run.cursor.BoardLive, 1);
        // An absent or zero index means there is nothing to compare for this direction, so the
        // check is skipped. The down index below is treated the same way.
        if (const auto a = acrossIndexOf(cell); a && *a != 0) {
            EXPECT_EQ(run.cursor.AcrossIndex, *a);
        }
        if (const auto d = downIndexOf(cell); d && *d != 0) {
            EXPECT_EQ(run.cursor.DownIndex, *d);
        }
    }
    testing::ScratchDir dir;
};

TEST_F(ResumeTest, AbsentFileStartsOnCellOneWithoutAPrompt) {
    const GameRun run = runKeys(" ");
    EXPECT_EQ(run.phase, RunPhase::Play);
    expectEmptyBoard(run);
    expectCursorOn(run, 1);
    // Starting a game must not create the file; that takes a yes to the save question.
    EXPECT_FALSE(std::filesystem::exists(SaveName));
}

TEST_F(ResumeTest, FileOfEmptyCellsStartsOnCellOneWithoutAPrompt) {
    putFileBytes(SaveName, progressFile(lineOne({}), " 17 "));
    const GameRun run = runKeys(" ");
    EXPECT_EQ(run.phase, RunPhase::Play);
    expectEmptyBoard(run);
    expectCursorOn(run, 1);
    EXPECT_EQ(firstPixelDifference(run.pixels, freshRun("").pixels), "");
}

TEST_F(ResumeTest, SavedLettersAskToContinueAndIgnoreOtherKeys) {
    putFileBytes(SaveName, progressFile(lineOne({{1, 'A'}}), " 1 "));
    // The second string tries letters, a digit, Esc, an arrow, a space and Enter. None of them is
    // c or r, so the question stays up.
    for (const char* keys : {" ", " xq1{esc}{up} {enter}"}) {
        SCOPED_TRACE(keys);
        const GameRun run = runKeys(keys);
        EXPECT_EQ(run.phase, RunPhase::Continue);
        // The saved letters are already loaded while the question waits for its answer.
        EXPECT_EQ(run.entries[1], "A");
    }
}

TEST_F(ResumeTest, ContinueKeepsLettersCursorAndClueLines) {
    putFileBytes(SaveName, progressFile(lineOne({{1, 'A'}, {2, 'B'}}), " 2 "));
    for (const char* keys : {" c", " C"}) {
        SCOPED_TRACE(keys);
        const GameRun run = runKeys(keys);
        EXPECT_EQ(run.phase, RunPhase::Play);
        EXPECT_EQ(run.entries[1], "A");
        EXPECT_EQ(run.entries[2], "B");
        for (int i = 3; i <= WhiteCellCount; ++i)
            EXPECT_EQ(run.entries[static_cast<std::size_t>(i)], "") << i;
        expectCursorOn(run, 2);
        // The same picture as typing those letters and stopping on the same cell.
        EXPECT_EQ(firstPixelDifference(run.pixels, freshRun("A{right}B").pixels), "");
    }
}

TEST_F(ResumeTest, ContinueOnASavedCellFarFromTheStart) {
    putFileBytes(SaveName, progressFile(lineOne({{90, 'M'}}), " 90 "));
    const GameRun run = runKeys(" c");
    EXPECT_EQ(run.phase, RunPhase::Play);
    expectCursorOn(run, 90);
    EXPECT_EQ(run.entries[90], "M");
}

TEST_F(ResumeTest, RenewClearsTheBoardAndStartsOnCellOne) {
    const std::string saved = progressFile(lineOne({{1, 'A'}, {64, 'W'}, {125, 'Z'}}), " 64 ");
    putFileBytes(SaveName, saved);
    for (const char* keys : {" r", " R"}) {
        SCOPED_TRACE(keys);
        const GameRun run = runKeys(keys);
        EXPECT_EQ(run.phase, RunPhase::Play);
        expectEmptyBoard(run);
        expectCursorOn(run, 1);
        EXPECT_EQ(firstPixelDifference(run.pixels, freshRun("").pixels), "");
        // freshRun() above restores the bytes it found, so a file changed by the run would still
        // be caught here.
        EXPECT_EQ(fileBytes(SaveName), saved) << "Renew changes only what is in memory";
    }
}

TEST_F(ResumeTest, RenewThenNoKeepsTheFileAndRenewThenYesSavesTheEmptyBoard) {
    const std::string saved = progressFile(lineOne({{5, 'E'}}), " 5 ");
    putFileBytes(SaveName, saved);
    runKeys(" r{esc}n");
    EXPECT_EQ(fileBytes(SaveName), saved);
    // The second run must start like a new program, not from the closing page of the first.
    resetRunState();
    runKeys(" r{esc}y");
    // Yes writes 125 empty cells and cursor 1, which a later run treats as no game to continue.
    EXPECT_EQ(fileBytes(SaveName), progressFile(lineOne({}), " 1 "));
}

TEST_F(ResumeTest, SaveQuestionIsCaseBlindAndIgnoresOtherKeys) {
    struct Case {
        const char* keys;
        RunPhase phase;
        bool saved;
    };
    const std::vector<Case> cases = {
        {" {esc}", RunPhase::Save, false},     {" {esc}x1{esc}c{enter}", RunPhase::Save, false},
        {" {esc}n", RunPhase::Closing, false}, {" {esc}N", RunPhase::Closing, false},
        {" {esc}y", RunPhase::Closing, true},  {" {esc}Y", RunPhase::Closing, true},
        {" {esc}xy", RunPhase::Closing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // A case answered with yes leaves a file behind, which would make a following case look
        // saved.
        std::filesystem::remove(SaveName);
        resetRunState();
        const GameRun run = runKeys(c.keys);
        EXPECT_EQ(run.phase, c.phase);
        EXPECT_EQ(std::filesystem::exists(SaveName), c.saved);
        if (c.saved) {
            EXPECT_EQ(fileBytes(SaveName), progressFile(lineOne({}), " 1 "));
        }
    }
}

TEST_F(ResumeTest, LongLineOneIgnoresTheRest) {
    putFileBytes(SaveName, progressFile(std::string(125, 'A') + "ZZZZ", " 5 "));
    const GameRun run = runKeys(" c{esc}y");
    for (int i = 1; i <= WhiteCellCount; ++i) EXPECT_EQ(run.entries[static_cast<std::size_t>(i)], "A") << i;
    EXPECT_EQ(fileBytes(SaveName), progressFile(std::string(125, 'A'), " 5 "));
}

TEST_F(ResumeTest, ShortLineOneAsksButLeavesTheRestEmpty) {
    for (const std::string& line1 : {std::string("AB"), std::string()}) {
        SCOPED_TRACE(line1.size());
        putFileBytes(SaveName, progressFile(line1, " 2 "));
        // The loop makes several runs on different files, so the letters and phase of the one
        // before must be gone.
        resetRunState();
        EXPECT_EQ(runKeys(" ").phase, RunPhase::Continue)
            << "past the end of a short line counts as progress";
        resetRunState();
        const GameRun run = runKeys(" c");
        EXPECT_EQ(run.phase, RunPhase::Play);
        for (int i = 1; i <= WhiteCellCount; ++i) {
            // For "AB", cell 2 takes substr(1, 1), which is "B", and cell 3 lies past the end and
            // must be empty.
            const std::string expected =
                static_cast<std::size_t>(i) <= line1.size() ? line1.substr(i - 1, 1) : "";
            EXPECT_EQ(run.entries[static_cast<std::size_t>(i)], expected) << i;
        }
        expectCursorOn(run, 2);
    }
}

TEST_F(ResumeTest, BytesOtherThanLettersSurviveASaveUnchanged) {
    // Covers a control byte, a small letter, 0xFE and a space, which must not be changed to
    // letters or to empty cells on the way through memory.
    const std::string saved =
        progressFile(lineOne({{1, 'A'}, {2, '\x01'}, {3, 'a'}, {4, '\xFE'}, {5, ' '}}), " 3 ");
    putFileBytes(SaveName, saved);
    const GameRun run = runKeys(" c{esc}y");
    EXPECT_EQ(run.entries[2], "\x01");
    EXPECT_EQ(run.entries[3], "a");
    EXPECT_EQ(fileBytes(SaveName), saved);
}

// A damaged line 2 never puts the cursor outside the board: Continue starts on cell 1 then.
TEST_F(ResumeTest, DamagedCursorLineContinuesOnCellOne) {
    // One letter is enough to bring up the question, so that c and r have something to answer.
    const std::string line1 = lineOne({{3, 'C'}});
    // 0 and 126 are the nearest numbers outside the board, and ten thousand digits overflow every
    // built-in integer type.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"missing", line1 + "\r\n"},
        {"missing, no line end", line1},
        {"empty", progressFile(line1, "")},
        {"0", progressFile(line1, " 0 ")},
        {"126", progressFile(line1, " 126 ")},
        {"-5", progressFile(line1, "-5 ")},
        {"abc", progressFile(line1, "abc")},
        {"ten thousand digits", progressFile(line1, std::string(10000, '9'))},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        putFileBytes(SaveName, bytes);
        for (const char* keys : {" c", " r"}) {
            SCOPED_TRACE(keys);
            resetRunState();
            const GameRun run = runKeys(keys);
            EXPECT_EQ(run.phase, RunPhase::Play);
            expectCursorOn(run, 1);
            // keys[0] is the space that leaves the title and keys[1] is the answer: c keeps the
            // saved letter, r clears it.
            EXPECT_EQ(run.entries[3], keys[1] == 'c' ? "C" : "");
        }
    }
}

TEST_F(ResumeTest, FilesThatHoldNoGameShowNoPrompt) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"empty file", [] { putFileBytes(SaveName, ""); }},
        {"only an end-of-file byte",
         [] {
             // The string is split after \x1A because a hex escape takes in all hex digits that
             // follow, and A is one. The byte ends the file for the reader, so the letters behind
             // it must not be loaded.
             putFileBytes(SaveName,
                          "\x1A"
                          "AAAA\r\n 1 \r\n");
         }},
        {"a directory", [] { std::filesystem::create_directory(SaveName); }},
        {"a pipe", [] { ::mkfifo(SaveName, 0600); }},
        {"a link to nowhere", [] { std::filesystem::create_symlink("missing.sav", SaveName); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // Frees the name whether it holds a file, an empty directory, a pipe or a link; for a link
        // it removes the link itself.
        std::filesystem::remove(SaveName);
        make();
        resetRunState();
        // For the pipe, a blocking open for reading would wait for a writer that never comes, so
        // reaching the next line is part of the test.
        const GameRun run = runKeys(" ");
        EXPECT_EQ(run.phase, RunPhase::Play);
        expectEmptyBoard(run);
        expectCursorOn(run, 1);
    }
}

// A file of nothing but line ends has an empty line 1, which counts as a short one: the question
// comes up over an empty board, and either answer starts on cell 1 since line 2 holds no cell.
TEST_F(ResumeTest, FileOfOnlyLineEndsAsksOverAnEmptyBoardAndStartsOnCellOne) {
    std::string lineEnds;
    for (int i = 0; i < 5000; ++i) lineEnds += "\r\n";
    putFileBytes(SaveName, lineEnds);
    for (const char* keys : {" ", " c", " r"}) {
        SCOPED_TRACE(keys);
        resetRunState();
        const GameRun run = runKeys(keys);
        // The string with only a space leaves the question unanswered, so keys[1] is the
        // terminating zero and the run is still in Continue.
        EXPECT_EQ(run.phase, keys[1] == '\0' ? RunPhase::Continue : RunPhase::Play);
        expectEmptyBoard(run);
        if (keys[1] != '\0') expectCursorOn(run, 1);
    }
}

// Line 1 is read to its end but only 125 bytes are kept, so a huge file costs no memory.
TEST_F(ResumeTest, HugeFileLoadsWithTheMemoryOfANormalOne) {
    {
        std::ofstream out("huge.sav", std::ios::binary);
        const std::string chunk(1 << 20, 'K');
        // Fifty chunks of 1 MiB without a line end make a single line of 50 MiB.
        for (int i = 0; i < 50; ++i) out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
    putFileBytes(SaveName, progressFile(lineOne({{1, 'K'}}), " 1 "));
    // Peak memory never falls within a process, so a high peak from earlier tests could hide the
    // growth. A child keeps the measurement apart, and its exit codes 2 to 5 tell which check
    // failed.
    const testing::ChildResult child = testing::runInChild([] {
        // A normal load first, so the peak below is what the huge file adds.
        GameRun normal = runKeys(" c");
        if (normal.entries[1] != "K") return 2;
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        // Renaming swaps the huge file in without passing its contents through this process's
        // memory.
        std::filesystem::rename("huge.sav", SaveName);
        resetRunState();
        GameRun huge = runKeys(" c");
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        for (int i = 1; i <= WhiteCellCount; ++i) {
            if (huge.entries[static_cast<std::size_t>(i)] != "K") return 3;
        }
        // The huge file has no second line, so the cursor falls back to cell 1.
        if (huge.cursor.CursorCell != 1) return 4;
        const long grownKb = after.ru_maxrss - before.ru_maxrss;
        // Linux gives ru_maxrss in kilobytes, so the limit is 8 MiB, far below the 50 MiB that
        // holding the whole line would add.
        if (grownKb > 8 * 1024) {
            std::fprintf(stderr, "peak memory grew by %ld kB\n", grownKb);
            return 5;
        }
        return 0;
    });
    // The status means something only if the child exited by itself, so this is checked first and
    // ends the test.
    ASSERT_TRUE(child.exited) << child.errorOutput;
    EXPECT_EQ(child.status, 0) << child.errorOutput;
}

}  // namespace
}  // namespace quillmark
