/*
 * Checks who owns a descriptor by asking the system whether its number is still open after a
 * reset, a move and the end of a scope.
 */
#include "system/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace tarvik::system {
namespace {

bool IsOpenDescriptor(int fd) {
    // F_GETFD changes nothing and fails for a number that is not open.
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(UniqueFdTest, ClosesWhatItHoldsWhenItGoesOrTakesAnother) {
    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe(pipe.data()), 0);
    {
        UniqueFd held(pipe[0]);
        held.Reset(pipe[1]);
        EXPECT_FALSE(IsOpenDescriptor(pipe[0]));
        // The move hands pipe[1] over without closing it; it closes when this scope ends.
        const UniqueFd moved(std::move(held));
        EXPECT_TRUE(IsOpenDescriptor(pipe[1]));
    }
    EXPECT_FALSE(IsOpenDescriptor(pipe[1]));
}

TEST(UniqueFdTest, CloseTellsAFailedCloseOnceAndLeavesNothingHeld) {
    const int stale = ::dup(STDERR_FILENO);
    ASSERT_GE(stale, 0);
    // Leaves a number that is known to be closed, so closing it again fails with EBADF.
    ASSERT_EQ(::close(stale), 0);
    UniqueFd fd(stale);
    EXPECT_EQ(fd.Close(), std::error_code(EBADF, std::system_category()));
    EXPECT_FALSE(fd.IsOpen());
    EXPECT_EQ(fd.Close(), std::error_code());
}

}  // namespace
}  // namespace tarvik::system
