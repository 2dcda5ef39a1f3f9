// Sequential files over POSIX descriptors: one file at a time, the line and number rules, and the
// system's errors mapped to the program's failure codes in one table.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace quillmark {

void (*ReplaceStepHook)(ReplaceStep step) = nullptr;

namespace {

enum class FileMode : std::uint8_t { Closed, Reading, Writing, Replacing };

// What was being done when the system refused: the same error means different things then.
enum class Action : std::uint8_t { OpenForReading, OpenForWriting, Transfer };

struct ErrorRow {
    int error;
    Failure openForReading;
    Failure openForWriting;
    Failure transfer;  // reading, writing, flushing, closing, renaming
};

using enum Failure;

// An error that is not in the table is a refusal of the file as such.
// clang-format off
constexpr ErrorRow ErrorTable[] = {
//   error          opening for reading   opening for writing   reading or writing
    {ENOENT,        FileNotFound,         PathNotFound,         PathFileAccessError},
    {ENOTDIR,       PathNotFound,         PathNotFound,         PathFileAccessError},
    {EACCES,        PathFileAccessError,  PathFileAccessError,  PermissionDenied},
    {EPERM,         PathFileAccessError,  PathFileAccessError,  PermissionDenied},
    {EROFS,         PathFileAccessError,  PathFileAccessError,  PermissionDenied},
    {ETXTBSY,       PathFileAccessError,  PathFileAccessError,  PermissionDenied},
    {EISDIR,        PathFileAccessError,  PathFileAccessError,  PathFileAccessError},
    {ENOSPC,        DiskFull,             DiskFull,             DiskFull},
    {EDQUOT,        DiskFull,             DiskFull,             DiskFull},
    {EFBIG,         DiskFull,             DiskFull,             DiskFull},
    {EMFILE,        TooManyFiles,         TooManyFiles,         TooManyFiles},
    {ENFILE,        TooManyFiles,         TooManyFiles,         TooManyFiles},
    {EINVAL,        BadFileName,          BadFileName,          PathFileAccessError},
    {ENAMETOOLONG,  BadFileName,          BadFileName,          BadFileName},
    {ELOOP,         BadFileName,          BadFileName,          BadFileName},
    {EILSEQ,        BadFileName,          BadFileName,          BadFileName},
};
// clang-format on

Failure mapError(int error, Action action) {
    for (const ErrorRow& row : ErrorTable) {
        if (row.error != error) continue;
        switch (action) {
            case Action::OpenForReading:
                return row.openForReading;
            case Action::OpenForWriting:
                return row.openForWriting;
            case Action::Transfer:
                return row.transfer;
        }
    }
    return PathFileAccessError;
}

constexpr int EndOfFile = -1;
constexpr int ReadError = -2;
constexpr std::size_t ReadChunk = 64 * 1024;
constexpr unsigned char CarriageReturn = 13;
constexpr unsigned char LineFeed = 10;
constexpr unsigned char EndOfFileByte = 26;

struct OpenFile {
    FileMode mode = FileMode::Closed;
    int fd = -1;
    // Replacing: the name to take over, the new file beside it, and the first write that failed.
    std::string name;
    std::string tempName;
    Failure spoiled = None;
    // Reading: a window of the file; bufferOffset is the file offset of buffer[0].
    std::vector<unsigned char> buffer;
    std::size_t pos = 0;
    std::size_t len = 0;
    off_t bufferOffset = 0;
    int readErrno = 0;
};

OpenFile File;
std::string LastErrorText;

Failure failWith(Failure code, std::string text) {
    LastErrorText = std::move(text);
    return code;
}
Failure failSystem(int error, Action action) {
    return failWith(mapError(error, action), std::strerror(error));
}
Failure failPlain(Failure code) {
    return failWith(code, std::string(failureMessage(code)));
}

void step(ReplaceStep s) {
    if (ReplaceStepHook != nullptr) ReplaceStepHook(s);
}

// The directory part of a name, "." for a bare name.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The checks every open makes before it asks the system: one file at a time, and a name at all.
Failure checkName(std::string_view name) {
    // The program has one file number; while it is taken no other file can be opened.
    if (File.mode != FileMode::Closed) return failWith(TooManyFiles, "A file is already open");
    if (name.empty()) return failPlain(BadFileNameOrNumber);
    if (name.find('\0') != std::string_view::npos) return failPlain(BadFileName);
    return None;
}

// ---- reading ----

off_t readOffset() {
    return File.bufferOffset + static_cast<off_t>(File.pos);
}

// The next byte without taking it; EndOfFile at the end (a byte 26 is the end and stays there),
// ReadError when the system refused (its errno kept in readErrno).
int peekByte() {
    if (File.pos == File.len) {
        File.bufferOffset += static_cast<off_t>(File.len);
        File.pos = 0;
        File.len = 0;
        ssize_t n;
        do {
            n = ::read(File.fd, File.buffer.data(), File.buffer.size());
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            File.readErrno = errno;
            return ReadError;
        }
        if (n == 0) return EndOfFile;
        File.len = static_cast<std::size_t>(n);
    }
    const unsigned char b = File.buffer[File.pos];
    return b == EndOfFileByte ? EndOfFile : b;
}

void takeByte() {
    ++File.pos;
}

// A failed read changes nothing: the next read starts where this one did.
void rewindTo(off_t offset) {
    const off_t bufferEnd = File.bufferOffset + static_cast<off_t>(File.len);
    if (offset >= File.bufferOffset && offset <= bufferEnd) {
        File.pos = static_cast<std::size_t>(offset - File.bufferOffset);
        return;
    }
    ::lseek(File.fd, offset, SEEK_SET);
    File.bufferOffset = offset;
    File.pos = 0;
    File.len = 0;
}

Failure checkReadable() {
    if (File.mode == FileMode::Closed) return failPlain(BadFileNameOrNumber);
    if (File.mode != FileMode::Reading) return failPlain(BadFileMode);
    return None;
}

// Passes over the bytes of a line that are no longer kept, a buffer at a time, up to its carriage
// return or a byte 26, so a line of many megabytes costs a scan and no more.
void skipUnkeptBytes() {
    for (;;) {
        const unsigned char* from = File.buffer.data() + File.pos;
        const unsigned char* end = File.buffer.data() + File.len;
        const auto* stop = static_cast<const unsigned char*>(std::memchr(from, CarriageReturn, end - from));
        if (stop == nullptr) stop = end;
        if (const auto* eof =
                static_cast<const unsigned char*>(std::memchr(from, EndOfFileByte, stop - from))) {
            stop = eof;
        }
        File.pos = static_cast<std::size_t>(stop - File.buffer.data());
        if (stop != end || peekByte() < 0) return;
    }
}

// Takes a carriage return's line feed, when one follows.
void takeLineFeed() {
    if (peekByte() == LineFeed) takeByte();
}

// ---- writing ----

Failure writeBytes(std::string_view bytes) {
    if (File.mode == FileMode::Closed) return failPlain(BadFileNameOrNumber);
    if (File.mode == FileMode::Reading) return failPlain(BadFileMode);
    const off_t before = ::lseek(File.fd, 0, SEEK_CUR);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(File.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            // A write that did not fit takes back what part of it did, so the file is as it was.
            if (before >= 0) {
                (void)!::ftruncate(File.fd, before);
                ::lseek(File.fd, before, SEEK_SET);
            }
            const Failure code = failSystem(error, Action::Transfer);
            if (File.mode == FileMode::Replacing && File.spoiled == None) File.spoiled = code;
            return code;
        }
        done += static_cast<std::size_t>(n);
    }
    return None;
}

