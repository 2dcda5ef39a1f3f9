// Placeholder until the owning change lands.
#include "display/display.h"
namespace quillmark { void showAdvert() {} void showSolution() {} void showSavePrompt() {} void showContinuePrompt() {} }
