/*
 * Checks the hidapi-backed device services without needing a device: listing must be sorted and
 * repeatable, and opening an unknown path must fail cleanly.
 */
#include "platform/hidapi/hidapi_device_services.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvik::platform {
namespace {

// Runs on whatever HID interfaces the machine has, usually none.
TEST(HidapiDeviceServicesTest, ListsInOneOrderAndOpensNothingUnlisted) {
    HidapiDeviceServices services;
    const std::vector<std::string> paths = services.ListInterfaces();
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end(), InterfacePathLess));
    // Holds only while no HID device is plugged in or removed between the two calls.
    EXPECT_EQ(services.ListInterfaces(), paths);
    for (const OpenMode mode : {OpenMode::Query, OpenMode::ReadWrite}) {
        // Both modes must report the same kind of failure and give no handle.
        const OpenResult unlisted = services.Open("/dev/not-a-hid-interface", mode);
        EXPECT_EQ(unlisted.handle, nullptr);
        EXPECT_EQ(unlisted.failure.kind, OpenFailure::Kind::NoSuchDevice);
    }
    EXPECT_FALSE(services.ConsumeChanges());
}

}  // namespace
}  // namespace tarvik::platform
