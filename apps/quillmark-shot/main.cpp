// quillmark-shot: runs the whole game on the headless host with scripted keys and saves the display as PNG.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "game/game.h"
#include "platform/headless_host.h"
#include "platform/key_script.h"
#include "platform/png_output.h"
#include "platform/screen.h"

namespace {

// Runs one scripted game from the command line to a picture file. The options are read first, then
// the key script is parsed and queued on a headless host, the game runs on it, and the last frame
// is written as PNG. Bad arguments or a bad script end with status 2 before the game starts; a
// directory that cannot be entered or a picture that cannot be written gives 1. On success the
// final phase and the keyboard flags go to stdout.
constexpr std::string_view Usage =
    "usage: quillmark-shot [--dir DIR] [--keys KEYS] [--flags 0xNN] --out FILE.png";

int usageError(const std::string& why) {
    std::fprintf(stderr, "quillmark-shot: %s; %.*s\n", why.c_str(), static_cast<int>(Usage.size()),
                 Usage.data());
    return 2;
}

// "0x" and one or two hex digits.
bool parseFlags(std::string_view text, std::uint8_t& flags) {
    // The length limit keeps the value within one byte, so the cast at the end drops no bits.
    if (text.size() < 3 || text.size() > 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    unsigned value = 0;
    for (char c : text.substr(2)) {
        // Each digit moves the earlier ones up by four bits: "0x2A" gives 2, then 2 * 16 + 10 =
        // 42.
        value *= 16;
        if (c >= '0' && c <= '9') {
            value += static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value += static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            value += static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
    }
    // Written only once every digit has passed, so a rejected text leaves the caller's flags as
    // they were.
    flags = static_cast<std::uint8_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    std::string keys;
    std::string out;
    std::uint8_t flags = 0x00;
    bool haveDir = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option != "--dir" && option != "--keys" && option != "--flags" && option != "--out") {
            return usageError("unknown option \"" + std::string(option) + "\"");
        }
        if (i + 1 >= argc) return usageError("option " + std::string(option) + " needs a value");
        // The next argument is taken as the value even if it begins with "--". A repeated option
        // overwrites the earlier value.
        const std::string value = argv[++i];
        if (option == "--dir") {
            dir = value;
            // Kept apart from dir so that an empty --dir value still counts as given.
            haveDir = true;
        } else if (option == "--keys") {
            keys = value;
        } else if (option == "--flags") {
            if (!parseFlags(value, flags)) return usageError("bad flag byte \"" + value + "\"");
        } else {
            out = value;
        }
    }
    if (out.empty()) return usageError("--out FILE.png is required");

    std::string error;
    const auto script = quillmark::parseKeyScript(keys, &error);
    if (!script) return usageError(error);

    // The picture goes where the caller meant, relative to where the tool was started.
    std::error_code ec;
    // Must come before current_path below: a relative path is resolved against the directory
    // current at this moment.
    const std::filesystem::path outPath = std::filesystem::absolute(out, ec);
    if (ec) return usageError("bad output path \"" + out + "\"");
    if (haveDir) {
        std::filesystem::current_path(dir, ec);
        if (ec) {
            std::fprintf(stderr, "quillmark-shot: cannot enter directory %s: %s\n", dir.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }

    quillmark::HeadlessHost host(flags);
    // The whole script is queued before runGame, in script order; an item with a nonzero toggle
    // changes flags, any other is a key.
    for (const quillmark::KeyScriptItem& item : *script) {
        if (item.toggle != 0) {
            host.pushFlagToggle(item.toggle);
        } else {
            host.pushKey(item.key);
        }
    }
    quillmark::Screen& screen = quillmark::installScreen(host);
    quillmark::resetRunState();
    quillmark::runGame();

    std::string reason;
    if (!quillmark::writePng(screen.frame(), outPath.string(), &reason)) {
        std::fprintf(stderr, "quillmark-shot: cannot write %s: %s\n", outPath.string().c_str(),
                     reason.c_str());
        return 1;
    }
    const std::string_view state = quillmark::runPhaseName(quillmark::CurrentPhase);
    std::printf("state: %.*s\n", static_cast<int>(state.size()), state.data());
    // Read back from the host after the run, not copied from the --flags value.
    std::printf("flags: 0x%02X\n", static_cast<unsigned>(host.keyboardFlags()));
    return 0;
}
