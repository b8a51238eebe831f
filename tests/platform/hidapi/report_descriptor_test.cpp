#include "platform/hidapi/report_descriptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tarvik::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A vendor-page interface with one unnumbered 6-byte input report, like a stream interface.
const Bytes kStreamLike = {
    0x06, 0x00, 0xFF,  // Usage Page (vendor)
    0x09, 0x01,        // Usage
    0xA1, 0x01,        // Collection (Application)
    0x15, 0x00,        //   Logical Minimum 0
    0x26, 0xFF, 0x00,  //   Logical Maximum 255
    0x75, 0x08,        //   Report Size 8
    0x95, 0x06,        //   Report Count 6
    0x09, 0x02,        //   Usage
    0x81, 0x02,        //   Input (Data, Variable, Absolute)
    0xC0,              // End Collection
};

// Unnumbered 8-byte input and output reports, like a command interface.
const Bytes kCommandLike = {
    0x06, 0x00, 0xFF,  // Usage Page (vendor)
    0x09, 0x01,        // Usage
    0xA1, 0x01,        // Collection (Application)
    0x75, 0x08,        //   Report Size 8
    0x95, 0x08,        //   Report Count 8
    0x09, 0x02,        //   Usage
    0x81, 0x02,        //   Input
    0x09, 0x03,        //   Usage
    0x91, 0x02,        //   Output
    0xC0,              // End Collection
};

// Several report IDs: inputs of 4 and 10 bytes, an output of 2 bytes, a long feature report
// that counts for neither direction, and a nested collection.
const Bytes kNumbered = {
    0x05, 0x01,        // Usage Page (generic desktop)
    0x09, 0x00,        // Usage
    0xA1, 0x01,        // Collection (Application)
    0x85, 0x01,        //   Report ID 1
    0x75, 0x08,        //   Report Size 8
    0x95, 0x04,        //   Report Count 4
    0x81, 0x02,        //   Input
    0x85, 0x02,        //   Report ID 2
    0xA1, 0x00,        //   Collection (Physical)
    0x75, 0x10,        //     Report Size 16
    0x95, 0x05,        //     Report Count 5
    0x81, 0x02,        //     Input
    0xC0,              //   End Collection
    0x85, 0x03,        //   Report ID 3
    0x75, 0x08,        //   Report Size 8
    0x95, 0x02,        //   Report Count 2
    0x91, 0x02,        //   Output
    0x85, 0x04,        //   Report ID 4
    0x96, 0x00, 0x01,  //   Report Count 256
    0xB1, 0x02,        //   Feature
    0xC0,              // End Collection
};

// Push saves report ID, size and count; Pop brings them back for later items.
const Bytes kPushPop = {
    0xA1, 0x01,  // Collection
    0x85, 0x01,  //   Report ID 1
    0x75, 0x08,  //   Report Size 8
    0x95, 0x04,  //   Report Count 4
    0xA4,        //   Push
    0x85, 0x02,  //   Report ID 2
    0x95, 0x02,  //   Report Count 2
    0x81, 0x02,  //   Input: report 2 gets 2 bytes
    0xB4,        //   Pop
    0x81, 0x02,  //   Input: report 1 gets 4 bytes
    0x81, 0x02,  //   Input: report 1 gets 4 more
    0xC0,        // End Collection
};

// Bit fields that do not fill a byte, a long item in between, and a 4-byte item value.
const Bytes kBitsAndLongItem = {
    0xA1, 0x01,                    // Collection
    0x75, 0x01,                    //   Report Size 1
    0x97, 0x03, 0x00, 0x00, 0x00,  //   Report Count 3 (4-byte value)
    0xFE, 0x02, 0x10, 0xAA, 0xBB,  //   long item, 2 data bytes
    0x81, 0x02,                    //   Input: 3 bits
    0x95, 0x09,                    //   Report Count 9
    0x91, 0x02,                    //   Output: 9 bits
    0xC0,                          // End Collection
};

struct Case {
    std::string name;
    Bytes descriptor;
    std::uint16_t input;
    std::uint16_t output;
    bool numbered;
};

TEST(ReportDescriptorTest, GivesTheLongestReportOfEachDirectionWithItsIdByte) {
    const std::vector<Case> cases = {
        {"stream-like", kStreamLike, 7, 0, false},
        {"command-like", kCommandLike, 9, 9, false},
        {"numbered", kNumbered, 11, 3, true},
        {"push and pop", kPushPop, 9, 0, true},
        {"bits and long item", kBitsAndLongItem, 2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto summary = ParseReportDescriptor(c.descriptor);
        ASSERT_TRUE(summary.has_value());
        EXPECT_EQ(summary->caps.inputReportByteLength, c.input);
        EXPECT_EQ(summary->caps.outputReportByteLength, c.output);
        EXPECT_EQ(summary->numberedReports, c.numbered);
    }
}

TEST(ReportDescriptorTest, EveryCutOffDescriptorGivesNoCapsAndIsReadWithinItsBounds) {
    // Each prefix is copied into a buffer of exactly its size, so a read past the end shows
    // under the address sanitizer.
    for (const Bytes* full :
         {&kStreamLike, &kCommandLike, &kNumbered, &kPushPop, &kBitsAndLongItem}) {
        for (std::size_t length = 0; length < full->size(); ++length) {
            SCOPED_TRACE(length);
            const Bytes prefix(full->begin(), full->begin() + static_cast<long>(length));
            EXPECT_FALSE(ParseReportDescriptor(prefix).has_value());
        }
    }
}

TEST(ReportDescriptorTest, MalformedDescriptorsGiveNoCaps) {
    const std::vector<std::pair<std::string, Bytes>> cases = {
        {"pop without push", {0xA1, 0x01, 0xB4, 0xC0}},
        {"end without collection", {0xC0}},
        {"collection left open", {0xA1, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02}},
        {"report ID 0", {0xA1, 0x01, 0x85, 0x00, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xC0}},
        {"long item past the end", {0xA1, 0x01, 0xC0, 0xFE, 0x05, 0x10, 0xAA}},
        {"report too long",
         {0xA1, 0x01, 0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02,
          0xC0}},
    };
    for (const auto& [name, descriptor] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ParseReportDescriptor(descriptor).has_value());
    }
}

}  // namespace
}  // namespace tarvik::platform
