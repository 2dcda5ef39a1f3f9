// Screen: display modes, viewport and window, point resolution, plot and line, text output, keyboard, end of
// run.
#include "platform/screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/font.h"
#include "platform/headless_host.h"
#include "platform/raster.h"

namespace quillmark {

namespace {

// Nearest integer, halves to the even neighbour (the default rounding mode of the FPU).
double roundHalfEven(double v) {
    // nearbyint follows the current rounding mode, so this holds only while that mode is the
    // default: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}

// A resolved coordinate must fit the pen's 16 bits.
bool fitsPen(double v) {
    // NaN fails both comparisons and so is refused as well. The test has to come before the
    // conversion to int, which is undefined for a double out of range.
    return v >= -32768.0 && v <= 32767.0;
}

constexpr std::uint8_t Blank = ' ';

// For every byte of glyph bits, the eight pixels of its cell row as a byte mask: 0xFF where the bit is
// set (the leftmost pixel is bit 0x80). A row of an opaque cell is then the mask and-ed with the
// foreground in all eight bytes, written in one store instead of eight tests.
using RowMask = std::array<std::uint8_t, 8>;
// Evaluated at compile time. Entry 0x81, for example, is FF 00 00 00 00 00 00 FF.
constexpr std::array<RowMask, 256> makeGlyphRowMasks() {
    std::array<RowMask, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int bit = 0; bit < 8; ++bit)
            masks[static_cast<std::size_t>(bits)][static_cast<std::size_t>(bit)] =
                (bits & (0x80 >> bit)) ? 0xFF : 0x00;
    return masks;
}
constexpr std::array<RowMask, 256> GlyphRowMasks = makeGlyphRowMasks();

}  // namespace

// The host is kept as a pointer and not owned, so it must outlive the Screen. setMode supplies the
// starting state, including the blank text cells, and the dirty flag makes the first present()
// push a frame.
Screen::Screen(Host& host)
    : host_(&host),
      pixels_(static_cast<std::size_t>(ScreenWidth) * ScreenHeight),
      cells_(static_cast<std::size_t>(TextColumns) * TextModeRows),
      fillChunks_(static_cast<std::size_t>(ScreenHeight) * (ScreenWidth / 64)),
      fillRowSeen_(ScreenHeight) {
    setMode(GraphicsMode);
    dirty_ = true;
}

FrameView Screen::frame() const {
    return {mode, pixels_, cells_};
}

// ---- Mode and coordinate frame ----

Failure Screen::setMode(DisplayMode newMode) {
    mode = newMode;
    // Both buffers are cleared whichever mode is entered, so nothing drawn earlier shows up when
    // the mode is switched back.
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    std::fill(cells_.begin(), cells_.end(), TextCell{Blank, 0x07});
    viewport = Viewport{};
    viewportSet = false;
    originX = originY = 0;
    window = Window{};
    windowSet = false;
    scaleX = scaleY = 1;
    pen = Pen{};
    logicalPen = LogicalPen{};
    textCursor = TextCursor{};
    background = 0;
    if (newMode == GraphicsMode) {
        foreground = 15;
        // The text area stops one row above the last text row. Scrolling leaves that last row
        // alone, and only locate can put the cursor there.
        textAreaBottom = GraphicsTextRows - 1;
    } else {
        foreground = 7;
        textAreaBottom = TextModeRows - 1;
    }
    drawingColour = 15;
    // Needs the new foreground and background, so it must follow them: 15 on 0 gives 0x0F, 7 on 0
    // gives 0x07.
    updateAttribute();
    resetDrawState();
    dirty_ = true;
    return Failure::None;
}

// The width counts both edges, so the full screen gives 0 + 640 / 2 = 320, and a viewport from 100
// to 199 gives 100 + 50 = 150.
void Screen::penToViewportCentre() {
    pen.x = static_cast<std::int16_t>(viewport.xmin + (viewport.xmax - viewport.xmin + 1) / 2);
    pen.y = static_cast<std::int16_t>(viewport.ymin + (viewport.ymax - viewport.ymin + 1) / 2);
    pen.remainderX = pen.remainderY = 128;
}

// All arguments are checked before the first field changes, so a failed call leaves the viewport,
// pen and pixels as they were. The corners may come in any order.
Failure Screen::setViewport(int x1, int y1, int x2, int y2, std::optional<int> fill,
                            std::optional<int> border) {
    if (mode != GraphicsMode) return Failure::IllegalFunctionCall;
    if (x1 == x2 || y1 == y2) return Failure::IllegalFunctionCall;
    for (int x : {x1, x2})
        if (x < 0 || x >= ScreenWidth) return Failure::IllegalFunctionCall;
    for (int y : {y1, y2})
        if (y < 0 || y >= ScreenHeight) return Failure::IllegalFunctionCall;
    std::optional<std::uint8_t> fillColour, borderColour;
    if (fill) {
        fillColour = raster::drawColour(*fill);
        if (!fillColour) return Failure::IllegalFunctionCall;
    }
    if (border) {
        borderColour = raster::drawColour(*border);
        if (!borderColour) return Failure::IllegalFunctionCall;
    }

    viewport.xmin = static_cast<std::int16_t>(std::min(x1, x2));
    viewport.xmax = static_cast<std::int16_t>(std::max(x1, x2));
    viewport.ymin = static_cast<std::int16_t>(std::min(y1, y2));
    viewport.ymax = static_cast<std::int16_t>(std::max(y1, y2));
    viewportSet = true;
    originX = viewport.xmin;
    originY = viewport.ymin;
    // The window survives a viewport change, so its scales are derived again. They use the
    // distance between the edge pixels, which puts wxmin on xmin and wxmax on xmax: a window from
    // 0 to 1278 over pixels 0 to 639 has scale 0.5.
    if (windowSet) {
        scaleX = (viewport.xmax - viewport.xmin) / (window.wxmax - window.wxmin);
        scaleY = (viewport.ymax - viewport.ymin) / (window.wymax - window.wymin);
    }
    if (fillColour) {
        // fillRectangle clips to the viewport, so the new bounds must already be in place.
        fillRectangle(viewport.xmin, viewport.ymin, viewport.xmax, viewport.ymax, *fillColour);
        drawingColour = *fillColour;
    }
    if (borderColour) {
        // The outline lies just outside the viewport, so it is clipped to the screen only.
        const Viewport inner = viewport;
        viewport = Viewport{};
        drawBox(inner.xmin - 1, inner.ymin - 1, inner.xmax + 1, inner.ymax + 1, *borderColour);
        viewport = inner;
    }
    // Has to wait until the new viewport is back in place after the border, or the pen would land
    // in the centre of the full screen.
    penToViewportCentre();
    resetDrawState();
    return Failure::None;
}

// Changes only the coordinate frame, the pen and the drawing command state; the pixels stay. A
// window stays in force and is stretched over the full screen.
Failure Screen::resetViewport() {
    if (mode != GraphicsMode) return Failure::IllegalFunctionCall;
    viewport = Viewport{};
    viewportSet = false;
    originX = originY = 0;
    if (windowSet) {
        scaleX = (viewport.xmax - viewport.xmin) / (window.wxmax - window.wxmin);
        scaleY = (viewport.ymax - viewport.ymin) / (window.wymax - window.wymin);
    }
    penToViewportCentre();
    resetDrawState();
    return Failure::None;
}

Failure Screen::setWindow(float x1, float y1, float x2, float y2) {
    if (mode != GraphicsMode) return Failure::IllegalFunctionCall;
    // Equal edges would make the scale divide by zero. NaN never compares equal, so it needs its
    // own tests.
    if (x1 == x2 || y1 == y2 || std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2))
        return Failure::IllegalFunctionCall;
    window.wxmin = std::min(x1, x2);
    window.wxmax = std::max(x1, x2);
    window.wymin = std::min(y1, y2);
    window.wymax = std::max(y1, y2);
    windowSet = true;
    scaleX = (viewport.xmax - viewport.xmin) / (window.wxmax - window.wxmin);
    scaleY = (viewport.ymax - viewport.ymin) / (window.wymax - window.wymin);
    // The pen keeps its pixel; this is the inverse of the mapping in resolvePoint, so that a step
    // point in the new window starts from where the pen stands. With scale 0.5, origin 0 and wxmin
    // 0, pen.x 320 becomes 640.
    logicalPen.x = static_cast<float>(window.wxmin + (pen.x - originX) / scaleX);
    logicalPen.y = static_cast<float>(window.wymin + (pen.y - originY) / scaleY);
    return Failure::None;
}

