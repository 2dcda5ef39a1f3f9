// Whole runs of the game on the headless host, in throw-away directories, with what they left behind.
#include "support/run_fixture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "game/error_trap.h"
#include "persist/persist.h"
#include "platform/headless_host.h"
#include "platform/key_script.h"

namespace quillmark::testing {

namespace {

// Plays a key script through the whole game on a headless host, copies what it left into a
// GameRun, and helps a test say where a result departs from the expected one. A TempDir switches
// the process's current directory, so it has to be alive before runKeys for the game to run inside
// it. The comparison functions give an empty string for a match and otherwise describe the first
// difference, so a test can compare with "" and print the reason.
std::filesystem::path tempRoot() {
    if (const char* dir = std::getenv("QUILLMARK_TEST_TMP"); dir != nullptr && *dir != '\0') return dir;
    return std::filesystem::temp_directory_path() / "quillmark-tests";
}

}  // namespace

TempDir::TempDir() : previous_(std::filesystem::current_path()) {
    static std::atomic<int> counter{0};
    const auto root = tempRoot();
    std::filesystem::create_directories(root);
    // create_directory returns false for a name that already exists, such as one left by an
    // earlier process with the same id, and the next counter value is tried: run-4711-0 taken
    // leads to run-4711-1. Other failures throw and end the loop.
    for (;;) {
        path_ = root / ("run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(path_)) break;
    }
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The directory is left before it is removed, and the error_code overloads keep the destructor
    // from throwing.
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

GameRun runKeys(std::string_view keys, std::uint8_t flags) {
    GameRun run;
    std::string error;
    const auto script = parseKeyScript(keys, &error);
    EXPECT_TRUE(script.has_value()) << error;
    // ASSERT_TRUE can't be used in a function that returns a value, so the failure is recorded
    // above and the run goes back with its defaults, status -1 among them.
    if (!script) return run;

    HeadlessHost host(flags);
    // The whole script is queued in order before runGame starts; a nonzero toggle marks a change
    // of the keyboard flags instead of a key.
    for (const KeyScriptItem& item : *script) {
        if (item.toggle != 0) {
            host.pushFlagToggle(item.toggle);
        } else {
            host.pushKey(item.key);
        }
    }
    Screen& s = installScreen(host);
    // The run's state lives in globals that outlast a run, so a second run in one process must not
    // start from what the first one left.
    resetRunState();
    run.status = runGame();

    run.phase = CurrentPhase;
    run.mode = s.mode;
    // Display contents are copied because the host ends with this function.
    run.pixels.assign(s.pixels().begin(), s.pixels().end());
    run.cells.assign(s.cells().begin(), s.cells().end());
    run.textCursor = s.textCursor;
    run.flags = host.keyboardFlags();
    run.ended = host.ended();
    run.exitStatus = host.exitStatus();
    run.lastErrorCode = LastErrorCode;
    run.untrappedErrorCode = UntrappedErrorCode;
    run.numLockChanged = NumLockChanged;
    run.capsLockChanged = CapsLockChanged;
    run.cursor = CursorState;
    run.entries = CellEntries;
    run.saveFailureReason = SaveFailureReason;
    return run;
}

std::string firstPixelDifference(const std::vector<std::uint8_t>& actual,
                                 const std::vector<std::uint8_t>& expected) {
    if (actual.size() != expected.size()) {
        return "sizes differ: " + std::to_string(actual.size()) + " against " +
               std::to_string(expected.size());
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            std::ostringstream out;
            out << "(" << i % ScreenWidth << ", " << i / ScreenWidth << "): " << int{actual[i]} << " against "
                << int{expected[i]};
            return out.str();
        }
    }
    return "";
}

std::string firstCellDifference(const std::vector<TextCell>& actual, const std::vector<TextCell>& expected) {
    if (actual.size() != expected.size()) {
        return "sizes differ: " + std::to_string(actual.size()) + " against " +
               std::to_string(expected.size());
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (!(actual[i] == expected[i])) {
            std::ostringstream out;
            // Rows and columns count from 1: on 80 columns, index 81 is row 2, column 2. std::hex
            // stays in force on the stream, hence std::dec before the next character code.
            out << "row " << i / TextColumns + 1 << ", column " << i % TextColumns + 1 << ": character "
                << int{actual[i].character} << " attribute 0x" << std::hex << int{actual[i].attribute}
                << std::dec << " against character " << int{expected[i].character} << " attribute 0x"
                << std::hex << int{expected[i].attribute};
            return out.str();
        }
    }
    return "";
}

std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

RgbImage readPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
    // The format is set between the two libpng calls: the first fills in the file's own format,
    // and this one makes the second convert to three bytes a pixel. PNG_IMAGE_SIZE depends on it
    // too.
    image.format = PNG_FORMAT_RGB;
    RgbImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return {};
    }
    return result;
}

std::string firstRgbDifference(const RgbImage& actual, const RgbImage& expected) {
    if (actual.width != expected.width || actual.height != expected.height) {
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + " against " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    }
    for (std::size_t i = 0; i + 2 < actual.rgb.size(); i += 3) {
        if (actual.rgb[i] != expected.rgb[i] || actual.rgb[i + 1] != expected.rgb[i + 1] ||
            actual.rgb[i + 2] != expected.rgb[i + 2]) {
            // Three bytes make one pixel: with a width of 640, i = 1926 gives p = 642, which is
            // column 2 of row 1.
            const std::size_t p = i / 3;
            std::ostringstream out;
            out << "first differing pixel (" << p % static_cast<std::size_t>(actual.width) << ", "
                << p / static_cast<std::size_t>(actual.width) << "): rgb(" << int{actual.rgb[i]} << ","
                << int{actual.rgb[i + 1]} << "," << int{actual.rgb[i + 2]} << ") against rgb("
                << int{expected.rgb[i]} << "," << int{expected.rgb[i + 1]} << "," << int{expected.rgb[i + 2]}
                << ")";
            return out.str();
        }
    }
    return "";
}

RgbImage diffImage(const RgbImage& actual, const RgbImage& expected) {
    // The result takes its size from the expected image. Pixels are matched by byte position, and
    // those past the end of actual count as different.
    RgbImage diff = expected;
    for (std::size_t i = 0; i + 2 < diff.rgb.size(); i += 3) {
        const bool same = i + 2 < actual.rgb.size() && actual.rgb[i] == expected.rgb[i] &&
                          actual.rgb[i + 1] == expected.rgb[i + 1] &&
                          actual.rgb[i + 2] == expected.rgb[i + 2];
        if (same) {
            for (std::size_t k = 0; k < 3; ++k)
                diff.rgb[i + k] = static_cast<std::uint8_t>(diff.rgb[i + k] / 4);
        } else {
            diff.rgb[i] = 255;
            diff.rgb[i + 1] = 0;
            diff.rgb[i + 2] = 255;
        }
    }
    return diff;
}

bool writeRgbPng(const RgbImage& image, const std::filesystem::path& path) {
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(image.width);
    out.height = static_cast<png_uint_32>(image.height);
    out.format = PNG_FORMAT_RGB;
    // A row stride of 0 means tightly packed rows, so rgb must hold width * height * 3 bytes.
    return png_image_write_to_file(&out, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}

}  // namespace quillmark::testing
