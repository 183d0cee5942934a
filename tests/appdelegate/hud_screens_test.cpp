// The HUD screens drawn for real through the GLES 2 backend over the HUD fixture, at a phone's
// and a tablet's size. With VILLAGE_SCREENSHOT_DIR set (scripts/screenshots) each screen is also
// written there as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Base/TimeUtil.h"
#include "ClanFixture.h"
#include "GameManager/BattleManager.h"
#include "GameManager/BuildManager.h"
#include "GameObject/Building/BuildingSprite.h"
#include "Protocol/Army.h"
#include "SceneManager/MainScene.h"
#include "UI/ActivityCenter/UIActivityCenter.h"
#include "UI/Attacked/UIAttackedLayer.h"
#include "UI/Battle/PVPUILayer.h"
#include "UI/Battle/UIBattleSummaryLayer.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/Chat/UITroopRequestCellLayer.h"
#include "UI/BuildMode/UIBindSwitchLayer.h"
#include "UI/BuildMode/UIClanViewLayer.h"
#include "UI/BuildMode/UILeftPopOutLayer.h"
#include "UI/BuildMode/UIRegisterLayer.h"
#include "UI/BuildMode/UIRightPopOutLayer.h"
#include "UI/BuildMode/UISettingLayer.h"
#include "UI/BuildMode/UITroopDonationLayer.h"
#include "UI/BuildingInfo/BarButtonNodes.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/Clan/UIClanLayer.h"
#include "UI/Clan/UINoClanLayer.h"
#include "UI/Clan/UIOptionPopOutLayer.h"
#include "UI/FightCollect/UIFightCollectLayer.h"
#include "UI/Guide/IntroduceLayer.h"
#include "UI/Guide/IntroduceStoryLayer.h"
#include "UI/Hero/UIHeroInfoLayer.h"
#include "UI/Hero/UIHeroSelectionLayer.h"
#include "UI/Hero/UIHeroTrainLayer.h"
#include "UI/Hero/UIHeroUpgradeLayer.h"
#include "UI/Hero/UIPrayLayer.h"
#include "UI/Info/InfoWindows.h"
#include "UI/Mail/UIMailLayer.h"
#include "UI/Quest/UINewbieQuestLayer.h"
#include "UI/Quest/UIQuestLayer.h"
#include "UI/Rank/UIRankLayer.h"
#include "UI/Replay/UIReplayLayer.h"
#include "UI/Replay/UIReplaySummaryLayer.h"
#include "UI/Shop/ShopLayer.h"
#include "UI/Shop/UIShopLayer.h"
#include "UI/Training/TrainFrameLayer.h"
#include "UI/Training/TrainSettingLayer.h"
#include "UI/Training/TrainingLayer.h"
#include "UI/Training/UILaboratoryFuncLayer.h"
#include "UI/Training/UISpellFuncLayer.h"
#include "UI/Training/UITroopInfoLayer.h"
#include "UI/Transition/UITransitionLayer.h"
#include "UI/UIBulletinLayer.h"
#include "UI/UIInvitationCode.h"
#include "UI/UIValidateLayer.h"
#include "UI/Upgrade/UpgradeWindow.h"
#include "UI/VIP/VIPLayer.h"
#include "UI/Visit/UIVisitLayer.h"
#include "Village/Building/Building.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Ports/VillageUIPort.h"
#include "Village/VillageBattle.h"
#include "Widgets/ControlButtons.h"
#include "Widgets/CursorTextInput.h"
#include "engine/fx/gl_backend.h"
#include "engine/fx/image.h"
#include "engine/test/tree.h"
#include "engine/ui/control.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

namespace fx = engine::fx;

// One screen size of the suite. The same two numbers size the game, name the test instance and end
// the file name of a screenshot.
struct ScreenSize {
    int width, height;
};

// Runs each test once per screen size. A test brings a window up by touches, handlers or village
// notifications, lets the host run so that it is laid out, draws the scene with shot and reads
// single pixels. Most sample points are taken from nodes, so one check serves both sizes, and
// colours are compared channel against channel with a margin instead of exact values, which leaves
// room for blending and filtering.
class HudScreens : public HudTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam may be used for
    // the base class arguments.
    HudScreens() : HudTest(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)) {
        // SetUp, which starts the game and loads the sheets, runs after this constructor. A failed
        // creation is not handled here; shot reports the null pointer.
        backend = fx::GlBackend::create();  // before any texture is made
    }
    // The scene drawn now; written as `name`_WxH.png when screenshots are asked for.
    fx::Image shot(const std::string& name) {
        // ASSERT macros return void and cannot be used in a function with a result, so a failure
        // is recorded with EXPECT and an empty image goes back. Tests that must not read pixels
        // from an empty image check its size first.
        EXPECT_NE(backend, nullptr);
        if (!backend) return {};
        auto image = backend->render(*scene());
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        if (const char* dir = std::getenv("VILLAGE_SCREENSHOT_DIR")) {
            // Succeeds as well when the directory is already there, so each shot may call it. The
            // file name then reads, for example, home_hud_1136x640.png.
            std::filesystem::create_directories(dir);
            const std::string file = std::string(dir) + "/" + name + "_" + std::to_string(GetParam().width) +
                                     "x" + std::to_string(GetParam().height) + ".png";
            EXPECT_TRUE(fx::writePng(file, *image)) << file;
        }
        return *image;
    }
    // The pixel at a world point (y down in the image), and under a node's centre.
    static fx::Pixel at(const fx::Image& image, engine::Vec2 p) {
        // World y grows upwards and image rows grow downwards. In an image 640 high, world y = 14
        // is row 640 - 1 - 14 = 625. Fractions are cut off, and nothing here clamps the point, so
        // it has to lie on the screen.
        return image.at(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
    }
    // The offset is in world units and is not scaled with the node. Callers use it to step from
    // the centre, where a caption or picture often sits, onto the plain background.
    static fx::Pixel under(const fx::Image& image, engine::Node* node, engine::Vec2 offset = {}) {
        return at(image, engine::test::TouchInjector::worldCentre(node) + offset);
    }

    // The window a finished building of the type opens from its bar's button `tag` (one below
    // its top level for the upgrade button); null when there is none.
    engine::Node* openFromBar(Game::BuildingType type, int tag) {
        // The loop has no break, so the last matching building wins. Buildings under construction
        // or being upgraded are passed over, as their bar or window would differ from that of a
        // finished one.
        Game::Building* building = nullptr;
        for (const auto& [id, b] : home()->buildings())
            if (b->getType() == type && !b->isConstructBuilding() && b->getUpgradeCountdown() == 0 &&
                (tag != 2 || b->getLevel() < b->getTopLevel()))
                building = b;
        if (!building) return nullptr;
        pressOnBar(building, tag);
        // The node found by the window tag on the current HUD layer. For upgrade, information and
        // brewing windows it is a holder with the window as first child; for the laboratory it is
        // the window itself. It is null when the bar had no button with that tag.
        return owner();
    }

    // A member of the derived class, so it is released before the destructor of HudTest runs.
    std::unique_ptr<fx::GlBackend> backend;
};

TEST_P(HudScreens, TheHomeHud) {
    auto* home = dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0));
    ASSERT_NE(home, nullptr);
    host.step();
    const fx::Image image = shot("home_hud");
    // The pixel lookups treat one world unit as one pixel, which holds only if the image has
    // exactly the size of the screen.
    ASSERT_EQ(image.width, GetParam().width);
    ASSERT_EQ(image.height, GetParam().height);
    // The attack and shop buttons are drawn in their own colours at the bottom corners.
    const fx::Pixel attack = under(image, home->attackButton());
    // A red of 200 passes with a green of 130 but not with one of 150. The sum is computed as int,
    // so a bright green cannot wrap round and pass by accident.
    EXPECT_GT(attack.r, attack.g + 60) << int(attack.r) << "," << int(attack.g) << "," << int(attack.b);
    const fx::Pixel shop = under(image, home->shopButton());
    // Red and green both well above blue make a yellow, so two comparisons are needed where one
    // was enough for the red button.
    EXPECT_GT(shop.r, shop.b + 60) << int(shop.r) << "," << int(shop.g) << "," << int(shop.b);
    EXPECT_GT(shop.g, shop.b + 60);
}

