/*
 * Checks the ordering of interface paths, which compares runs of digits as numbers yet must remain
 * a strict order fit for std::sort.
 */
#include "platform/hidapi/interface_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tarvik::platform {
namespace {

TEST(InterfaceOrderTest, NumbersInPathsCompareByValue) {
    // Plain text order would put hidraw10 before hidraw2. hidraw01 and hidraw1 have equal values,
    // so the text decides and '0' sorts before '1'.
    std::vector<std::string> paths = {"/dev/hidraw10", "/dev/hidraw2",  "/dev/hidraw9",
                                      "/dev/hidraw1",  "/dev/hidraw01", "/dev/hidraw0"};
    std::sort(paths.begin(), paths.end(), InterfacePathLess);
    EXPECT_EQ(paths, (std::vector<std::string>{"/dev/hidraw0", "/dev/hidraw01", "/dev/hidraw1",
                                               "/dev/hidraw2", "/dev/hidraw9", "/dev/hidraw10"}));
}

TEST(InterfaceOrderTest, DistinctPathsAreNeverEquivalent) {
    const std::pair<std::string, std::string> pairs[] = {
        {"/dev/hidraw1", "/dev/hidraw01"}, {"/dev/hidraw", "/dev/hidraw0"}, {"a", "b"}};
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(a + " " + b);
        // Exactly one direction may be true; if both were false, the sort could leave the two in
        // either order.
        EXPECT_NE(InterfacePathLess(a, b), InterfacePathLess(b, a));
        EXPECT_FALSE(InterfacePathLess(a, a));
    }
}

}  // namespace
}  // namespace tarvik::platform
