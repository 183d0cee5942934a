// The defending village's side of a battle: a fallen building leaves the class maps the target
// choosers read and stays in the map of all buildings, its footprint still stamped.
#include <gtest/gtest.h>

#include "Village/Building/Building.h"
#include "model_fixture.h"
#include "recording_ports.h"

namespace {

class BattleSideTest : public villagetest::ModelTest {};

TEST_F(BattleSideTest, AFallenBuildingLeavesItsClassMaps) {
    Game::Building* storage = build(home, Game::kBuildingGoldStorage, 0, 0);
    Game::Building* cannon = build(home, Game::kBuildingCannon, 10, 10);
    Game::Building* wall = build(home, Game::kBuildingWall, 20, 20);
    ASSERT_TRUE(storage && cannon && wall);
    const size_t all = home.buildings().size();

    home.destroyBuilding(storage);
    EXPECT_EQ(home.nonWallBuildingArray().count(storage->getId()), 0u);
    EXPECT_EQ(home.resBuildingArray().count(storage->getId()), 0u);
    home.destroyBuilding(cannon);
    EXPECT_EQ(home.defenseBuildingArray().count(cannon->getId()), 0u);
    EXPECT_EQ(home.nonWallBuildingArray().size(), 0u);
    // A wall was never a non-wall building: only its own map loses it.
    home.destroyBuilding(wall);
    EXPECT_EQ(home.wallBuildingArray().count(wall->getId()), 0u);
    EXPECT_EQ(home.buildings().size(), all);
    EXPECT_TRUE(home.hasBuilding(Base::IntPoint2D{11, 11}));
}

TEST_F(BattleSideTest, AQuestEventGoesOutAsItsRecord) {
    villagetest::RecordingRequestSink sink;
    home.syncQuestEvent(26, 0, 1);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], (villagetest::Bytes{16, 0, 0x02, 0x07, 26, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
}

}  // namespace
