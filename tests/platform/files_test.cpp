// The sequential files: the bytes lines and numbers are written as, how they are read back, the failure
// codes, and the replace-by-rename writes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace quillmark {
namespace {

using testing::fileBytes;
using testing::putFileBytes;

// Drives the sequential-file calls from outside: a test puts bytes on disk or writes them through
// the calls, then compares failure codes, values read and the bytes left behind. The calls share
// one current file that is not passed as an argument, so a test opens, reads or writes, then
// closes, and this fixture resets that state before and after. File names are relative, and the
// tests count on them landing in the scratch directory that names() lists. Tests that lower
// process limits or change user run their body in a child, which reports by exit status while the
// parent inspects the files.
class FilesTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no relative file name is
    // written without a usable scratch directory.
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        resetFileState();
    }
    // Runs even when an ASSERT has ended the test early with a file still open. The hook is
    // global, so if it stayed set it would go on being called in later tests of the same process.
    void TearDown() override {
        resetFileState();
        ReplaceStepHook = nullptr;
    }

    // The names in the directory, so a test can see that no new file was left behind.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            result.push_back(entry.path().filename().string());
        }
        // The directory iterator promises no order, so the sort is what allows comparison with a
        // fixed list.
        std::sort(result.begin(), result.end());
        return result;
    }

    // As a member it is destroyed after TearDown, so an unfinished replacement is dropped while
    // the directory still exists.
    testing::ScratchDir dir;
};

// Opening for writing empties the file, so each call returns its own bytes even though the cases
// share out.txt. The bytes are fetched after the close. The checks are EXPECT because ASSERT can't
// be used in a function that returns a value.
std::string bytesWrittenBy(const std::function<Failure()>& write) {
    EXPECT_EQ(openForWriting("out.txt"), Failure::None);
    EXPECT_EQ(write(), Failure::None);
    EXPECT_EQ(closeFile(), Failure::None);
    return fileBytes("out.txt");
}

// A number is a sign column, the digits, one space and then CR LF: 57 becomes the six bytes space,
// 5, 7, space, CR, LF, while -5 puts its minus in the sign column. A line is its own bytes plus CR
// LF, with nothing escaped or cut.
TEST_F(FilesTest, WritesLinesAndNumbersAsTheseBytes) {
    // The explicit count of 4 is needed because the piece starts with a 0 byte, where a plain C
    // string would end. The line is 500 + 4 + 500 = 1004 bytes.
    const std::string longLine =
        std::string(500, 'Q') + std::string("\0\xFF\x1A\r", 4) + std::string(500, 'R');
    struct Case {
        const char* what;
        std::function<Failure()> write;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"57", [] { return writeNumber(57); }, " 57 \r\n"},
        {"0", [] { return writeNumber(0); }, " 0 \r\n"},
        {"-5", [] { return writeNumber(-5); }, "-5 \r\n"},
        {"32767", [] { return writeNumber(32767); }, " 32767 \r\n"},
        {"INT_MIN", [] { return writeNumber(INT_MIN); }, "-2147483648 \r\n"},
        {"empty line", [] { return writeLine(""); }, "\r\n"},
        {"125 characters", [] { return writeLine(std::string(125, 'Q')); }, std::string(125, 'Q') + "\r\n"},
        {"a long line with every kind of byte", [&] { return writeLine(longLine); }, longLine + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bytesWrittenBy(c.write), c.bytes);
    }
}

// 125 bytes plus CR LF make 127. Using 0xFF shows that a high byte is written as one byte and not
// widened by an encoding.
TEST_F(FilesTest, WriteLineOf125CharactersWrites127Bytes) {
    EXPECT_EQ(bytesWrittenBy([] { return writeLine(std::string(125, '\xFF')); }).size(), 127u);
}