// A barrack of the login village selected: its caption and its row of buttons under it.
TEST_P(HudScreens, TheHomeHudWithABarracksBar) {
    Game::Building* barrack = nullptr;
    for (const auto& [id, b] : home()->buildings())
        if (b->getType() == Game::kBuildingBarrack && !b->isConstructBuilding() &&
            b->getUpgradeCountdown() == 0)
            barrack = b;
    ASSERT_NE(barrack, nullptr);
    // The building is selected through the manager instead of by a touch on the map, so its place
    // on the screen does not matter. The half second afterwards gives the bar time to come up.
    Game::BuildManager::getInstance()->selectBuilding(barrack);
    host.advance(0.5);
    Game::BuildingInfoLayer* bar = hud()->getModeUI(0)->getBuildingInfoLayer();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->buttons().empty());
    const fx::Image image = shot("home_hud_barrack_bar");
    // The information button's icon is drawn in its blue.
    auto* info = dynamic_cast<Game::BarButtonNode*>(bar->buttons()[0]);
    // The first button of the row is taken to be the information button, so a changed button order
    // would show up here or in the colour check.
    ASSERT_NE(info, nullptr);
    // The search starts at the background for the button's present state, so it finds the icon
    // that is drawn now. The first sprite found is the one sampled.
    auto icons = engine::test::findAllOf<engine::Sprite>(info->button()->currentBackground());
    ASSERT_FALSE(icons.empty());
    const fx::Pixel icon = under(image, icons[0]);
    EXPECT_GT(icon.b, icon.r + 60) << int(icon.r) << "," << int(icon.g) << "," << int(icon.b);
}

// Every upgrade window, opened by touch from its building's bar: the upgrade button in its blue and
// the next level's picture drawn over its ground.
TEST_P(HudScreens, TheUpgradeWindows) {
    struct Case {
        Game::BuildingType type;
        const char* name;
    };
    for (const Case& c :
         {Case{Game::kBuildingTownHall, "upgrade_town_hall"}, Case{Game::kBuildingCannon, "upgrade_cannon"},
          Case{Game::kBuildingWall, "upgrade_wall"}, Case{Game::kBuildingGoldCollector, "upgrade_gold_mine"},
          Case{Game::kBuildingElixirStorage, "upgrade_elixir_storage"},
          Case{Game::kBuildingBarrack, "upgrade_barrack"}, Case{Game::kBuildingArmyCamp, "upgrade_army_camp"},
          Case{Game::kBuildingClanCastle, "upgrade_clan_castle"},
          Case{Game::kBuildingSpellForge, "upgrade_spell_forge"}}) {
        SCOPED_TRACE(c.name);
        // Tag 2 also makes openFromBar skip buildings at their top level. A village whose
        // buildings of one type were all at the top would give null here and end the test.
        engine::Node* owner = openFromBar(c.type, 2);
        ASSERT_NE(owner, nullptr);
        auto* window = dynamic_cast<Game::UpgradeWindowCore*>(owner->children()[0]);
        ASSERT_NE(window, nullptr);
        const fx::Image image = shot(c.name);
        // The upgrade button in its blue, left of the cost.
        engine::ui::Button* b = window->updateButton();
        // Ten units in from the left edge at half height, converted from the button's own
        // coordinates, so the point follows the position and scale of the window at both screen
        // sizes.
        const engine::Vec2 left = b->convertToWorldSpace(engine::Vec2(10, b->contentSize().height / 2));
        const fx::Pixel button =
            image.at(static_cast<int>(left.x), image.height - 1 - static_cast<int>(left.y));
        EXPECT_GT(button.b, button.r + 60) << int(button.r) << "," << int(button.g) << "," << int(button.b);
        // The picture: its batch holds the animation's sprites, inside the panel.
        auto pictures = engine::test::findAllOf<Game::BuildingSprite>(window->pictureNode());
        ASSERT_EQ(pictures.size(), 1u);
        ASSERT_NE(pictures[0]->getBatchNode(), nullptr);
        EXPECT_FALSE(pictures[0]->getBatchNode()->children().empty());
        engine::Node* panel = dynamic_cast<Game::PopupWindowBase*>(window)->backgroundSprite();
        // The panel's own corners (0, 0) and (width, height) turned into world points give the box
        // in which the parts are tested.
        const engine::Vec2 low = panel->convertToWorldSpace(engine::Vec2());
        const engine::Vec2 high =
            panel->convertToWorldSpace(engine::Vec2(panel->contentSize().width, panel->contentSize().height));
        // The centres of the parts are compared, not their edges, so a part may overhang the
        // border of the panel as long as its middle stays inside.
        for (engine::Node* part : pictures[0]->getBatchNode()->children()) {
            const engine::Vec2 p = engine::test::TouchInjector::worldCentre(part);
            EXPECT_TRUE(p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y) << p.x << "," << p.y;
        }
        // The next round finds its window by the same tag, so the old holder has to be gone first,
        // or the lookup could return this one again.
        owner->removeFromParent();
        host.step();
    }
}

// The training window of a barrack with troops queued, opened by touch from its bar; and the
// troop information window over it.
TEST_P(HudScreens, TheTrainingWindowWithAQueue) {
    Game::Building* barrack = nullptr;
    for (const auto& [id, b] : home()->buildings())
        if (b->getType() == Game::kBuildingBarrack && !b->isConstructBuilding() && !b->getUpgradeTag())
            barrack = b;
    ASSERT_NE(barrack, nullptr);
    // Elixir and troop levels are in place before the window opens and the troop buttons are
    // touched, so both meet the finished state.
    home()->changeElixirCurrent(100000);
    std::vector<protocol::troops_level_record_entry> levels;
    // Types 1 to 3 get level 2 and types 4 to 9 level 1.
    for (uint8_t t = 1; t <= 9; ++t) levels.push_back({t, static_cast<uint8_t>(t < 4 ? 2 : 1)});
    home()->unserializeTroopsLevel(levels.data(), static_cast<uint32_t>(levels.size()));
    Game::BuildManager::getInstance()->selectBuilding(barrack);
    host.advance(0.5);
    Game::BuildingInfoLayer* bar = hud()->getModeUI(0)->getBuildingInfoLayer();
    // The cast skips row entries that are not bar buttons. The button of tag 6 opens the training
    // window, and the following step lets it appear.
    for (engine::Node* n : bar->buttons())
        if (auto* node = dynamic_cast<Game::BarButtonNode*>(n); node && node->button()->tag() == 6)
            fingers.tapNode(node->button());
    host.step();
    // Here the window itself carries the window tag, unlike the upgrade windows, which are the
    // first child of a tagged holder.
    auto* window = dynamic_cast<Game::TrainFrameLayer*>(
        hud()->getCurUILayer()->childByTag(Game::BuildingInfoLayer::kBuildWindowTag));
    ASSERT_NE(window, nullptr);
    // Type 1 is touched twice, so repeats of a type are covered beside different types. A type
    // without a button is passed over, and the check on the queue below catches the case that
    // nothing was queued.
    for (uint32_t type : {1u, 2u, 1u, 3u})
        if (engine::ui::Button* b = window->getTrainSettingLayer()->troopButton(type)) fingers.tapNode(b);
    host.advance(1.5);
    ASSERT_FALSE(window->getTrainingLayer()->queueButtons().empty());
    const fx::Image image = shot("training_window");
    // The panel in its parchment colour near its left edge, beside the troop row.
    const float inset = -0.45f * window->panel()->contentSize().width * window->panel()->scaleX();
    const fx::Pixel panel = under(image, window->panel(), engine::Vec2(inset, 0));
    EXPECT_GT(panel.r, 150) << int(panel.r) << "," << int(panel.g) << "," << int(panel.b);

    engine::ui::Button* barbarian = window->getTrainSettingLayer()->troopButton(1);
    ASSERT_NE(barbarian, nullptr);
    // The information button is nested inside the troop button, as a child of its Normal
    // background, so it has to be looked for there. Touching it must open the troop information
    // and not queue another troop.
    for (engine::Node* n : barbarian->backgroundForState(engine::ui::ControlState::Normal)->children())
        if (auto* info = dynamic_cast<engine::ui::Button*>(n)) fingers.tapNode(info);
    host.step();
    ASSERT_FALSE(engine::test::findAllOf<Game::UITroopInfoLayer>(window).empty());
    shot("troop_information");
    window->removeFromParent();
    host.step();
}

