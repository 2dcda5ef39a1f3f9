// Failure codes of the platform operations: small integers with fixed messages, returned as values.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillmark {

// Every platform operation that can fail returns one of these; None means it did what was asked.
enum class Failure : std::int16_t {
    None = 0,
    IllegalFunctionCall = 5,
    OutOfMemory = 7,
    TypeMismatch = 13,
    BadFileNameOrNumber = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    DiskFull = 61,
    InputPastEndOfFile = 62,
    BadFileName = 64,
    TooManyFiles = 67,
    PermissionDenied = 70,
    PathFileAccessError = 75,
    PathNotFound = 76,
};

// The fixed message of a code, for example "Illegal function call" for 5.
std::string_view failureMessage(Failure code);

constexpr std::int16_t failureCode(Failure f) {
    return static_cast<std::int16_t>(f);
}

}  // namespace quillmark
