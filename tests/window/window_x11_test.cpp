// Whole runs of quillmark in a real X server: keys typed through XTEST, the window's own pixels read back
// and held against quillmark-shot's pictures of the same keys, the progress file, closing the window.
// Run under xvfb-run; the only tests of the project with a real clock and a real window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_dir.h"

// Last: the X headers define macros (None, Bool, Status) that other headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quillmark::testing::fileBytes;
using quillmark::testing::ScratchDir;

// Generous: the machine may be busy; every wait ends as soon as its condition holds.
constexpr auto Patience = 60s;

// Polls a condition until it holds or the patience is used up.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience = Patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

std::optional<Image> readPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

// "" when equal, else where and how they first differ.
std::string firstDifference(const Image& actual, const Image& expected) {
    if (actual.width != expected.width || actual.height != expected.height) {
        std::ostringstream os;
        os << "size " << actual.width << "x" << actual.height << ", expected " << expected.width << "x"
           << expected.height;
        return os.str();
    }
    for (std::size_t i = 0; i < actual.rgb.size(); i += 3) {
        if (actual.rgb[i] != expected.rgb[i] || actual.rgb[i + 1] != expected.rgb[i + 1] ||
            actual.rgb[i + 2] != expected.rgb[i + 2]) {
            const std::size_t p = i / 3;
            std::ostringstream os;
            os << "first difference at x " << p % static_cast<std::size_t>(actual.width) << ", y "
               << p / static_cast<std::size_t>(actual.width) << ": " << int{actual.rgb[i]} << ","
               << int{actual.rgb[i + 1]} << "," << int{actual.rgb[i + 2]} << ", expected "
               << int{expected.rgb[i]} << "," << int{expected.rgb[i + 1]} << "," << int{expected.rgb[i + 2]};
            return os.str();
        }
    }
    return "";
}

std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// quillmark-shot's picture of a headless run with these keys, in a directory of its own.
Image shotOf(const fs::path& dir, const std::string& keys) {
    fs::create_directories(dir);
    const fs::path out = dir / "shot.png";
    const std::string command = std::string(QUILLMARK_SHOT) + " --dir " + shellQuote(dir.string()) +
                                " --keys " + shellQuote(keys) + " --out " + shellQuote(out.string()) +
                                " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    auto image = readPng(out);
    EXPECT_TRUE(image.has_value()) << "no picture from " << command;
    return image.value_or(Image{});
}