// The laboratory with a research running in its first slot, and the spell forge's brewing
// window with two spells held and three brewing.
TEST_P(HudScreens, TheLaboratoryAndTheBrewingWindow) {
    // Elixir and gems in plenty come first, so that the research and the brewing below do not fail
    // for lack of either.
    home()->changeElixirCurrent(10000000);
    home()->addGem(100000);
    Game::Building* laboratory = nullptr;
    for (const auto& [id, b] : home()->buildings())
        if (b->getType() == Game::kBuildingLaboratory && !b->isConstructBuilding()) laboratory = b;
    ASSERT_NE(laboratory, nullptr);
    // A research the laboratory allows, from level 2 at least: one from level 1 takes the level-1
    // row's time, none.
    std::vector<protocol::troops_level_record_entry> levels;
    // Sets all nine troop types to level 1, a known start for the loop below whatever the fixture
    // village had.
    for (uint8_t t = 1; t <= 9; ++t) levels.push_back({t, 1});
    home()->unserializeTroopsLevel(levels.data(), static_cast<uint32_t>(levels.size()));
    bool started = false;
    // Goes through the types until one research is under way. Each candidate still at level 1 is
    // first raised by finishing a research for it, so that the one started next begins at level 2
    // and takes time. Types that the laboratory refuses are left behind at their raised level.
    for (uint8_t t = 1; t <= 9 && !started; ++t) {
        if (home()->getTroopLevel(t) == 1) home()->finishTroopResearch(nullptr, t, false);
        // The check for a research already in slot 0 comes first and short-circuits, so a troop
        // that is being researched is not started a second time.
        started =
            laboratory->checkContainResearchItem(t, 0) || home()->researchTroopLevel(laboratory, t, true);
    }
    ASSERT_TRUE(started);
    engine::Node* lab = openFromBar(Game::kBuildingLaboratory, 6);
    // The laboratory window is itself the tagged node, so the result is cast directly instead of
    // going through its first child.
    auto* research = dynamic_cast<Game::UILaboratoryFuncLayer*>(lab);
    ASSERT_NE(research, nullptr);
    ASSERT_NE(research->slot(0), nullptr);
    const fx::Image image = shot("laboratory");
    const fx::Pixel close = under(image, research->closeButton());
    EXPECT_GT(close.r, close.b + 60) << int(close.r) << "," << int(close.g) << "," << int(close.b);
    // Closed through the handler of its own button, the way a player would leave it, before the
    // spell forge's bar is opened on the same HUD.
    research->closeLabLayer(nullptr, engine::ui::ControlEvent::TouchUpInside);
    host.step();

    Game::Building* forge = nullptr;
    for (const auto& [id, b] : home()->buildings())
        if (b->getType() == Game::kBuildingSpellForge && !b->isConstructBuilding()) forge = b;
    ASSERT_NE(forge, nullptr);
    home()->getSpellLevelArray(forge);
    // Three spells of two types are queued and finished at once with gems. The three queued
    // afterwards are not finished, so the window finds some spells held and others still brewing.
    for (uint8_t type : {1, 1, 2}) home()->increaseSpellTrain(forge, type);
    home()->gemTrainSpell(forge);
    for (uint8_t type : {2, 3, 1}) home()->increaseSpellTrain(forge, type);
    engine::Node* owner = openFromBar(Game::kBuildingSpellForge, 6);
    ASSERT_NE(owner, nullptr);
    auto* brewing = dynamic_cast<Game::UISpellFuncLayer*>(owner->children()[0]);
    ASSERT_NE(brewing, nullptr);
    host.advance(1.5);
    // The game has run for 1.5 seconds with the window open; the queue must still hold something,
    // or the picture would show an idle forge.
    ASSERT_FALSE(brewing->queueButtons().empty());
    shot("spell_brewing");
    owner->removeFromParent();
    host.step();
}

// Every information window, opened by touch from its building's bar: the close button in its
// red and the building's picture drawn.
TEST_P(HudScreens, TheInformationWindows) {
    struct Case {
        Game::BuildingType type;
        const char* name;
    };
    // A few clan troops, so the castle's slots show some taken.
    home()->clanTroops()[Game::Village::troopKey(1, 1)] = 5;
    // The types differ in what their windows show, from the slots of the castle and the camp to
    // the values of a mine or a weapon, while the same checks run on all of them.
    for (const Case& c :
         {Case{Game::kBuildingClanCastle, "info_clan_castle"},
          Case{Game::kBuildingArmyCamp, "info_army_camp"},
          Case{Game::kBuildingSpellForge, "info_spell_forge"},
          Case{Game::kBuildingGoldCollector, "info_gold_mine"}, Case{Game::kBuildingXBow, "info_xbow"},
          Case{Game::kBuildingBarrack, "info_barrack"}}) {
        SCOPED_TRACE(c.name);
        engine::Node* owner = openFromBar(c.type, 1);
        ASSERT_NE(owner, nullptr);
        auto* window = dynamic_cast<Game::InfoWindowCore*>(owner->children()[0]);
        ASSERT_NE(window, nullptr);
        const fx::Image image = shot(c.name);
        auto* popup = dynamic_cast<Game::PopupWindowBase*>(window);
        // The camp's window has a close button of its own, so it is singled out with a cast that
        // is null for the other types; those use the button of the popup base.
        auto* camp = dynamic_cast<Game::UICampInfoLayer*>(window);
        engine::Node* close =
            camp ? static_cast<engine::Node*>(camp->ownCloseButton()) : popup->closeButton();
        ASSERT_NE(close, nullptr);
        const fx::Pixel red = under(image, close);
        EXPECT_GT(red.r, red.b + 60) << int(red.r) << "," << int(red.g) << "," << int(red.b);
        // As with the upgrade windows, one building sprite with a filled batch is required, since
        // a sprite with an empty batch would leave the frame without a picture.
        auto pictures = engine::test::findAllOf<Game::BuildingSprite>(window->pictureNode());
        ASSERT_EQ(pictures.size(), 1u);
        ASSERT_NE(pictures[0]->getBatchNode(), nullptr);
        EXPECT_FALSE(pictures[0]->getBatchNode()->children().empty());
        owner->removeFromParent();
        host.step();
    }
}

// The home HUD with the clan chat panel open over a history; two new mails on the right panel.
TEST_P(HudScreens, TheHomeHudWithTheChatPanelOpen) {
    // The trailing underscore keeps the name apart from the fixture's home(), which the test still
    // calls for the village.
    auto* home_ = dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0));
    ASSERT_NE(home_, nullptr);
    // A reference into the village's own record, so these writes give the player a clan directly.
    // They are made before the panel opens.
    protocol::clan_record_entry& clan = home()->clanRecord();
    clan.id = 77;
    clan.symbol = 5;
    std::strncpy(clan.name, "Oak Hill", sizeof clan.name);
    home()->setClanTitle(2);
    Game::UILeftPopOutLayer* chat = home_->leftPanel();
    ASSERT_NE(chat, nullptr);
    fingers.tapNode(chat->popButton());
    host.advance(0.2);
    std::vector<protocol::clan_history_record_entry> history;
    // Each pair is a record type and its text. Several types are mixed so that the panel has to
    // build different cells, and the entry with an empty text checks that none is required.
    const std::pair<uint8_t, const char*> lines[] = {{3, "Good raid last night!"},
                                                     {15, "Archers please"},
                                                     {3, "On my way"},
                                                     {13, ""},
                                                     {7, "Let me in"},
                                                     {3, "Welcome!"}};
    // Raised before use, so the six records get the ids 11 to 16, all different.
    uint32_t uid = 10;
    for (auto [type, text] : lines) {
        protocol::clan_history_record_entry r{};
        r.type = type;
        r.uid = ++uid;
        std::strncpy(r.name, type == 7 ? "Newcomer" : "Rook", sizeof r.name);
        // The body is a plain byte field. At most 40 bytes are copied, and since the record was
        // zeroed and the texts are shorter, each stays terminated.
        std::strncpy(reinterpret_cast<char*>(r.body), text, 40);
        history.push_back(r);
    }
    home()->notifyClanEventHistory(history.data(), static_cast<uint32_t>(history.size()));
    // The HUD's handler is called directly with the count, so no mail has to exist in the village.
    home_->onMailUpdate(2);
    host.step();
    const fx::Image image = shot("home_hud_chat_panel");
    // The panel's dark body at the left, left of the pop button (right of the cells' texts).
    const fx::Pixel body = at(image, engine::Vec2(371, 200));
    // The brightest of the three channels has to stay under 60, so the spot must be dark as a
    // whole and not merely weak in one colour.
    EXPECT_LT(std::max({body.r, body.g, body.b}), 60)
        << int(body.r) << "," << int(body.g) << "," << int(body.b);
    // The send button in its green.
    const fx::Pixel send = under(image, chat->sendButton());
    EXPECT_GT(send.g, send.r + 40) << int(send.r) << "," << int(send.g) << "," << int(send.b);
}

// The clouds closed over the village for a search, the runner on them: nothing of the village shows.
TEST_P(HudScreens, TheClosedCloudsWithTheSearch) {
    ASSERT_TRUE(engine::spriteFrames().addSheet("UI/animation.plist"));
    auto* clouds = Game::UITransitionLayer::create();
    ASSERT_NE(clouds, nullptr);
    // Added by hand at the top layer with the tag that the scene uses for its transition, so the
    // clouds cover the HUD as well as the village.
    scene()->addChild(clouds, Game::MainScene::kTopZ, Game::MainScene::kTransitionTag);
    // The clouds need their second to close before the search animation starts; a shot taken
    // earlier could still show the village through the gap.
    clouds->closeCloud();
    host.advance(1.0);
    clouds->playSearchAnimation();
    host.advance(0.3);
    const fx::Image image = shot("search_clouds");
    ASSERT_EQ(image.width, GetParam().width);
    // These are image coordinates with y downwards, so they go to image.at without the flip. At
    // 1136 by 640 they are (2, 2), (568, 40), (1133, 637) and (538, 440): two opposite corners,
    // the top middle and a spot below the centre.
    for (auto [x, y] :
         {std::pair{2, 2}, std::pair{image.width / 2, 40}, std::pair{image.width - 3, image.height - 3},
          std::pair{image.width / 2 - 30, image.height / 2 + 120}}) {
        const fx::Pixel p = image.at(x, y);
        // The darkest channel must be above 230, so the point has to be nearly white; grass or a
        // building would fail in at least one channel.
        EXPECT_GT(std::min({p.r, p.g, p.b}), 230) << x << "," << y;
    }
}

