// The building information windows over the HUD fixture: each opened from its bar by touch, the
// rows the tables give, the slots of the castle, spell forge and army camp, the wall window's
// upgrade with its dialog, and the camp's saved army and close button.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <typeinfo>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/VIPTable.h"
#include "GameManager/BuildManager.h"
#include "GameObject/Building/BuildingSprite.h"
#include "Protocol/Army.h"
#include "UI/BuildingInfo/BarButtonNodes.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/Hero/UIHeroSelectionLayer.h"
#include "UI/Info/InfoWindows.h"
#include "UI/Info/UIInfoLayer.h"
#include "Village/Building/Building.h"
#include "Widgets/ControlButtons.h"
#include "engine/test/tree.h"
#include "hud_fixture.h"
#include "support/message_box.h"

namespace apptest {
namespace {

using Game::InfoWindowCore;

// Test base for the windows: a test picks a settled building with first(), opens its window with
// open(), then reads labels, bars and slots. The helpers look the window up anew on each call, so
// they stay correct after one window is closed and another opened. A pointer kept from open()
// belongs to that one window and must be fetched again after the next open().
class InfoWindowHudTest : public HudTest {
protected:
    // Takes the first match in the order of buildings() and passes over one that is being built or
    // upgraded. Gives nullptr when the village has none, so callers assert the result before they
    // open it.
    Game::Building* first(Game::BuildingType type) {
        for (const auto& [id, b] : home()->buildings())
            if (b->getType() == type && !b->isConstructBuilding() && b->getUpgradeCountdown() == 0) return b;
        return nullptr;
    }
    // The cast gives nullptr when the open window is of another kind, so a failed opening shows up
    // as a null result in the tests' asserts.
    InfoWindowCore* core() { return dynamic_cast<InfoWindowCore*>(window()); }
    // The building selected, its bar up and its information button touched.
    InfoWindowCore* open(Game::Building* b) {
        pressOnBar(b, 1);
        return core();
    }
    std::string text(const char* member) {
        engine::TextLabel* l = core() ? core()->label(member) : nullptr;
        return l ? l->string() : "<none>";
    }
    // The two forms are not interchangeable: info rows are written "7/10", while the population
    // labels of castle and camp are written "7 / 10".
    static std::string slash(uint32_t a, uint32_t b) { return std::to_string(a) + "/" + std::to_string(b); }
    static std::string spaced(uint32_t a, uint32_t b) {
        return std::to_string(a) + " / " + std::to_string(b);
    }
    // Each slot of a slot row: its frame's "taken" look, icon, stars and count.
    struct SlotSeen {
        // True when the slot's own frame is the one the caller names as occupied; a blank slot has
        // another frame and so gives false.
        bool taken;
        int icons;
        int stars;
        std::string count;
    };
    // Gives one entry per direct child of the scroll container, in child order, so the size is the
    // number of slots including blanks. A missing scroll view or container gives an empty list,
    // which the callers' size asserts catch.
    static std::vector<SlotSeen> slots(engine::ui::ScrollView* scroll, const char* taken) {
        std::vector<SlotSeen> out;
        if (!scroll || !scroll->container()) return out;
        for (engine::Node* n : scroll->container()->children()) {
            auto* slot = dynamic_cast<engine::Sprite*>(n);
            // The null check comes before the name, so a child that is no sprite still counts as a
            // slot, only not as a taken one.
            SlotSeen s{slot && slot->displayName() == taken, 0, 0, ""};
            for (engine::Node* c : n->children()) {
                // Labels are sorted out first, so the count text can't be mistaken for an icon. A
                // sprite named star_bs.png counts as a star and a sprite of any other name as an
                // icon; a troop of level 3 thus gives stars 3.
                if (auto* l = dynamic_cast<engine::TextLabel*>(c))
                    s.count = l->string();
                else if (auto* sp = dynamic_cast<engine::Sprite*>(c))
                    ++(sp->displayName() == "star_bs.png" ? s.stars : s.icons);
            }
            out.push_back(s);
        }
        return out;
    }
};

// Runs the full round for each type: open from the bar, check owner class, building, title and
// picture, close by touch, and see the bar come back. The cases share one scene, so each must end
// with its window closed before the next opens.
TEST_F(InfoWindowHudTest, EachTypeOpensItsWindowFromTheBarAndClosesBackToIt) {
    struct Case {
        Game::BuildingType type;
        // A type_info can't be copied; the reference is sound because typeid objects live until
        // the program ends.
        const std::type_info& owner;
    };
    const Case cases[] = {
        {Game::kBuildingTownHall, typeid(Game::UIConllectorInfoNode)},
        {Game::kBuildingGoldCollector, typeid(Game::UIConllectorInfoNode)},
        {Game::kBuildingElixirStorage, typeid(Game::UIConllectorInfoNode)},
        {Game::kBuildingWall, typeid(Game::UIWallInfoLayerNode)},
        {Game::kBuildingBarrack, typeid(Game::UIWallInfoLayerNode)},
        {Game::kBuildingLaboratory, typeid(Game::UIWallInfoLayerNode)},
        {Game::kBuildingCannon, typeid(Game::UITowerInfoLayerNode)},
        {Game::kBuildingXBow, typeid(Game::UITowerInfoLayerNode)},
        {Game::kBuildingArmyCamp, typeid(Game::UICampInfoNode)},
        {Game::kBuildingClanCastle, typeid(Game::UICastleInfoNode)},
        {Game::kBuildingSpellForge, typeid(Game::UISpellFactoryInfoNode)},
    };
    for (const Case& c : cases) {
        // Adds the building type to a failure message, since the same checks run for each row of
        // the table.
        SCOPED_TRACE(c.type);
        Game::Building* b = first(c.type);
        ASSERT_NE(b, nullptr);
        InfoWindowCore* w = open(b);
        ASSERT_NE(w, nullptr);
        // typeid on the dereferenced node compares the exact runtime class, so a class derived
        // from the expected one would fail here, unlike with a dynamic_cast.
        EXPECT_EQ(typeid(*owner()), c.owner);
        EXPECT_EQ(window()->ownerBuilding(), b);
        const Game::BuildingEntry* row = Game::findBuilding(b->getType(), b->getLevel());
        EXPECT_EQ(text("titleLabel"),
                  Game::formatLabel("BUILDING_INFO_TITLE", b->getName(), int(row->Level)));
        EXPECT_EQ(engine::test::findAllOf<Game::BuildingSprite>(w->pictureNode()).size(), 1u);
        // Read while the window is open, so the later "built + 1" proves that closing made the bar
        // exactly once more.
        const int built = bar()->createCount();
        // The camp window hides the inherited close button and has its own, so the touch must go
        // to that one. The cast gives both branches of the choice a common node type.
        auto* camp = dynamic_cast<Game::UICampInfoLayer*>(window());
        fingers.tapNode(camp ? static_cast<engine::Node*>(camp->ownCloseButton()) : window()->closeButton());
        host.step();
        EXPECT_EQ(owner(), nullptr);
        EXPECT_EQ(bar()->createCount(), built + 1);
    }
    // The throne opens the hero selection; no building, no window.
    Game::Building* throne = first(Game::kBuildingHeroThrone);
    ASSERT_NE(throne, nullptr);
    // Created directly and never put into the scene, so the RefPtr is what holds the node during
    // the checks.
    engine::RefPtr<engine::Node> selection(Game::UIInfoLayer::create(throne));
    ASSERT_NE(dynamic_cast<Game::UIHeroPanelNode*>(selection.get()), nullptr);
    ASSERT_FALSE(selection->children().empty());
    EXPECT_NE(dynamic_cast<Game::UIHeroSelectionLayer*>(selection->children()[0]), nullptr);
    EXPECT_EQ(Game::UIInfoLayer::create(nullptr), nullptr);
}

// The cannon and the crossbow cover both forms of the tower window: only the crossbow shows the
// third row.
TEST_F(InfoWindowHudTest, TowerRowsFromTheTables) {
    for (Game::BuildingType type : {Game::kBuildingCannon, Game::kBuildingXBow}) {
        SCOPED_TRACE(type);
        Game::Building* tower = first(type);
        ASSERT_NE(tower, nullptr);
        const Game::BuildingEntry* row = Game::findBuilding(type, tower->getLevel());
        // Supplies the full length of the damage bar. With a damage of 20 against 80 in the top
        // row the bar is scaled to 0.25.
        const Game::BuildingEntry* top = Game::infoTopRow(type, tower->getLevel());
        InfoWindowCore* w = open(tower);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(text("firstValueLabelTTF"), std::to_string(row->Damage));
        EXPECT_FLOAT_EQ(w->rowNodes(0).bar->scaleX(), float(row->Damage) / float(top->Damage));
        EXPECT_EQ(text("secondValueLabelTTF"), slash(tower->getCurrentHP(), row->HitPoints));
        const bool xbow = type == Game::kBuildingXBow;
        // The third row's nodes must exist for the cannon too; they are hidden, not left out,
        // which is why value and background are read without a branch.
        EXPECT_EQ(w->rowNodes(2).value->isVisible(), xbow);
        EXPECT_EQ(w->rowNodes(2).background->isVisible(), xbow);
        if (xbow) {
            // The label and the bar use the same full amount: a current value of 750 reads
            // "750/1500" and scales the bar to 0.5.
            EXPECT_EQ(text("thirdValueLabelTTF"), slash(tower->getCurrentValue(), 1500));
            EXPECT_FLOAT_EQ(w->rowNodes(2).bar->scaleX(), float(tower->getCurrentValue()) / 1500.0f);
        }
        // The table's range is divided as an integer, so a fraction is dropped: 900 shows 9 and
        // 1150 shows 11.
        EXPECT_EQ(text("rangeValueLabelTTF"),
                  std::to_string(row->AttackRange / 100) + Game::uiLabelFind("RANGE_TOWER_INFO_ITEM"));
        // A radius of zero means a single target; any other radius selects the group text.
        EXPECT_EQ(text("damageValueLabelTTF"),
                  Game::uiLabelFind(row->DamageRadius ? "DAMAGE_TOWER_GROUP" : "DAMAGE_TOWER_SINGLE"));
        // Both flags are tested first, then air alone. What remains falls to the ground text, so a
        // row with neither flag also expects it.
        EXPECT_EQ(text("targetValueLabelTTF"),
                  Game::uiLabelFind(row->AirTargets && row->GroundTargets ? "TARGET_TOWER_GROUND_AND_AIR"
                                    : row->AirTargets                     ? "TARGET_TOWER_AIR"
                                                                          : "TARGET_TOWER_GROUND"));
        // Takes the window down without its close button, so that the next pass opens on a cleared
        // layer.
        owner()->removeFromParent();
        host.step();
    }
}

// The same three rows carry different things. The hall gives gold and elixir capacity, then hit
// points; the storage gives its filling, then hit points, and hides the third row.
TEST_F(InfoWindowHudTest, TheHallAndAStorageShowTheirOwnRows) {
    Game::Building* hall = first(Game::kBuildingTownHall);
    ASSERT_NE(hall, nullptr);
    const Game::BuildingEntry* row = Game::findBuilding(Game::kBuildingTownHall, hall->getLevel());
    const Game::BuildingEntry* top = Game::infoTopRow(Game::kBuildingTownHall, hall->getLevel());
    InfoWindowCore* w = open(hall);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text("firstValueLabelTTF"), std::to_string(row->MaxStoredGold));
    EXPECT_EQ(text("secondValueLabelTTF"), std::to_string(row->MaxStoredElixir));
    // The elixir bar measures this level's capacity against that of the top row, not how full the
    // hall is.
    EXPECT_FLOAT_EQ(w->rowNodes(1).bar->scaleX(), float(row->MaxStoredElixir) / float(top->MaxStoredElixir));
    EXPECT_EQ(text("secondTagLabelTTF"), Game::uiLabelFind("SUN_COLLECTOR_FIRST_TAG"));
    EXPECT_EQ(text("thirdValueLabelTTF"), slash(hall->getCurrentHP(), row->HitPoints));
    owner()->removeFromParent();
    host.step();

