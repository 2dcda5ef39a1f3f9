// Placeholder until the owning change lands.
#include "puzzle/puzzle.h"
namespace quillmark {
CursorRecord CursorState;
std::array<std::string, WhiteCellCount + 1> CellEntries;
std::optional<CellPosition> cellOrigin(int) { return std::nullopt; }
std::optional<WordIndex> acrossIndexOf(int) { return std::nullopt; }
std::optional<WordIndex> downIndexOf(int) { return std::nullopt; }
std::optional<ClueNumber> acrossClueNumberOf(int) { return std::nullopt; }
std::optional<ClueNumber> downClueNumberOf(int) { return std::nullopt; }
void resetPuzzleState() {}
}
