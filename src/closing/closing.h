// The closing page in the text mode, the restore of the lock keys and the end of the run.
#pragma once

namespace quillmark {

void showClosingScreen();

}  // namespace quillmark
