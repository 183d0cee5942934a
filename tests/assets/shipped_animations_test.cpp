// The shipped animation files (spriteBin/): every file of the list reads, its modules lie inside
// its sheet image, every table row finds its sheet with the animations its view plays, and a
// troop's or hero's attack lasts its AttackSpeed, so strikes on fire frames follow the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "Asprite/AspriteManager.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/GameTables.h"
#include "engine/log.h"
#include "engine/test/host.h"
#include "engine/texture.h"

namespace {

engine::test::TestHost::Options options() {
    engine::test::TestHost::Options o;
    o.resourceRoot = VILLAGE_RESOURCES_DIR;
    return o;
}

// AttackSpeed (ms) in whole 1/24 s time units.
int attackUnits(int milliseconds) { return (milliseconds * 24 + 500) / 1000; }

// The frames of the attack animation a view strikes and re-arms on (and a hero readies on);
// -1 where the view has none.
struct StrikeFrames {
    int type, hit, rearm, ready;
};
const StrikeFrames kTroopFrames[] = {
    {Game::kUnitBarbarian, 2, 3, -1}, {Game::kUnitArcher, 3, 0, -1}, {Game::kUnitGiant, 2, 3, -1},
    {Game::kUnitWizard, 4, 0, -1},    {Game::kUnitHealer, 5, 6, -1}, {Game::kUnitTolvak, 3, 4, -1},
    {Game::kUnitDragon, 4, 5, -1},
};
const StrikeFrames kHeroFrames[] = {
    {Game::kHeroPavoLoSet, 5, 6, 2}, {Game::kHeroNeBoDar, 7, 8, 1}, {Game::kHeroDoRuVen, 7, 0, -1},
    {Game::kHeroKoTaMir, 4, 5, -1},  {Game::kHeroFenTor, 5, 6, 2},
};

class ShippedAnimations : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(Game::loadGameTables("CSV"), 0) << host.log().joined();
        manager = AspriteManager::getInstance();
        manager->loadAllAsprite();
    }
    void TearDown() override {
        AspriteManager::purgeInstance();
        Game::purgeGameTables();
    }

    // The three attack animations hold the strike frames and last `units`.
    void expectAttack(const ASprite* sheet, const StrikeFrames& f, int units, const std::string& what) {
        ASSERT_NE(sheet, nullptr) << what;
        for (int anim = 0; anim < 3; ++anim) {
            EXPECT_GT(sheet->GetAFrames(anim), std::max({f.hit, f.rearm, f.ready, 1})) << what << " animation " << anim;
            EXPECT_EQ(sheet->GetAnimTime(anim), units) << what << " animation " << anim;
        }
    }

    engine::test::TestHost host{options()};
    AspriteManager* manager = nullptr;
};

TEST_F(ShippedAnimations, EveryFileOfTheListReadsAndFitsItsSheet) {
    const auto& list = AspriteManager::spriteDataList();
    EXPECT_EQ(list.size(), 215u);
    EXPECT_EQ(manager->count(), 215u);
    EXPECT_FALSE(host.log().contains("refused")) << host.log().joined();
    manager->loadAllAapriteImageToCache();
    EXPECT_EQ(engine::Texture2D::defaultPixelFormat(), engine::PixelFormat::RGBA4444);
    for (const auto& [file, image] : list) {
        SCOPED_TRACE(file);
        const ASprite* sheet = manager->getAsprite(file);
        ASSERT_NE(sheet, nullptr);
        EXPECT_GE(sheet->GetNbAnims(), 1);
        EXPECT_EQ(sheet->getImagePath(), std::string(AspriteManager::kDirectory) + image);
        engine::Texture2D* texture = engine::textures().textureForKey(sheet->getImagePath());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->pixelFormat(), engine::PixelFormat::RGBA4444);
        for (int m = 0; m < sheet->GetNbModules(); ++m) {
            EXPECT_LE(sheet->GetModuleX(m) + sheet->GetModuleWidth(m), texture->pixelsWide()) << m;
            EXPECT_LE(sheet->GetModuleY(m) + sheet->GetModuleHeight(m), texture->pixelsHigh()) << m;
        }
        // Views place bars and units by the frame's rectangle.
        EXPECT_GT(sheet->getCurAframeRect(0, 0).size.height, 0);
    }
    // A second pass keeps the sheets it has.
    const ASprite* first = manager->getAsprite("Falsework.bin");
    manager->loadAllAsprite();
    EXPECT_EQ(manager->getAsprite("Falsework.bin"), first);
    EXPECT_EQ(manager->count(), 215u);
}