// Best effort: the rename is done, so a directory that cannot be flushed is no failure of the save.
void flushDirectoryOf(const std::string& path) {
    const int fd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

Failure finishReplacing() {
    OpenFile f = std::move(File);
    File = OpenFile{};
    // A file with a write missing is never put in the old one's place.
    if (f.spoiled != None) {
        ::close(f.fd);
        ::unlink(f.tempName.c_str());
        return f.spoiled;
    }
    step(ReplaceStep::Written);
    if (::fsync(f.fd) != 0) {
        const int error = errno;
        ::close(f.fd);
        ::unlink(f.tempName.c_str());
        return failSystem(error, Action::Transfer);
    }
    step(ReplaceStep::Flushed);
    if (::close(f.fd) != 0) {
        const int error = errno;
        ::unlink(f.tempName.c_str());
        return failSystem(error, Action::Transfer);
    }
    if (::rename(f.tempName.c_str(), f.name.c_str()) != 0) {
        const int error = errno;
        ::unlink(f.tempName.c_str());
        return failSystem(error, Action::Transfer);
    }
    step(ReplaceStep::Renamed);
    flushDirectoryOf(f.name);
    return None;
}

}  // namespace

Failure openForReading(std::string_view name) {
    if (Failure f = checkName(name); f != None) return f;
    const std::string path(name);
    // Not blocking on the open: a pipe under the name would otherwise stop the run until a writer came.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // The table's "file not found" is for a name in a directory that exists.
        if (error == ENOENT && !isDirectory(directoryOf(path))) {
            return failWith(PathNotFound, std::strerror(ENOENT));
        }
        return failSystem(error, Action::OpenForReading);
    }
    // Only a regular file holds lines: a directory, a device or a pipe is refused like a locked file.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool directory = S_ISDIR(st.st_mode);
        ::close(fd);
        if (directory) return failSystem(EISDIR, Action::OpenForReading);
        return failWith(PathFileAccessError, "Not a regular file");
    }
    ::fcntl(fd, F_SETFL, 0);
    File = OpenFile{};
    File.mode = FileMode::Reading;
    File.fd = fd;
    File.buffer.resize(ReadChunk);
    return None;
}

Failure openForWriting(std::string_view name) {
    if (Failure f = checkName(name); f != None) return f;
    const std::string path(name);
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return failSystem(errno, Action::OpenForWriting);
    ::fcntl(fd, F_SETFL, 0);
    File = OpenFile{};
    File.mode = FileMode::Writing;
    File.fd = fd;
    return None;
}

