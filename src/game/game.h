// The run: title, lock keys, board set-up, resume, key loop, save question, closing page.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmark {

extern std::int16_t NumLockChanged;
extern std::int16_t CapsLockChanged;

// The bits of the keyboard flag byte that the run switches and restores.
inline constexpr std::uint8_t NumLockBit = 0x20;
inline constexpr std::uint8_t CapsLockBit = 0x40;

// Where the run is, as far as an outside observer (the shot tool, a test) can tell: what the player
// is being asked for when the run stops waiting for a key. Only the run and the closing page set it.
enum class RunPhase : std::uint8_t { Title, SetUp, Continue, Play, Solution, Save, Closing };
extern RunPhase CurrentPhase;
// "title", "setup", "continue", "play", "solution", "save" or "closing".
std::string_view runPhaseName(RunPhase phase);

// One count of the title prompt's blink is 1/7600 s of host clock time, so one cycle of 1600 counts
// shown and 6000 hidden takes a second: the prompt shows for about 0.21 s and hides for 0.79 s.
using TitleCounts = std::chrono::duration<std::int64_t, std::ratio<1, 7600>>;
inline constexpr int TitleShownCounts = 1600;
inline constexpr int TitleHiddenCounts = 6000;
// How long the host is asked to wait for that many counts, rounded up to its clock's microseconds.
constexpr std::chrono::microseconds titleWait(int counts) {
    return std::chrono::ceil<std::chrono::microseconds>(TitleCounts{counts});
}

// The program's entry point, over the Screen installed with installScreen. Returns the exit status
// when the run ends on the closing page, or when input closed while the run waited for a key.
int runGame();

// Blinks "Press Any Key..." until a key arrives and returns it; "" only when input has closed.
std::string awaitTitleKey();

// Every global of every subsystem back to its program-start value; for tests and the shot tool.
void resetRunState();

}  // namespace quillmark