    Game::Building* storage = first(Game::kBuildingElixirStorage);
    ASSERT_NE(storage, nullptr);
    row = Game::findBuilding(Game::kBuildingElixirStorage, storage->getLevel());
    // Both row and w are set again here, because the hall's window was removed above.
    w = open(storage);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text("firstValueLabelTTF"), slash(storage->getCurrentValue(), row->MaxStoredElixir));
    EXPECT_EQ(text("secondValueLabelTTF"), slash(storage->getCurrentHP(), row->HitPoints));
    // Hit points move up to the second row for a storage, so that row's icon has to change with
    // them.
    EXPECT_EQ(w->rowNodes(1).icon->displayName(), "camp_info_hitpoint.png");
    EXPECT_FALSE(w->rowNodes(2).value->isVisible());
    EXPECT_FALSE(w->rowNodes(2).icon->isVisible());
}

// Opens the castle twice, first empty and then with troops put straight into clanTroops(), since
// the window takes its figures from the village when it is opened.
TEST_F(InfoWindowHudTest, TheCastleShowsItsClanTroopsSummedInFull) {
    Game::Building* castle = first(Game::kBuildingClanCastle);
    ASSERT_NE(castle, nullptr);
    const uint32_t capacity =
        Game::findBuilding(Game::kBuildingClanCastle, castle->getLevel())->HouseingSpace;
    // No troops: "0 / c", an empty bar's full share (0 within 0..1 stays 0) and 20 blanks.
    home()->clanTroops().clear();
    InfoWindowCore* w = open(castle);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text("populationProgressLabel"), spaced(0, capacity));
    EXPECT_FLOAT_EQ(w->sprite("populationProgress")->scaleX(), 0);
    auto seen = slots(w->scrollView("troopScrollView"), "camp_info_occupied_spot.png");
    ASSERT_EQ(seen.size(), 20u);
    for (const SlotSeen& s : seen) EXPECT_FALSE(s.taken);
    owner()->removeFromParent();
    host.step();
    // Two kinds in key order; more than 255 of housing counted in full.
    const Game::CharacterEntry* barbarian = Game::findCharacter(1, 1);
    const Game::CharacterEntry* archer = Game::findCharacter(2, 1);
    ASSERT_TRUE(barbarian && archer);
    // Put in with the higher key first, so "X 100" in the first slot shows that the window follows
    // key order and not the order of insertion.
    home()->clanTroops()[Game::Village::troopKey(2, 1)] = 200;
    home()->clanTroops()[Game::Village::troopKey(1, 1)] = 100;
    // Housing is count times space per troop. At one space each this is 300, which a sum kept in
    // eight bits would show as 44.
    const uint32_t total = 200u * archer->HouseingSpace + 100u * barbarian->HouseingSpace;
    // Guards the test itself: if the tables gave a smaller total, the check for a sum beyond one
    // byte would prove nothing.
    ASSERT_GT(total, 255u);
    w = open(castle);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text("populationProgressLabel"), spaced(total, capacity));
    seen = slots(w->scrollView("troopScrollView"), "camp_info_occupied_spot.png");
    ASSERT_EQ(seen.size(), 20u);
    EXPECT_TRUE(seen[0].taken && seen[0].icons && seen[1].taken && !seen[2].taken);
    EXPECT_EQ(seen[0].count, "X 100");
    EXPECT_EQ(seen[1].count, "X 200");
}

