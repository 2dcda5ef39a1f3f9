// The progress file "kribo12.sav": resume at start, save at the end.
#pragma once

#include <cstdint>
#include <string>

namespace quillmark {

extern std::int16_t SavedCursorCell;
extern std::int16_t ProgressFound;
extern std::int16_t CursorRestored;

void loadProgress();
void askContinue();
void askSave();
void saveProgress();

// Why the last save failed, "" when it did not fail (or no save was tried).
extern std::string SaveFailureReason;

void resetPersistState();

}  // namespace quillmark
