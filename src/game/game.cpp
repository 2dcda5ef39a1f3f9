// Placeholder until the owning change lands.
#include "game/game.h"
namespace quillmark {
std::int16_t NumLockChanged = 0;
std::int16_t CapsLockChanged = 0;
int runGame() { return 0; }
std::string awaitTitleKey() { return ""; }
void resetRunState() {}
}