Failure openForReplacing(std::string_view name) {
    if (Failure f = checkName(name); f != None) return f;
    const std::string path(name);
    mode_t keptMode = 0;
    bool keepMode = false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return failSystem(EISDIR, Action::OpenForWriting);
        if (S_ISREG(st.st_mode)) {
            // The old file is replaced only where it could have been overwritten.
            if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
                return failSystem(errno, Action::OpenForWriting);
            }
            keptMode = st.st_mode & 07777;
            keepMode = true;
        }
    } else if (errno != ENOENT) {
        return failSystem(errno, Action::OpenForWriting);
    }
    // Beside the old name, so the rename stays inside one directory and one file system.
    int fd = -1;
    std::string tempName;
    for (int attempt = 0; fd < 0; ++attempt) {
        tempName = path + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 99)) return failSystem(errno, Action::OpenForWriting);
    }
    if (keepMode) ::fchmod(fd, keptMode);
    File = OpenFile{};
    File.mode = FileMode::Replacing;
    File.fd = fd;
    File.name = path;
    File.tempName = tempName;
    step(ReplaceStep::Created);
    return None;
}

Failure readLine(std::string& dest, std::size_t maxKept) {
    if (Failure f = checkReadable(); f != None) return f;
    const off_t start = readOffset();
    int b = peekByte();
    if (b == ReadError) return failSystem(File.readErrno, Action::Transfer);
    if (b == EndOfFile) return failPlain(InputPastEndOfFile);
    std::string line;
    for (;;) {
        b = peekByte();
        if (b == ReadError) {
            rewindTo(start);
            return failSystem(File.readErrno, Action::Transfer);
        }
        if (b == EndOfFile) break;
        takeByte();
        if (b == CarriageReturn) {
            takeLineFeed();
            break;
        }
        if (b == 0) continue;
        if (line.size() < maxKept) {
            line.push_back(static_cast<char>(b));
        } else {
            skipUnkeptBytes();
        }
    }
    dest = std::move(line);
    return None;
}

Failure readNumber(std::int16_t& dest) {
    if (Failure f = checkReadable(); f != None) return f;
    const off_t start = readOffset();
    int b = peekByte();
    if (b == ReadError) return failSystem(File.readErrno, Action::Transfer);
    if (b == EndOfFile) return failPlain(InputPastEndOfFile);
    while (b == ' ') {
        takeByte();
        b = peekByte();
    }
    // The field is read as it comes, never stored, so a field of any length costs nothing.
    std::size_t length = 0;
    bool negative = false;
    bool digits = false;
    bool plain = true;
    long value = 0;
    constexpr long Limit = 32768;  // the size of the most negative 16-bit value
    while (b >= 0 && b != ' ' && b != ',' && b != CarriageReturn) {
        if (length == 0 && (b == '-' || b == '+')) {
            negative = b == '-';
        } else if (b >= '0' && b <= '9') {
            digits = true;
            if (value <= Limit) value = value * 10 + (b - '0');
        } else {
            plain = false;
        }
        ++length;
        takeByte();
        b = peekByte();
    }
    while (b == ' ') {
        takeByte();
        b = peekByte();
    }
    if (b == ReadError) {
        rewindTo(start);
        return failSystem(File.readErrno, Action::Transfer);
    }
    if (b == ',') {
        takeByte();
    } else if (b == CarriageReturn) {
        takeByte();
        takeLineFeed();
    }
    if (length == 0) {
        dest = 0;
        return None;
    }
    // Anything but an optional sign and decimal digits, or a number no 16-bit integer holds, is no number.
    if (!plain || !digits || value > (negative ? Limit : Limit - 1)) {
        rewindTo(start);
        return failPlain(TypeMismatch);
    }
    dest = static_cast<std::int16_t>(negative ? -value : value);
    return None;
}

Failure writeLine(std::string_view s) {
    std::string bytes(s);
    bytes += "\r\n";
    return writeBytes(bytes);
}

Failure writeNumber(int n) {
    const long long v = n;
    std::string bytes(1, v < 0 ? '-' : ' ');
    bytes += std::to_string(v < 0 ? -v : v);
    bytes += " \r\n";
    return writeBytes(bytes);
}

Failure closeFile() {
    switch (File.mode) {
        case FileMode::Closed:
            return None;
        case FileMode::Reading:
            ::close(File.fd);
            File = OpenFile{};
            return None;
        case FileMode::Writing: {
            // Closed whatever the answer: a file left open would block every later open.
            const int result = ::close(File.fd);
            const int error = errno;
            File = OpenFile{};
            if (result != 0 && error != EINTR) return failSystem(error, Action::Transfer);
            return None;
        }
        case FileMode::Replacing:
            return finishReplacing();
    }
    return None;
}

std::string lastFileErrorText() {
    return LastErrorText;
}

void resetFileState() {
    if (File.mode != FileMode::Closed) ::close(File.fd);
    if (File.mode == FileMode::Replacing) ::unlink(File.tempName.c_str());
    File = OpenFile{};
    LastErrorText.clear();
}

}  // namespace quillmark
