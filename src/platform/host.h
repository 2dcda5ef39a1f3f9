// The one seam between Screen and the outside world: keys, the keyboard flag byte, frames, a clock, the end
// of the run.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace quillmark {

enum class DisplayMode : std::uint8_t { GraphicsMode, TextMode };

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;
inline constexpr int TextColumns = 80;
inline constexpr int TextModeRows = 25;
inline constexpr int GraphicsTextRows = 30;

// One cell of the 80x25 text page: a code page 437 character and its attribute byte.
struct TextCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;
    friend bool operator==(const TextCell&, const TextCell&) = default;
};

// What a host is given to show: the buffer of the current mode, read-only, valid for the call only.
struct FrameView {
    DisplayMode mode = DisplayMode::GraphicsMode;
    std::span<const std::uint8_t> pixels;  // 640x480 palette indices, row by row
    std::span<const TextCell> cells;       // 80x25 cells, row by row
};

class Host {
public:
    virtual ~Host() = default;

    // Removes and returns the next waiting key string ("" when none waits). Never blocks for long.
    virtual std::string takeKey() = 0;
    // Blocks until a key string waits and returns it; returns "" only once input has closed.
    virtual std::string waitForKey() = 0;
    // True once no key can ever arrive again: the window was closed, or the script is used up.
    virtual bool inputClosed() const = 0;

    virtual std::uint8_t keyboardFlags() const = 0;
    virtual void setKeyboardFlags(std::uint8_t flags) = 0;

    // A new picture is in the buffers. Called only when something changed since the last call.
    virtual void showFrame(const FrameView& frame) = 0;

    // The clock for paced waits. A headless host advances a virtual clock and never sleeps.
    virtual std::chrono::microseconds now() = 0;
    virtual void sleepFor(std::chrono::microseconds duration) = 0;

    // The program has ended with this exit status; the display stays as it is.
    virtual void endRun(int status) = 0;
};

}  // namespace quillmark
