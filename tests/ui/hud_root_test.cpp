// The HUD root over recording HUDs: which HUD hears each village event in each mode, with what;
// the HUDs made on first use and kept, refreshed when their mode comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/HudServices.h"
#include "UI/ModeUILayers.h"
#include "UI/VillageModeLayer.h"
#include "engine/log.h"
#include "ui_fixture.h"

namespace {

// Shared by all the fakes and the notice service, in order of arrival. It outlives a single test,
// so the fixture empties it once the root is built, and tests empty it again before the part they
// compare.
std::vector<std::string> g_calls;

std::string args(std::initializer_list<int> values) {
    std::string out;
    // The comma goes in front of all values but the first: {3, 1, 7} becomes "3,1,7".
    for (int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
}

// The base operations every HUD may hear, recorded under the HUD's name.
template <class Base>
struct Recording : Base {
    // Each fake supplies its own name. The names must match the expected strings and the names
    // array in the event test, or the comparisons fail.
    virtual const char* who() const = 0;
    void note(const std::string& op) const { g_calls.push_back(std::string(who()) + "." + op); }
    // These overrides only record and do not pass the call on to Base, so no real label or counter
    // has to exist for them.
    void visitInit() override { note("visitInit"); }
    void updateGoldCapacity(int c) override { note("updateGoldCapacity(" + args({c}) + ")"); }
    void updateUserGold(int g, int p) override { note("updateUserGold(" + args({g, p}) + ")"); }
    void updateElixirCapacity(int c) override { note("updateElixirCapacity(" + args({c}) + ")"); }
    void updateUserElixir(int e, int p) override { note("updateUserElixir(" + args({e, p}) + ")"); }
    void updateBattleStar(int s) override { note("updateBattleStar(" + args({s}) + ")"); }
};

// Adds the operations that only the home HUD is expected to hear to the shared ones from
// Recording.
struct FakeHome : Recording<Game::BuildUILayer> {
    ENGINE_CREATE_FUNC(FakeHome)
    const char* who() const override { return "home"; }
    // The braces of args take ints and refuse a narrowing from unsigned, hence the cast here and
    // in the similar calls below.
    void updateGem(unsigned g) override { note("updateGem(" + args({int(g)}) + ")"); }
    void updateShieldTime(unsigned s) override { note("updateShieldTime(" + args({int(s)}) + ")"); }
    // The text cannot go through args, which takes numbers only, so the call is put together by
    // hand.
    void updateName(const char* n) override { note(std::string("updateName(") + n + ")"); }
    void updateGender(int g) override { note("updateGender(" + args({g}) + ")"); }
    void updateLevel(unsigned l) override { note("updateLevel(" + args({int(l)}) + ")"); }
    void updateExp(unsigned e) override { note("updateExp(" + args({int(e)}) + ")"); }
    void updatePoint(unsigned p) override { note("updatePoint(" + args({int(p)}) + ")"); }
    void updateUnitCountInDonateBox(int t, int c) override {
        note("updateUnitCountInDonateBox(" + args({t, c}) + ")");
    }
    void onChangeTotalBuilder(int t, int p) override { note("onChangeTotalBuilder(" + args({t, p}) + ")"); }
    void onChangeIdleBuilder(int i, int p) override { note("onChangeIdleBuilder(" + args({i, p}) + ")"); }
    // The entry is neither read nor recorded here or in the two history calls, which is why the
    // test can send null.
    void onClanEvent(protocol::clan_history_record_entry*) override { note("onClanEvent"); }
    void onClanEventHistory(protocol::clan_history_record_entry*, uint32_t n) override {
        note("onClanEventHistory(" + args({int(n)}) + ")");
    }
    void onClanEventHistoryUpdate(protocol::clan_history_record_entry*) override {
        note("onClanEventHistoryUpdate");
    }
    void onQuestUpdate(uint32_t v) override { note("onQuestUpdate(" + args({int(v)}) + ")"); }
    void onShopUpdate(uint32_t v) override { note("onShopUpdate(" + args({int(v)}) + ")"); }
    void onMailUpdate(uint32_t v) override { note("onMailUpdate(" + args({int(v)}) + ")"); }
};

struct FakeBattle : Recording<Game::PVPUILayer> {
    ENGINE_CREATE_FUNC(FakeBattle)
    const char* who() const override { return "battle"; }
    void onBattleWaitingCountdown(int s) override { note("onBattleWaitingCountdown(" + args({s}) + ")"); }
    void onBattleCountdown(int s) override { note("onBattleCountdown(" + args({s}) + ")"); }
    void setGoalPercentage(int p) override { note("setGoalPercentage(" + args({p}) + ")"); }
    // Records all three numbers of a troop camp event, where the home HUD is handed just the first
    // and the last.
    void updateUnitCountInTroopBoard(int t, int l, int c) override {
        note("updateUnitCountInTroopBoard(" + args({t, l, c}) + ")");
    }
    void updateHeroCountInTroopBoard(int h) override {
        note("updateHeroCountInTroopBoard(" + args({h}) + ")");
    }
    void updateClanCountInTroopBoard() override { note("updateClanCountInTroopBoard"); }
    void updateBattleBegin() override { note("updateBattleBegin"); }
    void updateBattleEnd() override { note("updateBattleEnd"); }
};

// Has no operations of its own: a replay is expected to hear only the shared gold, elixir and star
// updates.
struct FakeReplay : Recording<Game::UIReplayLayer> {
    ENGINE_CREATE_FUNC(FakeReplay)
    const char* who() const override { return "replay"; }
};

struct FakeVisit : Recording<Game::UIVisitLayer> {
    ENGINE_CREATE_FUNC(FakeVisit)
    const char* who() const override { return "visit"; }
    bool init() override {
        // The bar is added only once the base layer has been set up. The mode bar test needs it,
        // since it expects a visit HUD to have one.
        if (!Recording<Game::UIVisitLayer>::init()) return false;
        addBuildingInfoLayer();  // as initUIVisitLayer adds it
        return true;
    }
};

Game::UIBaseLayer* makeFake(int mode) {
    switch (mode) {
        case 0:
            return FakeHome::create();
        case 1:
            return FakeBattle::create();
        case 2:
            return FakeReplay::create();
        // Any number past 2 gets a visit HUD. If the root added what the maker returns for mode 5,
        // the unknown-mode test would therefore count a second child.
        default:
            return FakeVisit::create();
    }
}

struct HudRootTest : ::testing::Test {
    ui_test::UiFixture f;
    Game::VillageModeLayer* root = nullptr;
    HudRootTest() {
        // Must come before create(0), which already makes the home HUD; set later, that HUD would
        // not be a fake.
        Game::VillageModeLayer::setHudMaker(makeFake);
        // Notices go to this service and not to a HUD, so they are recorded under "scene" and look
        // the same in every mode. The seconds are cut to a whole number, 30.0 to 30.
        Game::hudServices().showNotice = [](const char* text, float s) {
            g_calls.push_back(std::string("scene.updateNotice(") + text + "," + std::to_string(int(s)) + ")");
        };
        root = Game::VillageModeLayer::create(0);
        f.scene->addChild(root);
        // Drops whatever was recorded while the root was being built, so each test starts from an
        // empty list.
        g_calls.clear();
    }
    // The maker and the services are shared by the whole process. Without this reset a later test
    // would still get the fakes and write into g_calls.
    ~HudRootTest() override {
        Game::VillageModeLayer::setHudMaker(nullptr);
        Game::hudServices() = Game::HudServices();
    }
};

// One event and the call heard of it in modes 0 to 3 (empty: none; "*" stands for the current
// HUD's name).
struct Row {
    // Names the row in the failure trace; it plays no part in the comparison.
    const char* event;
    std::function<void(Game::VillageModeLayer&)> send;
    // Indexed by mode: home 0, battle 1, replay 2, visit 3.
    std::array<std::string, 4> heard;
};
std::array<std::string, 4> only(int mode, const std::string& call) {
    // The strings start out empty, meaning no call, and one slot is filled: only(1, x) gives {"",
    // x, "", ""}.
    std::array<std::string, 4> a;
    a[static_cast<size_t>(mode)] = call;
    return a;
}
// Used with "*" for the updates every HUD shares, and with a fixed name for the notice, which no
// HUD receives.
std::array<std::string, 4> every(const std::string& call) { return {call, call, call, call}; }

TEST_F(HudRootTest, EachEventReachesTheHudOfItsModes) {
    using L = Game::VillageModeLayer;
    // Troop camp is the row heard in two modes with different arguments: home gets 3 and 7, battle
    // gets 3, 1 and 7. The closing rows with {} are events that must reach nobody; their four
    // empty strings make any recorded call a failure.
    const std::vector<Row> rows = {
        {"name", [](L& l) { l.onChangeName("Chief"); }, only(0, "home.updateName(Chief)")},
        {"notice", [](L& l) { l.onChangeNotice("Tonight", 30); }, every("scene.updateNotice(Tonight,30)")},
        {"gender", [](L& l) { l.onChangeGender(1, 1); }, only(0, "home.updateGender(1)")},
        {"level", [](L& l) { l.onChangeLevel(5, 5); }, only(0, "home.updateLevel(5)")},
        {"exp", [](L& l) { l.onChangeExp(30, 30); }, only(0, "home.updateExp(30)")},
        {"trophies", [](L& l) { l.onChangePoint(700, 700); }, only(0, "home.updatePoint(700)")},
        {"total builders", [](L& l) { l.onChangeTotalBuilder(3, 3); },
         only(0, "home.onChangeTotalBuilder(3,3)")},
        {"idle builders", [](L& l) { l.onChangeIdleBuilder(2, 2); },
         only(0, "home.onChangeIdleBuilder(2,2)")},
        {"shield", [](L& l) { l.onChangeShieldTime(120, 120); }, only(0, "home.updateShieldTime(120)")},
        {"gems", [](L& l) { l.onChangeGem(50, 50); }, only(0, "home.updateGem(50)")},
        {"gold capacity", [](L& l) { l.onChangeGoldCapacity(9000, 9000); },
         every("*.updateGoldCapacity(9000)")},
        {"gold", [](L& l) { l.onChangeGoldCurrent(800, 800); }, every("*.updateUserGold(800,800)")},
        {"elixir capacity", [](L& l) { l.onChangeElixirCapacity(7000, 7000); },
         every("*.updateElixirCapacity(7000)")},
        {"elixir", [](L& l) { l.onChangeElixirCurrent(600, 600); }, every("*.updateUserElixir(600,600)")},
        {"stars", [](L& l) { l.onBattleChangeStar(2); }, every("*.updateBattleStar(2)")},
        {"waiting", [](L& l) { l.onBattleWaitingCountdown(25); },
         only(1, "battle.onBattleWaitingCountdown(25)")},
        {"countdown", [](L& l) { l.onBattleCountdown(170); }, only(1, "battle.onBattleCountdown(170)")},
        {"progress", [](L& l) { l.onBattleChangeProgress(40); }, only(1, "battle.setGoalPercentage(40)")},
        {"troop camp",
         [](L& l) { l.onBattleChangeTroopCamp(3, 1, 7); },
         {"home.updateUnitCountInDonateBox(3,7)", "battle.updateUnitCountInTroopBoard(3,1,7)", "", ""}},
        {"hero", [](L& l) { l.onBattleExpendHero(1); }, only(1, "battle.updateHeroCountInTroopBoard(1)")},
        {"clan troops", [](L& l) { l.onBattleExpendTroopClan(); },
         only(1, "battle.updateClanCountInTroopBoard")},
        {"begin", [](L& l) { l.onBattleBegin(); }, only(1, "battle.updateBattleBegin")},
        {"end", [](L& l) { l.onBattleEnd(); }, only(1, "battle.updateBattleEnd")},
        {"clan event", [](L& l) { l.onClanEvent(nullptr); }, only(0, "home.onClanEvent")},
        {"clan history", [](L& l) { l.onClanEventHistory(nullptr, 0); },
         only(0, "home.onClanEventHistory(0)")},
        {"clan history update", [](L& l) { l.onClanEventHistoryUpdate(nullptr); },
         only(0, "home.onClanEventHistoryUpdate")},
        {"quests", [](L& l) { l.onQuestUpdate(1); }, only(0, "home.onQuestUpdate(1)")},
        {"shop", [](L& l) { l.onShopUpdate(4); }, only(0, "home.onShopUpdate(4)")},
        {"mail", [](L& l) { l.onMailUpdate(2); }, only(0, "home.onMailUpdate(2)")},
        {"mail notify", [](L& l) { l.onMailNotify(1); }, {}},
        {"ready", [](L& l) { l.onBattleReady(); }, {}},
        {"loot", [](L& l) { l.onBattleChangeAvailableLootGold(10, 10); }, {}},
        {"training", [](L& l) { l.onTrainCountdown(1, 2, 3); }, {}},
        {"clan update", [](L& l) { l.onClanUpdate(nullptr); }, {}},
        {"quest window", [](L& l) { l.onShowQuestUI(); }, {}},
    };
    const char* names[] = {"home", "battle", "replay", "visit"};
    for (int mode : {0, 1, 2, 3}) {
        // Switching may itself record a visitInit, as the first round does by choosing mode 0
        // again. That is why the list is cleared for each row, after the switch.
        root->changeMode(mode);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.event) + " in mode " + std::to_string(mode));
            g_calls.clear();
            row.send(*root);
            std::vector<std::string> expected;
            std::string call = row.heard[static_cast<size_t>(mode)];
            // In mode 2 "*.updateBattleStar(2)" turns into "replay.updateBattleStar(2)".
            if (!call.empty() && call[0] == '*') call = names[mode] + call.substr(1);
            if (!call.empty()) expected.push_back(call);
            // The whole list is compared, so an extra call, or one to a hidden HUD, fails just as
            // a missing one does.
            EXPECT_EQ(g_calls, expected);
        }
    }
}