// The under-attack notice (the dispatcher adds it over the loading screen; drawn here on top of
// the started game).
TEST_P(HudScreens, TheUnderAttackNotice) {
    auto* notice = Game::UIAttackedLayer::create();
    ASSERT_NE(notice, nullptr);
    // 125 is more than two minutes, so the time shown has both a minute and a second part.
    notice->setFightTime(125);
    scene()->addChild(notice, Game::MainScene::kTopZ, Game::MainScene::kAttackedTag);
    host.step();
    const fx::Image image = shot("under_attack");
    // The panel's lower left, clear of the lines and the picture.
    const fx::Pixel panel = under(image, notice->children().front(), engine::Vec2(-300, -200));
    EXPECT_GT(panel.r, 200);
    EXPECT_GT(panel.g, 190);
}

// The attacks suffered while away, as the home village's summary shows them.
TEST_P(HudScreens, TheAttacksWhileAwayList) {
    // Read once, so the four ages keep their exact distances. They run from 20 s over 90 s and
    // 4000 s, a little more than an hour, to 90000 s, which is 25 hours, and so call for different
    // time units in the list.
    const uint32_t now = Game::nowtime();
    // Goes through the interface port that the village itself uses, so the path from the village's
    // side to the window is covered too.
    Game::villageUI().showFightCollect({{"Raider", 7, -12, now - 90},
                                        {"Pillager", 9, 5, now - 4000},
                                        {"Looter", 11, -3, now - 90000},
                                        {"Prowler", 4, -2, now - 20}});
    auto lists = engine::test::findAllOf<Game::UIFightCollectLayer>(scene());
    // More than one list would mean that the summary was put up twice; the lookups below assume a
    // single one.
    ASSERT_EQ(lists.size(), 1u);
    host.step();
    const fx::Image image = shot("attacks_while_away");
    auto* confirm = lists[0]->children().front()->childByTag(Game::UIFightCollectLayer::kConfirmTag);
    ASSERT_NE(confirm, nullptr);
    // Right of the caption, on the button's own green.
    const fx::Pixel button = under(image, confirm, engine::Vec2(45, 0));
    EXPECT_GT(button.g, button.r + 40) << int(button.r) << "," << int(button.g) << "," << int(button.b);
}

// A battle in its waiting stage after the first percent and star: the troop board along the
// bottom, the defender's panel at the top left, the Next and end buttons, the star frame.
TEST_P(HudScreens, TheBattleHud) {
    // An assertion that fails inside this helper ends only the helper, so the null check on the
    // battle HUD below is still needed.
    enterBattle();
    auto* battle = dynamic_cast<Game::PVPUILayer*>(hud()->getModeUI(1));
    ASSERT_NE(battle, nullptr);
    // Progress and star are reported to the HUD directly, so the frame can be drawn without
    // fighting a battle. The second that follows lets their animation play.
    hud()->onBattleChangeProgress(12);
    hud()->onBattleChangeStar(1);
    host.advance(1.0);
    const fx::Image image = shot("battle_hud");
    // The end button's red by its left edge and the Next button's orange right of its cost.
    engine::ui::Button* endButton = battle->endButton();
    // Eight units inside the left edge at half height, taken in the button's own coordinates,
    // which avoids the caption in the middle.
    const fx::Pixel end =
        at(image, endButton->convertToWorldSpace(engine::Vec2(8, endButton->contentSize().height / 2)));
    EXPECT_GT(end.r, end.g + 80) << int(end.r) << "," << int(end.g) << "," << int(end.b);
    ASSERT_NE(battle->nextButton(), nullptr);
    const fx::Pixel next = under(image, battle->nextButton(), engine::Vec2(20, 20));
    EXPECT_GT(next.r, next.b + 80) << int(next.r) << "," << int(next.g) << "," << int(next.b);
    // The board's bar under the cards, its brown.
    ASSERT_NE(battle->troopBoard(), nullptr);
    // A fraction of the width keeps the point on the right part of the board at both sizes: (908,
    // row 625) at 1136 by 640 and (819, row 753) at 1024 by 768.
    const fx::Pixel bar = at(image, engine::Vec2(image.width * 0.8f, 14));
    EXPECT_GT(bar.r, bar.b) << int(bar.r) << "," << int(bar.g) << "," << int(bar.b);
}

// The result screens and the replay and visit HUDs.
// A three-star battle's result with the VIP extra: the stars and the character, the counts
// ended, the troops and the hero spent, the return button.
TEST_P(HudScreens, TheBattleResult) {
    enterBattle();
    Game::BattleManager* battle = Game::BattleManager::getInstance();
    // The rules object is driven by hand from here on. The battle has to be begun and marked as
    // deployed before units are spent and loot is set, and endBattle comes last, because the
    // result is made from the values in place at that moment.
    Game::VillageBattle& rules = battle->battle().rules();
    rules.beginBattle();
    home()->notifyBattleBegin();
    rules.setDeployed();
    // Set before the battle ends, since the result adds the VIP extra to the loot it shows.
    home()->setVipLevel(2);
    // Far outside the village, so that the units spent here do not stand in the picture.
    const engine::Vec2 corner(-2000, -2000);
    // Type 1 is spent twice, so one card of the result has to count two units while the others
    // count one.
    for (int type : {1, 1, 2, 4}) battle->expendUnit(static_cast<Game::UnitType>(type), 1, corner);
    battle->expendHero(static_cast<Game::HeroType>(1), 1, corner, {});
    rules.setAttackerLootGold(1200);
    rules.setAttackerLootElixir(900);
    // Destroyed set equal to the total makes the destruction complete, which fits the three stars
    // given next.
    rules.setDefenserBuildingDestroy(rules.getDefenserBuildingTotal());
    rules.setAttackerStar(3);
    rules.endBattle();
    host.advance(2.5);
    auto* result = dynamic_cast<Game::UIBattleSummaryLayer*>(
        hud()->getModeUI(1)->childByTag(Game::PVPUILayer::kResultTag));
    ASSERT_NE(result, nullptr);
    // The VIP extra is a tenth here: 1200 gold looted plus 120 makes 1320. The wait of 2.5 seconds
    // before it matters, because the label counts up to its final value.
    EXPECT_EQ(result->sunLootedLabel()->string(), "1320");
    const fx::Image image = shot("battle_result");
    // The sample lies 90 units to the left of the centre, on the button's ground beside its
    // caption.
    const fx::Pixel button = under(image, result->returnHomeButton(), engine::Vec2(-90, 0));
    EXPECT_GT(button.g, button.r + 40) << int(button.r) << "," << int(button.g) << "," << int(button.b);
    // The battle manager is a singleton, so the battle is cleared lest the next test in this
    // process find it still there.
    battle->clear();
}

// A replay under way (the attacker with a clan, the loot, 37 % and two stars), then its result.
TEST_P(HudScreens, TheReplayHud) {
    devserver::FixtureVillage attacker = fixtureVillage(4, "Raider");
    // The first argument is the defender, whose village is shown, and the second the attacker.
    // Different seeds and names keep the two apart in the picture.
    enterReplay(fixtureVillage(3, "Neighbour"), attacker);
    Game::Village* challenger = villages()->getChallengerVillage();
    // The clan is written into the record after the replay HUD was built, so its texts are out of
    // date until setStaticText is called below.
    challenger->clanRecord().id = 9;
    challenger->clanRecord().symbol = 7;
    std::strcpy(challenger->clanRecord().name, "Knights");
    auto* replay = dynamic_cast<Game::UIReplayLayer*>(hud()->getModeUI(2));
    ASSERT_NE(replay, nullptr);
    replay->setStaticText();
    // Progress and stars are announced by the challenger's village, which the replay HUD listens
    // to, so the route from the village to the HUD is tested along with the drawing.
    challenger->notifyBattleChangeProgress(37);
    challenger->notifyBattleChangeStar(2);
    host.advance(1.0);
    const fx::Image image = shot("replay_hud");
    // The way home's blue, apart from the grass.
    const fx::Pixel button = under(image, replay->returnButton());
    // Blue is compared with green, not with red as elsewhere: the background is grass, and a miss
    // that lands on it must fail.
    EXPECT_GT(button.b, button.g + 60) << int(button.r) << "," << int(button.g) << "," << int(button.b);
    // The end: the replay's result over the HUD root.
    challenger->notifyBattleEnd();
    host.advance(2.0);
    auto* result =
        dynamic_cast<Game::UIReplaySummaryLayer*>(hud()->childByTag(Game::UIReplayLayer::kResultTag));
    ASSERT_NE(result, nullptr);
    const fx::Image end = shot("replay_result");
    const fx::Pixel back = under(end, result->returnButton());
    EXPECT_GT(back.b, back.g + 40) << int(back.r) << "," << int(back.g) << "," << int(back.b);
    // As after the battle result, the shared manager is emptied so that nothing of the replay
    // carries over.
    Game::BattleManager::getInstance()->clear();
}

