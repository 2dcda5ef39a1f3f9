// Placeholder until the owning change lands.
#include "display/display.h"
namespace quillmark { void drawBoardScreen() {} void drawCaption() {} void drawKeyLegend() {} }
