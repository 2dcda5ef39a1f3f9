// The error trap of the run: failures after it is installed are recorded and the run goes on.
#pragma once

#include <cstdint>

#include "platform/failure.h"

namespace quillmark {

// The code of the latest failure caught by the trap; 0 until one is caught. Nothing resets it.
extern std::int16_t LastErrorCode;
// Set when the trap is in force; before that no failure is expected.
extern bool ErrorTrapInstalled;

void installErrorTrap();

// Every step that can fail passes its result here: with the trap in force a failure's code is kept
// in LastErrorCode and the caller goes on with its next step, as if the failed step had done nothing.
// Returns true when the step succeeded, so a caller can skip what depended on it.
bool trap(Failure result);

}  // namespace quillmark
