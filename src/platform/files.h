// Sequential files: one file open at a time, lines ended by 13, 10, failures returned as codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace quillmark {

Failure openForReading(std::string_view name);
Failure openForWriting(std::string_view name);
// Reads one line into dest. maxKept bounds how many bytes of the line are kept (the rest of the
// line is read and dropped), so a huge line costs no memory. A failed read leaves dest as it was.
Failure readLine(std::string& dest, std::size_t maxKept = SIZE_MAX);
Failure readNumber(std::int16_t& dest);
Failure writeLine(std::string_view s);
Failure writeNumber(int n);
Failure closeFile();

// The operating system's reason for the latest failure of a file operation, for messages to the player.
std::string lastFileErrorText();

}  // namespace quillmark