// A visit: the visited player's level, gender, name and trophies, the return button.
TEST_P(HudScreens, TheVisitHud) {
    enterVisit(fixtureVillage(5, "Farmer"));
    // enterVisit ends with the HUD in mode 3, so the visit layer is the one registered for that
    // mode.
    auto* visit = dynamic_cast<Game::UIVisitLayer*>(hud()->getModeUI(3));
    ASSERT_NE(visit, nullptr);
    const fx::Image image = shot("visit_hud");
    // The way home's blue, apart from the grass.
    const fx::Pixel button = under(image, visit->returnButton());
    EXPECT_GT(button.b, button.g + 60) << int(button.r) << "," << int(button.g) << "," << int(button.b);
}

// The four hero panels of the login village's throne, each opened by touch from the one before.
TEST_P(HudScreens, TheHeroPanels) {
    Game::Building* throne = nullptr;
    for (const auto& [id, b] : home()->buildings())
        if (b->getType() == Game::kBuildingHeroThrone && !b->isConstructBuilding()) throne = b;
    ASSERT_NE(throne, nullptr);
    // Heroes 1 to 3 owned and healed, hero 1 on this throne.
    for (uint32_t type = 1; type <= 3; ++type)
        if (!home()->getHero(static_cast<uint16_t>(type))) home()->presentHero(type);
    // Each hero gets full health, and hero 1 is set on the throne while the others get the id 0,
    // for none. The dialog can then offer hero 1 without a healing or an empty place getting in
    // the way.
    for (const auto& [type, hero] : home()->heroes()) {
        hero->setCurrentHP(hero->getMaxHP());
        hero->setThroneID(type == 1 ? throne->getId() : 0);
        hero->setExtraDamageHero(8);
        hero->setExtraDamageResource(5);
        hero->setExtraDamageDefense(10);
    }
    // A lambda without a result may use ASSERT, but a failure there leaves only the lambda. The
    // null checks after each tap are what stop the test itself.
    auto tap = [this](engine::Node* node) {
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    };
    auto openThrone = [&] {
        Game::BuildManager::getInstance()->selectBuilding(throne);
        host.advance(0.5);
        Game::BuildingInfoLayer* bar = hud()->getModeUI(0)->getBuildingInfoLayer();
        ASSERT_NE(bar, nullptr);
        // A hero throne's first bar button opens the hero selection, while for a barrack the first
        // one gives information.
        tap(dynamic_cast<Game::BarButtonNode*>(bar->buttons()[0])->button());
    };
    // The type to search for is deduced from the typed null pointer passed in, whose value is not
    // used. The last match is returned, so a panel added later wins over an older one of the same
    // type; null means none is open.
    auto panel = [this]<class W>(W*) {
        auto all = engine::test::findAllOf<W>(scene());
        return all.empty() ? nullptr : all.back();
    };
    openThrone();
    auto* throneDialog = panel(static_cast<Game::UIHeroSelectionLayer*>(nullptr));
    ASSERT_NE(throneDialog, nullptr);
    host.step();
    fx::Image image = shot("hero_throne");
    // The battle button in its red.
    const fx::Pixel battle = under(image, throneDialog->button("battleButton"), engine::Vec2(-60, 0));
    EXPECT_GT(battle.r, battle.b + 60) << int(battle.r) << "," << int(battle.g) << "," << int(battle.b);
    tap(throneDialog->button("middleInfoButton"));
    auto* info = panel(static_cast<Game::UIHeroInfoLayer*>(nullptr));
    ASSERT_NE(info, nullptr);
    shot("hero_information");
    tap(info->button("backButton"));
    // Looked up afresh after going back, because the earlier pointer may belong to a dialog that
    // was removed when the information panel opened.
    throneDialog = panel(static_cast<Game::UIHeroSelectionLayer*>(nullptr));
    ASSERT_NE(throneDialog, nullptr);
    tap(throneDialog->button("trainButton"));
    auto* training = panel(static_cast<Game::UIHeroTrainLayer*>(nullptr));
    ASSERT_NE(training, nullptr);
    image = shot("hero_training");
    // The radar's fill in its light blue over its ground, towards the top corner.
    const fx::Pixel radar = under(image, training->pentagonSprite(), engine::Vec2(0, 20));
    EXPECT_GT(radar.b, radar.r + 40) << int(radar.r) << "," << int(radar.g) << "," << int(radar.b);
    tap(training->button("backButton"));
    throneDialog = panel(static_cast<Game::UIHeroSelectionLayer*>(nullptr));
    ASSERT_NE(throneDialog, nullptr);
    tap(throneDialog->button("upgradeButton"));
    auto* levelUp = panel(static_cast<Game::UIHeroUpgradeLayer*>(nullptr));
    ASSERT_NE(levelUp, nullptr);
    shot("hero_level_up");
}

// The prayer board in the middle of a spin (the highlight on a slot, one slot removed) and the
// settings window from the right panel.
TEST_P(HudScreens, ThePrayerBoardAndTheSettingsWindow) {
    auto* homeHud = dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0));
    ASSERT_NE(homeHud, nullptr);
    // The handler is called directly because the home HUD builds its pray button without attaching
    // it to the scene, so there is nothing to touch.
    homeHud->onOpenPray(nullptr, engine::ui::ControlEvent::TouchUpInside);
    host.step();
    auto* board = dynamic_cast<Game::UIPrayLayer*>(homeHud->childByTag(Game::BuildUILayer::kListWindowTag));
    ASSERT_NE(board, nullptr);
    // The second entry is the one with its middle field set, which takes out slot 1 when counted
    // from 0. The check on the lit slot below relies on that.
    protocol::lottery_reward_entry slots[5] = {{1, 0, 1}, {2, 1, 3}, {3, 0, 5}, {4, 0, 8}, {5, 0, 15}};
    home()->notifyLotteryRewardList(3, 0, 9, slots, 5);
    // The times are tuned: 0.7 s for the board to settle after the list arrives, then the touch,
    // then 0.65 s, which is still inside the spin. The assertion on spinning fails if a changed
    // animation moves that moment.
    host.advance(0.7);
    fingers.tapNode(board->button("claimButton"));
    host.step();
    host.advance(0.65);
    ASSERT_TRUE(board->spinning());
    fx::Image image = shot("prayer_board");
    // One slot is lit, never the removed one.
    int lit = -1;
    // Finds a visible highlight frame. The start value of -1 stays if none is lit, and the first
    // expectation below catches that.
    for (int s = 0; s < Game::UIPrayLayer::kSlots; ++s)
        if (board->frame(s)->isVisible()) lit = s;
    EXPECT_GE(lit, 0);
    EXPECT_NE(lit, 1);
    board->removeFromParent();
    host.step();

    auto* right = homeHud->rightPanel();
    // The settings button sits on the panel that slides out, so the panel is opened and given half
    // a second before the button can be touched.
    fingers.tapNode(right->popButton());
    host.advance(0.5);
    fingers.tapNode(right->settingButton());
    host.step();
    auto settings = engine::test::findAllOf<Game::UISettingLayer>(scene());
    ASSERT_EQ(settings.size(), 1u);
    host.step();
    image = shot("settings");
    // The switches on their blue buttons.
    const fx::Pixel music = under(image, settings[0]->button("musicButton"), engine::Vec2(-60, 0));
    EXPECT_GT(music.b, music.r + 60) << int(music.r) << "," << int(music.g) << "," << int(music.b);
}

// The view of another clan with its member list, then the leader's bubble over a member row.
TEST_P(HudScreens, TheClanScreens) {
    // Zeroed first, so that the fields not set here are defined and the names are terminated.
    protocol::clan_summary_record_entry clan{};
    clan.id = 6;
    std::snprintf(clan.name, sizeof clan.name, "%s", "Ironpine");
    clan.symbol = 7;
    std::snprintf(clan.desc, sizeof clan.desc, "%s", "We raid at dawn");
    clan.joinType = 2;
    clan.requiredPoint = 100;
    clan.totalPoint = 8400;
    clan.memberCurrent = 5;
    clan.memberCapacity = 50;
    Game::UIClanViewLayer* view = Game::UIClanViewLayer::initUIClanViewLayer(clan);
    ASSERT_NE(view, nullptr);
    // The view goes onto the HUD before the member list arrives, so the response below has an open
    // window to fill.
    hud()->getCurUILayer()->addChild(view, 2);
    std::vector<protocol::clan_member_record_entry> members(5);
    const char* names[] = {"Moss", "Lark", "Fenn", "Wren", "Rook"};
    // Uids run from 30001 to 30005 and the order values from -5 through 195, 395 and 595 to 795,
    // so a negative one is included. The titles are 1, 1, 1, 3 and 4, with one leader at the end.
    for (size_t i = 0; i < members.size(); ++i) {
        auto& m = members[i];
        m.uid = 30001 + static_cast<uint32_t>(i);
        std::snprintf(m.name, sizeof m.name, "%s", names[i]);
        m.level = static_cast<uint8_t>(20 + i);
        m.gender = static_cast<uint8_t>(1 + i % 2);
        m.order = static_cast<int16_t>(-5 + 200 * static_cast<int>(i));
        m.title = static_cast<uint8_t>(i == 4 ? 4 : i == 3 ? 3 : 1);
        m.donated = static_cast<int32_t>(10 * i);
        m.received = static_cast<int32_t>(3 * i);
        m.vipLevel = static_cast<uint16_t>(i % 3);
    }
    home()->notifyClanMemberResponse(2, members.data(), static_cast<uint32_t>(members.size()));
    host.step();
    shot("clan_view");

    // The player is given title 4 before the bubble opens, since the offered options depend on
    // both titles. The arguments below match the fourth row above: uid 30004, Wren, title 3.
    home()->setClanTitle(4);
    Game::OptionBubble* bubble = Game::UIOptionPopOutLayer::openForMember(4, 30004, "Wren", 3, view);
    ASSERT_NE(bubble, nullptr);
    engine::Node* list = view->memberList()->container();
    bubble->setPosition(engine::Vec2(560, 60));
    // Added to the list's moving container, so the position (560, 60) is in the list's coordinates
    // and the bubble would scroll with its row. The order of 100 lifts it over the rows.
    list->addChild(bubble, 100, Game::kOptionBubbleTag);
    host.step();
    const fx::Image image = shot("clan_member_bubble");
    // The bubble's light picture over the member list.
    const fx::Pixel p = under(image, bubble->popNode(), engine::Vec2(0, -20));
    EXPECT_GT(p.r, 200) << int(p.r) << "," << int(p.g) << "," << int(p.b);
}

