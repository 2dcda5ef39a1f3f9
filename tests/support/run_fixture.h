// Whole runs of the game on the headless host, in throw-away directories, with what they left behind.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "platform/host.h"
#include "platform/png_output.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"

namespace quillmark::testing {

// A fresh empty directory that is the current directory for the object's lifetime.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// What one run left: the display, the keyboard flag byte, the run's own globals.
struct GameRun {
    int status = -1;
    RunPhase phase = RunPhase::Title;
    DisplayMode mode = GraphicsMode;
    std::vector<std::uint8_t> pixels;
    std::vector<TextCell> cells;
    TextCursor textCursor;
    std::uint8_t flags = 0;
    bool ended = false;
    int exitStatus = -1;
    std::int16_t lastErrorCode = 0;
    std::int16_t untrappedErrorCode = 0;
    std::int16_t numLockChanged = 0;
    std::int16_t capsLockChanged = 0;
    CursorRecord cursor;
    std::array<std::string, WhiteCellCount + 1> entries;
    std::string saveFailureReason;

    std::uint8_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * ScreenWidth + x]; }
    const TextCell& cell(int row, int column) const {
        return cells[static_cast<std::size_t>(row - 1) * TextColumns + (column - 1)];
    }
    FrameView frame() const { return {mode, pixels, cells}; }
};

// Runs the game from its start in the current directory, with the keys of a key script
// ("x{esc}y") and the keyboard flag byte starting at flags. Fails the test on a bad script.
GameRun runKeys(std::string_view keys, std::uint8_t flags = 0x00);

// "" when the two pictures are equal, else the first differing pixel, "(x, y): 7 against 4".
std::string firstPixelDifference(const std::vector<std::uint8_t>& actual,
                                 const std::vector<std::uint8_t>& expected);
// The same for the 80x25 text page: "row r, column c: ..." naming character and attribute.
std::string firstCellDifference(const std::vector<TextCell>& actual, const std::vector<TextCell>& expected);

// The bytes of a file; empty when it cannot be read.
std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, std::string_view bytes);

// A PNG read back as 8-bit RGB; width 0 when it cannot be read.
RgbImage readPng(const std::filesystem::path& path);
// "" when equal, else the first differing pixel of two RGB images (or their differing sizes).
std::string firstRgbDifference(const RgbImage& actual, const RgbImage& expected);
// A picture of where two images differ: the expected image darkened, differing pixels in magenta.
RgbImage diffImage(const RgbImage& actual, const RgbImage& expected);
bool writeRgbPng(const RgbImage& image, const std::filesystem::path& path);

}  // namespace quillmark::testing
