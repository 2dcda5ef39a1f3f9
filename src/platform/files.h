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

// Opens a file for writing that takes the place of name only when it is closed whole. The bytes go to
// a new file beside name; closeFile flushes it to the disk and renames it over name. When any step
// fails, from the open to the rename, the new file is removed and name keeps its old contents.
// An existing name that openForWriting would refuse (a directory, a file we may not write) is refused
// here too, with the same code.
Failure openForReplacing(std::string_view name);

// The operating system's reason for the latest failure of a file operation, for messages to the player.
std::string lastFileErrorText();

// Closes whatever file is open without writing anything more and forgets it; a file being replaced is
// removed and its name left as it was. For tests and a new run; ReplaceStepHook is the test's own and stays.
void resetFileState();

// For tests only: the steps of closing a replaced file. ReplaceStepHook, null in the program, is called
// after each, so a test can stop the process there and look at what is on the disk.
enum class ReplaceStep : std::uint8_t {
    Created,  // the new file exists, nothing written yet
    Written,  // every byte is written to the new file
    Flushed,  // the new file is on the disk
    Renamed,  // the new file has the old name
};
extern void (*ReplaceStepHook)(ReplaceStep step);

}  // namespace quillmark
