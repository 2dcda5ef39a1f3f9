// Placeholder until the owning change lands.
#include "puzzle/puzzle.h"
namespace quillmark {
void moveRight() {}
void moveLeft() {}
void moveDown() {}
void moveUp() {}
void refreshCursorCell() {}
void drawCursorBar() {}
void eraseCursorBar() {}
}
