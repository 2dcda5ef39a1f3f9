// Screen: the 640x480 16-colour raster, the text grid and the keyboard, over two plain buffers and one Host.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/failure.h"
#include "platform/host.h"

namespace quillmark {

inline constexpr DisplayMode GraphicsMode = DisplayMode::GraphicsMode;
inline constexpr DisplayMode TextMode = DisplayMode::TextMode;

// A plain point is absolute; a step point is an offset from the pen (or from logicalPen in a window).
// Integers and single-precision reals are both exact in a double.
struct Point {
    double x = 0;
    double y = 0;
    bool step = false;
};
constexpr Point at(double x, double y) {
    return {x, y, false};
}
constexpr Point stepBy(double x, double y) {
    return {x, y, true};
}

enum class LineKind : std::uint8_t { Segment, Box, FilledBox };

struct GraphicsOnly {};
inline constexpr GraphicsOnly graphicsOnly{};

// A variable that a drawing command string can name: numbers for "=" references, a text for X.
// The value is read through the pointer at the moment the command is read.
using DrawVariable = std::variant<const std::int16_t*, const float*, const double*, const std::string*>;

// The drawing command state: survives from one string to the next, reset by mode and viewport changes.
struct DrawState {
    std::optional<int> scale;  // 1..255; unset means one pixel per unit
    std::optional<int> angle;  // degrees 0..360 after a negative angle was taken as 360 + n
    float cosine = 1.0f;       // single-precision factors of the turn
    float sine = 0.0f;
};

struct Viewport {
    std::int16_t xmin = 0, ymin = 0, xmax = ScreenWidth - 1, ymax = ScreenHeight - 1;
};

struct Window {
    double wxmin = 0, wymin = 0, wxmax = 0, wymax = 0;
};

struct Pen {
    std::int16_t x = 320, y = 240;
    std::uint8_t remainderX = 128, remainderY = 128;  // 1/256-pixel fractions of rotated moves
};

struct TextCursor {
    int row = 1, column = 1;  // column may stand at 81 after a full row
};

struct LogicalPen {
    float x = 0, y = 0;
};

// The flood fill's masks of 64 pixels of a row (bit i is pixel 64c + i): border pixels, and pixels that
// are not yet the fill colour; valid while stamp is that of the fill in progress.
struct FillChunk {
    std::uint64_t border = 0, notFill = 0;
    std::uint32_t stamp = 0;
};

class Screen {
public:
    explicit Screen(Host& host);

    // The buffers, for hosts, tests and PNG output.
    std::span<const std::uint8_t> pixels() const { return pixels_; }
    std::span<const TextCell> cells() const { return cells_; }
    std::uint8_t pixelAt(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * ScreenWidth + x];
    }
    FrameView frame() const;
    // Writable pixels for building test fixtures; the frame counts as changed.
    std::span<std::uint8_t> fixturePixels() {
        dirty_ = true;
        return pixels_;
    }
    Host& host() { return *host_; }

    // Mode and coordinate frame
    Failure setMode(DisplayMode newMode);
    Failure setViewport(int x1, int y1, int x2, int y2, std::optional<int> fill = std::nullopt,
                        std::optional<int> border = std::nullopt);
    Failure resetViewport();
    Failure setWindow(float x1, float y1, float x2, float y2);
    void resetWindow();
    Failure clearViewport();
    Failure clearViewport(GraphicsOnly);

    // Drawing (graphics mode only); an omitted colour means the foreground. Colours 16..255 are taken
    // as 15, others fail with 5; so does a point whose pixel does not fit 16 bits (nothing moves then).
    Failure plot(Point p, std::optional<int> colour = std::nullopt);
    Failure line(std::optional<Point> p1, Point p2, std::optional<int> colour = std::nullopt,
                 LineKind kind = LineKind::Segment);
    Failure paint(Point p, int fill, std::optional<int> border = std::nullopt);
    Failure drawCommands(std::string_view s);

    // Screen-pixel forms with no origin, window or pen change, clipped to the viewport: what the
    // drawing command interpreter draws with. They expect the graphics mode (in the text mode
    // drawSegment draws nothing and fillFrom fails with 5). Colours 16..255 are taken as 15; a colour
    // below 0 or above 255 draws nothing (fillFrom fails with 5). A segment crossing the viewport edge
    // sets exactly those of its uncut pixels that lie inside.
    void drawSegment(int x1, int y1, int x2, int y2, int colour);
    Failure fillFrom(int x, int y, int fill, int border);
    // Resets the drawing command state (no scale, no turn); every mode and viewport change calls it.
    void resetDrawState() { drawState = DrawState{}; }

