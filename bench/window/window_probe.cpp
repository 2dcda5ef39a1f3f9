// Drives one window program from outside, as a player's X server sees it: starts it, types keys through
// XTEST, reads the window's pixels back until the expected picture is up, and reads its processor time.
//
//   quillmark-bench-window-probe --title NAME [--dir DIR] STEP... -- PROGRAM [ARG...]
//   --first PICTURE          start to the first frame showing PICTURE           prints "start_ms <ms>"
//   --send KEY PICTURE       a key, then wait for PICTURE (not timed)
//   --keys N K1 P1 K2 P2     N keys, K1 and K2 in turn, each timed to its picture  prints "key_ms <ms>" each
//   --idle LABEL SECONDS     processor time over SECONDS of waiting                prints "cpu <label> <%>"
// A PICTURE is a 640x480 PNG or a colour "#rrggbb" over the whole frame. KEY is an X key name ("Right").
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: the X headers define macros (None, Bool, Status) that other headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int Width = 640;
constexpr int Height = 480;
// Generous: the machine may be busy; every wait ends as soon as its picture is up.
constexpr auto Patience = 20s;
// Between two looks at the window: short against a frame's few milliseconds, long enough to leave the
// processors to the program and the X server.
constexpr auto PollInterval = 200us;
constexpr const char* WindowGone = "the window went away";

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "quillmark-bench-window-probe: %s\n", message.c_str());
    std::exit(2);
}

struct Picture {
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, Width x Height
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * Width + x)]; }
};

Picture loadPicture(const std::string& source) {
    Picture p;
    p.rgb.assign(std::size_t{Width} * Height, 0);
    if (!source.empty() && source[0] == '#') {
        std::fill(p.rgb.begin(), p.rgb.end(),
                  static_cast<std::uint32_t>(std::stoul(source.substr(1), nullptr, 16)));
        return p;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, source.c_str())) fail("cannot read " + source);
    image.format = PNG_FORMAT_RGB;
    if (image.width != Width || image.height != Height) fail(source + " is not 640x480");
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) fail("cannot read " + source);
    for (std::size_t i = 0; i < p.rgb.size(); ++i)
        p.rgb[i] =
            std::uint32_t{bytes[i * 3]} << 16 | std::uint32_t{bytes[i * 3 + 1]} << 8 | bytes[i * 3 + 2];
    return p;
}

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The program's processor time so far (user and system, all its threads), in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces: the fields are counted from its closing parenthesis.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) fail("cannot read /proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // After the name: state is field 3, utime field 14, stime field 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) utime = std::stoull(field);
        if (n == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class Probe {
public:
    Probe(std::string title, std::string dir, std::vector<char*> program)
        : title_(std::move(title)), dir_(std::move(dir)), program_(std::move(program)) {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display_ = XOpenDisplay(nullptr);
        if (!display_) fail("no X display: run under xvfb-run");
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) fail("the X server has no XTEST");
    }
    ~Probe() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        XCloseDisplay(display_);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // Starts the program and waits for its first frame; the time runs from just before the fork.
    double first(const Picture& expected) {
        const auto t0 = Clock::now();
        start();
        const Picture black{std::vector<std::uint32_t>(std::size_t{Width} * Height, 0)};
        waitFor(expected, black, t0, "the first frame");
        const double ms = msSince(t0);
        shown_ = expected;
        return ms;
    }

    // Types one key and returns the time until its picture is up.
    double key(const std::string& name, const Picture& expected) {
        if (!pid_) startAndFindWindow();
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
        if (code == 0) fail("no key named " + name);
        XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
        const auto t0 = Clock::now();
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);
        waitFor(expected, shown_, t0, "the picture after " + name);
        const double ms = msSince(t0);
        shown_ = expected;
        return ms;
    }

    // The share of one processor the program used over the given time, in percent.
    double idle(double seconds) {
        if (!pid_) startAndFindWindow();
        // Whatever the last picture set going has settled first.
        std::this_thread::sleep_for(500ms);
        const double c0 = cpuSeconds(pid_);
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double c1 = cpuSeconds(pid_);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        return 100.0 * (c1 - c0) / wall;
    }

