// Placeholder until the owning change lands.
#include "puzzle/puzzle.h"
namespace quillmark {
std::array<std::string, WordCount + 1> AcrossClues;
std::array<std::string, WordCount + 1> DownClues;
void fillClueTables() {}
void showAcrossClue() {}
void showDownClue() {}
void showClueLines() {}
}