// logicalPen may go stale here: resolvePoint does not read it without a window, and setWindow
// computes it afresh.
void Screen::resetWindow() {
    windowSet = false;
    window = Window{};
    scaleX = scaleY = 1;
}

// The text cursor goes home only when no viewport is set; otherwise text continues where it was.
Failure Screen::clearViewport(GraphicsOnly) {
    if (mode != GraphicsMode) return Failure::IllegalFunctionCall;
    if (!viewportSet) {
        viewport = Viewport{};
        textCursor = TextCursor{};
    }
    fillRectangle(viewport.xmin, viewport.ymin, viewport.xmax, viewport.ymax, 0);
    penToViewportCentre();
    resetDrawState();
    drawingColour = foreground;
    return Failure::None;
}

// With a viewport set both forms clear only the viewport; without one both clear the whole screen.
Failure Screen::clearViewport() {
    // The text mode fails here too, through the mode test in the other form.
    return clearViewport(graphicsOnly);
}

// ---- Points, plot and line ----

Failure Screen::resolvePoint(Point p, Pixel& out) {
    // Turns a point into a screen pixel and moves the pen there, so the next step point counts
    // from it. The pixel may lie outside the viewport or the screen; clipping is left to the
    // callers.
    double sx = 0, sy = 0;
    if (windowSet) {
        const double lx = p.step ? logicalPen.x + p.x : p.x;
        const double ly = p.step ? logicalPen.y + p.y : p.y;
        sx = originX + roundHalfEven((lx - window.wxmin) * scaleX);
        // There is no flip: wymin falls on the top row of the viewport, and larger y values lie
        // further down.
        sy = originY + roundHalfEven((ly - window.wymin) * scaleY);
        // Tested before either pen is written, so a refused point moves nothing.
        if (!fitsPen(sx) || !fitsPen(sy)) return Failure::IllegalFunctionCall;
        // The logical position is stored before rounding to pixels, so rounding does not build up
        // over a chain of steps. At scale 0.5, three steps of 1 from 0 reach pixels 0, 1 and 2.
        logicalPen.x = static_cast<float>(lx);
        logicalPen.y = static_cast<float>(ly);
    } else {
        // The offset is rounded before the base is added, so 2.5 from a base of 101 gives 103,
        // where rounding the sum would give 104.
        sx = (p.step ? pen.x : originX) + roundHalfEven(p.x);
        sy = (p.step ? pen.y : originY) + roundHalfEven(p.y);
        if (!fitsPen(sx) || !fitsPen(sy)) return Failure::IllegalFunctionCall;
    }
    out.x = static_cast<int>(sx);
    out.y = static_cast<int>(sy);
    pen.x = static_cast<std::int16_t>(out.x);
    pen.y = static_cast<std::int16_t>(out.y);
    pen.remainderX = pen.remainderY = 128;
    return Failure::None;
}