// The game in a window, started in a directory, its output kept in files.
class Game {
public:
    explicit Game(const fs::path& dir) : dir_(dir) {
        const fs::path out = dir.parent_path() / (dir.filename().string() + ".stdout");
        const fs::path err = dir.parent_path() / (dir.filename().string() + ".stderr");
        errPath_ = err;
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(126);
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (o < 0 || e < 0) ::_exit(126);
            ::dup2(o, STDOUT_FILENO);
            ::dup2(e, STDERR_FILENO);
            // Under the sanitizers: the system libraries' own lasting memory is not the game's leak; the
            // full unwind lets the report name them even after they are unloaded.
            ::setenv("LSAN_OPTIONS",
                     "fast_unwind_on_malloc=0:print_suppressions=0:suppressions=" QUILLMARK_LSAN_SUPPRESSIONS,
                     1);
            ::execl(QUILLMARK_GAME, QUILLMARK_GAME, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Game() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int sig) { ::kill(pid_, sig); }
    bool exited() {
        if (status_) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        return status_.has_value();
    }
    // The exit status once it has ended, -1 for a run killed by a signal.
    int exitStatus() const { return status_ && WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1; }
    std::string errors() const { return fileBytes(errPath_); }

private:
    fs::path dir_;
    fs::path errPath_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        // A window that goes away between two requests is no reason to end the test program.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "no X display: run this test under xvfb-run";
        ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0)
            << "xdotool is missing (apt-get install xdotool)";
    }
    void TearDown() override {
        if (display_) XCloseDisplay(display_);
    }

    fs::path dir(const std::string& name) {
        const fs::path p = scratch_.path() / name;
        fs::create_directories(p);
        return p;
    }

    // The game's window, once it is on the screen.
    Window findWindow() {
        Window found = 0;
        waitUntil([&] {
            Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return false;
            for (unsigned int i = 0; i < count && !found; ++i) {
                char* name = nullptr;
                XWindowAttributes attributes{};
                if (XFetchName(display_, children[i], &name) && name) {
                    if (std::string(name) == "QUILLMARK Crossword" &&
                        XGetWindowAttributes(display_, children[i], &attributes) &&
                        attributes.map_state == IsViewable) {
                        found = children[i];
                    }
                    XFree(name);
                }
            }
            if (children) XFree(children);
            return found != 0;
        });
        return found;
    }

    // The window's picture, scaled back down to 640x480 from its whole multiple.
    std::optional<Image> grab(Window window) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display_, window, &a)) return std::nullopt;
        const int k = std::min(a.width / 640, a.height / 480);
        if (k < 1) return std::nullopt;
        XImage* x = XGetImage(display_, window, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
        if (!x) return std::nullopt;
        const int ox = (a.width - 640 * k) / 2;
        const int oy = (a.height - 480 * k) / 2;
        Image image{640, 480, std::vector<std::uint8_t>(640 * 480 * 3)};
        for (int y = 0; y < 480; ++y) {
            for (int x0 = 0; x0 < 640; ++x0) {
                const unsigned long p = XGetPixel(x, ox + x0 * k, oy + y * k);
                std::uint8_t* out = &image.rgb[static_cast<std::size_t>(y * 640 + x0) * 3];
                out[0] = static_cast<std::uint8_t>((p & x->red_mask) >> 16);
                out[1] = static_cast<std::uint8_t>((p & x->green_mask) >> 8);
                out[2] = static_cast<std::uint8_t>(p & x->blue_mask);
            }
        }
        XDestroyImage(x);
        return image;
    }

    // Waits until the window shows exactly the expected picture; says how it differed when it never does.
    ::testing::AssertionResult showsPicture(Window window, const Image& expected, const char* moment) {
        std::string difference = "no picture could be read";
        const bool shown = waitUntil([&] {
            const auto image = grab(window);
            if (!image) return false;
            difference = firstDifference(*image, expected);
            return difference.empty();
        });
        if (shown) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << moment << ": the window never showed the headless picture; " << difference;
    }

    // Keys by their X names, typed into the focused window through XTEST.
    void type(Window window, const std::string& keys) {
        const std::string command =
            "xdotool windowfocus --sync " + std::to_string(window) + " key --delay 40 " + keys;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // What the window's close button does: the window manager's request to close.
    void requestClose(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XFlush(display_);
    }

    static std::vector<fs::path> screenshotsIn(const fs::path& d) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(d)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("quillmark-", 0) == 0 && entry.path().extension() == ".png")
                found.push_back(entry.path());
        }
        return found;
    }

    ScratchDir scratch_;
    Display* display_ = nullptr;
};

// A title key, arrows, letters in the top and the bottom half of the board, the solution view, a key to
// close it, Esc and Y: the window shows what the headless run shows, and saves the same bytes.
TEST_F(WindowRun, APlayedRunShowsTheHeadlessPicturesAndSavesTheSameFile) {
    const std::string play = " {right}{right}q{down}{down}{down}{down}{down}{down}{down}{down}{right}z";
    const Image title = shotOf(dir("shot-title"), "");
    const Image board = shotOf(dir("shot-play"), play);
    const Image solution = shotOf(dir("shot-solution"), play + "/");
    const Image closing = shotOf(dir("shot-closing"), play + "/x{esc}y");
    const std::string savedHeadless = fileBytes(dir("shot-closing") / "kribo12.sav");
    ASSERT_GE(savedHeadless.size(), 132u) << "the headless run saved no progress file";

    const fs::path gameDir = dir("game");
    Game game(gameDir);
    ASSERT_TRUE(game.started());
    const Window window = findWindow();
    ASSERT_NE(window, 0u) << "no window titled \"QUILLMARK Crossword\" appeared";

    EXPECT_TRUE(showsPicture(window, title, "title"));
    type(window, "space Right Right q Down Down Down Down Down Down Down Down Right z");
    EXPECT_TRUE(showsPicture(window, board, "letters typed"));
    type(window, "slash");
    EXPECT_TRUE(showsPicture(window, solution, "solution view"));
    type(window, "x Escape y");

    ASSERT_TRUE(waitUntil([&] { return fileBytes(gameDir / "kribo12.sav") == savedHeadless; }))
        << "the window's run did not save the headless run's bytes";
    // F12 on the closing page: the text page at its own size, as the headless run ends on it.
    type(window, "F12");
    std::vector<fs::path> shots;
    ASSERT_TRUE(waitUntil([&] { return !(shots = screenshotsIn(gameDir)).empty(); }))
        << "F12 wrote no picture";
    ASSERT_EQ(shots.size(), 1u);
    const auto page = readPng(shots[0]);
    ASSERT_TRUE(page.has_value()) << shots[0];
    EXPECT_EQ(firstDifference(*page, closing), "") << "closing page";
    EXPECT_FALSE(game.exited()) << "the closing page stays until a key";

    type(window, "space");
    ASSERT_TRUE(waitUntil([&] { return game.exited(); })) << "a key on the closing page did not end the run";
    EXPECT_EQ(game.exitStatus(), 0);
    EXPECT_EQ(game.errors(), "");
    EXPECT_EQ(fileBytes(gameDir / "kribo12.sav"), savedHeadless);
}

