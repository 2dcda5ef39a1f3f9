// Placeholder until the owning change lands.
#include "platform/screen.h"
namespace quillmark {
Screen::Screen(Host& host) : host_(&host), pixels_(ScreenWidth * ScreenHeight), cells_(TextColumns * TextModeRows) {}
FrameView Screen::frame() const { return {mode, pixels_, cells_}; }
Failure Screen::setMode(DisplayMode m) { mode = m; return Failure::None; }
Failure Screen::setViewport(int, int, int, int, std::optional<int>, std::optional<int>) { return Failure::None; }
Failure Screen::resetViewport() { return Failure::None; }
Failure Screen::setWindow(float, float, float, float) { return Failure::None; }
void Screen::resetWindow() {}
Failure Screen::clearViewport() { return Failure::None; }
Failure Screen::clearViewport(GraphicsOnly) { return Failure::None; }
Failure Screen::plot(Point, std::optional<int>) { return Failure::None; }
Failure Screen::line(std::optional<Point>, Point, std::optional<int>, LineKind) { return Failure::None; }
Failure Screen::paint(Point, int, std::optional<int>) { return Failure::None; }
void Screen::drawSegment(int, int, int, int, int) {}
Failure Screen::fillFrom(int, int, int, int) { return Failure::None; }
Failure Screen::setTextColor(int) { return Failure::None; }
Failure Screen::setTextColor(int, int) { return Failure::None; }
Failure Screen::locate(int, int) { return Failure::None; }
Failure Screen::printText(std::string_view, bool) { return Failure::None; }
Failure Screen::printNumberField(int) { return Failure::None; }
std::string Screen::pollKey() { return host_->takeKey(); }
std::string Screen::waitKey() { return host_->waitForKey(); }
void Screen::endProgram(int status) { programEnded_ = true; exitStatus_ = status; host_->endRun(status); }
void Screen::present() {}
namespace { Screen* current = nullptr; }
Screen& screen() { return *current; }
Screen& installScreen(Host& host) { static std::optional<Screen> s; s.emplace(host); current = &*s; return *s; }
}