// Hides one spell's table row while the window is built, to show that the slot stays taken with
// its icon missing.
TEST_F(InfoWindowHudTest, TheSpellForgeShowsTenSlotsAndASpellWithoutItsRowHasNoIcon) {
    Game::Building* forge = first(Game::kBuildingSpellForge);
    ASSERT_NE(forge, nullptr);
    home()->getSpellLevelArray(forge);
    for (uint32_t type = 1; type <= 4; ++type) home()->finishSpellTrain(forge, type);
    // Two kinds are needed: the first keeps its row as the control, the second loses it.
    ASSERT_GE(home()->spells().size(), 2u);
    const uint8_t second = std::next(home()->spells().begin())->first;
    // This points into the shared table, so a change to Level is seen by the lookups the window
    // makes.
    Game::SpellEntry* spell = Game::findSpell(second, home()->getSpellLevel(second));
    ASSERT_NE(spell, nullptr);
    const uint8_t level = spell->Level;
    spell->Level = 0;  // the lookup finds no row for it now
    InfoWindowCore* w = open(forge);
    // Restored before the assert below, so an early return can't leave the table changed for later
    // tests. It also means that the slots must be built while open() runs.
    spell->Level = level;
    ASSERT_NE(w, nullptr);
    auto seen = slots(w->scrollView("curSpellScrollView"), "camp_info_occupied_spot.png");
    ASSERT_EQ(seen.size(), 10u);
    // Both taken, in type order; the one without its row has no icon.
    EXPECT_TRUE(seen[0].taken);
    EXPECT_EQ(seen[0].count, "X 1");
    EXPECT_TRUE(seen[1].taken && !seen[1].icons);
    // The number of spell kinds is also the index of the first blank slot: with four kinds it is
    // seen[4].
    EXPECT_FALSE(seen[home()->spells().size()].taken);
    EXPECT_EQ(text("curSpellNum"), "");
}

