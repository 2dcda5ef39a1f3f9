// Placeholder until the owning change lands.
#include "display/display.h"
namespace quillmark {
std::array<std::string, 27> LetterGlyphs;
std::int16_t LetterColour = 1;
void fillLetterGlyphs() {}
void drawLetter() {}
void eraseCell() {}
void enterLetter(const std::string&) {}
void clearEntry() {}
void resetDisplayState() {}
}