// A point outside the viewport sets no pixel but still succeeds, and it still moves the pen and
// sets drawingColour. A bad colour fails before the pen moves.
Failure Screen::plot(Point p, std::optional<int> colour) {
    if (mode != GraphicsMode) return Failure::IllegalFunctionCall;
    const auto c = raster::drawColour(colour.value_or(foreground));
    if (!c) return Failure::IllegalFunctionCall;
    Pixel px;
    if (Failure f = resolvePoint(p, px); f != Failure::None) return f;
    if (insideViewport(px.x, px.y)) {
        raster::rowAt(pixels_.data(), px.y)[px.x] = *c;
        dirty_ = true;
    }
    drawingColour = *c;
    return Failure::None;
}

Failure Screen::line(std::optional<Point> p1, Point p2, std::optional<int> colour, LineKind kind) {
    if (mode != GraphicsMode) return Failure::IllegalFunctionCall;
    const auto c = raster::drawColour(colour.value_or(foreground));
    if (!c) return Failure::IllegalFunctionCall;
    // A failed point leaves the pen where it was.
    const Pen savedPen = pen;
    const LogicalPen savedLogicalPen = logicalPen;
    // Read before any point is resolved: without p1 the line starts at the current pen.
    Pixel from{pen.x, pen.y};
    Pixel to;
    Failure f = p1 ? resolvePoint(*p1, from) : Failure::None;
    // p1 must be resolved first, because a step in p2 counts from it: (10, 10) followed by a step
    // of (5, 0) ends at (15, 10).
    if (f == Failure::None) f = resolvePoint(p2, to);
    if (f != Failure::None) {
        pen = savedPen;
        logicalPen = savedLogicalPen;
        return f;
    }
    switch (kind) {
        case LineKind::Segment:
            drawSegment(from.x, from.y, to.x, to.y, *c);
            break;
        case LineKind::Box:
            drawBox(from.x, from.y, to.x, to.y, *c);
            break;
        case LineKind::FilledBox:
            fillRectangle(from.x, from.y, to.x, to.y, *c);
            break;
    }
    drawingColour = *c;
    return Failure::None;
}

