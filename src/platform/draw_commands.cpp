// Placeholder until the owning change lands.
#include "platform/screen.h"
namespace quillmark {
Failure Screen::drawCommands(std::string_view) { return Failure::None; }
void Screen::bindDrawVariable(const std::string& name, DrawVariable v) { drawVariables_[name] = v; }
void Screen::unbindDrawVariables() { drawVariables_.clear(); }
}
