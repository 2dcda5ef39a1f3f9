// Tests of the headless host: the key script, lock presses, the virtual clock, frames and the end of the run.
#include "platform/headless_host.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillmark {
namespace {

// Drives a HeadlessHost through its public calls and checks what it reports back: scripted keys
// and lock presses take effect in the order they were pushed, time moves with the requested
// sleeps, and a shown frame is kept for inspection. Each test builds its own host, so no script,
// clock or frame carries over to the next.
TEST(HeadlessHost, TakesScriptedKeysThenStarves) {
    HeadlessHost host;
    host.pushKey("a");
    // The explicit length keeps the two-character key whole; built from the literal alone, the
    // string would end at its leading zero.
    host.pushKeys({std::string("\0P", 2), "\r"});
    EXPECT_EQ(host.takeKey(), "a");
    EXPECT_EQ(host.waitForKey(), std::string("\0P", 2));
    EXPECT_EQ(host.takeKey(), "\r");
    // Taking the last key does not count as starving. The next take, which finds the script empty,
    // does.
    EXPECT_FALSE(host.starved());
    EXPECT_EQ(host.takeKey(), "");
    EXPECT_TRUE(host.starved());
    EXPECT_TRUE(host.inputClosed());
    EXPECT_EQ(host.waitForKey(), "");
}

TEST(HeadlessHost, WaitForKeyOnEmptyScriptReturnsEmptyAndCloses) {
    HeadlessHost host;
    EXPECT_EQ(host.waitForKey(), "");
    EXPECT_TRUE(host.inputClosed());
}

TEST(HeadlessHost, LockPressTogglesItsBitWhenTheScriptReachesIt) {
    HeadlessHost host(0x20);
    EXPECT_EQ(host.keyboardFlags(), 0x20);
    host.pushKey("a");
    host.pushFlagToggle(0x40);
    host.pushKey("b");
    host.pushFlagToggle(0x20);
    host.pushFlagToggle(0x40);
    EXPECT_EQ(host.keyboardFlags(), 0x20);  // nothing taken yet
    EXPECT_EQ(host.takeKey(), "a");
    EXPECT_EQ(host.keyboardFlags(), 0x60);  // the press right after "a" has happened
    host.setKeyboardFlags(0x61);            // the program's own write keeps the other bits
    EXPECT_EQ(host.takeKey(), "b");
    // Both toggles after "b" apply with that one take: 0x61 loses 0x20, then 0x40, leaving 0x01.
    EXPECT_EQ(host.keyboardFlags(), 0x01);
    EXPECT_EQ(host.takeKey(), "");
    EXPECT_EQ(host.keyboardFlags(), 0x01);
}

TEST(HeadlessHost, VirtualClockAdvancesOnlyBySleeps) {
    using namespace std::chrono_literals;
    HeadlessHost host;
    EXPECT_EQ(host.now(), 0us);
    host.sleepFor(1500us);
    host.sleepFor(2s);
    // 1500 us plus 2,000,000 us; real time spent in the test adds nothing.
    EXPECT_EQ(host.now(), 2001500us);
}

TEST(HeadlessHost, ShowFrameCopiesTheFrameAndCounts) {
    HeadlessHost host;
    std::vector<std::uint8_t> pixels(ScreenWidth * ScreenHeight, 3);
    std::vector<TextCell> cells(TextColumns * TextModeRows, TextCell{'x', 0x1E});
    host.showFrame({DisplayMode::TextMode, pixels, cells});
    // Changing the caller's buffers after the call shows whether the host kept its own copy.
    pixels[0] = 9;
    cells[0].character = 'y';
    EXPECT_EQ(host.framesShown(), 1u);
    EXPECT_EQ(host.lastMode(), DisplayMode::TextMode);
    EXPECT_EQ(host.lastPixels()[0], 3);
    EXPECT_EQ(host.lastCells()[0], (TextCell{'x', 0x1E}));
    host.showFrame({DisplayMode::GraphicsMode, pixels, cells});
    EXPECT_EQ(host.framesShown(), 2u);
    EXPECT_EQ(host.lastPixels()[0], 9);
}

TEST(HeadlessHost, EndRunRecordsStatus) {
    HeadlessHost host;
    EXPECT_FALSE(host.ended());
    host.endRun(2);
    EXPECT_TRUE(host.ended());
    EXPECT_EQ(host.exitStatus(), 2);
}

}  // namespace
}  // namespace quillmark
