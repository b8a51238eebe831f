/*
 * Checks the message shown for each kind of failed open, which either explains the cause or passes
 * on the system's own words.
 */
#include "sensor/open_failure_text.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

using Kind = platform::OpenFailure::Kind;

TEST(OpenFailureTextTest, NamesTheRemedyOrPassesOnTheSystemsReason) {
    // The busy rows show that the system's reason is added in brackets only when there is one,
    // which avoids an empty "()". With kind Other and no reason a fixed sentence steps in, so the
    // message is not blank.
    const struct {
        platform::OpenFailure failure;
        std::string text;
    } cases[] = {
        {{Kind::PermissionDenied, "Permission denied"},
         "permission denied: the udev rule is missing or does not match (see 'tarvik devices' "
         "and 'man tarvik')"},
        {{Kind::NoSuchDevice, "No such device"}, "no such device: the sensor was unplugged"},
        {{Kind::Busy, "Device or resource busy"},
         "busy: another program holds the sensor (Device or resource busy)"},
        {{Kind::Busy, ""}, "busy: another program holds the sensor"},
        {{Kind::Other, "Input/output error"}, "Input/output error"},
        {{Kind::Other, ""}, "the system gave no reason"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DescribeOpenFailure(c.failure), c.text);
    }
}

}  // namespace
}  // namespace tarvik
