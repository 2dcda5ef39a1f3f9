// The error trap: nothing recorded before it is installed, the latest code kept after, never reset by
// success.
#include <gtest/gtest.h>

#include "game/error_trap.h"

namespace quillmark {
namespace {

class ErrorTrap : public ::testing::Test {
protected:
    void SetUp() override { resetErrorTrap(); }
    void TearDown() override { resetErrorTrap(); }
};

TEST_F(ErrorTrap, SuccessPassesAndRecordsNothing) {
    installErrorTrap();
    EXPECT_TRUE(trap(Failure::None));
    EXPECT_EQ(LastErrorCode, 0);
}

TEST_F(ErrorTrap, BeforeInstallationAFailureIsSkippedButKeptOutOfLastErrorCode) {
    EXPECT_FALSE(trap(Failure::IllegalFunctionCall));
    EXPECT_FALSE(trap(Failure::OutOfMemory));
    EXPECT_EQ(LastErrorCode, 0);
    EXPECT_EQ(UntrappedErrorCode, 5);  // the first one, for the test that set-up never fails
}

TEST_F(ErrorTrap, InstalledTrapKeepsTheLatestCode) {
    installErrorTrap();
    EXPECT_FALSE(trap(Failure::FileNotFound));
    EXPECT_EQ(LastErrorCode, 53);
    EXPECT_FALSE(trap(Failure::DiskFull));
    EXPECT_EQ(LastErrorCode, 61);
    EXPECT_EQ(UntrappedErrorCode, 0);
}

TEST_F(ErrorTrap, LaterSuccessDoesNotClearTheCode) {
    installErrorTrap();
    trap(Failure::FileNotFound);
    EXPECT_TRUE(trap(Failure::None));
    EXPECT_EQ(LastErrorCode, 53);
}

}  // namespace
}  // namespace quillmark
