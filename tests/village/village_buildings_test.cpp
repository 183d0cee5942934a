// Buildings: the factory over every type, the pool, the id counter, levels, hit points, the
// stored value with its report to the server, production and the collect icon.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <typeinfo>

#include "Base/Random.h"
#include "Village/Building/BuildingKinds.h"
#include "Village/Building/ObjectPool.h"
#include "engine/files.h"
#include "engine/log.h"
#include "model_fixture.h"
#include "recording_ports.h"

namespace {

using villagetest::Bytes;
using villagetest::ModelTest;
using villagetest::RecordingBuildingView;
using villagetest::RecordingRequestSink;

// ---- every type from the shipped rows ----

class ShippedBuildings : public ::testing::Test {
protected:
    // The resource root has to be set before the table is loaded, because the table is named by
    // the relative directory CSV.
    void SetUp() override {
        engine::files().reset();
        engine::files().setResourceRoot(VILLAGE_RESOURCES_DIR);
        engine::setStderrLogging(false);
        ASSERT_TRUE(Game::loadBuildingTable("CSV"));
    }
    // The table, the file roots and the log switch are shared by the whole process, so they are
    // put back for the tests that follow.
    void TearDown() override {
        Game::purgeBuildingTable();
        engine::files().reset();
        engine::setStderrLogging(true);
    }
};

TEST_F(ShippedBuildings, EveryTypeIsMadeAsItsKindAndOthersAreRefused) {
    struct Case {
        Game::BuildingType type;
        // A reference is enough because type_info objects live as long as the program, and it is
        // needed because they cannot be copied.
        const std::type_info& kind;
    };
    const Case cases[] = {
        {Game::kBuildingTownHall, typeid(Game::TownHallBuilding)},
        {Game::kBuildingWall, typeid(Game::WallBuilding)},
        {Game::kBuildingGoldCollector, typeid(Game::GoldCollectorBuilding)},
        {Game::kBuildingGoldStorage, typeid(Game::GoldStorageBuilding)},
        {Game::kBuildingElixirCollector, typeid(Game::ElixirCollectorBuilding)},
        {Game::kBuildingElixirStorage, typeid(Game::ElixirStorageBuilding)},
        {Game::kBuildingBarrack, typeid(Game::BarrackBuilding)},
        {Game::kBuildingLaboratory, typeid(Game::LaboratoryBuilding)},
        {Game::kBuildingCannon, typeid(Game::CannonBuilding)},
        {Game::kBuildingArcherTower, typeid(Game::ArcherTowerBuilding)},
        {Game::kBuildingArmyCamp, typeid(Game::ArmyCampBuilding)},
        {Game::kBuildingWizardTower, typeid(Game::WizardTowerBuilding)},
        {Game::kBuildingAirDefense, typeid(Game::AirDefenseBuilding)},
        {Game::kBuildingMortar, typeid(Game::MortarBuilding)},
        {Game::kBuildingClanCastle, typeid(Game::ClanCastleBuilding)},
        {Game::kBuildingSpellForge, typeid(Game::SpellForgeBuilding)},
        {Game::kBuildingXBow, typeid(Game::XBowBuilding)},
        {Game::kBuildingTeslaTower, typeid(Game::TeslaTowerBuilding)},
        {Game::kBuildingHeroThrone, typeid(Game::HeroThroneBuilding)},
        {Game::kBuildingBuilderHut, typeid(Game::HutBuilding)},
    };
    Game::Village v;
    Game::BuildingPool* pool = Game::BuildingPool::getInstance();
    const size_t live = pool->liveCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The same id 7 serves every round, as the building is destroyed before the next one is
        // made and is not added to the village. The negative column checks that tiles left of the
        // origin are kept as given.
        Game::Building* b = Game::Building::create(&v, 7, c.type, 1, -3, 5);
        ASSERT_NE(b, nullptr);
        // The typeid of the object gives its exact class. A dynamic_cast would also accept a class
        // derived from the expected one.
        EXPECT_EQ(typeid(*b), c.kind);
        EXPECT_EQ(b->getBuildingType(), c.type);
        EXPECT_EQ(b->getType(), c.type);
        EXPECT_EQ(b->getEntry(), Game::findBuilding(c.type, 1));
        // A new building starts with the full hit points of its own row.
        EXPECT_EQ(b->getCurrentHP(), b->getEntry()->HitPoints);
        EXPECT_EQ(b->getTilePos().x, -3);
        EXPECT_EQ(b->getTilePos().y, 5);
        EXPECT_EQ(b->asBuilding(), b);
        EXPECT_EQ(b->asObstacle(), nullptr);
        EXPECT_EQ(b->getSelfTargetObjectType(), 0);
        EXPECT_TRUE(b->getShowContDownTag());
        EXPECT_GE(b->getTopLevel(), 1);
        Game::Building::destroy(b);
    }
    EXPECT_EQ(pool->liveCount(), live);

