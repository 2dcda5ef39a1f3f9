// The run: title, lock keys, board set-up, resume, key loop, save question, closing page.
#pragma once

#include <cstdint>
#include <string>

namespace quillmark {

extern std::int16_t NumLockChanged;
extern std::int16_t CapsLockChanged;

// The program's entry point, over the Screen installed with installScreen. Returns the exit status
// when the run ends on the closing page, or when input closed while the run waited for a key.
int runGame();

std::string awaitTitleKey();

// Every global of every subsystem back to its program-start value; for tests and the shot tool.
void resetRunState();

}  // namespace quillmark
