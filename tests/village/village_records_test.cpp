// The layouts of the records the village keeps: field offsets as the server writes them.
#include <gtest/gtest.h>

#include <cstddef>

#include "Protocol/Clan.h"
#include "Protocol/Home.h"

namespace {

// Each pair is the compiled offset and the expected one. The clan record shows the spacing: name
// runs from 4 to 36, 32 bytes, and desc from 37 to 101, 64 bytes. Inserting, resizing or
// reordering a field shifts those behind it, and so would padding put before a field such as
// requiredPoint at 102.
TEST(VillageRecords, FieldsSitAtTheirWireOffsets) {
    using protocol::building_record_entry;
    using protocol::building_value_update;
    using protocol::clan_record_entry;
    using protocol::obstacle_record_entry;
    const std::pair<size_t, size_t> offsets[] = {
        {offsetof(building_record_entry, type), 2},
        {offsetof(building_record_entry, level), 3},
        {offsetof(building_record_entry, x), 4},
        {offsetof(building_record_entry, y), 5},
        {offsetof(obstacle_record_entry, type), 2},
        {offsetof(obstacle_record_entry, x), 3},
        {offsetof(obstacle_record_entry, y), 4},
        {offsetof(building_value_update, id), 4},
        {offsetof(building_value_update, value), 6},
        {offsetof(clan_record_entry, name), 4},
        {offsetof(clan_record_entry, symbol), 36},
        {offsetof(clan_record_entry, desc), 37},
        {offsetof(clan_record_entry, joinType), 101},
        {offsetof(clan_record_entry, requiredPoint), 102},
        {offsetof(clan_record_entry, totalPoint), 106},
        {offsetof(clan_record_entry, memberCurrent), 110},
        {offsetof(clan_record_entry, memberCapacity), 112},
        {offsetof(clan_record_entry, leader), 114},
    };
    // The index is printed on a failure and counts from 0 in table order, so 10 means the clan
    // symbol.
    for (size_t i = 0; i < std::size(offsets); ++i) EXPECT_EQ(offsets[i].first, offsets[i].second) << i;
}

}  // namespace
