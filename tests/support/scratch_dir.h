// A fresh empty directory that is the current directory while the object lives; the old one after.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace quillmark::testing {

class ScratchDir {
public:
    // Under $QUILLMARK_TEST_TMP when set, else under the system's temporary directory. worldReachable
    // always takes the system's one, which every user can pass through, for a test that hands the
    // directory to another user.
    explicit ScratchDir(bool worldReachable = false) : previous_(std::filesystem::current_path()) {
        std::filesystem::path root = std::filesystem::temp_directory_path();
        if (const char* dir = std::getenv("QUILLMARK_TEST_TMP"); !worldReachable && dir != nullptr && *dir) {
            root = dir;
        }
        std::filesystem::create_directories(root);
        std::string pattern = (root / "files-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            std::filesystem::current_path(path_);
        }
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        if (path_.empty()) return;
        // A test may have taken away the write permission; give it back so everything can go.
        ::chmod(path_.c_str(), 0700);
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
        }
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void putFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quillmark::testing
