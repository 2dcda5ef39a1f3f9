// The game in a window: opens the SDL host, runs the game, leaves the closing page on screen and terminal.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "closing/closing.h"
#include "game/game.h"
#include "logo_icon.h"
#include "platform/screen.h"
#include "platform/sdl_host.h"

int main() {
    using namespace quillmark;
    std::string reason;
    auto host = SdlHost::open(&reason);
    if (!host) {
        std::fprintf(stderr,
                     "quillmark: cannot open a window: %s; a graphical session (X11 or Wayland) is needed, "
                     "and quillmark-shot renders screens without one\n",
                     reason.c_str());
        return 1;
    }
    // A close request never loses a game the player has not been asked about: in play it is Esc, which
    // brings up the save question; in the solution view it closes the view first; at the save question
    // it is N, and anywhere else it ends the run through the closing page, the progress file untouched.
    bool runOver = false;
    host->setCloseHandler([&runOver]() -> std::vector<std::string> {
        if (runOver) return {};
        switch (CurrentPhase) {
            case RunPhase::Title:
            case RunPhase::SetUp:
            case RunPhase::Play:
                return {"\x1b"};
            case RunPhase::Solution:
                return {"\x1b", "\x1b"};
            case RunPhase::Continue:
            case RunPhase::Save:
            case RunPhase::Closing:
                return {};
        }
        return {};
    });
    const IconImage icon = drawLogoIcon();
    host->setIcon(icon.width, icon.height, icon.rgba.data());
    installScreen(*host);
    int status = runGame();
    runOver = true;
    // Input that closed in the middle of the run (at the save question that means N) still ends it
    // the way every run ends.
    if (!host->ended()) showClosingScreen();
    if (host->ended()) status = host->exitStatus();
    screen().present();

    // The closing page stays in the window until the player has read it.
    while (!host->inputClosed() && host->waitForKey().empty()) {
    }

    const FrameView page = host->lastFrame();
    if (page.mode == DisplayMode::TextMode && isatty(STDOUT_FILENO)) {
        const std::string text = terminalPage(page.cells);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    return status;
}
