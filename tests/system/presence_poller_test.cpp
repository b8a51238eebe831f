/*
 * Checks that the poller signals on its descriptor when the set of listed names changes, and that
 * consuming the signal clears it. Present supplies the listings: the poller calls List from
 * another thread while the test swaps the names with Set. Because the changes are seen only at the
 * next listing, the test counts listings instead of sleeping before it claims that nothing was
 * signalled.
 */
#include "system/presence_poller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "system/fd_readable.h"
#include "tests/support/notification_pending.h"

namespace tarvik::system {
namespace {

using namespace std::chrono_literals;
using tarvik::testing::NotificationPending;

// What the poller sees, with a count of its listings so a test can wait for some to pass.
class Present {
  public:
    explicit Present(std::vector<std::string> names) : names_(std::move(names)) {}

    std::vector<std::string> List() {
        std::lock_guard lock(mutex_);
        ++listings_;
        listed_.notify_all();
        return names_;
    }
    void Set(std::vector<std::string> names) {
        std::lock_guard lock(mutex_);
        names_ = std::move(names);
    }
    // Waits until `more` listings have been taken after this call.
    void WaitForListings(int more) {
        std::unique_lock lock(mutex_);
        // Counted from now, so earlier listings do not help: with 4 taken and 3 more wanted, the
        // wait ends at 7.
        const int target = listings_ + more;
        listed_.wait(lock, [&] { return listings_ >= target; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable listed_;
    std::vector<std::string> names_;
    int listings_ = 0;
};

TEST(PresencePollerTest, SignalsWhatCameOrWentButNotAnotherOrder) {
    Present present({"a", "b"});
    PresencePoller poller([&] { return present.List(); }, 5ms);
    ASSERT_GE(poller.Fd(), 0);

    // The names present from the start are the baseline and must not be signalled as arrivals.
    present.WaitForListings(3);
    EXPECT_FALSE(ReadableNow(poller.Fd()));
    EXPECT_FALSE(poller.Consume());

    present.Set({"b", "a"});
    // A listing is counted before the poller has its result, so waiting for more than one leaves
    // time for the comparison.
    present.WaitForListings(3);
    EXPECT_FALSE(poller.Consume()) << "the same interfaces in another order";

    // The rounds are an arrival (c), two departures at once (a and b), and the departure of the
    // last name.
    for (const std::vector<std::string>& next :
         {std::vector<std::string>{"b", "a", "c"}, std::vector<std::string>{"c"},
          std::vector<std::string>{}}) {
        present.Set(next);
        ASSERT_TRUE(NotificationPending(poller.Fd(), 5000ms)) << next.size();
        EXPECT_TRUE(poller.Consume());
        present.WaitForListings(2);
        EXPECT_FALSE(poller.Consume()) << "one change, one signal";
    }
}

TEST(PresencePollerTest, StopsWithoutWaitingOutItsPeriod) {
    // Declared outside the scope below, so that it outlives the poller that calls it.
    Present present({"a"});
    {
        PresencePoller poller([&] { return present.List(); }, std::chrono::hours(1));
    }
    SUCCEED() << "a poller that waited out its period would hold this test for an hour";
}

}  // namespace
}  // namespace tarvik::system