// The shop on its gem packs (opened by the resource bar's plus) and on its army buildings.
TEST_P(HudScreens, TheShop) {
    auto* home = dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0));
    ASSERT_NE(home, nullptr);
    // Opens the shop by the static entry point instead of a touch on the plus, and hands back the
    // layer it put on the home HUD.
    Game::ShopLayer* shop = Game::ShopLayer::openOnHomeHud(Game::ShopLayer::kTreasure);
    ASSERT_NE(shop, nullptr);
    host.advance(0.5);
    fx::Image image = shot("shop_gem_packs");
    ASSERT_FALSE(shop->cards().empty());
    // A buyable card's light background under its top edge.
    MenuShopItemSprite* first = shop->cards()[0];
    // Eight units under the top edge at half the width, taken in the card's own coordinates, so
    // the point keeps clear of the picture and the price.
    const fx::Pixel card = at(image, first->convertToWorldSpace(engine::Vec2(
                                         first->contentSize().width / 2, first->contentSize().height - 8)));
    EXPECT_GT(card.r, 180) << int(card.r) << "," << int(card.g) << "," << int(card.b);
    // The first shop is taken away before the second opens, so the second picture shows one shop
    // and the pointer can be reused.
    shop->removeFromParent();
    shop = Game::ShopLayer::openOnHomeHud(Game::ShopLayer::kArmy);
    ASSERT_NE(shop, nullptr);
    host.advance(0.5);
    image = shot("shop_building_strip");
    EXPECT_FALSE(shop->cards().empty());
}

// The quest list, the newbie quest dialogue's story and accept pages, the prologue and the guide
// narrator of step 3.
TEST_P(HudScreens, TheQuestAndGuideScreens) {
    auto* h = dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0));
    ASSERT_NE(h, nullptr);
    auto tap = [this](engine::Node* node) {
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    };
    // The guide is marked as finished first; the quest button is meant to open the list, and an
    // unfinished guide could hold the quests back.
    home()->setFinishGuide();
    std::vector<protocol::quest_record_entry> quests = {
        {101, 1, 1, 3, 0, 1}, {102, 1, 1, 12, 0, 2}, {103, 1, 1, 0, 0, 3}, {201, 2, 3, 1, 0, 4}};
    home()->unserializeQuest(quests.data(), static_cast<uint32_t>(quests.size()));
    host.step();
    // With no newbie quest in the records, this button opens the quest list. Further down, after a
    // newbie quest has replaced them, the same button opens the dialogue.
    tap(h->questButton());
    auto* list = dynamic_cast<Game::UIQuestLayer*>(h->childByTag(Game::BuildUILayer::kListWindowTag));
    ASSERT_NE(list, nullptr);
    shot("quest_list");
    // The tab's handler is called directly; the null sender shows that it does not need the
    // control that was touched.
    list->onTabMain(nullptr);
    host.step();
    shot("quest_list_main");
    list->removeFromParent();

    // A single newbie quest replaces the four records above, since the count passed on is 1.
    protocol::quest_record_entry newbie{1, 5, protocol::kNewbieQuest, 0, 0, 0};
    home()->unserializeQuest(&newbie, 1);
    // The frame gives the HUD the chance to put up a dialogue by itself when the quest arrives.
    // The loop then removes whatever carries the tag, so the dialogue found later is the one that
    // the touch opened.
    host.step();
    while (engine::Node* w = h->childByTag(Game::BuildUILayer::kNewbieQuestTag)) w->removeFromParent();
    tap(h->questButton());
    auto* dialogue =
        dynamic_cast<Game::UINewbieQuestLayer*>(h->childByTag(Game::BuildUILayer::kNewbieQuestTag));
    ASSERT_NE(dialogue, nullptr);
    host.advance(0.6);
    shot("newbie_quest_story");
    // Skipping the story leads to the accept page, and 0.8 s lets that page finish coming in
    // before it is drawn.
    tap(dialogue->button("skipButton"));
    host.advance(0.8);
    shot("newbie_quest_accept");
    dialogue->removeFromParent();
    host.step();

    Game::IntroduceStoryLayer* prologue = Game::IntroduceStoryLayer::initIntroduceStroyLayer();
    ASSERT_NE(prologue, nullptr);
    // Added to the scene and not to the HUD, so it covers the HUD. It is removed again before the
    // narrator takes the same place.
    scene()->addChild(prologue, 4);
    host.advance(1.2);
    shot("prologue");
    prologue->removeFromParent();

    Game::GameGuideManager* guide = Game::GameGuideManager::getInstance();
    guide->setInGuideState(true);
    // The manager is at step 3 while the narrator below is asked with 2, one less. Both are set
    // before the narrator speaks, as its text belongs to the current step.
    guide->setNowGuideStep(3);
    Game::IntroduceLayer* narrator = Game::IntroduceLayer::create();
    ASSERT_NE(narrator, nullptr);
    scene()->addChild(narrator, 4);
    narrator->showGuideWithStep(2);
    host.advance(1.6);
    shot("guide_narrator");
    narrator->removeFromParent();
    // The guide state belongs to a singleton and would otherwise stay on for the tests that
    // follow.
    guide->setInGuideState(false);
}

