// The fixed messages of the failure codes.
#include "platform/failure.h"

namespace quillmark {

// Maps a failure code to constant text through one switch, keeping no state. Each returned view
// refers to a string literal, so it stays valid for the whole run and the caller has nothing to
// free. In files.cpp, failPlain copies this text as the reason when there is no system error to
// quote.
std::string_view failureMessage(Failure code) {
    switch (code) {
        // clang-format off
        case Failure::None:                return "";
        case Failure::IllegalFunctionCall: return "Illegal function call";
        case Failure::OutOfMemory:         return "Out of memory";
        case Failure::TypeMismatch:        return "Type mismatch";
        case Failure::BadFileNameOrNumber: return "Bad file name or number";
        case Failure::FileNotFound:        return "File not found";
        case Failure::BadFileMode:         return "Bad file mode";
        case Failure::DiskFull:            return "Disk full";
        case Failure::InputPastEndOfFile:  return "Input past end of file";
        case Failure::BadFileName:         return "Bad file name";
        case Failure::TooManyFiles:        return "Too many files";
        case Failure::PermissionDenied:    return "Permission denied";
        case Failure::PathFileAccessError: return "Path/File access error";
        case Failure::PathNotFound:        return "Path not found";
            // clang-format on
    }
    // Reached only by a value that matches no enumerator, such as 6 cast to Failure.
    return "Unprintable error";
}

}  // namespace quillmark
