/*
 * Feeds configuration text straight to ParseSensorIdentifiers and checks the result, which carries
 * either a full set of identifiers or an error message. No file is opened: "s.conf" is just the
 * name that the messages quote. Keys left out of the text keep their built-in values, so each
 * expected set mixes given and default identifiers.
 */
#include "sensor/sensor_identifiers.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

TEST(SensorIdentifiersTest, AFileNamesSomeIdentifiersAndTheOthersStayBuiltIn) {
    // Covers a comment line, a blank line, leading spaces, a trailing comment, an "=" without
    // spaces and a CR before the LF. 61234 has no 0x, so it is read as decimal.
    const IdentifiersParse parse = ParseSensorIdentifiers(
        "# my sensors\n\n  vendor = 0x04D8 # from lsusb\ntrkbas=61234\r\n", "s.conf");
    ASSERT_TRUE(parse.identifiers) << parse.error;
    EXPECT_EQ(*parse.identifiers,
              (SensorIdentifiers{0x04D8, PRODUCT_ID_TRKPRIM, static_cast<std::uint16_t>(61234)}));
}

TEST(SensorIdentifiersTest, AByteOrderMarkAtTheStartIsSkipped) {
    const IdentifiersParse parse =
        ParseSensorIdentifiers("\xEF\xBB\xBFvendor = 0x04d8\r\ntrkprim = 7\r\n", "s.conf");
    ASSERT_TRUE(parse.identifiers) << parse.error;
    EXPECT_EQ(*parse.identifiers, (SensorIdentifiers{0x04D8, 7, PRODUCT_ID_TRKBAS}));
}

TEST(SensorIdentifiersTest, AnEmptyFileKeepsTheBuiltInIdentifiers) {
    EXPECT_EQ(ParseSensorIdentifiers("", "s.conf").identifiers, SensorIdentifiers{});
}

TEST(SensorIdentifiersTest, AMalformedLineIsAnErrorNamingFileAndLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"vendor = 0x1\ncolour = red\n",
         "s.conf:2: unknown key \"colour\" (the keys are vendor, trkprim and trkbas)"},
        {"trkprim = 3\n# again\ntrkprim = 4\n",
         "s.conf:3: \"trkprim\" is given twice (first on line 1)"},
        {"vendor = 0\n",
         "s.conf:1: bad value \"0\" for vendor: a number from 1 to 0xFFFF, in "
         "hex with 0x or decimal"},
        {"vendor = 0x10000\n",
         "s.conf:1: bad value \"0x10000\" for vendor: a number from 1 to "
         "0xFFFF, in hex with 0x or decimal"},
        {"vendor = 12ab\n",
         "s.conf:1: bad value \"12ab\" for vendor: a number from 1 to 0xFFFF, "
         "in hex with 0x or decimal"},
        {"vendor =\n",
         "s.conf:1: bad value \"\" for vendor: a number from 1 to 0xFFFF, in hex "
         "with 0x or decimal"},
        {"trkprim = 0101\n",
         "s.conf:1: bad value \"0101\" for trkprim: write 0x0101 for the hexadecimal that lsusb "
         "shows (decimal has no leading zero)"},
        {"\nvendor 0x1209\n", "s.conf:2: expected \"key = value\", found \"vendor 0x1209\""},
        {"trkbas = 7\nvendor = 1\ntrkprim = 0x7\n", "s.conf:3: trkprim and trkbas are both 0x0007"},
        {"v\x1b[2J = 1\n",
         "s.conf:1: unknown key \"v\\x1B[2J\" (the keys are vendor, trkprim and "
         "trkbas)"},
        {"vendor\xC2\xA0= 1\n",
         "s.conf:1: unknown key \"vendor\\u00A0\" (the keys are vendor, trkprim and trkbas)"},
        {"trkbas = 7\n\xEF\xBB\xBFvendor = 1\n",
         "s.conf:2: unknown key \"\\uFEFFvendor\" (the keys are vendor, trkprim and trkbas)"},
    };
    for (const auto& c : cases) {
        const IdentifiersParse parse = ParseSensorIdentifiers(c.text, "s.conf");
        // One bad line discards the whole result, even where an earlier line such as "vendor =
        // 0x1" was valid.
        EXPECT_FALSE(parse.identifiers) << c.text;
        EXPECT_EQ(parse.error, c.error);
    }
}

TEST(SensorIdentifiersTest, IdentifiersAreWrittenAsLsusbShowsThem) {
    EXPECT_EQ(HexIdentifier(0x04D8), "0x04d8");
}

}  // namespace
}  // namespace tarvik
