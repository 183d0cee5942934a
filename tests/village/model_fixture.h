// Small tables for the model's tests (a few building rows, one obstacle, three levels), a village
// that is the home village for the length of a test, and recorders for the views.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataManager/BuildingTable.h"
#include "DataManager/MapObjectTable.h"
#include "Village/Building/Building.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/clock.h"
#include "support/fixture.h"
#include "support/temp_roots.h"

namespace villagetest {

// What a building view was told, one text per call.
class RecordingBuildingView final : public Game::IBuildingObserver {
public:
    void onChangeLevel(int level, int previous) override { add("level " + n(level) + " " + n(previous)); }
    void onChangeHitPoint(int hp, int maxHp, Game::UnitType) override { add("hp " + n(hp) + "/" + n(maxHp)); }
    void onBuildingDestroyed() override { add("destroyed"); }
    void onPopResource(int percent) override { add("pop " + n(percent)); }
    void onPopCollectIcon(unsigned char resource, bool full) override {
        add("icon " + n(resource) + (full ? " full" : ""));
    }
    void onCurrentStorage(int value, int previous, int capacity) override {
        add("storage " + n(value) + " " + n(previous) + " " + n(capacity));
    }
    void onChangeShape(int shape) override { add("shape " + n(shape)); }
    void onUpgrade(int secondsLeft, int percentLeft) override {
        add("upgrade " + n(secondsLeft) + " " + n(percentLeft));
    }
    void onBeginFadeInResourceCollectIcon() override { add("fade in"); }
    void onBeginFadeOutResourceCollectIcon() override { add("fade out"); }
    void onHideResourceCollectIcon() override { add("hide"); }
    void onRemove() override { add("remove"); }
    void onLift(int width) override { add("lift " + n(width)); }
    void onDrop() override { add("drop"); }
    void onChangeBuildingAnimationWithState(Game::BuildingState state) override { add("state " + n(state)); }
    void onPopCampFullSprite() override { add("camp full"); }
    void SetFullUnVisible() override { add("camp full hidden"); }

    std::vector<std::string> calls;

private:
    static std::string n(int v) { return std::to_string(v); }
    void add(std::string s) { calls.push_back(std::move(s)); }
};

class ModelTest : public testsupport::Fixture<testsupport::TempRoots> {
protected:
    void SetUp() override {
        engine::setClock(&clock);
        writeRes("CSV/buildings.csv",
                 "TID,Level,BuildingClass,HitPoints,Width,Height,BuildingW,BuildingH,MaxStoredGold,"
                 "MaxStoredElixir,"
                 "ResourcePerHour,ResourceMax,ResourceIconLimit,BuildTimeS\n"
                 "string,int,string,int,int,int,int,int,int,int,int,int,int,int\nfixture\nfixture\n"
                 "TID_BUILDING_TOWN_HALL,1,Town Hall,1000,4,4,2,2,6,4,0,0,0,0\n"
                 ",2,Town Hall,1200,4,4,2,2,6,4,0,0,0,60\n"
                 "TID_BUILDING_WALL,1,Wall,300,1,1,1,1,0,0,0,0,0,0\n"
                 "TID_BUILDING_GOLD_MINE,1,Resource,400,3,3,2,2,0,0,1800,500,10,0\n"
                 "TID_BUILDING_GOLD_STORAGE,1,Resource,400,3,3,2,2,1500,0,0,0,0,0\n"
                 "TID_BUILDING_CANNON,1,Defense,420,3,3,2,2,0,0,0,0,0,0\n"
                 "TID_WORKER_BUILDING,1,Worker,250,2,2,1,1,0,0,0,0,0,0\n"
                 "TID_BUILDING_HERO_THRONE,1,Army,250,3,3,2,2,0,0,0,0,0,0\n"
                 "TID_BUILDING_HOUSING,1,Army,250,5,5,2,2,0,0,0,0,0,0\n"
                 "TID_BUILDING_SPELL_FORGE,1,Army,420,3,3,2,2,0,0,0,0,0,0\n");
        writeRes("CSV/obstacles.csv",
                 "EnglishName,Width,Height\nstring,int,int\nfixture\nfixture\nTree 1,2,2\n");
        writeRes("CSV/experience_levels.csv",
                 "Name,ExpPoints\nstring,int\nfixture\nfixture\n1,30\n2,55\n3,90\n");
        ASSERT_TRUE(Game::loadBuildingTable("CSV"));
        ASSERT_TRUE(Game::loadObstacleTable("CSV"));
        ASSERT_TRUE(Game::loadExpLevelTable("CSV"));
        ASSERT_FALSE(Game::findObstacleTable().empty());
        treeType = Game::findObstacleTable().front()->ObstacleType;
        Game::homeVillage = &home;
    }
    void TearDown() override {
        Game::homeVillage = nullptr;
        home.clean();
        Game::purgeBuildingTable();
        Game::purgeObstacleTable();
        Game::purgeExpLevelTable();
        engine::setClock(nullptr);
    }

    // A building of the village, taken into its maps and, when it fits, stamped on its grid.
    Game::Building* build(Game::Village& v, Game::BuildingType type, int x, int y, unsigned short id = 0,
                          unsigned char level = 1) {
        if (id == 0) id = Game::allocateBuildingId(&v);
        Game::Building* b =
            Game::Building::create(&v, id, type, level, static_cast<short>(x), static_cast<short>(y));
        if (!b) return nullptr;
        v.addBuilding(b);
        Game::addBuildingToTile(&v, b);
        return b;
    }
    Game::Obstacle* plant(Game::Village& v, int x, int y) {
        Game::Obstacle* o = Game::Obstacle::create(Game::allocateObstacleId(&v), treeType,
                                                   static_cast<short>(x), static_cast<short>(y));
        v.addObstacle(o);
        Game::addObstacleToTile(&v, o);
        return o;
    }
    // The map position in the middle of a cell.
    static engine::Vec2 cellCentre(int x, int y) {
        return engine::Vec2(50.0f * x + 25.0f, 50.0f * y + 25.0f);
    }

    engine::VirtualClock clock;
    Game::Village home;
    unsigned char treeType = 0;
};

}  // namespace villagetest
