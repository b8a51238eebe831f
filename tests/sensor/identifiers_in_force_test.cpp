/*
 * Checks the rule for the process-wide identifiers: they are put in force at most once, and before
 * anything reads them. That state cannot be reset, so each scenario runs in a child process and
 * the parent touches neither the setter nor the readers. Breaking the rule ends the process
 * through an assertion, which exists only in builds without NDEBUG.
 */
#include "sensor/identifiers_in_force.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarvik {
namespace {

#ifdef NDEBUG
constexpr bool kAssertionsOn = false;
#else
constexpr bool kAssertionsOn = true;
#endif

ConfiguredIdentifiers Configured() {
    return {SensorIdentifiers{0x04d8, 0xf00d, 0xf00e}, "test.conf"};
}

// Each case runs in a process of its own (a death test's), where nothing was read or put yet.
class IdentifiersInForceDeathTest : public ::testing::Test {
  protected:
    // The "threadsafe" style starts the test program afresh for the child instead of only forking
    // it, so the child does not inherit state from tests that ran earlier.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(IdentifiersInForceDeathTest, PutOnceBeforeAnyReadTheyAreInForce) {
    // A failed expectation inside the child would not reach the parent, so the verdict travels as
    // the exit code: 0 when all three values are in force.
    EXPECT_EXIT(
        {
            PutIdentifiersInForce(Configured());
            const bool inForce = IdentifiersInForce().vendor == 0x04d8 &&
                                 IdentifiersInForce().trkbas == 0xf00e &&
                                 OriginOfIdentifiersInForce() == "test.conf";
            std::exit(inForce ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(IdentifiersInForceDeathTest, ASecondPutStopsADebugBuild) {
    if (!kAssertionsOn) {
        GTEST_SKIP() << "assertions are off (NDEBUG)";
    }
    EXPECT_DEATH(
        {
            PutIdentifiersInForce(Configured());
            PutIdentifiersInForce(Configured());
        },
        "put in force twice");
}

TEST_F(IdentifiersInForceDeathTest, APutAfterAReadStopsADebugBuild) {
    if (!kAssertionsOn) {
        GTEST_SKIP() << "assertions are off (NDEBUG)";
    }
    EXPECT_DEATH(
        {
            static_cast<void>(IdentifiersInForce());
            PutIdentifiersInForce(Configured());
        },
        "put in force after being read");
    // Asking for the origin counts as a read too, so it closes the door to a later put just as the
    // identifiers do.
    EXPECT_DEATH(
        {
            static_cast<void>(OriginOfIdentifiersInForce());
            PutIdentifiersInForce(Configured());
        },
        "put in force after being read");
}

}  // namespace
}  // namespace tarvik
