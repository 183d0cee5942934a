// The building button bar: which buttons a building or obstacle gets in each HUD mode, the caption,
// the slide of the row, the tutorial arrow, the quest-guide hook and what each button node shows.
#include <gtest/gtest.h>

#include <functional>

#include "DataManager/MapObjectTable.h"
#include "DataManager/VIPTable.h"
#include "UI/BuildingInfo/BarServices.h"
#include "Village/Guide/GameGuideManager.h"
#include "engine/action_manager.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "ui/bar_fixture.h"

namespace {

using bar_test::BarTest;
using Game::BuildingInfoLayer;

// Creates an obstacle from the first table row cleared with the given resource and adds it to the
// village. It returns null when no row matches, which is why the callers assert on the result
// before using it.
Game::Obstacle* obstacleOf(Game::Village* v, uint8_t resource) {
    for (const auto& row : Game::findObstacleTable()) {
        if (row->ClearResource != resource) continue;
        Game::Obstacle* o = Game::Obstacle::create(Game::allocateObstacleId(v), row->ObstacleType, 16, 14);
        v->addObstacle(o);
        return o;
    }
    return nullptr;
}

// Builds the row for one building after another and compares the tags of its buttons. The order
// counts as well as the set: a castle in a clan gives 1, 2, 9, 6.
TEST_F(BarTest, TheRowByBuildingKindStateAndHudMode) {
    struct Case {
        const char* name;
        // A function and not a finished building, so the building and the state it needs are made
        // when its case runs, not while the table is filled.
        std::function<Game::Building*(BarTest&)> make;
        int mode;
        std::vector<int> tags;
    };
    // The order of the cases matters, since they share one village. The castle without a clan must
    // come before the one whose case joins a clan.
    const Case cases[] = {
        {"idle barrack", [](BarTest& t) { return t.place(Game::kBuildingBarrack); }, 0, {1, 2, 6}},
        {"upgrading barrack",
         [](BarTest& t) {
             Game::Building* b = t.place(Game::kBuildingBarrack);
             // With an upgrade running the function button, tag 6, gives way to the acceleration
             // button, tag 7.
             t.upgrading(b);
             return b;
         },
         0,
         {1, 2, 7}},
        {"top-level cannon",
         [](BarTest& t) { return t.place(Game::kBuildingCannon, topLevel(Game::kBuildingCannon)); },
         0,
         {1}},
        {"builder's hut", [](BarTest& t) { return t.place(Game::kBuildingBuilderHut); }, 0, {1}},
        {"throne without a hero", [](BarTest& t) { return t.place(Game::kBuildingHeroThrone); }, 0, {1}},
        {"throne of a hurt hero",
         [](BarTest& t) {
             Game::Building* b = t.place(Game::kBuildingHeroThrone);
             // The second argument decides the hero's health: 1 leaves it hurt, which brings the
             // heal button, and 0 leaves it healthy, which does not.
             t.heroOn(b, 1);
             return b;
         },
         0,
         {1, 7}},
        {"throne of a healthy hero",
         [](BarTest& t) {
             Game::Building* b = t.place(Game::kBuildingHeroThrone);
             t.heroOn(b, 0);
             return b;
         },
         0,
         {1}},
        {"army camp", [](BarTest& t) { return t.place(Game::kBuildingArmyCamp); }, 0, {1, 2, 6}},
        {"laboratory", [](BarTest& t) { return t.place(Game::kBuildingLaboratory); }, 0, {1, 2, 6}},
        {"spell forge", [](BarTest& t) { return t.place(Game::kBuildingSpellForge); }, 0, {1, 2, 6}},
        {"clan castle without a clan",
         [](BarTest& t) { return t.place(Game::kBuildingClanCastle); },
         0,
         {1, 2, 6}},
        {"clan castle in a clan",
         [](BarTest& t) {
             // The clan is joined before the row is built, and that is what adds the request
             // button, tag 9.
             t.joinClan();
             return t.place(Game::kBuildingClanCastle);
         },
         0,
         {1, 2, 9, 6}},
        {"empty x-bow",
         [](BarTest& t) {
             Game::Building* b = t.place(Game::kBuildingXBow);
             // An empty x-bow gets the refill button, tag 8; the next case loads it to AmmoCount
             // and the button is gone.
             b->setCurrentValue(0);
             return b;
         },
         0,
         {1, 2, 8}},
        {"full x-bow",
         [](BarTest& t) {
             Game::Building* b = t.place(Game::kBuildingXBow);
             b->setCurrentValue(b->getEntry()->AmmoCount);
             return b;
         },
         0,
         {1, 2}},
        {"lone wall", [](BarTest& t) { return t.placeAt(Game::kBuildingWall, -20, 18); }, 0, {1, 2}},
        {"wall with a neighbour",
         [](BarTest& t) {
             // The pair stands at x -16 and -15, apart from the lone wall at -20, so neither case
             // gives the other a neighbour.
             t.placeAt(Game::kBuildingWall, -16, 18);
             return t.placeAt(Game::kBuildingWall, -15, 18);
         },
         0,
         {1, 2, 4}},
        {"army camp in a visit", [](BarTest& t) { return t.place(Game::kBuildingArmyCamp); }, 3, {}},
        {"throne in a visit", [](BarTest& t) { return t.place(Game::kBuildingHeroThrone); }, 3, {}},
        {"upgrading barrack in a visit",
         [](BarTest& t) {
             // On a visit an upgrading building keeps just its information button; cancelling and
             // finishing are not offered.
             Game::Building* b = t.place(Game::kBuildingBarrack);
             t.upgrading(b);
             return b;
         },
         3,
         {1}},
        {"wall with a neighbour in a visit",
         [](BarTest& t) {
             // Selecting a row of walls changes nothing in the village, and its button stays on a
             // visit while the upgrade button goes. This pair is again placed away from the
             // earlier walls.
             t.placeAt(Game::kBuildingWall, -10, 18);
             return t.placeAt(Game::kBuildingWall, -9, 18);
         },
         3,
         {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::Building* b = c.make(*this);
        ASSERT_NE(b, nullptr);
        // Mode 0 is the player's own village and mode 3 a visit.
        BuildingInfoLayer* row = rowFor(b, c.mode);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(tags(row), c.tags);
        // Rows without an upgrade node give null here and skip the check.
        if (auto* upgrade = node<Game::UpgradeNode>(row, 2)) {  // the cancel form keeps the node's tag
            // The node has tag 2 in both forms, so the row comparison above cannot tell them
            // apart. The button inside shows the form: 3 while the countdown runs, otherwise 2.
            EXPECT_EQ(upgrade->button()->tag(), b->getUpgradeCountdown() > 0 ? 3 : 2);
        }
    }
}

// The same obstacle is shown in both modes: at home it gets its one button, on a visit an empty
// row.
TEST_F(BarTest, AnObstacleGetsTheClearButtonOnlyAtHome) {
    Game::Obstacle* tree = obstacleOf(home, Game::kResourceGold);
    ASSERT_NE(tree, nullptr);
    BuildingInfoLayer* row = rowFor(tree, 0);
    EXPECT_EQ(tags(row), std::vector<int>{13});
    // An obstacle's row has no information button to measure, so the size must come from the clear
    // node.
    EXPECT_EQ(row->buttonSize(), node<Game::ClearNode>(row, 13)->contentSize());
    EXPECT_EQ(row->getBuildInfoLabel()->string(), Game::formatLabel("SELECT_OBSTACLE_INFO", tree->getName()));
    row = rowFor(tree, 3);
    EXPECT_TRUE(tags(row).empty());
}

TEST_F(BarTest, TheCaptionNamesTheBuildingWhole) {
    Game::Building* barrack = place(Game::kBuildingBarrack, 3);
    BuildingInfoLayer* row = select(barrack);
    ASSERT_NE(row->getBuildInfoLabel(), nullptr);
    // The expected text is built from the same label with the name and the level, here 3.
    EXPECT_EQ(row->getBuildInfoLabel()->string(),
              Game::formatLabel("SELECT_BUILD_INFO", barrack->getName(), 3));
    EXPECT_TRUE(row->getBuildInfoLabel()->isVisible());
    // The outline is a child of the caption, found by its stroke tag. It is looked up again after
    // hiding, where it must be gone.
    EXPECT_NE(row->getBuildInfoLabel()->childByTag(Base::strokeTag(row->getBuildInfoLabel(), 0)), nullptr);
    // A long Chinese caption keeps every character (the labels start in Chinese).
    Game::uiLabelInitFromText(
        "<r><language name=\"Chinese\"><node key=\"SELECT_BUILD_INFO\" "
        "value=\"已选中的建筑物：%s（%d级）\"/></language></r>");
    // The building is let go and selected again so that the caption is made from the text just
    // loaded.
    build()->unselectBuilding();
    row = select(barrack);
    const std::string caption = row->getBuildInfoLabel()->string();
    // The size is in bytes, and each of the Chinese characters takes three in UTF-8. The fixed
    // part of the text is 33 bytes and the level one more, so the caption passes 32 before the
    // name is added, and a cut at that length would show.
    EXPECT_GT(caption.size(), 32u);
    EXPECT_EQ(caption, Game::formatText("已选中的建筑物：%s（%d级）", barrack->getName(), 3));
    // Hidden: the caption and its outline go at once, the row slides away below the screen.
    build()->unselectBuilding();
    EXPECT_FALSE(row->getBuildInfoLabel()->isVisible());
    EXPECT_EQ(row->getBuildInfoLabel()->childByTag(Base::strokeTag(row->getBuildInfoLabel(), 0)), nullptr);
    // Half a second lets the slide finish; the position and visibility below are those of its end.
    host.advance(0.5);
    EXPECT_FALSE(row->getIconNode()->isVisible());
    // The row ends three button heights and ten units below zero: with a height of 100 that is
    // -310.
    EXPECT_FLOAT_EQ(row->getIconNode()->position().y, -10 - 3 * row->buttonSize().height);
}

// Uses a castle in a clan because it has four buttons, and checks where they start, which action
// each one runs and where they end.
TEST_F(BarTest, TheRowSlidesUpByButtonCount) {
    joinClan();
    Game::Building* castle = place(Game::kBuildingClanCastle);
    // Selected through the manager, with no time advanced before the checks, so the buttons are
    // still at the start of their slide.
    build()->selectBuilding(castle);
    BuildingInfoLayer* row = bar(0);
    ASSERT_EQ(tags(row), (std::vector<int>{1, 2, 9, 6}));
    const engine::Size s = row->buttonSize();
    const float visible = engine::Director::instance().visibleSize().width;
    // Four buttons have three gaps of 10 between them, hence the 30. With a button width of 100
    // and 800 visible, the row is 430 wide and starts at 185, so the centres lie at 235, 345, 455
    // and 565.
    const float left = (visible - (4 * s.width + 30)) / 2;
    std::vector<std::string> kinds;
    for (int i = 0; i < 4; ++i) {
        engine::Node* b = row->buttons()[i];
        EXPECT_FLOAT_EQ(b->position().x, left + s.width / 2 + (s.width + 10) * i);
        // Before the slide the buttons stand one height below 25, so a height of 100 gives -75.
        EXPECT_FLOAT_EQ(b->position().y, 25 - s.height);
        auto actions = engine::Director::instance().actions().actionsOf(b);
        ASSERT_EQ(actions.size(), 1u);
        std::string kind = actions[0]->kind();
        // A sequence also lists its parts, so that the second button is checked to move first and
        // wait after, and not just to run some sequence.
        if (auto* seq = dynamic_cast<engine::Sequence*>(actions[0]))
            for (const auto& part : seq->actions()) kind += std::string(" ") + part->kind();
        kinds.push_back(kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"EaseElasticOut", "Sequence MoveBy DelayTime", "EaseElasticIn",
                                               "EaseElasticIn"}));
    host.advance(0.5);
    // The slide lifts each button by one and a half heights plus 10. From -75 with a height of 100
    // it ends at 85, whichever action carried it there.
    for (engine::Node* b : row->buttons())
        EXPECT_NEAR(b->position().y, 25 - s.height + 1.5f * s.height + 10, 1e-3);
}

// Rows of one, two and three buttons each have their own set of actions; the row of four is
// checked in the test above.
TEST_F(BarTest, ShortRowsMoveTheirButtonsTheirOwnWay) {
    struct Case {
        int count;
        std::vector<std::string> kinds;
    };
    // One bar serves all three cases, so createUI must also replace the buttons of the case
    // before.
    BuildingInfoLayer* row = hudBar(0);
    for (const Case& c : {Case{1, {"Sequence"}}, Case{2, {"Sequence", "EaseElasticIn"}},
                          Case{3, {"EaseElasticOut", "Sequence", "EaseElasticIn"}}}) {
        SCOPED_TRACE(c.count);
        // The building picks the count: a builder's hut has information alone, a cannon below its
        // top level adds the upgrade, and a barrack adds its function.
        Game::Building* b = c.count == 1   ? place(Game::kBuildingBuilderHut)
                            : c.count == 2 ? place(Game::kBuildingCannon)
                                           : place(Game::kBuildingBarrack);
        row->createUI(b);
        ASSERT_EQ(static_cast<int>(row->buttons().size()), c.count);
        // The actions start here; createUI makes the buttons and this call sets them moving.
        row->showBuildInfoUI();
        // The kinds are gathered over all buttons in row order. A button with no action or with
        // two would change the length of the list and fail the comparison.
        std::vector<std::string> kinds;
        for (engine::Node* n : row->buttons())
            for (engine::Action* a : engine::Director::instance().actions().actionsOf(n))
                kinds.push_back(a->kind());
        EXPECT_EQ(kinds, c.kinds);
    }
}

// In a tutorial step the arrow stands on the button of the guide's kind.
TEST_F(BarTest, TheTutorialArrowSitsOnTheButtonOfTheGuideType) {
    Game::GameGuideManager* guide = Game::GameGuideManager::getInstance();
    guide->setInGuideState(true);
    struct Case {
        Game::GameGuideSteps step;  // 3: build, 9: upgrade, 4: train
        bool upgrading;
        int arrowOn;  // 0: none
    };
    // A running upgrade draws the arrow to the finish button, 7, in both the build and the upgrade
    // step. Without one, step 9 points at the upgrade button, 2, and step 3 at nothing. Step 4
    // points at the function button, 6, and step 0 at nothing.
    for (const Case& c : {Case{3, true, 7}, Case{3, false, 0}, Case{4, false, 6}, Case{9, true, 7},
                          Case{9, false, 2}, Case{0, false, 0}}) {
        SCOPED_TRACE(c.step);
        // The step is set before the row is built, so the new row can place its arrow by it.
        guide->setNowGuideStep(c.step);
        Game::Building* barrack = place(Game::kBuildingBarrack);
        if (c.upgrading) upgrading(barrack);
        BuildingInfoLayer* row = rowFor(barrack);
        ASSERT_NE(row->guideArrow(), nullptr);
        engine::Node* holder = row->guideArrow()->parent();
        // The arrow exists even when it points at nothing; it then has no parent, which counts as
        // 0 here.
        EXPECT_EQ(holder ? holder->tag() : 0, c.arrowOn);
        if (holder) {
            EXPECT_EQ(row->guideArrow()->tag(), BuildingInfoLayer::kGuideArrowTag);
        }
    }
    // The guide manager outlives this test, so the guide is switched off for the ones that follow.
    guide->setInGuideState(false);
}

// Hands the bar a series of guide types and records which button it passes on for each.
TEST_F(BarTest, TheQuestGuidePointsAtTheButtonOfThePlace) {
    Game::Building* barrack = place(Game::kBuildingBarrack);
    BuildingInfoLayer* row = select(barrack);
    std::vector<std::pair<int, int>> handed;
    // This replaces the hook outright and refers to a local list, so the services must be
    // installed again before the test returns.
    Game::barServices().addQuestGuide = [&](int type, engine::Node* n) {
        handed.push_back({type, n->tag()});
    };
    // Eight types go in and five come out. Types 11, 14 and 17 all lead to the function button.
    // Types 19, 26 and 1 find no button in a barrack's row and must hand on nothing.
    for (int type : {6, 10, 11, 14, 17, 19, 26, 1}) row->showGameGuideWithGuidePositionType(type);
    EXPECT_EQ(handed, (std::vector<std::pair<int, int>>{{6, 1}, {10, 2}, {11, 6}, {14, 6}, {17, 6}}));
    EXPECT_EQ(node<Game::InfoNode>(row, 1)->contentSize().width, 0);
    Game::installBarServices();
}

// The create functions decide for themselves whether a node fits the building and return null when
// it does not. The second half takes away the icon frames one at a time and expects the same
// answer from the nodes that need them.
TEST_F(BarTest, NodesAreMadeOnlyWhereTheyApply) {
    Game::Building* hut = place(Game::kBuildingBuilderHut);
    Game::Building* top = place(Game::kBuildingCannon, topLevel(Game::kBuildingCannon));
    Game::Building* barrack = place(Game::kBuildingBarrack);
    Game::Building* building = place(Game::kBuildingBarrack);
    upgrading(building);
    Game::Building* constructing = place(Game::kBuildingLaboratory);
    // Just the upgrade tag is set, with no countdown started, to show that the tag alone is enough
    // to refuse the function node.
    constructing->setUpgradeTag(true);
    Game::Building* throne = place(Game::kBuildingHeroThrone);
    Game::Building* castle = place(Game::kBuildingClanCastle);
    Game::Building* xbow = place(Game::kBuildingXBow);
    xbow->setCurrentValue(xbow->getEntry()->AmmoCount);
    struct Case {
        const char* name;
        // Run when its turn comes, so a case can change the village first and the later ones see
        // the change.
        std::function<bool()> made;
        bool expected;
    };
    const Case cases[] = {
        {"upgrade: builder's hut", [&] { return Game::UpgradeNode::create(hut) != nullptr; }, false},
        {"upgrade: throne", [&] { return Game::UpgradeNode::create(throne) != nullptr; }, false},
        {"upgrade: top level", [&] { return Game::UpgradeNode::create(top) != nullptr; }, false},
        {"upgrade: barrack", [&] { return Game::UpgradeNode::create(barrack) != nullptr; }, true},
        {"cancel: upgrading", [&] { return Game::UpgradeNode::create(building) != nullptr; }, true},
        {"function: upgrading", [&] { return Game::FuncNode::create(building) != nullptr; }, false},
        {"function: upgrade tag set", [&] { return Game::FuncNode::create(constructing) != nullptr; }, false},
        {"function: hut", [&] { return Game::FuncNode::create(hut) != nullptr; }, false},
        {"acceleration: idle barrack", [&] { return Game::AccelerationNode::create(barrack) != nullptr; },
         false},
        {"acceleration: throne without hero",
         [&] { return Game::AccelerationNode::create(throne) != nullptr; }, false},
        {"clan request: no clan", [&] { return Game::ClanRequestNode::create(castle) != nullptr; }, false},
        {"clan request: not a castle",
         [&] {
             // Joins the clan before asking, so the refusal is due to the building and not to a
             // missing clan. The next case relies on this clan for the castle.
             joinClan();
             return Game::ClanRequestNode::create(barrack) != nullptr;
         },
         false},
        {"clan request: castle in a clan", [&] { return Game::ClanRequestNode::create(castle) != nullptr; },
         true},
        {"x-bow: full", [&] { return Game::XBowLoadNode::create(xbow) != nullptr; }, false},
        {"x-bow: not an x-bow", [&] { return Game::XBowLoadNode::create(barrack) != nullptr; }, false},
        {"wall selector: any building", [&] { return Game::WallSelector::create(barrack) != nullptr; }, true},
        {"information: any building", [&] { return Game::InfoNode::create(hut) != nullptr; }, true},
    };
    // The cases run in table order, which the clan request cases depend on.
    for (const Case& c : cases) EXPECT_EQ(c.made(), c.expected) << c.name;

    // Without the icon frame the icon-bound nodes are not made; the information button still is.
    xbow->setCurrentValue(0);
    struct Missing {
        const char* frame;
        std::function<engine::Node*()> make;
        bool made;
    };
    const Missing missing[] = {
        {"icon_upgrade.png", [&] { return Game::UpgradeNode::create(barrack); }, false},
        {"icon_request.png", [&] { return Game::ClanRequestNode::create(castle); }, false},
        {"icon_train.png", [&] { return Game::FuncNode::create(barrack); }, false},
        {"icon_xbow_upload.png", [&] { return Game::XBowLoadNode::create(xbow); }, false},
        {"icon_wall_horizontal.png", [&] { return Game::WallSelector::create(barrack); }, false},
        {"icon_info.png", [&] { return Game::InfoNode::create(barrack); }, true},
    };
    for (const Missing& m : missing) {
        // Holds a reference while the frame is out of the cache, so the frame survives its removal
        // and can be put back.
        engine::RefPtr<engine::SpriteFrame> keep(engine::spriteFrames().frameByName(m.frame));
        engine::spriteFrames().removeFrame(m.frame);
        EXPECT_EQ(m.make() != nullptr, m.made) << m.frame;
        // Put back at once under the same name, so that each round lacks one frame and later tests
        // find them all.
        engine::spriteFrames().addFrame(keep.get(), m.frame);
    }
}

// Checks the price text of the acceleration, refill and clear nodes against the values the game
// computes for the same objects.
TEST_F(BarTest, PriceLabelsOfTheNodes) {
    Game::Building* building = place(Game::kBuildingBarrack);
    upgrading(building, 3600);
    auto* accelerate = Game::AccelerationNode::create(building);
    ASSERT_NE(accelerate, nullptr);
    EXPECT_EQ(accelerate->priceLabel()->string(), std::to_string(Game::Village::convertTimeToGem(3600)));
    // The acceleration button has tag 7 for a building here; the throne's heal uses the same node
    // type, with the hero's price in place of the time.
    EXPECT_EQ(accelerate->button()->tag(), 7);

    Game::Building* throne = place(Game::kBuildingHeroThrone);
    Game::Hero* hero = heroOn(throne, 1);
    auto* heal = Game::AccelerationNode::create(throne);
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(heal->priceLabel()->string(), std::to_string(hero->getResumeNeedGem()));
    EXPECT_EQ(dynamic_cast<Game::HeroThroneBuilding*>(throne)->getHeroID(), hero->getType());
    // With free VIP heals left the price gives way to the VIP text.
    const Game::VIPEntry* row = nullptr;
    // Stops at the first level from 1 to 19 that has a row, whatever that row grants.
    for (unsigned level = 1; level < 20 && !row; ++level) row = Game::findVIP(level);
    ASSERT_NE(row, nullptr);
    vip(row->Level, 2);
    // A new node is made after the VIP state changed, and its label must show two heals left out
    // of the row's HeroTimes.
    heal = Game::AccelerationNode::create(throne);
    EXPECT_EQ(heal->priceLabel()->string(), Game::formatLabel("VIP_HEAL", 2, row->HeroTimes));

    auto* xbow = dynamic_cast<Game::XBowBuilding*>(place(Game::kBuildingXBow));
    xbow->setCurrentValue(0);
    // With both resources at zero the refill cannot be paid whichever it costs, and the price must
    // turn red. With a million of each it must be white.
    home->changeElixirCurrent(0);
    home->changeGoldCurrent(0);
    auto* load = Game::XBowLoadNode::create(xbow);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->priceLabel()->string(), std::to_string(xbow->getUploadResourceNumber()));
    EXPECT_EQ(load->priceLabel()->color(), (engine::Color3B{255, 0, 0}));
    home->changeElixirCurrent(1000000);
    home->changeGoldCurrent(1000000);
    // The colour is checked on a new node, made once the stock has changed.
    load = Game::XBowLoadNode::create(xbow);
    EXPECT_EQ(load->priceLabel()->color(), (engine::Color3B{255, 255, 255}));

    Game::Obstacle* tree = obstacleOf(home, Game::kResourceElixir);
    ASSERT_NE(tree, nullptr);
    auto* clear = Game::ClearNode::create(tree);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->priceLabel()->string(), std::to_string(tree->getEntry()->ClearCost));
}