private:
    void startAndFindWindow() {
        start();
        const auto end = Clock::now() + Patience;
        while (!findWindow()) {
            if (Clock::now() > end) fail("no window titled \"" + title_ + "\" appeared");
            std::this_thread::sleep_for(PollInterval);
        }
    }

    void start() {
        pid_ = ::fork();
        if (pid_ < 0) fail("cannot fork");
        if (pid_ == 0) {
            if (!dir_.empty() && ::chdir(dir_.c_str()) != 0) ::_exit(126);
            ::execv(program_[0], program_.data());
            ::_exit(127);
        }
    }

    bool findWindow() {
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return false;
        Window found = 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes a{};
            if (XFetchName(display_, children[i], &name) && name) {
                if (title_ == name && XGetWindowAttributes(display_, children[i], &a) &&
                    a.map_state == IsViewable)
                    found = children[i];
                XFree(name);
            }
        }
        if (children) XFree(children);
        window_ = found;
        return found != 0;
    }

    // Waits until the window shows `expected` in a small patch where it differs from `before`: the window
    // takes each frame whole in one request, so one patch that has turned means the frame is up.
    void waitFor(const Picture& expected, const Picture& before, Clock::time_point t0,
                 const std::string& what) {
        int x0 = -1, y0 = -1;
        for (int i = 0; i < Width * Height && x0 < 0; ++i) {
            if (expected.rgb[static_cast<std::size_t>(i)] != before.rgb[static_cast<std::size_t>(i)])
                x0 = i % Width, y0 = i / Width;
        }
        if (x0 < 0) fail(what + " is the picture already shown: nothing to wait for");
        const int left = std::max(0, x0 - 24), right = std::min(Width, x0 + 24);
        const int top = y0, bottom = std::min(Height, y0 + 32);
        std::string difference = "no window";
        for (;;) {
            if (window_ || findWindow()) {
                difference = differenceIn(expected, left, top, right, bottom);
                if (difference.empty()) return;
                // A window made anew (a program may do so while it picks its renderer) is found again.
                if (difference == WindowGone) window_ = 0;
            }
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                fail(what + " never came up: the program ended");
            }
            if (Clock::now() - t0 > Patience) fail(what + " never came up: " + difference);
            std::this_thread::sleep_for(PollInterval);
        }
    }

    // "" when the window shows `expected` over the picture's rectangle, else where it first does not.
    std::string differenceIn(const Picture& expected, int left, int top, int right, int bottom) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display_, window_, &a)) return WindowGone;
        const int k = std::min(a.width / Width, a.height / Height);
        if (k < 1) return "the window is smaller than the picture";
        const int ox = (a.width - Width * k) / 2 + left * k;
        const int oy = (a.height - Height * k) / 2 + top * k;
        XImage* image = XGetImage(display_, window_, ox, oy, static_cast<unsigned>((right - left) * k),
                                  static_cast<unsigned>((bottom - top) * k), AllPlanes, ZPixmap);
        if (!image) return "the window could not be read";
        std::string difference;
        for (int y = top; y < bottom && difference.empty(); ++y) {
            for (int x = left; x < right; ++x) {
                const unsigned long p = XGetPixel(image, (x - left) * k, (y - top) * k);
                const std::uint32_t rgb = static_cast<std::uint32_t>(p & 0xFFFFFFu);
                if (rgb != expected.at(x, y)) {
                    char text[96];
                    std::snprintf(text, sizeof text, "at x %d, y %d the window shows %06X, expected %06X", x,
                                  y, rgb, expected.at(x, y));
                    difference = text;
                    break;
                }
            }
        }
        XDestroyImage(image);
        return difference;
    }

    std::string title_;
    std::string dir_;
    std::vector<char*> program_;
    Display* display_ = nullptr;
    Window window_ = 0;
    pid_t pid_ = 0;
    Picture shown_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string title, dir;
    std::vector<std::vector<std::string>> steps;
    int i = 1;
    auto need = [&](int n) {
        if (i + n >= argc) fail(std::string(argv[i]) + " needs " + std::to_string(n) + " arguments");
    };
    for (; i < argc && std::string(argv[i]) != "--"; ++i) {
        const std::string arg = argv[i];
        int n = 0;
        if (arg == "--title" || arg == "--dir" || arg == "--first")
            n = 1;
        else if (arg == "--send" || arg == "--idle")
            n = 2;
        else if (arg == "--keys")
            n = 5;
        else
            fail("unknown option " + arg);
        need(n);
        if (arg == "--title")
            title = argv[i + 1];
        else if (arg == "--dir")
            dir = argv[i + 1];
        else
            steps.emplace_back(argv + i, argv + i + n + 1);
        i += n;
    }
    if (i + 1 >= argc || title.empty()) fail("usage: --title NAME [--dir DIR] STEP... -- PROGRAM [ARG...]");
    std::vector<char*> program(argv + i + 1, argv + argc);
    program.push_back(nullptr);

    Probe probe(title, dir, program);
    for (const auto& step : steps) {
        if (step[0] == "--first") {
            std::printf("start_ms %.3f\n", probe.first(loadPicture(step[1])));
        } else if (step[0] == "--send") {
            probe.key(step[1], loadPicture(step[2]));
        } else if (step[0] == "--keys") {
            const int n = std::stoi(step[1]);
            const Picture p1 = loadPicture(step[3]), p2 = loadPicture(step[5]);
            for (int k = 0; k < n; ++k) {
                const bool odd = k % 2 == 1;
                std::printf("key_ms %.3f\n", probe.key(odd ? step[4] : step[2], odd ? p2 : p1));
                std::fflush(stdout);
                // A pause as a player's between two keys, so each key meets a waiting program.
                std::this_thread::sleep_for(30ms);
            }
        } else if (step[0] == "--idle") {
            std::printf("cpu %s %.3f\n", step[1].c_str(), probe.idle(std::stod(step[2])));
        }
        std::fflush(stdout);
    }
    return 0;
}