TEST_F(FilesTest, OpenForWritingEmptiesAnExistingFile) {
    putFileBytes("out.txt", "an old game\r\n");
    ASSERT_EQ(openForWriting("out.txt"), Failure::None);
    ASSERT_EQ(closeFile(), Failure::None);
    // Nothing was written between the open and the close, so it is the open that emptied the file.
    EXPECT_EQ(fileBytes("out.txt"), "");
}

// Each read in order, nullopt for a read that fails with "Input past end of file".
using Reads = std::vector<std::optional<std::string>>;

// A line ends at CR, and one LF straight after it is consumed too, so CR LF LF reads as an empty
// line and then a line holding one LF. Byte 26 acts as the end of the file. The end is reported
// when there is nothing left to consume, which is why a lone 0 byte still gives an empty line.
TEST_F(FilesTest, ReadLineTakesBytesUpToTheCarriageReturn) {
    struct Case {
        const char* what;
        std::string bytes;
        // Two nullopts in a row check that the end stays the end when it is read again.
        Reads reads;
    };
    // Literals with a 0 byte pass their length, or they would stop at it. Those with \x1A are
    // split because a hex escape takes in every hex digit after it, and the C and D of "CD" are
    // hex digits.
    const std::vector<Case> cases = {
        {"empty file", "", {std::nullopt, std::nullopt}},
        {"three letters then the next line", "ABC\r\nDE", {"ABC", "DE", std::nullopt}},
        {"one line", "ABC\r\n", {"ABC", std::nullopt}},
        {"a 0 byte is dropped", std::string("A\0B\r\n", 5), {"AB", std::nullopt}},
        {"a lone 0 byte is still a line", std::string("\0", 1), {"", std::nullopt}},
        {"byte 26 ends the file for good",
         "AB\x1A"
         "CD\r\n",
         {"AB", std::nullopt, std::nullopt}},
        {"byte 26 first",
         "\x1A"
         "AB",
         {std::nullopt}},
        {"leading spaces stay", "  X \r\n", {"  X ", std::nullopt}},
        {"a carriage return alone ends a line", "A\rB\r\n", {"A", "B", std::nullopt}},
        {"a line feed alone is part of the line", "A\nB\r\n", {"A\nB", std::nullopt}},
        {"empty lines", "\r\n\r\n", {"", "", std::nullopt}},
        {"a carriage return takes one line feed only", "\r\n\n", {"", "\n", std::nullopt}},
        {"bytes of every value stay", "\xFF\x01\x80\r\n", {"\xFF\x01\x80", std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putFileBytes("in.txt", c.bytes);
        ASSERT_EQ(openForReading("in.txt"), Failure::None);
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            SCOPED_TRACE("read " + std::to_string(i + 1));
            // A value that no case reads tells an untouched destination from one set to an empty
            // line.
            std::string line = "before";
            const Failure f = readLine(line);
            if (c.reads[i]) {
                EXPECT_EQ(f, Failure::None);
                EXPECT_EQ(line, *c.reads[i]);
            } else {
                EXPECT_EQ(f, Failure::InputPastEndOfFile);
                EXPECT_EQ(line, "before") << "a failed read leaves its destination as it was";
            }
        }
        // The close is needed in each round, since the next open would otherwise fail with
        // TooManyFiles.
        ASSERT_EQ(closeFile(), Failure::None);
    }
}

// Of the 300 bytes, 125 are kept and the other 175 are read and dropped, so the next read starts
// at NEXT and not in the middle of the long line.
TEST_F(FilesTest, ReadLineKeepsOnlyMaxKeptBytesButReadsTheWholeLine) {
    putFileBytes("in.txt", std::string(300, 'x') + "\r\nNEXT\r\n");
    ASSERT_EQ(openForReading("in.txt"), Failure::None);
    std::string line;
    ASSERT_EQ(readLine(line, 125), Failure::None);
    EXPECT_EQ(line, std::string(125, 'x'));
    ASSERT_EQ(readLine(line, 125), Failure::None);
    EXPECT_EQ(line, "NEXT");
    // A limit of 0 still reports the end of the file and does not pass as a successful read of
    // nothing.
    ASSERT_EQ(readLine(line, 0), Failure::InputPastEndOfFile);
}

TEST_F(FilesTest, ReadLineOfAHugeFileWithoutLineEndKeepsTheFirstBytes) {
    // Several read chunks long, so the line crosses every buffer boundary.
    std::string bytes(3 * 1024 * 1024, 'J');
    // One different byte at the front proves that the 125 bytes kept are the first ones and not
    // those of a later chunk.
    bytes[0] = 'A';
    putFileBytes("in.txt", bytes);
    ASSERT_EQ(openForReading("in.txt"), Failure::None);
    std::string line;
    ASSERT_EQ(readLine(line, 125), Failure::None);
    EXPECT_EQ(line, "A" + std::string(124, 'J'));
    // The first read went through all 3 MiB looking for a line end, so nothing is left.
    EXPECT_EQ(readLine(line, 125), Failure::InputPastEndOfFile);
}

// Spaces around the number are skipped, and a comma or line end after it is consumed, while
// another byte is left for the next read: "7 ,x" and "7 x" both leave "x". An empty field counts
// as 0, but an empty file is an error. Values must fit 16 bits, so 32767 is read and 32768 is a
// TypeMismatch, although writeNumber also writes wider values such as INT_MIN.
TEST_F(FilesTest, ReadNumberReadsOneFieldAndWhatFollowsIt) {
    struct Case {
        const char* what;
        std::string bytes;
        Failure result;
        std::int16_t value;               // when result is None
        std::optional<std::string> rest;  // the next readLine after it, nullopt at the end
    };
    // Far more digits than any built-in integer holds, so the conversion must notice overflow. The
    // case also expects all ten thousand digits to be readable again after the failure.
    const std::string manyDigits(10000, '7');
    // clang-format off
    const std::vector<Case> cases = {
        {"the written form of 57",          " 57 \r\n",        Failure::None,          57,     std::nullopt},
        {"no line end",                     "57",              Failure::None,          57,     std::nullopt},
        {"a comma ends the field",          "  12,34\r\n",     Failure::None,          12,     "34"},
        {"spaces then a comma",             "7 ,x",            Failure::None,          7,      "x"},
        {"another byte stays",              "7 x\r\n",         Failure::None,          7,      "x"},
        {"the next line stays",             "1\r\n2\r\n",      Failure::None,          1,      "2"},
        {"empty field",                     "\r\nX",           Failure::None,          0,      "X"},
        {"spaces only",                     "   ",             Failure::None,          0,      std::nullopt},
        {"negative",                        "-5 \r\n",         Failure::None,          -5,     std::nullopt},
        {"plus sign",                       "+7\r\n",          Failure::None,          7,      std::nullopt},
        {"largest",                         "32767\r\n",       Failure::None,          32767,  std::nullopt},
        {"smallest",                        "-32768\r\n",      Failure::None,          -32768, std::nullopt},
        {"byte 26 ends the field",          "4\x1A" "5",       Failure::None,          4,      std::nullopt},
        {"too large",                       "32768\r\n",       Failure::TypeMismatch,  0,      "32768"},
        {"too small",                       "-32769\r\n",      Failure::TypeMismatch,  0,      "-32769"},
        {"letters",                         "abc\r\n",         Failure::TypeMismatch,  0,      "abc"},
        {"digits then letters",             "12abc\r\n",       Failure::TypeMismatch,  0,      "12abc"},
        {"a sign alone",                    "-\r\n",           Failure::TypeMismatch,  0,      "-"},
        {"ten thousand digits",             manyDigits,        Failure::TypeMismatch,  0,      manyDigits},
        {"empty file",                      "",                Failure::InputPastEndOfFile, 0, std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putFileBytes("in.txt", c.bytes);
        ASSERT_EQ(openForReading("in.txt"), Failure::None);
        // No case expects 99, so a destination that was wrongly set shows up, even when it was set
        // to 0.
        std::int16_t n = 99;
        EXPECT_EQ(readNumber(n), c.result);
        // A failed read leaves its destination as it was, and the file where it was.
        EXPECT_EQ(n, c.result == Failure::None ? c.value : 99);
        std::string line = "none";
        // Reading a line shows where readNumber stopped. After a TypeMismatch it must return the
        // whole field, for example "12abc" and not just "abc".
        const Failure next = readLine(line);
        if (c.rest) {
            EXPECT_EQ(next, Failure::None);
            EXPECT_EQ(line, *c.rest);
        } else {
            EXPECT_EQ(next, Failure::InputPastEndOfFile) << "left over: " << line;
        }
        ASSERT_EQ(closeFile(), Failure::None);
    }
}

// Mixes lines and numbers in one file, so each read must consume exactly what one write produced,
// including the space and CR LF after a number.
TEST_F(FilesTest, WrittenLinesAndNumbersReadBackTheSame) {
    ASSERT_EQ(openForWriting("round.txt"), Failure::None);
    ASSERT_EQ(writeLine("HELLO"), Failure::None);
    ASSERT_EQ(writeNumber(-125), Failure::None);
    ASSERT_EQ(writeNumber(17), Failure::None);
    ASSERT_EQ(closeFile(), Failure::None);
    ASSERT_EQ(openForReading("round.txt"), Failure::None);
    std::string line;
    std::int16_t a = 0, b = 0;
    EXPECT_EQ(readLine(line), Failure::None);
    EXPECT_EQ(readNumber(a), Failure::None);
    EXPECT_EQ(readNumber(b), Failure::None);
    EXPECT_EQ(line, "HELLO");
    EXPECT_EQ(a, -125);
    EXPECT_EQ(b, 17);
    // The read of 17 also took its trailing space and line end. Had it left them, this would find
    // an empty field and return 0 instead of the end.
    EXPECT_EQ(readNumber(a), Failure::InputPastEndOfFile);
    EXPECT_EQ(closeFile(), Failure::None);
}

// With no file open, reads and writes give BadFileNameOrNumber, which differs from the BadFileMode
// of a file open in the other direction.
TEST_F(FilesTest, MissingFileIsNotFoundAndLeavesNoFileOpen) {
    EXPECT_EQ(openForReading("absent.sav"), Failure::FileNotFound);
    std::string line = "kept";
    std::int16_t n = 5;
    EXPECT_EQ(readLine(line), Failure::BadFileNameOrNumber);
    EXPECT_EQ(readNumber(n), Failure::BadFileNameOrNumber);
    EXPECT_EQ(line, "kept");
    EXPECT_EQ(n, 5);
    EXPECT_EQ(writeLine("x"), Failure::BadFileNameOrNumber);
    EXPECT_EQ(writeNumber(1), Failure::BadFileNameOrNumber);
    // Closing with nothing open is not an error, so callers may close after a failed open.
    EXPECT_EQ(closeFile(), Failure::None);
    EXPECT_FALSE(std::filesystem::exists("absent.sav"));
}

// A refused call must leave the open file usable: after two refused writes the read still starts
// at LINE, and refused reads leave their destinations alone.
TEST_F(FilesTest, WrongDirectionIsBadFileModeAndChangesNothing) {
    putFileBytes("in.txt", "LINE\r\n");
    ASSERT_EQ(openForReading("in.txt"), Failure::None);
    EXPECT_EQ(writeLine("more"), Failure::BadFileMode);
    EXPECT_EQ(writeNumber(3), Failure::BadFileMode);
    std::string line;
    EXPECT_EQ(readLine(line), Failure::None);
    EXPECT_EQ(line, "LINE");
    ASSERT_EQ(closeFile(), Failure::None);
    EXPECT_EQ(fileBytes("in.txt"), "LINE\r\n");

    ASSERT_EQ(openForWriting("out.txt"), Failure::None);
    line = "kept";
    std::int16_t n = 4;
    EXPECT_EQ(readLine(line), Failure::BadFileMode);
    EXPECT_EQ(readNumber(n), Failure::BadFileMode);
    EXPECT_EQ(line, "kept");
    EXPECT_EQ(n, 4);
    ASSERT_EQ(closeFile(), Failure::None);
}

// The check for an open file must come before the disk is touched, otherwise the refused open for
// writing would already have created or emptied out.txt.
TEST_F(FilesTest, OnlyOneFileIsOpenAtATime) {
    putFileBytes("in.txt", "LINE\r\n");
    ASSERT_EQ(openForReading("in.txt"), Failure::None);
    EXPECT_EQ(openForWriting("out.txt"), Failure::TooManyFiles);
    EXPECT_EQ(openForReading("in.txt"), Failure::TooManyFiles);
    EXPECT_EQ(openForReplacing("in.txt"), Failure::TooManyFiles);
    EXPECT_FALSE(std::filesystem::exists("out.txt"));
    std::string line;
    EXPECT_EQ(readLine(line), Failure::None) << "the first file stays open and where it was";
    EXPECT_EQ(line, "LINE");
    EXPECT_EQ(closeFile(), Failure::None);
}

// Each name is tried with all three opens. Reading and writing follow a name to what it leads to,
// so the looping link and the pipe fail. Replacing puts a new file under the name itself, so for
// those two it succeeds.
TEST_F(FilesTest, NamesTheSystemCannotUseGiveTheirCodes) {
    std::filesystem::create_directory("adir");
    putFileBytes("plain", "x");
    // The link points at itself, so following it can't reach a file and the system gives up with
    // an error.
    std::filesystem::create_symlink("loop", "loop");
    ::mkfifo("pipe", 0600);
    // Common file systems allow 255 bytes in one name, so 300 is too many.
    const std::string tooLong(300, 'n');
    // The length counts five letters, the 0 byte and the four characters of ".sav", 10 in all.
    // Without it the name would end at "kribo" and be valid.
    const std::string withNul("kribo\0.sav", 10);
    using Open = Failure (*)(std::string_view);
    struct Case {
        const char* what;
        std::string name;
        Failure reading;
        Failure writing;
        Failure replacing;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"empty name",                "",           Failure::BadFileNameOrNumber, Failure::BadFileNameOrNumber, Failure::BadFileNameOrNumber},
        {"a 0 byte in the name",      withNul,      Failure::BadFileName,         Failure::BadFileName,         Failure::BadFileName},
        {"a name too long",           tooLong,      Failure::BadFileName,         Failure::BadFileName,         Failure::BadFileName},
        {"a link to itself",          "loop",       Failure::BadFileName,         Failure::BadFileName,         Failure::None},
        {"a missing directory",       "nodir/f",    Failure::PathNotFound,        Failure::PathNotFound,        Failure::PathNotFound},
        {"a file as a directory",     "plain/f",    Failure::PathNotFound,        Failure::PathNotFound,        Failure::PathNotFound},
        {"a directory",               "adir",       Failure::PathFileAccessError, Failure::PathFileAccessError, Failure::PathFileAccessError},
        {"a pipe, without waiting",   "pipe",       Failure::PathFileAccessError, Failure::PathFileAccessError, Failure::None},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto [open, expected] : {std::pair<Open, Failure>{openForReading, c.reading},
                                      {openForWriting, c.writing},
                                      {openForReplacing, c.replacing}}) {
            // An ordinary open of a pipe for reading waits for a writer, and none exists here, so
            // an open that waited would hang the test.
            EXPECT_EQ(open(c.name), expected);
            if (expected != Failure::None) {
                EXPECT_FALSE(lastFileErrorText().empty());
                EXPECT_EQ(writeLine("x"), Failure::BadFileNameOrNumber)
                    << "a failed open leaves no file open";
            }
            // Drops a replacement that opened successfully without renaming it, so the link and
            // the pipe are not replaced, and frees the single file slot for the next open.
            resetFileState();
        }
    }
    // The refused opens must not have removed or emptied what was there.
    EXPECT_TRUE(std::filesystem::is_directory("adir"));
    EXPECT_EQ(fileBytes("plain"), "x");
}