TEST_F(HudRootTest, KeptHudsAreRefreshedWhenTheirModeReturns) {
    // The elements are strings, so comparing them with what compares the text and not the
    // pointers.
    auto count = [](const char* what) { return std::count(g_calls.begin(), g_calls.end(), what); };
    // Mode 0 was given to create, so its HUD exists before any switch and its first showing is
    // already over.
    ASSERT_NE(dynamic_cast<FakeHome*>(root->getCurUILayer()), nullptr);
    EXPECT_EQ(root->children().size(), 1u);
    // Home is chosen at the second, fourth, fifth and last step, which makes four refreshes;
    // choosing it while it is already current counts too. Battle comes up twice, the first time as
    // a new HUD, so it is refreshed once. Visit and replay are shown once each and get none.
    for (int mode : {1, 0, 1, 0, 0, 3, 2, 0}) root->changeMode(mode);
    // No refresh on a HUD's first showing; every later one refreshes it.
    EXPECT_EQ(count("home.visitInit"), 4);
    EXPECT_EQ(count("battle.visitInit"), 1);
    EXPECT_EQ(count("visit.visitInit"), 0);
    EXPECT_EQ(count("replay.visitInit"), 0);
    // One child for each mode: HUDs are hidden when their mode ends, not removed or made again.
    EXPECT_EQ(root->children().size(), 4u);
    for (int mode : {0, 1, 2, 3}) {
        Game::UIBaseLayer* hud = root->getModeUI(mode);
        ASSERT_NE(hud, nullptr);
        // The sequence ended on mode 0, so only the home HUD may be showing.
        EXPECT_EQ(hud->isVisible(), mode == 0) << mode;
        EXPECT_EQ(hud->zOrder(), 1);
        EXPECT_EQ(hud->position(), engine::Vec2(0, 0));
    }
}