    // Types without a class take no slot; a level without its row is refused with one line.
    engine::LogCapture log;
    for (int type : {0, 20, 22, 23}) {
        EXPECT_EQ(Game::Building::create(&v, 7, static_cast<Game::BuildingType>(type), 1, 0, 0), nullptr)
            << type;
    }
    EXPECT_EQ(Game::Building::create(&v, 7, Game::kBuildingCannon, 200, 0, 0), nullptr);
    // The count must be exactly one, so a missing row is neither passed over in silence nor
    // reported twice.
    EXPECT_EQ(log.count("building without a table row: type 9 level 200"), 1u);
    EXPECT_EQ(pool->liveCount(), live);
}

// ---- the pool ----

TEST(ObjectPool, ReusesSlotsLastInFirstOutAndGrowsABlock) {
    struct Item {
        explicit Item(int v) : value(v) {}
        int value;
        int untouched;  // cleared by the pool before construction
    };
    // A block has room for 64 items, so the loop fills the first block to its last slot and the
    // next alloc has to open a second.
    Game::ObjectPoolWithSize<sizeof(Item), 64> pool;
    std::vector<Item*> items;
    for (int i = 0; i < 64; ++i) items.push_back(pool.alloc<Item>(i));
    EXPECT_EQ(pool.blockCount(), 1u);
    EXPECT_EQ(items[0]->untouched, 0);
    Item* extra = pool.alloc<Item>(64);
    EXPECT_EQ(pool.blockCount(), 2u);
    Item* a = items[10];
    Item* b = items[20];
    // Slot 10 is released first and slot 20 second, so slot 20 is handed out first and slot 10
    // after it. Both come from the released slots, and the number of blocks stays at two.
    pool.release(a);
    pool.release(b);
    EXPECT_EQ(pool.alloc<Item>(1), b);
    EXPECT_EQ(pool.alloc<Item>(2), a);
    EXPECT_EQ(pool.blockCount(), 2u);
    pool.release(extra);
    // The items at 10 and 20 were taken again above and are live, so this loop releases each slot
    // exactly once.
    for (Item* i : items) pool.release(i);
    EXPECT_EQ(pool.liveCount(), 0u);
}

// ---- ids ----

