// Placeholder until the owning change lands.
#include "closing/closing.h"
namespace quillmark { void showClosingScreen() {} }
