// Placeholder until the owning change lands.
#include "persist/persist.h"
namespace quillmark {
std::int16_t SavedCursorCell = 0;
std::int16_t ProgressFound = 0;
std::int16_t CursorRestored = 0;
std::string SaveFailureReason;
void loadProgress() {}
void askContinue() {}
void askSave() {}
void saveProgress() {}
void resetPersistState() {}
}