// With no builder idle, the upgrade button has to ask first. The test fills the builders, checks
// the price in the dialog, confirms, and looks for the closed window, the bar and the upgrade
// request.
TEST_F(InfoWindowHudTest, TheWallWindowUpgradesOrFinishesTheCheapestJobFirst) {
    Game::Building* wall = nullptr;
    // There is no break, so the last wall below its top level is the one taken.
    for (const auto& [id, b] : home()->buildings())
        if (b->getType() == Game::kBuildingWall && b->getLevel() < b->getTopLevel()) wall = b;
    ASSERT_NE(wall, nullptr);
    // Its next level allowed by the hall.
    Game::findBuilding(Game::kBuildingWall, uint8_t(wall->getLevel() + 1))->TownHallLevel =
        home()->getBuilding(Game::kBuildingTownHall)->getLevel();
    // Large amounts, so that neither the jobs below nor the confirmed upgrade stops for want of
    // resources.
    home()->addGem(100000);
    home()->changeGoldCurrent(10000000);
    home()->changeElixirCurrent(10000000);
    // Every builder to work but one, then the last one too.
    Game::Building* job = nullptr;
    // Starts one job per pass until no builder is idle. The guard ends the loop after 20 passes
    // should the idle count not go down.
    for (int guard = 0; home()->getIdleBuilder() > 0 && guard < 20; ++guard) {
        job = nullptr;
        for (const auto& [id, b] : home()->buildings()) {
            const Game::BuildingEntry* next = Game::findBuilding(b->getType(), uint8_t(b->getLevel() + 1));
            // A candidate is a settled building other than a wall, which leaves the tested wall
            // free. It needs a next level, checked before its fields are read, with a build time
            // above zero and allowed by the hall; 0 hours and 30 minutes passes. The last match
            // wins.
            if (b != wall && b->getType() != Game::kBuildingWall && !b->isConstructBuilding() &&
                b->getUpgradeCountdown() == 0 && next && next->BuildTimeH + next->BuildTimeM > 0 &&
                home()->isCanUpdateBuildingAboutHallLevel(b))
                job = b;
        }
        ASSERT_NE(job, nullptr);
        ASSERT_TRUE(home()->upgradeBuilding(job));
    }
    // Read after the builders are busy and before the dialog opens, because the dialog must quote
    // this same number.
    const uint32_t price = home()->getMinCostBuilder();
    auto* w = dynamic_cast<Game::UIWallInfoLayer*>(open(wall));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->button("updateButton"), nullptr);
    EXPECT_EQ(w->button("updateButton")->touchPriority(), -129);
    fingers.tapNode(w->button("updateButton"));
    host.step();
    EXPECT_NE(testsupport::messageBoxText(scene()).find(
                  Game::formatLabel("CONFIRM_RELEASE_BUILDER", static_cast<int>(price))),
              std::string::npos);
    // Cleared just before the answer, so that what is found below was sent by the confirmation and
    // not by the jobs started earlier.
    requests->sent.clear();
    testsupport::answerMessageBox(fingers, scene(), "confirm");
    host.step();
    // Released and upgraded: closed, the bar back, the upgrade on the wire.
    EXPECT_EQ(owner(), nullptr);
    EXPECT_EQ(bar()->getBuilding(), wall);
    // The last two bytes are the wall's id, low byte first: id 300 gives 0x2C, 0x01.
    const villagetest::Bytes upgrade = {
        6, 0, 0x05, 0x01, uint8_t(wall->getId() & 0xFF), uint8_t(wall->getId() >> 8)};
    bool sent = false;
    // Looks through the whole list, because the confirmation may send other requests too; neither
    // their number nor their order is checked.
    for (const auto& s : requests->sent) sent = sent || s == upgrade;
    EXPECT_TRUE(sent);
}