    // Variables that drawing command strings may reference, as "=name;" after a command letter
    // ("c=LetterColour;") or after X ("xName;"). Names are letters, digits and "_".
    void bindDrawVariable(const std::string& name, DrawVariable variable);
    void unbindDrawVariables();

    // Text
    Failure setTextColor(int fg);
    Failure setTextColor(int fg, int bg);
    Failure locate(int row, int col);
    Failure printText(std::string_view s, bool lineEnd = false);
    Failure printNumberField(int n);

    // Keyboard
    std::string pollKey();
    std::string waitKey();
    bool inputClosed() const { return host_->inputClosed(); }
    std::uint8_t readKeyboardFlags() const { return host_->keyboardFlags(); }
    void writeKeyboardFlags(std::uint8_t b) { host_->setKeyboardFlags(b); }

    // End of run: the display is left as it is.
    void endProgram(int status = 0);
    bool programEnded() const { return programEnded_; }

    // The state fields, under their names, readable by tests and by the drawing command interpreter.
    DisplayMode mode = GraphicsMode;
    Viewport viewport;
    bool viewportSet = false;
    std::int16_t originX = 0, originY = 0;
    Window window;
    bool windowSet = false;
    double scaleX = 1, scaleY = 1;
    Pen pen;
    LogicalPen logicalPen;
    int drawingColour = 15;
    int foreground = 15;
    int background = 0;
    std::uint8_t attribute = 0x0F;  // text-mode cell attribute for following text
    TextCursor textCursor;
    int textAreaBottom = 29;
    DrawState drawState;

    // Pushes the buffers to the host when they changed since the last push.
    void present();

    // Caps the flood fill's work list (entries), so tests can reach the "cannot grow" failure.
    void limitFillWorkList(std::size_t entries) { fillRingLimit_ = entries; }

private:
    struct Pixel {
        int x = 0, y = 0;
    };
    // One pending span of the flood fill: a run of a row and the direction it spreads in.
    struct FillEntry {
        std::int16_t left = 0, row = 0, length = 0;
        std::int8_t direction = 0;  // -1 up, +1 down
    };

    Failure resolvePoint(Point p, Pixel& out);
    bool insideViewport(int x, int y) const {
        return x >= viewport.xmin && x <= viewport.xmax && y >= viewport.ymin && y <= viewport.ymax;
    }
    void penToViewportCentre();
    void fillRectangle(int x1, int y1, int x2, int y2, std::uint8_t colour);  // clipped to the viewport
    void drawBox(int x1, int y1, int x2, int y2, std::uint8_t colour);
    void writeCharacter(std::uint8_t ch);
    void lineEnd();
    void scrollTextArea();
    void updateAttribute();
    bool pushFill(FillEntry entry);
    bool growFillRing();
    Failure spreadFill(int left, int right, int row, int direction, std::uint8_t fill, std::uint8_t border);

    Host* host_;
    std::vector<std::uint8_t> pixels_;
    std::vector<TextCell> cells_;
    std::map<std::string, DrawVariable, std::less<>> drawVariables_;
    bool dirty_ = true;
    bool programEnded_ = false;
    int exitStatus_ = 0;
    std::vector<FillEntry> fillRing_;  // reused from one fill to the next
    std::size_t fillHead_ = 0, fillCount_ = 0;
    std::size_t fillRingLimit_ = static_cast<std::size_t>(-1);
    std::vector<FillChunk> fillChunks_;       // ScreenHeight rows of ScreenWidth / 64 chunks
    std::vector<std::uint32_t> fillRowSeen_;  // a row's stamp once the fill in progress has searched it
    std::uint32_t fillStamp_ = 0;
    FillChunk* rowChunks(int y) {
        return fillChunks_.data() + static_cast<std::size_t>(y) * (ScreenWidth / 64);
    }
};

// The one Screen of the run. installScreen makes a fresh Screen over the given host and returns it.
Screen& screen();
Screen& installScreen(Host& host);

}  // namespace quillmark
