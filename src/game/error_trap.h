// The error trap of the run: failures after it is installed are recorded and the run goes on.
#pragma once

#include <cstdint>

#include "platform/failure.h"

namespace quillmark {

// The code of the latest failure caught by the trap; 0 until one is caught. Nothing resets it.
extern std::int16_t LastErrorCode;
// Set when the trap is in force; before that no failure is expected.
extern bool ErrorTrapInstalled;
// The code of the first failure that happened before the trap was installed, 0 while there was none.
// The set-up draws fixed pictures, so a code here is a fault of the program; tests look at it.
extern std::int16_t UntrappedErrorCode;

void installErrorTrap();

// Every step that can fail passes its result here: with the trap in force a failure's code is kept
// in LastErrorCode and the caller goes on with its next step, as if the failed step had done nothing.
// Returns true when the step succeeded, so a caller can skip what depended on it.
bool trap(Failure result);

// LastErrorCode, UntrappedErrorCode and the trap itself back to their program-start state.
void resetErrorTrap();

}  // namespace quillmark
