// The program's own screens: title, board screen, letters in the cells, the side panel.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quillmark {

// Indexed 1..26 for "A".."Z"; entry 0 stays empty. Filled by fillLetterGlyphs.
extern std::array<std::string, 27> LetterGlyphs;
// The colour letters are drawn in, referenced by the glyph strings' "c=" command; 1 before every letter.
extern std::int16_t LetterColour;

void showTitleScreen();

void drawBoardScreen();
void drawCaption();
void drawKeyLegend();

void fillLetterGlyphs();
void drawLetter();
void eraseCell();
void enterLetter(const std::string& key);
void clearEntry();

void showAdvert();
void showSolution();
void showSavePrompt();
void showContinuePrompt();

// Back to the state at program start (empty glyph table); for tests and a new run.
void resetDisplayState();

}  // namespace quillmark
