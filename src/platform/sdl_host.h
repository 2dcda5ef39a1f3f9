// The window host: the game in an SDL2 window, keys from the real keyboard, a private keyboard flag byte.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace quillmark {

inline constexpr std::uint8_t FlagNumLock = 0x20;
inline constexpr std::uint8_t FlagCapsLock = 0x40;

// What a key press means, before it reaches the program's queue. Window keys never reach the program.
enum class KeyCommand : std::uint8_t {
    None,              // a key the program has no string for (Shift, F12 with modifiers handled, ...)
    Key,               // `key` holds the key string
    ToggleFullscreen,  // Alt+Enter, F11
    Screenshot,        // F12
    ToggleNumLock,
    ToggleCapsLock,
};

struct KeyPress {
    KeyCommand command = KeyCommand::None;
    std::string key;
    // A keypad digit or point: the real keyboard may follow it with its own text, which must not count twice.
    bool fromKeypad = false;
};

// The key string of one key going down. Printable characters are not made here but from SDL's text input,
// so every layout types what its keys show; only the keypad's digits are, because the private Num Lock bit
// decides what they mean, not the real one.
KeyPress translateKeyDown(SDL_Scancode scancode, SDL_Keycode sym, std::uint16_t mod, std::uint8_t flags);

// One text input event as key strings, one code page 437 byte each; a character with no code page 437
// byte, or a control character, is dropped. Malformed UTF-8 is dropped byte by byte.
std::vector<std::string> keysFromText(std::string_view utf8);

// The code page 437 byte of a Unicode character, or -1 when there is none (0..31 and 127 count as none:
// they are control keys, not characters a player types).
int cp437FromUnicode(char32_t c);
// The Unicode character that code page 437 byte b shows (the box drawing, Greek and accented glyphs).
char32_t unicodeFromCp437(std::uint8_t b);

// Where the 4:3 picture goes in an output of the given size, in output pixels: a whole multiple of
// 640x480 when one fits, otherwise the largest 4:3 rectangle; centred, the rest black.
struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};
ViewRect letterboxRect(int outputWidth, int outputHeight);

// The picture stretched over a view by nearest neighbour, for one layout: exact at a whole multiple,
// otherwise each output pixel shows the picture pixel under its centre.
class NearestScaler {
public:
    // A picture 640 wide and pictureHeight tall shown in `view` (output pixels).
    void setLayout(int pictureHeight, const ViewRect& view);
    const ViewRect& view() const { return view_; }
    // Draws every output pixel that shows a picture pixel inside `part` (picture pixels); `picture` is
    // 640 pixels a row, `out` the output's top-left pixel, `pitch` its row length in pixels. Returns the
    // output rectangle drawn, empty when `part` is.
    ViewRect draw(const std::uint32_t* picture, const ViewRect& part, std::uint32_t* out,
                  std::ptrdiff_t pitch) const;

private:
    ViewRect view_{};
    std::vector<int> columnSource_;  // the picture column each output column of the view shows
    std::vector<int> rowSource_;
};

// The smallest rectangle holding every pixel in which two 640x480 index frames differ; empty when none.
ViewRect changedPart(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after);

// The whole multiple of 640x480 the window opens at: the largest that fits the usable desktop, at least 1.
int initialWindowScale(int usableWidth, int usableHeight);

// Turns a frame into ARGB8888 pixels: 640x480 in the graphics mode, 640x400 for the text page (blinking
// cells in their visible phase). `out` holds at least 640x480 pixels. Returns the picture's height.
int convertFrame(const FrameView& frame, std::uint32_t* out);

// The graphics part of convertFrame: n palette indices (only their low four bits count) to ARGB8888.
// vectorPath false keeps to the plain path even where the processor has a faster one, so both are tested.
void convertIndexedPixels(const std::uint8_t* in, std::uint32_t* out, std::size_t n, bool vectorPath);

// "quillmark-YYYYMMDD-HHMMSS.png" for the given local time.
std::string screenshotName(const std::tm& local);

// The text page for a terminal: ANSI colour escapes in the page's 16 colours, code page 437 as UTF-8,
// one line per row, trailing blanks on the default background dropped, colours reset at each line end.
std::string terminalPage(std::span<const TextCell> cells);