// ---- Text ----

void Screen::updateAttribute() {
    // Foregrounds 16 to 31 are colours 0 to 15 with the blink bit, and a background keeps only its
    // low three bits. Foreground 20 on background 1 gives 16 + 4 + 128 = 148.
    attribute =
        static_cast<std::uint8_t>((background % 8) * 16 + foreground % 16 + (foreground >= 16 ? 128 : 0));
}

Failure Screen::setTextColor(int fg) {
    // Blinking colours exist only in the text mode.
    const int highest = mode == GraphicsMode ? 15 : 31;
    if (fg < 0 || fg > highest) return Failure::IllegalFunctionCall;
    foreground = fg;
    updateAttribute();
    return Failure::None;
}

Failure Screen::setTextColor(int fg, int bg) {
    if (mode != TextMode) return Failure::IllegalFunctionCall;
    if (fg < 0 || fg > 31 || bg < 0 || bg > 15) return Failure::IllegalFunctionCall;
    foreground = fg;
    background = bg;
    updateAttribute();
    return Failure::None;
}

Failure Screen::locate(int row, int col) {
    // Row textAreaBottom + 1 is allowed although it does not scroll; a line end there scrolls the
    // area above and puts the cursor on textAreaBottom.
    if (row < 1 || row > textAreaBottom + 1 || col < 1 || col > TextColumns)
        return Failure::IllegalFunctionCall;
    textCursor.row = row;
    textCursor.column = col;
    return Failure::None;
}

void Screen::scrollTextArea() {
    const int bottom = textAreaBottom;
    if (mode == GraphicsMode) {
        constexpr std::size_t rowBytes = static_cast<std::size_t>(ScreenWidth) * 16;
        std::uint8_t* base = pixels_.data();
        // Source and destination overlap, hence memmove. With a bottom of 29, 28 text rows move
        // up, pixel rows 448 to 463 are cleared and those from 464 on stay.
        std::memmove(base, base + rowBytes, rowBytes * static_cast<std::size_t>(bottom - 1));
        std::memset(base + rowBytes * static_cast<std::size_t>(bottom - 1), 0, rowBytes);
    } else {
        auto first = cells_.begin();
        std::copy(first + TextColumns, first + static_cast<std::ptrdiff_t>(bottom) * TextColumns, first);
        // The new bottom row is blank in the current colours, without blinking.
        std::fill(first + static_cast<std::ptrdiff_t>(bottom - 1) * TextColumns,
                  first + static_cast<std::ptrdiff_t>(bottom) * TextColumns,
                  TextCell{Blank, static_cast<std::uint8_t>(attribute & 0x7F)});
    }
    dirty_ = true;
}

