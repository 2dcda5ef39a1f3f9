// Fuzzes the key stream: any keys through the whole run. The run must end on the closing page or
// wait for a key; whenever it waits in play, the screen must be exactly the board that the cell
// entries and the cursor describe, drawn afresh: each cell its glyph or empty, one cursor bar.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "display/display.h"
#include "fuzz_support.h"
#include "game/game.h"
#include "platform/headless_host.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"

namespace quillmark::fuzz {
namespace {

// Byte 0 starts a special key with the next byte as its scan code; every other byte is a character key.
std::vector<std::string> keysOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size) {
            keys.push_back(std::string(1, '\0') + static_cast<char>(data[++i]));
        } else {
            keys.emplace_back(1, static_cast<char>(data[i]));
        }
    }
    return keys;
}

// The board as a fresh run draws it for these entries and this cursor cell.
std::vector<std::uint8_t> freshBoard(const std::array<std::string, WhiteCellCount + 1>& entries,
                                     CellNumber cursor) {
    resetRunState();
    HeadlessHost host;
    host.pushKey("x");
    installScreen(host);
    runGame();
    if (CurrentPhase != RunPhase::Play) fail("a fresh run did not reach play");
    eraseCursorBar();
    CursorState.BoardLive = 0;
    for (int cell = 1; cell <= WhiteCellCount; ++cell) {
        CursorState.CursorCell = static_cast<CellNumber>(cell);
        refreshCursorCell();
        CellEntries[cell] = entries[cell];
        drawLetter();
    }
    CursorState.CursorCell = cursor;
    CursorState.BoardLive = 1;
    refreshCursorCell();
    drawCursorBar();
    const auto pixels = screen().pixels();
    return {pixels.begin(), pixels.end()};
}

// The clue-number pixels that a "G" covers: its left stroke lies in the glyph's first column, so in a
// few numbered cells it paints a digit pixel blue, and erasing the G leaves that pixel grey. A fresh
// drawing cannot know a G was ever there, so those pixels may show grey where it shows black.
const std::vector<bool>& digitPixelsUnderG() {
    static const std::vector<bool> covered = [] {
        std::array<std::string, WhiteCellCount + 1> empty;
        const std::vector<std::uint8_t> before = freshBoard(empty, 1);
        std::array<std::string, WhiteCellCount + 1> allG;
        allG.fill("G");
        allG[0] = "";
        const std::vector<std::uint8_t> after = freshBoard(allG, 1);
        std::vector<bool> under(before.size());
        for (std::size_t i = 0; i < before.size(); ++i) under[i] = before[i] == 0 && after[i] == 1;
        return under;
    }();
    return covered;
}

}  // namespace
}  // namespace quillmark::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmark;
    using namespace quillmark::fuzz;
    enterScratchDirectory();
    std::remove("kribo12.sav");  // a Y at the save question must not change the next input's run

    resetRunState();
    HeadlessHost host;
    host.pushKeys(keysOf(data, size));
    installScreen(host);
    runGame();

    if (host.ended()) {
        if (CurrentPhase != RunPhase::Closing || screen().mode != TextMode)
            fail("the run ended off the closing page");
        return 0;
    }
    if (!host.starved()) fail("the run stopped without ending and without waiting for a key");
    if (CurrentPhase != RunPhase::Play) return 0;

    if (CursorState.CursorCell < 1 || CursorState.CursorCell > WhiteCellCount)
        fail("the cursor left the board");
    const auto played = screen().pixels();
    const std::vector<std::uint8_t> actual(played.begin(), played.end());
    const auto entries = CellEntries;
    const CellNumber cursor = CursorState.CursorCell;
    const std::vector<bool>& underG = digitPixelsUnderG();
    const auto expected = freshBoard(entries, cursor);
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const bool erasedG = underG[i] && actual[i] == 7 && expected[i] == 0;
        if (actual[i] != expected[i] && !erasedG) {
            fail("the board differs from a fresh drawing of its entries at pixel (" +
                 std::to_string(i % ScreenWidth) + ", " + std::to_string(i / ScreenWidth) +
                 "): " + std::to_string(actual[i]) + " against " + std::to_string(expected[i]));
        }
    }
    return 0;
}