// Closing the window in play is Esc: the save question comes up. Closing it again there is N: the run ends
// and the progress file keeps its bytes.
TEST_F(WindowRun, ACloseInPlayAsksToSaveAndASecondCloseKeepsThePreviousFile) {
    const fs::path gameDir = dir("game");
    shotOf(gameDir, " q{esc}y");
    fs::remove(gameDir / "shot.png");
    const std::string previous = fileBytes(gameDir / "kribo12.sav");
    ASSERT_EQ(previous.size(), 132u);
    const auto previousTime = fs::last_write_time(gameDir / "kribo12.sav");

    // The expected pictures come from copies, so the game's own file is never touched by them.
    const fs::path copyPlay = dir("copy-play");
    const fs::path copyAsk = dir("copy-ask");
    fs::copy_file(gameDir / "kribo12.sav", copyPlay / "kribo12.sav");
    fs::copy_file(gameDir / "kribo12.sav", copyAsk / "kribo12.sav");
    const Image continued = shotOf(copyPlay, " c{left}");
    const Image asked = shotOf(copyAsk, " c{left}{esc}");

    Game game(gameDir);
    ASSERT_TRUE(game.started());
    const Window window = findWindow();
    ASSERT_NE(window, 0u);
    type(window, "space c Left");
    ASSERT_TRUE(showsPicture(window, continued, "continued game"));

    requestClose(window);
    EXPECT_TRUE(showsPicture(window, asked, "save question after a close"));
    EXPECT_FALSE(game.exited()) << "the first close must not end the run";

    requestClose(window);
    ASSERT_TRUE(waitUntil([&] { return game.exited(); })) << "the second close did not end the run";
    EXPECT_EQ(game.exitStatus(), 0);
    EXPECT_EQ(fileBytes(gameDir / "kribo12.sav"), previous);
    EXPECT_EQ(fs::last_write_time(gameDir / "kribo12.sav"), previousTime);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(gameDir))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"kribo12.sav"}) << "nothing else is left in the directory";
}

// SIGTERM is a close request too: at the title it ends the run through the closing page, and one more
// ends the closing page; no progress file is made.
TEST_F(WindowRun, ATerminateSignalAtTheTitleEndsThroughTheClosingPage) {
    const Image closing = shotOf(dir("shot-closing"), "{esc}");
    const Image title = shotOf(dir("shot-title"), "");
    const fs::path gameDir = dir("game");
    Game game(gameDir);
    ASSERT_TRUE(game.started());
    const Window window = findWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(showsPicture(window, title, "title"));

    game.signal(SIGTERM);
    std::vector<fs::path> shots;
    // The closing page is up once F12 writes a picture of the text page's size.
    ASSERT_TRUE(waitUntil([&] {
        type(window, "F12");
        shots = screenshotsIn(gameDir);
        for (const fs::path& shot : shots) {
            const auto page = readPng(shot);
            if (page && page->height == 400) return firstDifference(*page, closing).empty();
            fs::remove(shot);
        }
        return false;
    })) << "the closing page never came up";
    EXPECT_FALSE(game.exited());
    game.signal(SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return game.exited(); }));
    EXPECT_EQ(game.exitStatus(), 0);
    EXPECT_FALSE(fs::exists(gameDir / "kribo12.sav"));
}

TEST(WindowlessRun, WithoutADisplayItSaysSoAndEndsWithStatus1) {
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    const fs::path err = scratch.path() / "stderr";
    // Bounded: a run that found some display after all must not hold the suite.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout -s KILL 60 " +
                                std::string(QUILLMARK_GAME) + " >/dev/null 2>" + shellQuote(err.string());
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string message = fileBytes(err);
    const std::string start = "quillmark: cannot open a window: ";
    const std::string end =
        "; a graphical session (X11 or Wayland) is needed, and quillmark-shot renders screens without one\n";
    EXPECT_EQ(message.rfind(start, 0), 0u) << message;
    ASSERT_GE(message.size(), start.size() + end.size()) << message;
    EXPECT_EQ(message.substr(message.size() - end.size()), end) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << "one line";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(scratch.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"stderr"}) << "nothing else happened in the directory";
}

}  // namespace
}  // namespace quillmark