void Screen::lineEnd() {
    if (textCursor.row >= textAreaBottom) {
        scrollTextArea();
        textCursor.row = textAreaBottom;
    } else {
        ++textCursor.row;
    }
    textCursor.column = 1;
}

void Screen::writeCharacter(std::uint8_t ch) {
    // The wrap waits for the next character. After column 80 the cursor stands at 81, so a full
    // row followed by a line end advances one row, not two.
    if (textCursor.column > TextColumns) lineEnd();
    const int row = textCursor.row - 1;
    const int col = textCursor.column - 1;
    if (mode == GraphicsMode) {
        // Cells are opaque: the glyph in the foreground, the rest of the cell colour 0. The masks and
        // the rows are moved as bytes (memcpy), so the byte order of the machine does not matter.
        const auto& glyph = Font8x16[ch];
        // The multiplication copies the colour into all eight bytes: colour 4 becomes
        // 0x0404040404040404.
        const std::uint64_t fg = 0x0101010101010101ULL * static_cast<std::uint8_t>(foreground & 15);
        std::uint8_t* p = raster::rowAt(pixels_.data(), row * 16) + col * 8;
        for (int line = 0; line < 16; ++line, p += ScreenWidth) {
            std::uint64_t pixels;
            std::memcpy(&pixels, GlyphRowMasks[glyph[static_cast<std::size_t>(line)]].data(), sizeof pixels);
            pixels &= fg;
            std::memcpy(p, &pixels, sizeof pixels);
        }
    } else {
        cells_[static_cast<std::size_t>(row) * TextColumns + static_cast<std::size_t>(col)] = {ch, attribute};
    }
    ++textCursor.column;
    dirty_ = true;
}

Failure Screen::printText(std::string_view s, bool withLineEnd) {
    // The cap only keeps the column sum below within int; the loop still writes the whole string.
    const int length = static_cast<int>(std::min<std::size_t>(s.size(), 100000));
    // Text that does not fit in the rest of the row starts on a new one: from column 78, three
    // characters end at 80 and stay, four move down. Text longer than a row then wraps character
    // by character.
    if (textCursor.column != 1 && textCursor.column + length - 1 > TextColumns) lineEnd();
    // Control characters get no special treatment; a newline byte is drawn as its glyph.
    for (char ch : s) writeCharacter(static_cast<std::uint8_t>(ch));
    if (withLineEnd) lineEnd();
    return Failure::None;
}

Failure Screen::printNumberField(int n) {
    // Right-aligned in two positions; wider numbers simply take the room they need.
    std::string digits = std::to_string(n);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), ' ');
    return printText(digits, false);
}

// ---- Keyboard and end of run ----

void Screen::present() {
    if (!dirty_) return;
    // Cleared before the host is called, so a change flagged during showFrame is kept for the next
    // push.
    dirty_ = false;
    host_->showFrame(frame());
}

std::string Screen::pollKey() {
    // Shows what was drawn before the program looks for a key. Polling in a loop costs no pushes
    // while nothing changes.
    present();
    return host_->takeKey();
}

std::string Screen::waitKey() {
    // Must come before the wait, or the user would be asked for a key with the latest drawing
    // still unseen.
    present();
    std::string key = host_->waitForKey();
    // A special key gives its leading 0 only; the scan code is dropped with the key.
    if (key.size() > 1) key.resize(1);
    return key;
}

void Screen::endProgram(int status) {
    present();
    // Set before endRun, so programEnded() is already true while the host handles the end.
    programEnded_ = true;
    exitStatus_ = status;
    host_->endRun(status);
}

// ---- The one Screen of the run ----

namespace {
std::optional<Screen> installed;
}

Screen& screen() {
    if (!installed) {
        // Nothing installed yet: a screen over a host with no keys, so a stray call cannot crash.
        static HeadlessHost fallbackHost;
        installed.emplace(fallbackHost);
    }
    return *installed;
}

Screen& installScreen(Host& host) {
    // Destroys the previous Screen, if there was one, along with its pixels, coordinate state and
    // bound drawing variables. The given host must live as long as the new Screen uses it.
    installed.emplace(host);
    return *installed;
}

}  // namespace quillmark
