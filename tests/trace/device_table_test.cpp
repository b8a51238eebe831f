/*
 * Checks how a sensor list becomes display entries with a parallel table of identities, and how a
 * chosen identity is looked up in that listing. Each test builds its list with Sensors, passes it
 * through ListSensors and reads the result directly or through FindEntry.
 */
#include "trace/device_table.h"

#include <gtest/gtest.h>

#include "sensor/identifiers.h"

namespace tarvik::trace {
namespace {

// Fills the list from the front and leaves the later slots as they are constructed. std::copy
// checks no bounds, so the entries must fit into the list.
SensorList Sensors(std::initializer_list<SensorListEntry> entries) {
    SensorList list;
    std::copy(entries.begin(), entries.end(), list.begin());
    return list;
}

TEST(DeviceTableTest, EntriesNameTheModelOrTheProductInHexBeforeTheSerial) {
    const SensorListing listing = ListSensors(Sensors({{u"P-1", PRODUCT_ID_TRKPRIM},
                                                       {u"B-1", PRODUCT_ID_TRKBAS},
                                                       {u"Q-1", 0x00AB},
                                                       {u"Q-2", 0xBEEF}}));
    EXPECT_EQ(listing.entries, (std::vector<std::u16string>{u"TRKPRIM: P-1", u"TRKBAS: B-1",
                                                            u"0x00AB: Q-1", u"0xBEEF: Q-2"}));
    // Table and entries share their index: entry 1 reads "TRKBAS: B-1", so table[1] holds that
    // product and serial.
    EXPECT_EQ(listing.table[1], (SensorIdentity{PRODUCT_ID_TRKBAS, u"B-1"}));
    EXPECT_EQ(listing.table[2], (SensorIdentity{0x00AB, u"Q-1"}));
    // Index 4 is the first slot after the four sensors.
    EXPECT_EQ(listing.table[4], SensorIdentity{});
}

TEST(DeviceTableTest, AChoiceIsFoundOnlyWithItsProductAndSerial) {
    const SensorListing listing =
        ListSensors(Sensors({{u"S-1", PRODUCT_ID_TRKPRIM}, {u"S-2", PRODUCT_ID_TRKBAS}}));
    EXPECT_EQ(FindEntry(listing, {PRODUCT_ID_TRKBAS, u"S-2"}), 1);
    // S-1 is listed, but under the other product.
    EXPECT_EQ(FindEntry(listing, {PRODUCT_ID_TRKBAS, u"S-1"}), std::nullopt);
    EXPECT_EQ(FindEntry(listing, {PRODUCT_ID_TRKPRIM, u"S-3"}), std::nullopt);
    EXPECT_EQ(FindEntry(listing, SensorIdentity{}), std::nullopt)
        << "no choice never matches a free slot";
    EXPECT_EQ(FindEntry(ListSensors(SensorList{}), SensorIdentity{}), std::nullopt);
}

}  // namespace
}  // namespace tarvik::trace
