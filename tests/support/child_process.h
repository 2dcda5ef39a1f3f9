// Running a piece of a test in a forked child: as another user, under other limits, or to be killed.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace quillmark::testing {

// The user and group a dropped child runs as.
inline constexpr uid_t NobodyId = 65534;
// The exit status of a child that could not become nobody; the test then skips.
inline constexpr int ChildSkipped = 77;

struct ChildResult {
    bool exited = false;  // ended by _exit; status holds its status
    int status = -1;
    int signal = 0;           // the signal that ended it, when it did not exit
    std::string errorOutput;  // everything it wrote to standard error
};

// Root passes every permission check, so a test of what a player meets must drop to nobody.
inline bool mustDropToNobody() {
    return ::geteuid() == 0;
}

// Gives a directory tree to nobody when the test runs as root, so a dropped child can work in it.
inline void handToNobody(const std::filesystem::path& root) {
    if (!mustDropToNobody()) return;
    (void)!::chown(root.c_str(), NobodyId, NobodyId);
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        (void)!::lchown(it->path().c_str(), NobodyId, NobodyId);
    }
}

// Runs body in a forked child whose standard error is kept; body's result is the child's exit status.
// With asNobody a root test's child first becomes user and group nobody (exit ChildSkipped if it can't).
inline ChildResult runInChild(const std::function<int()>& body, bool asNobody = false) {
    ChildResult result;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return result;
    const pid_t pid = ::fork();
    if (pid < 0) return result;
    if (pid == 0) {
        ::close(pipeEnds[0]);
        ::dup2(pipeEnds[1], 2);
        ::close(pipeEnds[1]);
        if (asNobody && mustDropToNobody()) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0) {
                ::_exit(ChildSkipped);
            }
        }
        ::_exit(body());
    }
    ::close(pipeEnds[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.errorOutput.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

}  // namespace quillmark::testing
