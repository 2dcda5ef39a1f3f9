// Tests of the keyboard, frame presentation, the end of the run, the installed Screen and failure messages.
#include <gtest/gtest.h>

#include <string>

#include "screen_test_fixture.h"

namespace quillmark::testing {
namespace {

using ScreenKeyboardTest = ScreenTest;

// Runs a Screen against the headless host and checks what passes between them. Keys go from the
// host's script through pollKey or waitKey, lock flags are read and written through the host, and
// changed frames go out before a key is taken or when the program ends. A test acts on one of the
// fixture's two ends, scr or host, and reads the result at the other. The last test stands apart
// and pins the failure numbers and messages.
const std::string UpArrow("\0H", 2);
const std::string RightArrow("\0M", 2);

TEST_F(ScreenKeyboardTest, PollKeyWithNothingWaitingReturnsEmpty) {
    EXPECT_EQ(scr.pollKey(), "");
    EXPECT_TRUE(scr.inputClosed());
}

TEST_F(ScreenKeyboardTest, PollKeyReturnsKeyStringsInOrder) {
    host.pushKeys({UpArrow, "\x1B", "q"});
    EXPECT_EQ(scr.pollKey(), UpArrow);
    EXPECT_EQ(scr.pollKey(), std::string(1, 27));
    EXPECT_EQ(scr.pollKey(), "q");
    // Taking the last key leaves the input open; it closes when a later call finds nothing.
    EXPECT_FALSE(scr.inputClosed());
    EXPECT_EQ(scr.pollKey(), "");
}

TEST_F(ScreenKeyboardTest, WaitKeyAfterArrowReturnsZeroOnlyAndScanCodeNeverComesBack) {
    host.pushKeys({RightArrow, "y"});
    // waitKey returns the first character of a two-character key and drops the second, so the next
    // call gives "y", not "M". pollKey returns such a key whole.
    EXPECT_EQ(scr.waitKey(), std::string(1, '\0'));
    EXPECT_EQ(scr.waitKey(), "y");
    EXPECT_EQ(scr.waitKey(), "");  // the script is used up: input closed
    EXPECT_TRUE(scr.inputClosed());
}

TEST_F(ScreenKeyboardTest, KeyboardFlagsGoToTheHost) {
    scr.writeKeyboardFlags(0x60);
    EXPECT_EQ(host.keyboardFlags(), 0x60);
    host.setKeyboardFlags(0x21);
    EXPECT_EQ(scr.readKeyboardFlags(), 0x21);
}

TEST_F(ScreenKeyboardTest, FrameIsPushedBeforeTakingKeyOnlyWhenBuffersChanged) {
    host.pushKeys({"a", "b", "c", "d"});
    scr.pollKey();
    EXPECT_EQ(host.framesShown(), 1u);
    // Nothing was drawn since the first frame, so this poll must not send another.
    scr.pollKey();
    EXPECT_EQ(host.framesShown(), 1u);
    scr.plot(at(5, 6), 12);
    scr.waitKey();
    EXPECT_EQ(host.framesShown(), 2u);
    EXPECT_EQ(host.lastMode(), GraphicsMode);
    ASSERT_EQ(host.lastPixels().size(), static_cast<std::size_t>(ScreenWidth * ScreenHeight));
    EXPECT_EQ(host.lastPixels()[6 * ScreenWidth + 5], 12);
    scr.printText("x");
    scr.pollKey();
    EXPECT_EQ(host.framesShown(), 3u);
}

TEST_F(ScreenKeyboardTest, PlotOutsideViewportDoesNotCountAsChange) {
    scr.pollKey();
    scr.setViewport(10, 10, 20, 20);
    // The point is screen (110, 110), outside the viewport, so the buffer stays unchanged and no
    // second frame is due.
    scr.plot(at(100, 100), 3);
    scr.pollKey();
    EXPECT_EQ(host.framesShown(), 1u);
}

TEST_F(ScreenKeyboardTest, EndProgramPresentsRecordsAndReturns) {
    scr.setMode(TextMode);
    scr.printText("bye");
    // No key is taken after the printing, so this call itself has to push the last frame.
    scr.endProgram(3);
    EXPECT_TRUE(scr.programEnded());
    EXPECT_TRUE(host.ended());
    EXPECT_EQ(host.exitStatus(), 3);
    EXPECT_EQ(host.lastMode(), TextMode);
    ASSERT_FALSE(host.lastCells().empty());
    EXPECT_EQ(host.lastCells()[0].character, 'b');
}

TEST_F(ScreenKeyboardTest, InstallScreenReplacesTheScreenWithAFreshOne) {
    scr.plot(at(1, 1), 4);
    HeadlessHost other;
    Screen& fresh = installScreen(other);
    EXPECT_EQ(&screen(), &fresh);
    // The 4 was plotted on the replaced screen; black here shows that no pixels were carried over.
    EXPECT_EQ(fresh.pixelAt(1, 1), 0);
    EXPECT_EQ(&fresh.host(), &other);
}

// The numbers and texts are written out literally, so that a renumbered code or reworded message
// fails the test.
struct MessageCase {
    Failure code;
    int number;
    const char* message;
};

TEST(FailureMessages, EachCodeHasItsFixedMessage) {
    // clang-format off
    const MessageCase cases[] = {
        {Failure::IllegalFunctionCall,  5, "Illegal function call"},
        {Failure::OutOfMemory,          7, "Out of memory"},
        {Failure::TypeMismatch,        13, "Type mismatch"},
        {Failure::BadFileNameOrNumber, 52, "Bad file name or number"},
        {Failure::FileNotFound,        53, "File not found"},
        {Failure::BadFileMode,         54, "Bad file mode"},
        {Failure::DiskFull,            61, "Disk full"},
        {Failure::InputPastEndOfFile,  62, "Input past end of file"},
        {Failure::BadFileName,         64, "Bad file name"},
        {Failure::TooManyFiles,        67, "Too many files"},
        {Failure::PermissionDenied,    70, "Permission denied"},
        {Failure::PathFileAccessError, 75, "Path/File access error"},
        {Failure::PathNotFound,        76, "Path not found"},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(failureCode(c.code), c.number);
        EXPECT_EQ(failureMessage(c.code), c.message);
    }
    EXPECT_EQ(failureMessage(Failure::None), "");
}

}  // namespace
}  // namespace quillmark::testing
