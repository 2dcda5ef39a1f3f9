// Placeholder until the owning change lands.
#include "game/error_trap.h"
namespace quillmark {
std::int16_t LastErrorCode = 0;
bool ErrorTrapInstalled = false;
void installErrorTrap() { ErrorTrapInstalled = true; }
bool trap(Failure result) { if (result == Failure::None) return true; LastErrorCode = failureCode(result); return false; }
}
