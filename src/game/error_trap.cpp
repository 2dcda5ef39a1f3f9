// The error trap of the run: failures after it is installed are recorded and the run goes on.
#include "game/error_trap.h"

namespace quillmark {

std::int16_t LastErrorCode = 0;
bool ErrorTrapInstalled = false;
std::int16_t UntrappedErrorCode = 0;

void installErrorTrap() {
    ErrorTrapInstalled = true;
}

bool trap(Failure result) {
    if (result == Failure::None) return true;
    if (ErrorTrapInstalled) {
        LastErrorCode = failureCode(result);
    } else if (UntrappedErrorCode == 0) {
        // Before the trap nothing may fail. The step is still skipped, but the code stays out of
        // LastErrorCode: loadProgress reads that right after its open and must see only file codes.
        UntrappedErrorCode = failureCode(result);
    }
    return false;
}

void resetErrorTrap() {
    LastErrorCode = 0;
    ErrorTrapInstalled = false;
    UntrappedErrorCode = 0;
}

}  // namespace quillmark