// Opens the camp empty and without VIP, then with an army and VIP level 1, and goes on in that
// second window to save the army and close it.
TEST_F(InfoWindowHudTest, TheCampShowsTheArmyAndSavesItAsTheTemplate) {
    Game::Building* camp = first(Game::kBuildingArmyCamp);
    ASSERT_NE(camp, nullptr);
    home()->troops().clear();
    home()->setVipLevel(0);
    auto* w = dynamic_cast<Game::UICampInfoLayer*>(open(camp));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text("populationProgressLabel"), spaced(0, home()->getTotalHouseingSpace()));
    auto seen = slots(w->scrollView("curTroopScrollView"), "camp_info_occupied_spot.png");
    ASSERT_EQ(seen.size(), 20u);
    for (const SlotSeen& s : seen) EXPECT_FALSE(s.taken);
    // At VIP level 0 the extra label is not created at all, so null is expected and not an empty
    // text.
    EXPECT_EQ(w->vipLabel(), nullptr);
    owner()->removeFromParent();
    host.step();

    // An army of two kinds, a VIP level with its population.
    const protocol::troops_level_record_entry levels[] = {{1, 3}, {2, 1}};
    // Each entry is a troop kind and its level. The troop keys below are built from these levels,
    // so they must be set before the army is.
    home()->unserializeTroopsLevel(levels, 2);
    ASSERT_GE(home()->troopLevels().size(), 2u);
    const auto [kind, level] = *home()->troopLevels().begin();
    const auto [other, otherLevel] = *std::next(home()->troopLevels().begin());
    // The star check below compares against this level, and with 0 it would pass without a star
    // being drawn.
    ASSERT_GT(level, 0);
    home()->troops()[Game::Village::troopKey(kind, level)] = 12;
    home()->troops()[Game::Village::troopKey(other, otherLevel)] = 3;
    const Game::VIPEntry* vip = Game::findVIP(1);
    ASSERT_NE(vip, nullptr);
    home()->setVipLevel(1);
    w = dynamic_cast<Game::UICampInfoLayer*>(open(camp));
    ASSERT_NE(w, nullptr);
    seen = slots(w->scrollView("curTroopScrollView"), "camp_info_occupied_spot.png");
    ASSERT_EQ(seen.size(), 20u);
    EXPECT_TRUE(seen[0].taken && seen[0].icons);
    // One star per level: a troop of level 3 has three star sprites in its slot.
    EXPECT_EQ(seen[0].stars, level);
    EXPECT_EQ(seen[0].count, "X 12");
    EXPECT_EQ(seen[1].count, "X 3");
    EXPECT_FALSE(seen[2].taken);
    ASSERT_NE(w->vipLabel(), nullptr);
    // The leading blank is part of the text, which follows the population label; a bonus of 10
    // reads " (+10)".
    EXPECT_EQ(w->vipLabel()->string(), " (+" + std::to_string(vip->Population) + ")");
    EXPECT_EQ(w->vipLabel()->color(), (engine::Color3B{0, 255, 0}));

    // Saved: the template is the army, sent, and the saved row shows it.
    requests->sent.clear();
    fingers.tapNode(w->button("saveTroopButton"));
    host.step();
    EXPECT_FALSE(requests->sent.empty());
    // One template entry per troop kind, not per soldier: 12 of one and 3 of the other make two
    // entries.
    EXPECT_EQ(home()->troopTrainTemplate().size(), 2u);
    auto saved = w->scrollView("savedTroopScrollView");
    ASSERT_NE(saved, nullptr);
    // Saved slots are found by tag, counting up from kSavedSlotTag. Two kinds fill the first two
    // tags, the third must be absent, and blanks bring the row to 20 children.
    ASSERT_NE(saved->container()->childByTag(Game::UICampInfoLayer::kSavedSlotTag), nullptr);
    ASSERT_NE(saved->container()->childByTag(Game::UICampInfoLayer::kSavedSlotTag + 1), nullptr);
    EXPECT_EQ(saved->container()->childByTag(Game::UICampInfoLayer::kSavedSlotTag + 2), nullptr);
    EXPECT_EQ(saved->container()->children().size(), 20u);

    // The close control is the window's own: a touch just outside its picture closes.
    ExpandControlButton* close = w->ownCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(w->closeButton()->isVisible());
    const engine::Size s = close->contentSize();
    // The point is a quarter of the width beyond the right edge, at half height: for a button 40
    // wide, x is 50. It is converted because the tap is not given in the button's own coordinates.
    const engine::Vec2 outside = close->convertToWorldSpace(engine::Vec2(s.width * 1.25f, s.height * 0.5f));
    fingers.tap(outside);
    host.step();
    EXPECT_EQ(owner(), nullptr);
}