TEST_F(HudRootTest, AnUnknownModeMakesNothing) {
    engine::LogCapture log;
    root->changeMode(5);
    EXPECT_TRUE(log.contains("UNKNOWN GAMEMODE:5")) << log.joined();
    // The number is taken over although no HUD belongs to it, so code reading the current mode has
    // to expect values outside 0 to 3.
    EXPECT_EQ(root->getCurrMode(), 5);
    // The home HUD is still the only child, now hidden.
    EXPECT_EQ(root->children().size(), 1u);
    EXPECT_FALSE(root->getModeUI(0)->isVisible());
    g_calls.clear();
    // Gold is heard by the HUD of every known mode and gems by home, yet here both must vanish
    // without a call and without a crash.
    root->onChangeGoldCurrent(10, 10);
    root->onChangeGem(3, 3);
    EXPECT_TRUE(g_calls.empty());
    root->changeMode(0);
    EXPECT_TRUE(root->getModeUI(0)->isVisible());
    // Coming back from the unknown mode is a return like any other: the kept home HUD is shown and
    // refreshed once.
    EXPECT_EQ(g_calls, std::vector<std::string>{"home.visitInit"});
}

TEST_F(HudRootTest, AHudAskedForAheadOfItsModeWaitsHidden) {
    root->changeMode(1);
    Game::UIBaseLayer* home = root->getModeUI(0);
    EXPECT_FALSE(home->isVisible()) << "the home HUD stays hidden during a battle";
    // The replay mode has not been entered yet, so asking for its HUD is what makes it. It must
    // not appear over the battle.
    Game::UIBaseLayer* replay = root->getModeUI(2);
    ASSERT_NE(replay, nullptr);
    EXPECT_FALSE(replay->isVisible());
    EXPECT_TRUE(root->getModeUI(1)->isVisible());
}

TEST_F(HudRootTest, TheModeBarIsTheCurrentHomeOrVisitHudsBar) {
    EXPECT_EQ(root->getModeInfoBar(0), root->getModeUI(0)->getBuildingInfoLayer());
    EXPECT_NE(root->getModeInfoBar(0), nullptr);
    // Unlike getModeUI, asking for a bar does not make the HUD: visit has none yet, so the answer
    // is null.
    EXPECT_EQ(root->getModeInfoBar(3), nullptr);
    EXPECT_EQ(root->children().size(), 1u) << "asking for a bar makes no HUD";
    root->changeMode(3);
    // The home HUD still exists, but its bar is given out only while its mode is the current one.
    EXPECT_EQ(root->getModeInfoBar(0), nullptr);
    ASSERT_NE(root->getModeInfoBar(3), nullptr);
    EXPECT_EQ(root->getModeInfoBar(3)->tag(), Game::BuildingInfoLayer::kTag);
    root->changeMode(1);
    // Battle has no bar of its own, and the visit bar is no longer given out once its mode has
    // ended.
    EXPECT_EQ(root->getModeInfoBar(1), nullptr);
    EXPECT_EQ(root->getModeInfoBar(3), nullptr);
}

}  // namespace
