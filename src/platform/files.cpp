// Placeholder until the owning change lands.
#include "platform/files.h"
namespace quillmark {
Failure openForReading(std::string_view) { return Failure::FileNotFound; }
Failure openForWriting(std::string_view) { return Failure::None; }
Failure readLine(std::string&, std::size_t) { return Failure::BadFileNameOrNumber; }
Failure readNumber(std::int16_t&) { return Failure::BadFileNameOrNumber; }
Failure writeLine(std::string_view) { return Failure::None; }
Failure writeNumber(int) { return Failure::None; }
Failure closeFile() { return Failure::None; }
std::string lastFileErrorText() { return ""; }
}
