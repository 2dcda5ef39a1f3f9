// Fuzzes the progress file: any bytes as "kribo12.sav", then a whole run that continues or renews,
// moves a little and saves. The game must reach the closing page with the cursor on the board and
// write a well-formed file that keeps, byte for byte, what a Continue kept.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_support.h"
#include "game/game.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"

namespace quillmark::fuzz {
namespace {

constexpr const char* ProgressFile = "kribo12.sav";

// Answers each question of the run as a player would: a key at the title, C or R at the prompt,
// a few arrow keys in play, Esc, then Y at the save question.
class ScriptedPlayer final : public Host {
public:
    ScriptedPlayer(bool renew, int moves) : renew_(renew), moves_(moves) {}

    bool sawContinuePrompt = false;

    std::string takeKey() override { return next(); }
    std::string waitForKey() override { return next(); }
    bool inputClosed() const override { return closed_; }
    std::uint8_t keyboardFlags() const override { return flags_; }
    void setKeyboardFlags(std::uint8_t flags) override { flags_ = flags; }
    void showFrame(const FrameView&) override {}
    std::chrono::microseconds now() override { return clock_; }
    void sleepFor(std::chrono::microseconds d) override { clock_ += d; }
    void endRun(int status) override {
        ended = true;
        exitStatus = status;
    }

    bool ended = false;
    int exitStatus = -1;

private:
    std::string next() {
        static const char* const Arrows[] = {"\0H", "\0P", "\0K", "\0M"};
        switch (CurrentPhase) {
            case RunPhase::Title:
                return "x";
            case RunPhase::Continue:
                sawContinuePrompt = true;
                return renew_ ? "r" : "c";
            case RunPhase::Play:
                checkCursor();
                if (moves_ > 0) return std::string(Arrows[moves_-- % 4], 2);
                return "\x1b";
            case RunPhase::Save:
                return "y";
            default:
                closed_ = true;
                return "";
        }
    }
    static void checkCursor() {
        if (CursorState.CursorCell < 1 || CursorState.CursorCell > WhiteCellCount)
            fail("the cursor left the board: cell " + std::to_string(CursorState.CursorCell));
    }

    bool renew_;
    int moves_;
    bool closed_ = false;
    std::uint8_t flags_ = 0;
    std::chrono::microseconds clock_{0};
};

// Line 1 as the reader takes it: up to the first carriage return, 0 bytes dropped, 26 the end.
std::string expectedLine1(const std::string& file) {
    std::string line;
    for (unsigned char c : file) {
        if (c == 13 || c == 26) break;
        if (c == 0) continue;
        if (line.size() < WhiteCellCount) line.push_back(static_cast<char>(c));
    }
    line.resize(WhiteCellCount, '\xFF');
    return line;
}

}  // namespace
}  // namespace quillmark::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmark;
    using namespace quillmark::fuzz;
    enterScratchDirectory();
    if (size == 0) return 0;
    const bool renew = (data[0] & 1) != 0;
    const int moves = (data[0] >> 1) & 7;
    const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    {
        std::ofstream out(ProgressFile, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }

    resetRunState();
    ScriptedPlayer player(renew, moves);
    installScreen(player);
    runGame();

    if (!player.ended || screen().mode != TextMode || CurrentPhase != RunPhase::Closing)
        fail("the run did not end on the closing page");
    std::ifstream in(ProgressFile, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (saved.size() < 132 || saved.size() > 134)
        fail("saved file of " + std::to_string(saved.size()) + " bytes");
    if (saved.compare(WhiteCellCount, 2, "\r\n") != 0) fail("line 1 of the saved file is not 125 bytes");
    const std::string line2 = " " + std::to_string(CursorState.CursorCell) + " \r\n";
    if (saved.substr(WhiteCellCount + 2) != line2)
        fail("line 2 of the saved file does not hold the cursor cell");

    const std::string expected =
        player.sawContinuePrompt && !renew ? expectedLine1(file) : std::string(WhiteCellCount, '\xFF');
    if (saved.compare(0, WhiteCellCount, expected) != 0) fail("line 1 was not written back as it was kept");
    return 0;
}