TEST_F(FilesTest, ReplacingTakesTheNameOnlyAtTheClose) {
    putFileBytes("game.sav", "OLD\r\n");
    ASSERT_EQ(openForReplacing("game.sav"), Failure::None);
    ASSERT_EQ(writeLine("NEW"), Failure::None);
    // Until the close, anyone opening the name still gets the complete old contents.
    EXPECT_EQ(fileBytes("game.sav"), "OLD\r\n");
    EXPECT_EQ(names().size(), 2u) << "the new bytes go to a file beside the old one";
    ASSERT_EQ(closeFile(), Failure::None);
    EXPECT_EQ(fileBytes("game.sav"), "NEW\r\n");
    // The new bytes arrived by a rename, so the second name is gone too.
    EXPECT_EQ(names(), std::vector<std::string>{"game.sav"});
}

TEST_F(FilesTest, ReplacingCreatesAMissingFile) {
    ASSERT_EQ(openForReplacing("game.sav"), Failure::None);
    ASSERT_EQ(writeNumber(3), Failure::None);
    ASSERT_EQ(closeFile(), Failure::None);
    EXPECT_EQ(fileBytes("game.sav"), " 3 \r\n");
    EXPECT_EQ(names(), std::vector<std::string>{"game.sav"});
}

// The rename brings in a different file with its own mode, so the old mode has to be carried over
// on purpose.
TEST_F(FilesTest, ReplacingKeepsTheOldFilesPermissions) {
    putFileBytes("game.sav", "OLD\r\n");
    ::chmod("game.sav", 0640);
    ASSERT_EQ(openForReplacing("game.sav"), Failure::None);
    ASSERT_EQ(writeLine("NEW"), Failure::None);
    ASSERT_EQ(closeFile(), Failure::None);
    struct stat st {};
    ASSERT_EQ(::stat("game.sav", &st), 0);
    // The mask removes the file-type bits that st_mode also holds and keeps the permission and
    // special bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A rename acts on the directory entry, so game.sav becomes a regular file and the file the link
// pointed to keeps its bytes.
TEST_F(FilesTest, ReplacingALinkReplacesTheLinkNotItsTarget) {
    std::filesystem::create_directory("elsewhere");
    putFileBytes("elsewhere/target.sav", "OLD\r\n");
    std::filesystem::create_symlink("elsewhere/target.sav", "game.sav");
    ASSERT_EQ(openForReplacing("game.sav"), Failure::None);
    ASSERT_EQ(writeLine("NEW"), Failure::None);
    ASSERT_EQ(closeFile(), Failure::None);
    EXPECT_FALSE(std::filesystem::is_symlink("game.sav"));
    EXPECT_EQ(fileBytes("game.sav"), "NEW\r\n");
    EXPECT_EQ(fileBytes("elsewhere/target.sav"), "OLD\r\n");
}

TEST_F(FilesTest, ReplaceStepsComeInOrder) {
    // Static storage lets the lambda use the vector without a capture and keeps it alive until
    // TearDown clears the hook. It also keeps its contents if the test is repeated in one process,
    // hence the clear.
    static std::vector<ReplaceStep> seen;
    seen.clear();
    ReplaceStepHook = [](ReplaceStep s) { seen.push_back(s); };
    ASSERT_EQ(openForReplacing("game.sav"), Failure::None);
    ASSERT_EQ(writeLine("NEW"), Failure::None);
    ASSERT_EQ(closeFile(), Failure::None);
    // Flushed must come before Renamed: if the name moved first, a crash could leave it on a file
    // whose bytes had not reached the disk.
    EXPECT_EQ(seen, (std::vector<ReplaceStep>{ReplaceStep::Created, ReplaceStep::Written,
                                              ReplaceStep::Flushed, ReplaceStep::Renamed}));
}

// A reset abandons the replacement where a close would complete it: the old bytes stay under the
// name and the partial file is deleted.
TEST_F(FilesTest, ResetWhileReplacingRemovesTheNewFile) {
    putFileBytes("game.sav", "OLD\r\n");
    ASSERT_EQ(openForReplacing("game.sav"), Failure::None);
    ASSERT_EQ(writeLine("NEW"), Failure::None);
    resetFileState();
    EXPECT_EQ(fileBytes("game.sav"), "OLD\r\n");
    EXPECT_EQ(names(), std::vector<std::string>{"game.sav"});
}

// The file-size limit stands in for a full disk: a write that does not fit fails whole.
TEST_F(FilesTest, WriteBeyondTheFileSizeLimitIsDiskFullAndTakesBackItsPart) {
    // The limits and the ignored signal apply to the whole process, so they are set in a child and
    // can't affect later tests. Each return value marks the step that failed.
    const testing::ChildResult child = testing::runInChild([] {
        // By default SIGXFSZ kills the process. When it is ignored, the write returns an error
        // that can be turned into DiskFull.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        if (openForWriting("big.txt") != Failure::None) return 3;
        if (writeLine(std::string(50, 'a')) != Failure::None) return 4;
        // The first line took 52 of the 100 bytes, so 48 of these 102 could still go in. They must
        // be taken back, and the parent therefore expects the first line alone.
        if (writeLine(std::string(100, 'b')) != Failure::DiskFull) return 5;
        if (lastFileErrorText() != "File too large") return 6;
        // In a file opened for writing, the failure was reported by the write, and the close does
        // not repeat it. The replacing test below expects the opposite.
        if (closeFile() != Failure::None) return 7;
        return 0;
    });
    ASSERT_TRUE(child.exited) << child.errorOutput;
    EXPECT_EQ(child.status, 0) << child.errorOutput;
    EXPECT_EQ(fileBytes("big.txt"), std::string(50, 'a') + "\r\n");
}

TEST_F(FilesTest, ReplacingWithAFailedWriteKeepsTheOldFile) {
    putFileBytes("game.sav", "OLD\r\n");
    const testing::ChildResult child = testing::runInChild([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        if (openForReplacing("game.sav") != Failure::None) return 3;
        // 200 characters and the line end make 202 bytes, over the limit of 100. With nothing kept
        // from them, the 3 bytes of the next line fit.
        if (writeLine(std::string(200, 'b')) != Failure::DiskFull) return 4;
        // The later, smaller write fits, but a file with a write missing never takes the name.
        if (writeLine("c") != Failure::None) return 5;
        // The close returns the earlier failure even though the last write succeeded, since a
        // caller that checks nothing else must still learn that the old file was kept.
        if (closeFile() != Failure::DiskFull) return 6;
        if (lastFileErrorText() != "File too large") return 7;
        return 0;
    });
    ASSERT_TRUE(child.exited) << child.errorOutput;
    EXPECT_EQ(child.status, 0) << child.errorOutput;
    EXPECT_EQ(fileBytes("game.sav"), "OLD\r\n");
    // A refused close also removes the new file, so no partial copy stays beside the old one.
    EXPECT_EQ(names(), std::vector<std::string>{"game.sav"});
}

TEST_F(FilesTest, NoHandleLeftIsTooManyFiles) {
    putFileBytes("in.txt", "LINE\r\n");
    const testing::ChildResult child = testing::runInChild([] {
        // Every descriptor below the lowest free one is taken, so the limit leaves none to open.
        const int lowestFree = ::dup(0);
        if (lowestFree < 0) return 2;
        ::close(lowestFree);
        // RLIMIT_NOFILE is one more than the highest descriptor allowed. If 0 to 2 are in use, dup
        // gave 3, and a limit of 3 allows just those three.
        const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 3;
        if (openForReading("in.txt") != Failure::TooManyFiles) return 4;
        if (openForWriting("out.txt") != Failure::TooManyFiles) return 5;
        if (openForReplacing("in.txt") != Failure::TooManyFiles) return 6;
        if (writeLine("x") != Failure::BadFileNameOrNumber) return 7;
        return 0;
    });
    ASSERT_TRUE(child.exited) << child.errorOutput;
    EXPECT_EQ(child.status, 0) << child.errorOutput;
    EXPECT_EQ(fileBytes("in.txt"), "LINE\r\n");
    // The refused opens left neither out.txt nor a half-made replacement behind.
    EXPECT_EQ(names(), std::vector<std::string>{"in.txt"});
}

// Permission bits as a player meets them: a root test runs these as nobody.
class FilesPermissionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.ok()); }
    // Runs body as nobody in the directory, which is given to nobody first; skips when that can't be done.
    void runAsPlayer(const std::function<int()>& body) {
        testing::handToNobody(dir.path());
        const testing::ChildResult child = testing::runInChild(
            [&] {
                // SetUp in this fixture does not reset the file state, so the child does it before
                // the body runs.
                resetFileState();
                return body();
            },
            true);
        // GTEST_SKIP and ASSERT return from this helper but not from the test that called it. The
        // caller's remaining lines still run, so they must also hold when the body did not.
        if (child.exited && child.status == testing::ChildSkipped) GTEST_SKIP() << "cannot become nobody";
        ASSERT_TRUE(child.exited) << child.errorOutput;
        EXPECT_EQ(child.status, 0) << child.errorOutput;
    }
    testing::ScratchDir dir{true};
};