// The keyboard side of the window: SDL events in, key strings and window commands out. Holds the queue,
// the private flag byte and the close requests; needs no window, so tests feed it events directly.
class KeyboardInput {
public:
    // What the host must do about an event besides queueing keys.
    enum class Action : std::uint8_t { None, ToggleFullscreen, Screenshot };

    Action feed(const SDL_Event& event);

    bool hasKey() const { return !keys_.empty(); }
    std::string popKey();

    // What a close request (the window's close button, SIGINT, SIGTERM) stands for: the keys it types,
    // or none, which closes input for good and drops the keys still queued. Without a handler the first
    // request types Esc and any later one closes input.
    using CloseHandler = std::function<std::vector<std::string>()>;
    void setCloseHandler(CloseHandler handler) { closeHandler_ = std::move(handler); }
    // A request that comes while the keys of an earlier one still wait is the same request again.
    void requestClose();
    bool closed() const { return closed_; }
    int closeRequests() const { return closeRequests_; }

    // The flag byte is private to the program; it is seeded once from the real lock state.
    bool flagsSeeded() const { return seeded_; }
    void seedFlags(std::uint8_t flags);
    std::uint8_t flags() const { return flags_; }
    void setFlags(std::uint8_t flags) { flags_ = flags, seeded_ = true; }

private:
    struct QueuedKey {
        std::string key;
        bool fromClose = false;
    };
    std::deque<QueuedKey> keys_;
    CloseHandler closeHandler_;
    int closeKeysWaiting_ = 0;
    std::uint8_t flags_ = 0;
    bool seeded_ = false;
    bool dropKeypadText_ = false;
    bool closed_ = false;
    int closeRequests_ = 0;
};

class SdlHost final : public Host {
public:
    // Opens the window; on failure returns null and says why in `reason`.
    static std::unique_ptr<SdlHost> open(std::string* reason);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    std::string takeKey() override;
    std::string waitForKey() override;
    bool inputClosed() const override { return input_.closed(); }
    void setCloseHandler(KeyboardInput::CloseHandler handler) { input_.setCloseHandler(std::move(handler)); }
    std::uint8_t keyboardFlags() const override;
    void setKeyboardFlags(std::uint8_t flags) override;
    void showFrame(const FrameView& frame) override;
    std::chrono::microseconds now() override;
    void sleepFor(std::chrono::microseconds duration) override;
    void endRun(int status) override;

    // The window's icon: width x height pixels of RGBA, row by row.
    void setIcon(int width, int height, const std::uint8_t* rgba);

    bool ended() const { return ended_; }
    int exitStatus() const { return exitStatus_; }
    // The frame shown last, as the program gave it.
    FrameView lastFrame() const;

private:
    SdlHost() = default;
    // Handles every waiting event; waits up to timeoutMs for the first one when timeoutMs > 0.
    void pumpEvents(int timeoutMs);
    void handleEvent(const SDL_Event& event);
    // Draws the whole picture again and puts all of it on screen.
    void render();
    // The window-surface path: scales the part of the picture inside `dirty` (picture pixels) into the
    // window's own pixels and puts only that part on screen; the whole window when the layout changed.
    void presentSurface(ViewRect dirty);
    void toggleFullscreen();
    void writeScreenshot();
    void seedFlagsIfNeeded() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // The window-surface path, taken instead of a renderer where the window has shared pixels of its own.
    bool useSurface_ = false;
    // The layout the window surface was last drawn for.
    SDL_Surface* surface_ = nullptr;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    int layoutPictureHeight_ = 0;
    NearestScaler scaler_;
    mutable KeyboardInput input_;
    std::vector<std::uint32_t> argb_;
    int pictureHeight_ = ScreenHeight;
    bool haveFrame_ = false;
    DisplayMode lastMode_ = DisplayMode::GraphicsMode;
    std::vector<std::uint8_t> lastPixels_;
    std::vector<TextCell> lastCells_;
    int emptyPolls_ = 0;
    bool ended_ = false;
    int exitStatus_ = 0;
};

}  // namespace quillmark