TEST_F(ShippedAnimations, TroopAndHeroAttacksLastTheirAttackSpeed) {
    // Every level's row of every kind that strikes on frames: its sheet and its AttackSpeed.
    auto everyLevel = [&](const auto& kinds, const char* kind, auto sheetOf, auto rowOf, int animations) {
        for (const StrikeFrames& f : kinds) {
            for (int level = 1; const auto* row = rowOf(f.type, level); ++level) {
                const std::string what = std::string(kind) + " " + std::to_string(f.type) + " level " + std::to_string(level);
                const ASprite* sheet = sheetOf(f.type, level);
                expectAttack(sheet, f, attackUnits(row->AttackSpeed), what);
                if (sheet) {
                    EXPECT_GE(sheet->GetNbAnims(), animations) << what;
                }
            }
        }
    };
    everyLevel(
        kTroopFrames, "troop", [&](int t, int l) { return manager->getAsprite(static_cast<Game::UnitType>(t), l); },
        [](int t, int l) { return Game::findCharacter(t, static_cast<uint8_t>(l)); }, 11);
    everyLevel(
        kHeroFrames, "hero", [&](int t, int l) { return manager->getAsprite(static_cast<Game::HeroType>(t), l); },
        [](int t, int l) { return Game::findHero(static_cast<uint8_t>(t), static_cast<uint8_t>(l)); }, 9);
    // Troops that strike without fire frames still have every animation their view plays.
    for (int type = Game::kUnitBarbarian; type <= Game::kUnitFarmer; ++type) {
        const ASprite* sheet = manager->getAsprite(static_cast<Game::UnitType>(type), 1);
        ASSERT_NE(sheet, nullptr) << type;
        EXPECT_EQ(sheet->GetNbAnims(), 11) << type;
    }
}

TEST_F(ShippedAnimations, EveryBuildingAndObstacleFindsItsSheet) {
    struct Need {
        Game::BuildingType type;
        int animations;
    };
    const Need needs[] = {{Game::kBuildingCannon, 48}, {Game::kBuildingMortar, 12},  {Game::kBuildingAirDefense, 2},
                          {Game::kBuildingGoldStorage, 4}, {Game::kBuildingElixirStorage, 4}, {Game::kBuildingWall, 4}};
    for (int type = 1; type <= 21; ++type) {
        for (int level = 1; Game::findBuilding(type, level); ++level) {
            const ASprite* sheet = manager->getAsprite(static_cast<Game::BuildingType>(type), level);
            ASSERT_NE(sheet, nullptr) << type << " level " << level;
            int wanted = 1;
            for (const Need& n : needs)
                if (n.type == type) wanted = n.animations;
            EXPECT_GE(sheet->GetNbAnims(), wanted) << type << " level " << level;
        }
    }
    for (int type = 1; type <= 24; ++type)
        EXPECT_NE(manager->getAsprite(static_cast<Game::ObstacleTypes>(type)), nullptr) << type;
    // Under construction every type shows the construction site.
    EXPECT_EQ(manager->getAsprite(Game::kBuildingCannon, 0), manager->getAsprite("Falsework.bin"));
    EXPECT_EQ(manager->getAsprite(static_cast<Game::BuildingType>(20), 0), manager->getAsprite("Falsework.bin"));
}

TEST_F(ShippedAnimations, LookupsOutsideTheTablesFindNothing) {
    struct Case {
        const char* name;
        std::function<const ASprite*()> lookup;
        const char* logged;
    };
    AspriteManager* m = manager;
    const Case cases[] = {
        {"effect animations are not in the list", [m] { return m->getAsprite(Game::kEffectAnimationExplosion); }, nullptr},
        {"obstacle type 0", [m] { return m->getAsprite(static_cast<Game::ObstacleTypes>(0)); }, "invalid unit anim sprite type"},
        {"obstacle type 25", [m] { return m->getAsprite(static_cast<Game::ObstacleTypes>(25)); }, "invalid unit anim sprite type"},
        {"troop type 13", [m] { return m->getAsprite(Game::kUnitClanTroops, 1); }, "invalid unit anim sprite type"},
        {"building type 22", [m] { return m->getAsprite(static_cast<Game::BuildingType>(22), 1); },
         "invalid building anim sprite type"},
        {"hero type 6", [m] { return m->getAsprite(static_cast<Game::HeroType>(6), 1); }, "invalid unit anim sprite type"},
        {"a level without a row", [m] { return m->getAsprite(Game::kUnitArcher, 200); }, "function:getUnitAnimSpriteNameByType"},
    };
    for (const Case& c : cases) {
        host.log().clear();
        EXPECT_EQ(c.lookup(), nullptr) << c.name;
        if (c.logged) {
            EXPECT_TRUE(host.log().contains(c.logged)) << c.name << "\n" << host.log().joined();
        }
    }
}

}  // namespace