TEST_F(ModelTest, BuildingIdsRisePastLoadedIdsAndSkipZeroAndIdsInUse) {
    // Expected ids are counted from this value, since buildings made earlier may have moved the
    // counter.
    const unsigned short start = Game::nextBuildingId();
    // A loaded id at or above the counter pushes it to the id after it: start + 500 is loaded, so
    // the next id is start + 501. The cast is needed because the sum of an unsigned short and an
    // int is an int.
    Game::Building* loaded = build(home, Game::kBuildingWall, 0, 0, static_cast<unsigned short>(start + 500));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Game::allocateBuildingId(), start + 501);
    build(home, Game::kBuildingWall, 1, 0, static_cast<unsigned short>(start + 100));  // below: no change
    EXPECT_EQ(Game::nextBuildingId(), start + 502);

    // The server's top id wraps the counter: 0 and the ids the village holds are skipped.
    build(home, Game::kBuildingWall, 2, 0, 1);
    build(home, Game::kBuildingWall, 3, 0, 2);
    // Loading 65535 moves the 16-bit counter on to 0. The next request then passes 0, 1 and 2 and
    // gives 3.
    build(home, Game::kBuildingWall, 4, 0, 0xFFFF);
    engine::LogCapture log;
    EXPECT_EQ(Game::allocateBuildingId(), 3);
    EXPECT_TRUE(log.contains("allocateBuildingId: skipped id 0"));
    EXPECT_TRUE(log.contains("allocateBuildingId: skipped id 1, in use"));
    EXPECT_TRUE(log.contains("allocateBuildingId: skipped id 2, in use"));
}

TEST_F(ModelTest, ObstacleIdsRisePastLoadedIdsAndSkipZeroAndIdsInUse) {
    // Each obstacle is added to the village at once, because an id counts as in use by being held
    // there.
    auto make = [&](unsigned short id) {
        Game::Obstacle* o = Game::Obstacle::create(id, treeType, 0, 0);
        home.addObstacle(o);
        return o;
    };
    const unsigned short start = Game::nextObstacleId();
    EXPECT_GE(start, 1000);
    // This id lies above the counter and moves it to start + 41; the 5 that follows must not pull
    // it back.
    make(static_cast<unsigned short>(start + 40));
    make(5);  // below the counter: no change
    EXPECT_EQ(Game::allocateObstacleId(), start + 41);

    make(1000);
    make(0xFFFF);
    engine::LogCapture log;
    // After the wrap the count goes on from 1000 and not from 1: 65535 leads to 0, which is
    // skipped, then to 1000, which is held, then to 1001.
    EXPECT_EQ(Game::allocateObstacleId(), 1001);
    EXPECT_TRUE(log.contains("allocateObstacleId: skipped id 0"));
    EXPECT_TRUE(log.contains("allocateObstacleId: skipped id 1000, in use"));
}

// ---- levels ----

TEST_F(ModelTest, LevelZeroReadsAsOneAndLevelsChangeWithTheirRows) {
    // The last argument asks for level 0, a building still under construction. It reads as level 1
    // and uses the row of level 1, so isConstructBuilding is what tells the two apart.
    Game::Building* hall = build(home, Game::kBuildingTownHall, 0, 0, 0, 0);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->getLevel(), 1);
    EXPECT_TRUE(hall->isConstructBuilding());
    EXPECT_EQ(hall->getEntry(), Game::findBuilding(Game::kBuildingTownHall, 1));
    EXPECT_EQ(hall->getTopLevel(), 2);

    RecordingBuildingView view;
    hall->setBuildingObserver(&view);
    hall->setUpgradeCountdown(30);  // the total comes from the next level's row: level 1 here, 0 s
    // This first step ends the construction: the level goes from 0 to 1, although getLevel gives 1
    // both before and after it.
    EXPECT_TRUE(hall->incLevel());
    EXPECT_FALSE(hall->isConstructBuilding());
    EXPECT_TRUE(hall->incLevel());
    // The hit points follow the new row: level 2 has 1200.
    EXPECT_EQ(hall->getCurrentHP(), 1200u);
    engine::LogCapture log;
    EXPECT_FALSE(hall->incLevel());  // no level 3: the level stays
    EXPECT_EQ(hall->getLevel(), 2);
    EXPECT_TRUE(log.contains("function:incLevel"));
    // Going down works from 2 to 1 and stops there, so a finished building cannot fall back into
    // construction.
    EXPECT_TRUE(hall->decLevel());
    EXPECT_FALSE(hall->decLevel());
    // A level call carries the new level and then the old one, which makes the hidden 0 visible in
    // the first of them. The refused steps up and down leave no call.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"upgrade 30 0", "level 1 0", "level 2 1", "level 1 2"}));
}

