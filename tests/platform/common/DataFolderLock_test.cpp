#include "platform/common/DataFolderLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/common/TempDir.h"

namespace {

// A lock is taken on an open file, so a second one in the same process meets the first as
// another process would; the cross-process case and a killed holder are tests/scripts.
TEST(DataFolderLock, HoldsTheFolderUntilItGoes) {
    TempDir tmp;
    const std::string dir = tmp.path("data/deeper");  // made if missing
    std::optional<platform::DataFolderLock> first(std::in_place, dir);
    EXPECT_TRUE(first->held());
    EXPECT_FALSE(first->busy());

    platform::DataFolderLock second(dir);
    EXPECT_TRUE(second.busy());
    EXPECT_FALSE(second.held());
    const std::string says = second.message();
    EXPECT_NE(says.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << says;
    EXPECT_NE(says.find(dir), std::string::npos) << says;
    EXPECT_NE(says.find("--data-dir"), std::string::npos) << says;

    first.reset();
    platform::DataFolderLock third(dir);
    EXPECT_TRUE(third.held());
}

// Storage that cannot hold a lock file is no reason to refuse the game: its stores say what fails.
TEST(DataFolderLock, AFolderThatCannotHoldALockFileIsNotBusy) {
    TempDir tmp;
    tmp.write("file", "not a folder");
    platform::DataFolderLock lock(tmp.path("file/data"));
    EXPECT_FALSE(lock.busy());
    EXPECT_FALSE(lock.held());
}

}  // namespace
