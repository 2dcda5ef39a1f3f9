// Saving under faults on the real file system: a read-only directory, a file-size limit, odd things under
// the save name, and the process killed at each step. The previous game must always survive whole.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "persist/persist.h"
#include "platform/files.h"
#include "puzzle/puzzle.h"
#include "support/child_process.h"
#include "support/run_fixture.h"
#include "support/scratch_dir.h"

namespace quillmark {
namespace {

using testing::ChildResult;
using testing::fileBytes;
using testing::putFileBytes;

constexpr const char* SaveName = "kribo12.sav";

std::string progressFile(const std::map<int, char>& letters, int cursor) {
    std::string line(WhiteCellCount, '\xFF');
    for (const auto& [cell, c] : letters) line[static_cast<std::size_t>(cell - 1)] = c;
    return line + "\r\n " + std::to_string(cursor) + " \r\n";
}

// The game on disk before the run, and the one the run saves: Continue, one step right, a "B".
const std::string OldGame = progressFile({{1, 'A'}}, 1);
const std::string NewGame = progressFile({{1, 'A'}, {2, 'B'}}, 2);
constexpr const char* ChangeAndSave = " c{right}B{esc}y";

std::string failureLine(const std::string& reason) {
    return "quillmark: could not save the game: " + reason + "\n";
}

class SaveFaultTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.ok()); }
    void TearDown() override { resetRunState(); }

    // The whole run in a child, after prepare; the child exits 0 when the run reached the closing page.
    static ChildResult runInChild(const std::string& keys, const std::function<void()>& prepare = {},
                                  bool asNobody = false) {
        return testing::runInChild(
            [&] {
                if (prepare) prepare();
                const testing::GameRun run = testing::runKeys(keys);
                return run.phase == RunPhase::Closing && run.ended ? 0 : 3;
            },
            asNobody);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            result.push_back(entry.path().filename().string());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    // A failed save: the run still reached the closing page, said why in one line, and left the
    // previous game and nothing else in the directory.
    void expectOldGameKept(const ChildResult& child, const std::string& reason) const {
        ASSERT_TRUE(child.exited) << child.errorOutput;
        EXPECT_EQ(child.status, 0) << child.errorOutput;
        EXPECT_EQ(child.errorOutput, failureLine(reason));
        EXPECT_EQ(fileBytes(SaveName), OldGame);
        EXPECT_EQ(names(), std::vector<std::string>{SaveName});
    }

    // Permission cases need a directory nobody can reach, since a root test drops to nobody.
    testing::ScratchDir dir{true};
};

TEST_F(SaveFaultTest, ANormalSaveReplacesTheGameAndSaysNothing) {
    putFileBytes(SaveName, OldGame);
    const ChildResult child = runInChild(ChangeAndSave);
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(child.errorOutput, "");
    EXPECT_EQ(fileBytes(SaveName), NewGame);
    EXPECT_EQ(names(), std::vector<std::string>{SaveName});
}

TEST_F(SaveFaultTest, ReadOnlyDirectoryKeepsTheOldGame) {
    putFileBytes(SaveName, OldGame);
    testing::handToNobody(dir.path());
    ::chmod(dir.path().c_str(), 0555);
    const ChildResult child = runInChild(ChangeAndSave, {}, true);
    ::chmod(dir.path().c_str(), 0700);
    if (child.exited && child.status == testing::ChildSkipped) GTEST_SKIP() << "cannot become nobody";
    expectOldGameKept(child, "Permission denied");
}

TEST_F(SaveFaultTest, ReadOnlySaveFileIsNotReplaced) {
    putFileBytes(SaveName, OldGame);
    ::chmod(SaveName, 0444);
    testing::handToNobody(dir.path());
    const ChildResult child = runInChild(ChangeAndSave, {}, true);
    if (child.exited && child.status == testing::ChildSkipped) GTEST_SKIP() << "cannot become nobody";
    expectOldGameKept(child, "Permission denied");
}

TEST_F(SaveFaultTest, FileSizeLimitKeepsTheOldGame) {
    putFileBytes(SaveName, OldGame);
    const ChildResult child = runInChild(ChangeAndSave, [] {
        // The process would be killed by the signal; ignored, the write fails with "File too large".
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    expectOldGameKept(child, "File too large");
}

TEST_F(SaveFaultTest, DirectoryUnderTheSaveNameIsLeftAlone) {
    std::filesystem::create_directory(SaveName);
    putFileBytes(std::filesystem::path(SaveName) / "inside", "kept");
    // No game to continue from a directory, so no Continue question either.
    const ChildResult child = runInChild(" {right}B{esc}y");
    ASSERT_TRUE(child.exited) << child.errorOutput;
    EXPECT_EQ(child.status, 0) << child.errorOutput;
    EXPECT_EQ(child.errorOutput, failureLine("Is a directory"));
    EXPECT_TRUE(std::filesystem::is_directory(SaveName));
    EXPECT_EQ(fileBytes(std::filesystem::path(SaveName) / "inside"), "kept");
    EXPECT_EQ(names(), std::vector<std::string>{SaveName});
}

TEST_F(SaveFaultTest, LinkUnderTheSaveNameIsReplacedAndItsTargetKept) {
    std::filesystem::create_directory("elsewhere");
    putFileBytes("elsewhere/game.sav", OldGame);
    std::filesystem::create_symlink("elsewhere/game.sav", SaveName);
    const ChildResult child = runInChild(ChangeAndSave);
    ASSERT_TRUE(child.exited) << child.errorOutput;
    EXPECT_EQ(child.status, 0) << child.errorOutput;
    EXPECT_EQ(child.errorOutput, "");
    EXPECT_FALSE(std::filesystem::is_symlink(SaveName));
    EXPECT_EQ(fileBytes(SaveName), NewGame) << "the game continued from the link's target";
    EXPECT_EQ(fileBytes("elsewhere/game.sav"), OldGame);
}

// The step the child is killed at; read by the hook in the child.
ReplaceStep KillAt = ReplaceStep::Created;

TEST_F(SaveFaultTest, KilledAtEachStepLeavesTheOldGameOrTheNewOneWhole) {
    struct Case {
        ReplaceStep step;
        const char* what;
        const std::string& expected;
    };
    const std::vector<Case> cases = {
        {ReplaceStep::Created, "new file created", OldGame},
        {ReplaceStep::Written, "new file written", OldGame},
        {ReplaceStep::Flushed, "new file flushed", OldGame},
        {ReplaceStep::Renamed, "new file renamed", NewGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putFileBytes(SaveName, OldGame);
        KillAt = c.step;
        const ChildResult child = runInChild(ChangeAndSave, [] {
            ReplaceStepHook = [](ReplaceStep s) {
                if (s == KillAt) ::raise(SIGKILL);
            };
        });
        ASSERT_FALSE(child.exited) << child.errorOutput;
        EXPECT_EQ(child.signal, SIGKILL);
        EXPECT_EQ(fileBytes(SaveName), c.expected);
        // What a killed save may leave beside the game is the half-made new file, never under the name.
        for (const std::string& name : names()) {
            if (name != SaveName) std::filesystem::remove(name);
        }
    }
}

}  // namespace
}  // namespace quillmark