// ---- hit points ----

TEST_F(ModelTest, TwoHitsInOneSecondPopOnceAndCarryTheLoss) {
    Game::Building* storage = build(home, Game::kBuildingGoldStorage, 0, 0);
    // The value is stored before the view is attached, so the calls checked below hold nothing but
    // the hits.
    storage->setCurrentValue(100);
    RecordingBuildingView view;
    storage->setBuildingObserver(&view);
    clock.advance(10);
    storage->setCurrentHP(360, Game::kUnitBarbarian);  // 40 of 400: a pop of 10 %
    storage->setCurrentHP(320, Game::kUnitBarbarian);  // the same second: carried over
    clock.advance(1);
    storage->setCurrentHP(300, Game::kUnitBarbarian);  // 40 + 20
    // A pop comes before the hp call of its hit. The hit within the same second has its hp call
    // but no pop, and its 40 points join the next 20: 60 of 400 is 15 percent.
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"pop 10", "hp 360/400", "hp 320/400", "pop 15", "hp 300/400"}));

    view.calls.clear();
    storage->setCurrentHP(0, Game::kUnitBarbarian);
    storage->setCurrentHP(0, Game::kUnitBarbarian);
    EXPECT_TRUE(storage->isDestroyed());
    EXPECT_EQ(storage->getBuildingObserver(), nullptr);
    // The fatal hit gives neither a pop nor an hp call, only the destruction.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"destroyed"}));  // once; later calls skip the view
}

// ---- stored value ----

TEST_F(ModelTest, StoredValuesAreClampedByKind) {
    struct Case {
        Game::BuildingType type;
        unsigned given;
        unsigned stored;
        std::string view;
    };
    // The town hall packs two amounts into one number, 16 bits each, and each half is clamped by
    // itself: 7 becomes 6 and 5 becomes 4, and 4 * 65536 + 6 is 262150. The gold storage stops at
    // its 1500, while the cannon, whose view shows a maximum of 0, keeps its 42 unclamped.
    const Case cases[] = {
        {Game::kBuildingTownHall, 7u | (5u << 16), 6u | (4u << 16), "storage 262150 0 0"},
        {Game::kBuildingGoldStorage, 2000, 1500, "storage 1500 0 1500"},
        {Game::kBuildingCannon, 42, 42, "storage 42 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Game::Village visited;  // not the home village: nothing reported
        Game::Building* b = build(visited, c.type, 0, 0);
        RecordingBuildingView view;
        b->setBuildingObserver(&view);
        b->setCurrentValue(c.given);
        EXPECT_EQ(b->getCurrentValue(), c.stored);
        EXPECT_EQ(view.calls, (std::vector<std::string>{c.view}));
    }
}

TEST_F(ModelTest, OnlyTheHomeVillageReportsItsValuesAndPopsItsIcons) {
    RecordingRequestSink sink;
    Game::Building* mine = build(home, Game::kBuildingGoldCollector, 0, 0, 0x0203);
    RecordingBuildingView view;
    mine->setBuildingObserver(&view);
    mine->setCurrentValue(0x01020304);  // clamped to ResourceMax 500
    mine->setCurrentValue(500);         // unchanged: not sent again
    // The ten bytes are little-endian: the length 10, the message id 0x0111, the building id
    // 0x0203 and the value 500, which is 0x01F4. The clamped value is sent and not the one given.
    EXPECT_EQ(sink.sent, (std::vector<Bytes>{{0x0A, 0x00, 0x11, 0x01, 0x03, 0x02, 0xF4, 0x01, 0x00, 0x00}}));
    // A storage call carries the new value, the old one and the maximum. The second set repeats
    // the icon and storage calls, but there is no second fade in because the icon is showing
    // already.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"icon 100 full", "fade in", "storage 500 0 500",
                                                    "icon 100 full", "storage 500 500 500"}));

    Game::Village visited;
    Game::Building* theirs = build(visited, Game::kBuildingGoldCollector, 0, 0);
    RecordingBuildingView theirView;
    theirs->setBuildingObserver(&theirView);
    sink.sent.clear();
    // In a visited village the value changes and its view is told, but there is no report and no
    // icon.
    theirs->setCurrentValue(400);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(theirView.calls, (std::vector<std::string>{"storage 400 0 500"}));
    EXPECT_FALSE(theirs->getExistBubble());
}