// The three cases differ in what refuses: a file with no permissions, a file that may be read but
// not written, and a directory that takes no new entries.
TEST_F(FilesPermissionTest, RefusedOpensArePathFileAccessErrors) {
    putFileBytes("locked.sav", "OLD\r\n");
    ::chmod("locked.sav", 0);
    putFileBytes("readonly.sav", "OLD\r\n");
    ::chmod("readonly.sav", 0444);
    std::filesystem::create_directory("shut");
    runAsPlayer([] {
        if (openForReading("locked.sav") != Failure::PathFileAccessError) return 2;
        if (lastFileErrorText() != "Permission denied") return 3;
        // The write bit is missing on the file itself. A rename needs write permission on the
        // directory instead, so replacing has to check the old file separately to give the same
        // answer.
        if (openForWriting("readonly.sav") != Failure::PathFileAccessError) return 4;
        // A file that could not be overwritten is not replaced either.
        if (openForReplacing("readonly.sav") != Failure::PathFileAccessError) return 5;
        ::chmod("shut", 0555);
        // Creating a file needs write permission on its directory, which mode 0555 withholds.
        // Replacing needs it too, for the new file it makes beside the name.
        if (openForWriting("shut/new.sav") != Failure::PathFileAccessError) return 6;
        if (openForReplacing("shut/new.sav") != Failure::PathFileAccessError) return 7;
        return 0;
    });
    ::chmod("locked.sav", 0600);
    // Mode 0 would also stop a parent that is not root from reading the file, so its bits are
    // restored before this check.
    EXPECT_EQ(fileBytes("locked.sav"), "OLD\r\n");
    EXPECT_EQ(fileBytes("readonly.sav"), "OLD\r\n");
    EXPECT_TRUE(std::filesystem::is_empty("shut"));
}

}  // namespace
}  // namespace quillmark