// The mail box on the defence log (two raids with tapes, the player in a clan), and the ranks
// window on the players' ranking.
TEST_P(HudScreens, TheMailBoxAndTheRanks) {
    const uint32_t now = Game::nowtime();
    std::vector<protocol::user_battle_log_record_entry> logs(3);
    const char* names[] = {"Rook", "Wren", "Fenn"};
    // The three raids differ on purpose: destruction of 0, 30 and 60 percent, 0, 1 and 2 stars,
    // one, two and three hours ago. The middle attacker has no clan, and only the first raid has a
    // positive trophy change.
    for (size_t i = 0; i < logs.size(); ++i) {
        auto& l = logs[i];
        l.id = static_cast<uint32_t>(i + 1);
        l.defender.uid = home()->getUID();
        l.attacker.uid = 30001 + static_cast<uint32_t>(i);
        std::snprintf(l.attacker.name, sizeof l.attacker.name, "%s", names[i]);
        l.attacker.trophies = 1400 - 100 * static_cast<int32_t>(i);
        l.attacker.clanId = i == 1 ? 0 : 6;
        std::snprintf(l.attacker.clanName, sizeof l.attacker.clanName, "%s", "Ironpine");
        l.attacker.clanBadge = 7;
        l.percent = static_cast<uint8_t>(30 * i);
        l.stars = static_cast<uint8_t>(i);
        l.trophyChange = static_cast<int8_t>(i == 0 ? 9 : -12);
        l.gold = 12000;
        l.elixir = 9000;
        l.time = now - 3600 * static_cast<uint32_t>(i + 1);
        l.unread327 = i == 2 ? 1 : 0;
        // The first raid has 4 kinds of troops, the second 5 and the third 6. The third field
        // grows as 3, 6, 9 and so on, so the cards of a row show different numbers.
        for (int u = 1; u <= 4 + static_cast<int>(i); ++u) l.troops[u] = {2, 0, static_cast<uint16_t>(3 * u)};
        l.heroes[0] = {5, 0, 1};
    }
    home()->unserializeDefenseBattleLog(logs.data(), static_cast<uint32_t>(logs.size()));
    // Only raids 1 and 2 have a tape, so the third row is drawn without one.
    const uint32_t tapes[] = {1, 2};
    home()->unserializeDefenseBattleTape(tapes, 2);
    // The clan comes before the window is made, so the rows are built for a player who has one.
    protocol::clan_record_entry clan{};
    clan.id = 5;
    home()->unserializeClanBase(clan);
    Game::UIMailLayer* mail = Game::UIMailLayer::initUIMailLayer();
    ASSERT_NE(mail, nullptr);
    hud()->getCurUILayer()->addChild(mail, 2);
    host.step();
    shot("mail_box_defence_log");
    mail->removeFromParentAndCleanup(true);

    Game::UIRankLayer* ranks = Game::UIRankLayer::initUIRankLayer();
    ASSERT_NE(ranks, nullptr);
    hud()->getCurUILayer()->addChild(ranks, 2);
    // The window is already open when the ranking arrives, so the rows are built by the
    // notification and not by the window's creation.
    std::vector<protocol::user_rank_record_entry> players(6);
    const char* playerNames[] = {"Rook", "Ode", "Wren", "Ivy", "Fenn", "Tam"};
    for (size_t i = 0; i < players.size(); ++i) {
        auto& p = players[i];
        // The fourth row is the player, so the list includes the row that belongs to the viewer.
        // Every third row, at i = 2 and 5, has no clan.
        p.uid = i == 3 ? home()->getUID() : 30001 + static_cast<uint32_t>(i);
        std::snprintf(p.name, sizeof p.name, "%s", playerNames[i]);
        p.level = static_cast<uint8_t>(30 - i);
        p.gender = static_cast<uint8_t>(1 + i % 2);
        p.shown = static_cast<int16_t>(2400 - 150 * static_cast<int>(i));
        p.clanId = i % 3 == 2 ? 0 : 6;
        std::snprintf(p.clanName, sizeof p.clanName, "%s", "Ironpine");
        p.vipLevel = static_cast<uint16_t>(i % 3);
    }
    home()->notifyUserRank(players.data(), static_cast<uint32_t>(players.size()));
    std::vector<protocol::clan_rank_record_entry> clans(2);
    clans[0].id = 6;
    std::snprintf(clans[0].name, sizeof clans[0].name, "%s", "Ironpine");
    clans[1].id = 5;
    std::snprintf(clans[1].name, sizeof clans[1].name, "%s", "Oakshield");
    // The clans' ranking is delivered too, although the picture is taken on the players' page.
    home()->notifyClanRank(clans.data(), static_cast<uint32_t>(clans.size()));
    host.step();
    shot("ranks");
}

// The account forms with typed, masked passwords, the two code dialogs, the bulletin list and the
// shop frame's first level, each on the home HUD.
TEST_P(HudScreens, TheAccountFormsCodeDialogsAndBulletins) {
    engine::Node* homeHud = hud()->getModeUI(0);
    // Touching the field gives it the keyboard, and the text then goes to whichever field has it.
    // Closing the keyboard afterwards lets the next field take over, so the fields have to be
    // filled one after the other.
    auto typeInto = [this](Base::CursorTextField* input, const std::string& text) {
        ASSERT_NE(input, nullptr);
        fingers.tapNode(input);
        host.step();
        engine::test::Keyboard::type(text);
        engine::test::Keyboard::close();
    };
    Game::UIRegisterLayer* reg = Game::UIRegisterLayer::initUIRegisterLayer();
    ASSERT_NE(reg, nullptr);
    homeHud->addChild(reg, 2);
    host.step();
    typeInto(reg->accountInput(), "chief");
    typeInto(reg->passwordInput(), "sesame11");
    // Typed the same as the password above, as the form asks for the password twice.
    typeInto(reg->confirmInput(), "sesame11");
    host.step();
    const fx::Image form = shot("register_form");
    // The confirm button in its blue.
    const fx::Pixel confirm = under(form, reg->confirmButton(), engine::Vec2(-60, 0));
    EXPECT_GT(confirm.b, confirm.r + 60) << int(confirm.r) << "," << int(confirm.g) << "," << int(confirm.b);
    // Each window is removed before the next one opens, since they share the same parent and order
    // and would otherwise cover one another.
    reg->removeFromParent();

    Game::UIBindSwitchLayer* bind = Game::UIBindSwitchLayer::initUIBindSwitchLayer(Game::BindSwitch::Switch);
    ASSERT_NE(bind, nullptr);
    homeHud->addChild(bind, 2);
    host.step();
    typeInto(bind->accountInput(), "other-chief");
    typeInto(bind->passwordInput(), "p4ssw0rd");
    host.step();
    shot("bind_switch_form");
    bind->removeFromParent();

    UIInvitationCode* code = UIInvitationCode::InitInvitationCodeLayer();
    ASSERT_NE(code, nullptr);
    homeHud->addChild(code, 2);
    host.step();
    typeInto(code->codeInput(), "GIFT-2026");
    host.step();
    shot("invitation_code");
    code->removeFromParent();

    Game::UIValidateLayer* validate = Game::UIValidateLayer::initValidateLayer();
    ASSERT_NE(validate, nullptr);
    homeHud->addChild(validate, 2);
    host.step();
    // Drawn as it opens, with no text typed, unlike the dialog before it.
    shot("validation_code");
    validate->removeFromParent();

    std::vector<protocol::clan_mail_record_entry> mails(3);
    for (size_t i = 0; i < mails.size(); ++i) {
        // Numbers the senders and titles 1 to 3 for the three mails here; beyond nine mails the
        // numbers would start again at 1. The times go back one hour per mail.
        const int n = static_cast<int>(i % 9) + 1;
        std::snprintf(mails[i].name, sizeof mails[i].name, "Elder %d", n);
        std::snprintf(mails[i].title, sizeof mails[i].title, "Clan war %d", n);
        std::snprintf(mails[i].body, sizeof mails[i].body, "Fill the castle before the war begins.");
        mails[i].time = Game::nowtime() - 3600 * static_cast<uint32_t>(i + 1);
    }
    home()->unserializeClanMail(mails.data(), static_cast<uint32_t>(mails.size()));
    const engine::Size v = engine::Director::instance().visibleSize();
    // The second argument is the lower left corner that centres the list: (255.5, 110) on a screen
    // of 1136 by 640, and (199.5, 174) at 1024 by 768.
    Game::UIBulletinLayer* bulletins = Game::UIBulletinLayer::create(
        engine::Size(625, 420), engine::Vec2((v.width - 625) / 2, (v.height - 420) / 2));
    ASSERT_NE(bulletins, nullptr);
    homeHud->addChild(bulletins, 2);
    host.step();
    shot("bulletin_list");
    bulletins->removeFromParent();

    // The layout reader returns a general node, so the cast also checks that the layout builds the
    // shop's own class and not a plain node.
    auto* frame = dynamic_cast<Game::UIShopLayer*>(Game::readShopFrameLayout("ShopUILayer"));
    ASSERT_NE(frame, nullptr);
    homeHud->addChild(frame, 2);
    host.step();
    shot("shop_frame");
    frame->removeFromParent();
}