// In visit mode the castle shows the visited village's troops, and closing goes back to the
// visit HUD's bar.
TEST_F(InfoWindowHudTest, AVisitedCastleShowsItsOwnTroopsAndClosesToTheVisitBar) {
    devserver::FixtureTables tables;
    ASSERT_TRUE(tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV"));
    // The window opened below belongs to a building of this local village, so it has to be closed
    // before the test ends.
    Game::Village visited;
    devserver::loadClientVillage(visited, devserver::buildVillage(tables, {3, 9, "Neighbour"}), 2);
    Game::Building* castle = visited.getBuilding(Game::kBuildingClanCastle);
    ASSERT_NE(castle, nullptr);
    // With the home castle empty, the "X 7" below can only come from the visited village.
    home()->clanTroops().clear();
    visited.clanTroops().clear();
    visited.clanTroops()[Game::Village::troopKey(1, 1)] = 7;
    // The services are shared by the whole program, so they are copied first and put back after
    // the close. The replacement below refers to the local list and must not outlive it.
    const Game::PopupServices saved = Game::popupServices();
    std::vector<std::pair<int, Game::Building*>> reopened;
    Game::popupServices().hudMode = [] { return 3; };
    // Records the call instead of showing a bar, so the test sees which mode and building the
    // closing window asks for.
    Game::popupServices().showBuildingInfo = [&](int mode, Game::Building* b) {
        reopened.push_back({mode, b});
    };
    engine::Node* o = Game::UIInfoLayer::create(castle);
    ASSERT_NE(o, nullptr);
    // Added by hand with the layer order and tag of a bar window, as this castle isn't opened from
    // the home bar. The calls to core(), window() and owner() below then reach it.
    hud()->getCurUILayer()->addChild(o, Game::PopupWindowBase::kBarWindowZ,
                                     Game::PopupWindowBase::kBarWindowTag);
    host.step();
    auto seen = slots(core()->scrollView("troopScrollView"), "camp_info_occupied_spot.png");
    ASSERT_EQ(seen.size(), 20u);
    EXPECT_TRUE(seen[0].taken);
    EXPECT_EQ(seen[0].count, "X 7");
    EXPECT_FALSE(seen[1].taken);
    fingers.tapNode(window()->closeButton());
    host.step();
    Game::popupServices() = saved;
    EXPECT_EQ(owner(), nullptr);
    // Comparing the whole list proves one single call, with the mode from hudMode and the visited
    // castle, not the home one.
    EXPECT_EQ(reopened, (std::vector<std::pair<int, Game::Building*>>{{3, castle}}));
}

}  // namespace
}  // namespace apptest
