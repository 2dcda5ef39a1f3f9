// Placeholder until the owning change lands.
#include "platform/failure.h"
namespace quillmark { std::string_view failureMessage(Failure) { return ""; } }