// The clan windows: the member's own clan over its member table, the search results of the
// window without a clan, and its creation panel.
TEST_P(HudScreens, TheClanWindows) {
    // The points are derived from the id, so the clans differ without listing more numbers: id 6
    // gives 600 required and 4000 + 4200 = 8200 in total.
    auto summaryOf = [](uint32_t id, const char* name, uint8_t badge, uint8_t joinType, uint16_t members) {
        protocol::clan_summary_record_entry c{};
        c.id = id;
        std::snprintf(c.name, sizeof c.name, "%s", name);
        c.symbol = badge;
        std::snprintf(c.desc, sizeof c.desc, "%s", "We raid at dawn");
        c.joinType = joinType;
        c.requiredPoint = 100 * id;
        c.totalPoint = static_cast<int32_t>(4000 + 700 * id);
        c.memberCurrent = members;
        c.memberCapacity = 50;
        return c;
    };
    protocol::clan_record_entry& own = home()->clanRecord();
    // Clears what the fixture village had in its clan record, through the reference, before the
    // fields are set one by one.
    own = {};
    own.id = 5;
    std::snprintf(own.name, sizeof own.name, "%s", "Oakshield");
    own.symbol = 3;
    std::snprintf(own.desc, sizeof own.desc, "%s", "Friendly raiders, donations every evening");
    own.joinType = 1;
    own.requiredPoint = 200;
    own.totalPoint = 12000;
    own.memberCurrent = 4;
    own.memberCapacity = 50;
    home()->setClanTitle(4);
    Game::UIClanNode* window = Game::UIClanLayer::initUIClanLayer(nullptr);
    ASSERT_NE(window, nullptr);
    hud()->getCurUILayer()->addChild(window, 2);
    std::vector<protocol::clan_member_record_entry> members(4);
    const char* names[] = {"Ode", "Ivy", "Tam", "Bel"};
    // The first member is the player, with title 4 like the one set on the village above, so the
    // window and its member row agree. The order values fall from 1500 to 900 in steps of 200.
    for (size_t i = 0; i < members.size(); ++i) {
        auto& m = members[i];
        m.uid = i == 0 ? home()->getUID() : 20001 + static_cast<uint32_t>(i);
        std::snprintf(m.name, sizeof m.name, "%s", names[i]);
        m.level = static_cast<uint8_t>(30 - i);
        m.gender = static_cast<uint8_t>(1 + i % 2);
        m.order = static_cast<int16_t>(1500 - 200 * static_cast<int>(i));
        m.title = static_cast<uint8_t>(i == 0 ? 4 : i == 1 ? 3 : 1);
        m.donated = static_cast<int32_t>(40 - 10 * i);
        m.received = static_cast<int32_t>(5 * i);
    }
    home()->notifyClanMemberResponse(1, members.data(), static_cast<uint32_t>(members.size()));
    host.step();
    const fx::Image image = shot("clan_window_own_clan");
    // The creator returns an outer node, and the layer with the named parts is found inside it.
    // With none found, at(0) throws and the test fails there instead of using a bad pointer.
    auto* w = engine::test::findAllOf<Game::UIClanLayer>(window).at(0);
    // The clan's panel picture above the member rows.
    const fx::Pixel panel = under(image, w->member("myClanBackgroundSprite"), engine::Vec2(0, -60));
    EXPECT_GT(panel.r, 180) << int(panel.r) << "," << int(panel.g) << "," << int(panel.b);
    window->removeFromParent();

    // The village must be without a clan before the other window is opened, as that window is
    // meant for players who have none.
    home()->quitClan();
    Game::UINoClanNode* none = Game::UINoClanLayer::initUINoClanLayer(nullptr);
    ASSERT_NE(none, nullptr);
    hud()->getCurUILayer()->addChild(none, 2);
    auto* n = engine::test::findAllOf<Game::UINoClanLayer>(none).at(0);
    // The search page is chosen before the results are delivered, so the page that shows them is
    // already there.
    n->onTabSearch(nullptr);
    // The results vary in members, 5, 31 and 50 of 50, so a full clan is among them, and each has
    // a different join type.
    std::vector<protocol::clan_summary_record_entry> found = {summaryOf(6, "Ironpine", 7, 2, 5),
                                                              summaryOf(2, "Irongate", 12, 1, 31),
                                                              summaryOf(3, "Ironwood", 25, 3, 50)};
    home()->notifyClanGoogleResponse(2, found.data(), static_cast<uint32_t>(found.size()));
    host.step();
    shot("clan_window_search_results");
    n->onTabCreate(nullptr);
    host.step();
    const fx::Image create = shot("clan_window_create");
    // The creation button's green under its price.
    const fx::Pixel button = under(create, n->member("createClanButton"), engine::Vec2(0, -14));
    // No margin is asked for here, unlike the other colour checks: green only has to exceed red,
    // so this is the weakest of them.
    EXPECT_GT(button.g, button.r) << int(button.r) << "," << int(button.g) << "," << int(button.b);
    none->removeFromParent();
}

// The activity centre on each of its pages, then the VIP window.
TEST_P(HudScreens, TheActivityCentreAndTheVipWindow) {
    auto* homeHud = dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0));
    ASSERT_NE(homeHud, nullptr);
    home()->setActivityFlag(1);
    protocol::login_reward_entry days[7] = {};
    // Day 1 is claimed and days 2 to 7 are open, and today is day 3, so the login page shows
    // claimed, waiting and future days together.
    for (uint32_t d = 0; d < 7; ++d)
        days[d] = {d == 0 ? 1u : 0u, static_cast<uint32_t>(home()->getTownHallLevel())};
    home()->unserializeLoginReward(3, days);
    fingers.tapNode(homeHud->activityButton());
    host.step();
    auto centres = engine::test::findAllOf<Game::UIActivityCenter>(homeHud);
    ASSERT_EQ(centres.size(), 1u);
    Game::UIActivityCenter* centre = centres[0];
    // Indexed by the page number, so the names have to keep the order of the pages. They are used
    // only as file names.
    const char* names[Game::UIActivityCenter::kPages] = {"activity_announcements", "activity_first_purchase",
                                                         "activity_invitation_code", "activity_login_days",
                                                         "activity_hero_offer"};
    for (int page = 0; page < Game::UIActivityCenter::kPages; ++page) {
        // Pages that the centre did not build have no button to touch, so they give no picture and
        // no failure.
        if (!centre->pageBuilt(page)) continue;
        fingers.tapNode(centre->pageButton(page));
        host.step();
        ASSERT_EQ(centre->getCurRightLayer(), page);
        shot(names[page]);
    }
    centre->IsClose(nullptr, engine::ui::ControlEvent::TouchUpInside);
    host.step();

    protocol::vip_record_entry vip{};
    vip.level = 2;
    // Three whole days, 259200 seconds.
    vip.seconds = 86400 * 3;
    vip.dailyGems = 20;
    home()->unserializeVipData(vip);
    // The handler is called directly. The VIP data is in the village before that, so the window
    // opens on it.
    homeHud->addVIPIcon(nullptr, engine::ui::ControlEvent::TouchUpInside);
    host.step();
    ASSERT_EQ(engine::test::findAllOf<Game::VIPLayer>(homeHud).size(), 1u);
    shot("vip_window");
}

// The chat panel over the development server's history (a cell of every kind) and the donation
// window opened from its troop request.
TEST_P(HudScreens, TheChatCellsAndTheDonationWindow) {
    auto* home_ = dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0));
    ASSERT_NE(home_, nullptr);
    protocol::clan_record_entry& clan = home()->clanRecord();
    clan.id = 5;
    clan.symbol = 3;
    std::strncpy(clan.name, "Oakshield", sizeof clan.name);
    home()->setClanTitle(3);
    Game::UILeftPopOutLayer* chat = home_->leftPanel();
    // The panel is opened before the history arrives, as in the other chat test, so the cells are
    // made in an open list.
    fingers.tapNode(chat->popButton());
    host.advance(0.2);
    devserver::FixtureClan fixture;
    // The player's own uid and name go into the history, so some entries can be the player's own
    // and be shown as such.
    auto history = devserver::clanHistory(fixture, home()->getUID(), home()->getName(), Game::nowtime());
    home()->notifyClanEventHistory(history.data(), static_cast<uint32_t>(history.size()));
    host.step();
    shot("home_hud_chat_cells");
    // The older half of the history: the join request and the notices.
    chat->chatList()->setContentOffset(engine::Vec2(0, 0), false);
    host.step();
    shot("home_hud_chat_cells_older");
    // The least container offset shows the newest end of the list again, where the test goes on to
    // look for the troop request.
    chat->chatList()->setContentOffset(engine::Vec2(0, chat->chatList()->minContainerOffset().y), false);

    std::vector<protocol::troops_level_record_entry> levels;
    for (uint8_t type = 1; type <= 9; ++type) levels.push_back({type, 1});
    home()->unserializeTroopsLevel(levels.data(), static_cast<uint32_t>(levels.size()));
    // The whole army is replaced, so the counts are exact: 12 of type 1, 2 of type 4 and 3 of type
    // 8. Type 2 is absent, and that is what the grey icon below stands for.
    home()->troops() = {{Game::Village::troopKey(1, 1), 12},
                        {Game::Village::troopKey(4, 1), 2},
                        {Game::Village::troopKey(8, 1), 3}};
    Game::UITroopRequestCellNode* request = nullptr;
    // Keeps the last troop request in the container. The cells are mixed, so the cast picks out
    // those of the right kind.
    for (engine::Node* n : chat->chatList()->container()->children())
        if (auto* cell = dynamic_cast<Game::UITroopRequestCellNode*>(n)) request = cell;
    ASSERT_NE(request, nullptr);
    request->cellLayer()->onDonate(nullptr, engine::ui::ControlEvent::TouchUpInside);
    auto* window = dynamic_cast<Game::UITroopDonationLayer*>(home_->childByTag(Game::kDonationWindowTag));
    ASSERT_NE(window, nullptr);
    host.step();
    const fx::Image image = shot("chat_donation_window");
    // The barbarians' icon is drawn in colour, the archers' (none held) grey.
    const int icon = Game::UITroopDonationLayer::kIconTag;
    const fx::Pixel archer = under(image, window->getUnitButton(2)->childByTag(icon));
    // Grey means that all three channels are equal, so this check is exact and has no margin. Unit
    // 1, which is held, must show a clear surplus of red over blue instead.
    EXPECT_EQ(archer.r, archer.g);
    EXPECT_EQ(archer.g, archer.b);
    const fx::Pixel barbarian = under(image, window->getUnitButton(1)->childByTag(icon));
    EXPECT_GT(barbarian.r, barbarian.b + 60) << int(barbarian.r) << "," << int(barbarian.b);
}

// Each test runs twice, at a wide phone's size and at a 4 to 3 tablet's.
INSTANTIATE_TEST_SUITE_P(Sizes, HudScreens, ::testing::Values(ScreenSize{1136, 640}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             // Gives the instances readable names such as TheHomeHud/1136x640.
                             // GoogleTest allows only letters, digits and underscores in them, and
                             // the names must differ, so a size may not be listed twice.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace apptest