TEST_F(ModelTest, ProductionAddsOnlyWholeUnitsPastAFractionOfOne) {
    Game::Village visited;
    Game::Building* mine = build(visited, Game::kBuildingGoldCollector, 0, 0);  // 1800 an hour: 0.5 a second
    mine->currentValueUpdate(1);
    EXPECT_EQ(mine->getCurrentValue(), 0u);
    mine->currentValueUpdate(1);  // exactly 1.0 is not yet past it
    EXPECT_EQ(mine->getCurrentValue(), 0u);
    // The sum is now 1.5, which is past 1: one whole unit goes into the value and 0.5 stays for
    // the next update.
    mine->currentValueUpdate(1);
    EXPECT_EQ(mine->getCurrentValue(), 1u);
    EXPECT_FLOAT_EQ(mine->getProductionFraction(), 0.5f);

    // Full: only the view is refreshed.
    mine->setCurrentValue(500);
    RecordingBuildingView view;
    mine->setBuildingObserver(&view);
    // An hour would bring 1800 units, but the value is at its maximum of 500 and stays there.
    mine->currentValueUpdate(3600);
    EXPECT_EQ(mine->getCurrentValue(), 500u);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"storage 500 500 500"}));
}

TEST_F(ModelTest, TheCollectIconHidesWhileSelectedOrWhileABuildingIsLifted) {
    Game::Building* mine = build(home, Game::kBuildingGoldCollector, 0, 0);
    Game::Building* wall = build(home, Game::kBuildingWall, 5, 5);
    RecordingBuildingView view;
    mine->setBuildingObserver(&view);
    // Each step from here makes one call. Selecting fades the icon out and deselecting brings it
    // back; lifting the wall does the same although another building is moved. Ending the bubble
    // hides the icon without a fade.
    mine->setExistBubble(true);
    mine->setSelected(true);
    mine->setSelected(false);
    wall->lift();
    wall->drop();
    mine->setExistBubble(false);
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"fade in", "fade out", "fade in", "fade out", "fade in", "hide"}));
}

// ---- cells around a building ----

TEST_F(ModelTest, AttackAndAppearanceCellsComeFromTheSeededGenerator) {
    Game::Building* cannon = build(home, Game::kBuildingCannon, 0, 0);  // body of cells 1..4
    Game::setSeed(12345);
    const Base::IntPoint2D a = cannon->getSmallTilePosSurround(Base::IntPoint2D(-10, 2));
    // The same seed is set again so that the second call makes the same draws. Without it the
    // generator would go on from where the first call left it and the cells could differ.
    Game::setSeed(12345);
    const Base::IntPoint2D b = cannon->getSmallTilePosSurround(Base::IntPoint2D(-10, 2));
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.x, 1);  // the ring's column nearest to the attacker
    // The row is drawn at random, so just its range is checked: the body's cells 1 to 4.
    EXPECT_GE(a.y, 1);
    EXPECT_LE(a.y, 4);

    // Several seeds are tried because a single draw could miss the core by luck.
    for (unsigned seed : {1u, 2u, 3u, 99u}) {
        Game::setSeed(seed);
        const Base::IntPoint2D c = cannon->getSmallTilePosSurround();
        // The cannon stands at tile 0, 0, so the cell can be looked up in the village and also
        // compared directly with the six columns from 0 to 5.
        const Game::SmallTile* cell = home.getSmallTile(c.x, c.y);
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(cell->kind, Game::SmallTile::kCore) << seed;
        EXPECT_GE(c.x, 0);
        EXPECT_LT(c.x, 6);
    }
}

}  // namespace