// A delegate that counts what the nodes report.
struct Reports : Game::IBuildInfoDelegate {
    void onSelected(int tag) override { tags.push_back(tag); }
    std::vector<int> tags;
};

// Without this rule a quick double tap would report the same obstacle twice. The handler is called
// directly, so both presses arrive with no frame between them.
TEST_F(BarTest, TheClearNodeReportsItsFirstPressOnly) {
    Game::Obstacle* tree = obstacleOf(home, Game::kResourceGold);
    ASSERT_NE(tree, nullptr);
    auto* clear = Game::ClearNode::create(tree);
    Reports reports;
    clear->setDelegate(&reports);
    clear->onClearSelected(clear->button(), engine::ui::ControlEvent::TouchUpInside);
    clear->onClearSelected(clear->button(), engine::ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(reports.tags, std::vector<int>{13});
    EXPECT_TRUE(clear->pressed());
    // Without a delegate a press does nothing.
    auto* info = Game::InfoNode::create(place(Game::kBuildingBarrack));
    // There is nothing to compare here: the call passes by returning without a delegate to report
    // to.
    info->onInfoSelected(info->button(), engine::ui::ControlEvent::TouchUpInside);
}

TEST_F(BarTest, AnObstacleOfAnotherResourceGetsAButtonWithoutIcon) {
    Game::Obstacle* tree = obstacleOf(home, Game::kResourceGold);
    ASSERT_NE(tree, nullptr);
    // The entry belongs to the shared obstacle table, so the change made through this cast affects
    // every obstacle of that type until it is undone.
    auto* entry = const_cast<Game::ObstacleEntry*>(tree->getEntry());
    const uint8_t kept = entry->ClearResource;
    entry->ClearResource = Game::kResourceGem;
    auto* clear = Game::ClearNode::create(tree);
    // Restored right after the node is made and before the assertions, because a failed one leaves
    // the test early and would leave the table changed.
    entry->ClearResource = kept;
    ASSERT_NE(clear, nullptr);
    // The missing icon is reported in the log and does not stop the node from being made. The text
    // must match what init writes, character for character.
    EXPECT_TRUE(host.log().contains("Classes/UI/BuildingInfo/ClearNode function:init line:50"));
    // Text labels are sprites as well, so the search finds them too. Each sprite found must turn
    // out to be a label, which leaves no room for an icon.
    for (engine::Sprite* sprite : engine::test::findAllOf<engine::Sprite>(clear->button()))
        EXPECT_NE(dynamic_cast<engine::TextLabel*>(sprite), nullptr) << "an icon";
    // The price does not depend on the resource being known, so the button still shows the cost.
    EXPECT_EQ(clear->priceLabel()->string(), std::to_string(entry->ClearCost));
}

}  // namespace
