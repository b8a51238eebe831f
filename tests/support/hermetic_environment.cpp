/*
 * Hooks into GoogleTest's event listeners to give each test a temporary home folder, made and put
 * into the environment as it starts and released as it ends.
 */
#include "tests/support/hermetic_environment.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tests/support/temp_dir.h"

namespace tarvik::testing {

namespace {

std::unique_ptr<TempDir>& Home() {
    static std::unique_ptr<TempDir> home;
    return home;
}

class HermeticListener final : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override {
        Home() = std::make_unique<TempDir>();
        UseHermeticVariables(Home()->Path());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { Home().reset(); }
};

}  // namespace

// Has to run before RUN_ALL_TESTS to cover the tests. GoogleTest owns the appended listener and
// deletes it.
void MakeEachTestHermetic() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new HermeticListener);
}

// Empty while no test runs. The reference must not be kept beyond the test, whose folder object
// holds the path.
const std::filesystem::path& TestHome() {
    static const std::filesystem::path none;
    return Home() ? Home()->Path() : none;
}

}  // namespace tarvik::testing
