// The upgrade windows over the started game: each opened from the building's bar by touch, the
// upgrade started by touch and sent on the wire, the two dialogs it may ask answered by touch,
// the close paths and the touches each window claims.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "GameManager/BuildManager.h"
#include "UI/BuildingInfo/BarButtonNodes.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/Upgrade/UIUpgradeLayer.h"
#include "UI/Upgrade/UpgradeWindows.h"
#include "Village/Building/Building.h"
#include "Village/BuildingExhibit.h"
#include "Village/Guide/GameGuideManager.h"
#include "Widgets/StrokeLabel.h"
#include "engine/director.h"
#include "engine/fx/draw_context.h"
#include "engine/test/tree.h"
#include "hud_fixture.h"
#include "support/message_box.h"

namespace apptest {
namespace {

using Game::UpgradeWindowCore;

// Shared steps for the upgrade window tests. A test first sets what the village holds, then calls
// open(), touches the window and reads the result. The helpers reach the window through window()
// and core() on every call, so they follow whatever window is up at that moment and keep no
// pointer of their own.
class UpgradeWindowHudTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be asked for here before going on.
        if (HasFatalFailure()) return;
        // Count the clicks the windows ask for, still playing them.
        restore = Game::popupServices().playEffect;
        // The lambda holds its own copy of the earlier player in `forward`, so replacing
        // playEffect does not make it call itself. It also captures this fixture, which is why
        // TearDown must put the old player back before the fixture is destroyed.
        Game::popupServices().playEffect = [this, forward = restore](int effect) {
            if (effect == UpgradeWindowCore::kClickEffect) ++clicks;
            // An empty std::function throws when called, so the effect is passed on only if a
            // player was set.
            if (forward) forward(effect);
        };
    }
    // The player goes back before the base class tears down, so no later click can reach the
    // counter of a finished test. The gem dialog flag is static and outlives the test; left
    // raised, it would keep windows in the next test from closing.
    void TearDown() override {
        Game::popupServices().playEffect = restore;
        Game::Village::setGemDialogShowed(false);
        HudTest::TearDown();
    }

    // A finished building of the type with nothing running, below its top level; its next level
    // allowed by the town hall (the table's row lowered to the hall where it asks more).
    Game::Building* idle(Game::BuildingType type) {
        // Takes the first building that fits. The hall's requirement is lowered by writing into
        // the table row itself, so each later lookup of that row sees the change. A building at
        // level 3 under a level 5 hall, whose level 4 row asks for hall 6, gets that row set to 5.
        const Game::Building* hall = home()->getBuilding(Game::kBuildingTownHall);
        for (const auto& [id, b] : home()->buildings())
            if (b->getType() == type && !b->isConstructBuilding() && !b->getUpgradeTag() &&
                b->getUpgradeCountdown() == 0 && b->getLevel() < b->getTopLevel()) {
                Game::BuildingEntry* next = Game::findBuilding(type, static_cast<uint8_t>(b->getLevel() + 1));
                if (hall && next->TownHallLevel > hall->getLevel()) next->TownHallLevel = hall->getLevel();
                return b;
            }
        // Null means no building of the type fits, so callers either assert on the result or skip
        // the case.
        return nullptr;
    }
    // Null when nothing is open or when the open window is of another family, which lets tests
    // assert on open() directly.
    UpgradeWindowCore* core() { return dynamic_cast<UpgradeWindowCore*>(window()); }

    // The building selected, its bar up and its upgrade button touched.
    UpgradeWindowCore* open(Game::Building* b) {
        // The counters are reset after the bar has been touched, so clicks and sounds seen later
        // come from the window and not from opening it.
        pressOnBar(b, 2);
        clicks = 0;
        clearSounds();
        return core();
    }
    // Needs an open window, since core() is used unchecked. The step after the tap lets the host
    // run a frame before the test looks at the outcome.
    void touchUpgrade() {
        fingers.tapNode(core()->updateButton());
        host.step();
    }
    Game::MessageBoxLayer* box() { return testsupport::messageBox(scene()); }
    std::string boxText() { return testsupport::messageBoxText(scene()); }
    // "confirm", "other" (the box's other button) or "outside".
    void answer(const std::string& how) {
        testsupport::answerMessageBox(fingers, scene(), how);
        host.step();
    }
    const Game::BuildingEntry* nextRow(Game::Building* b) {
        return Game::findBuilding(b->getType(), static_cast<uint8_t>(b->getLevel() + 1));
    }
    // Gold or elixir held: the next level's cost less `short_`.
    void holdCostLess(Game::Building* b, uint32_t short_) {
        // The subtraction is unsigned, so `short_` must not exceed the cost or the amount wraps to
        // a huge number. With a cost of 1000, 0 leaves exactly enough and 5 leaves 995 held. Any
        // resource other than gold is treated as elixir.
        const Game::BuildingEntry* next = nextRow(b);
        const uint32_t amount = next->BuildCost - short_;
        if (next->BuildResource == UpgradeWindowCore::kGold)
            home()->changeGoldCurrent(amount);
        else
            home()->changeElixirCurrent(amount);
    }
    // The expected message is six bytes long and ends with the building's id, low byte first: id
    // 300 gives 0x2C, 0x01. It carries neither level nor price, so it stays the same before and
    // after the upgrade starts.
    villagetest::Bytes upgradeRequest(Game::Building* b) {
        return {
            6, 0, 0x05, 0x01, static_cast<uint8_t>(b->getId() & 0xFF), static_cast<uint8_t>(b->getId() >> 8)};
    }
    // Looks for one whole message equal to the bytes anywhere in the record, whatever else was
    // sent around it. Tests clear the record just before the action, so an earlier request cannot
    // satisfy the check.
    bool sent(const villagetest::Bytes& bytes) {
        for (const auto& s : requests->sent)
            if (s == bytes) return true;
        return false;
    }

    // Counts the window's click effect alone; other effects pass through uncounted.
    int clicks = 0;
    std::function<void(int)> restore;
};

TEST_F(UpgradeWindowHudTest, EachKindOpensItsWindowFromTheBar) {
    // The expected owner is kept as a type_info reference because type_info cannot be copied.
    // Several building types share one owner class, such as the wall and the laboratory.
    struct Case {
        Game::BuildingType type;
        const std::type_info& owner;
    };
    const Case cases[] = {
        {Game::kBuildingTownHall, typeid(Game::UITownHallUpgradeLayerNode)},
        {Game::kBuildingWall, typeid(Game::UIWallUpgradeLayerNode)},
        {Game::kBuildingLaboratory, typeid(Game::UIWallUpgradeLayerNode)},
        {Game::kBuildingGoldCollector, typeid(Game::UIGoldCollectorUpdateNode)},
        {Game::kBuildingElixirStorage, typeid(Game::UIGoldCollectorUpdateNode)},
        {Game::kBuildingBarrack, typeid(Game::UIBarrackUpgradeLayerNode)},
        {Game::kBuildingCannon, typeid(Game::UITowerUpgradeLayerNode)},
        {Game::kBuildingXBow, typeid(Game::UITowerUpgradeLayerNode)},
        {Game::kBuildingArmyCamp, typeid(Game::UICampUpgradeLayerNode)},
        {Game::kBuildingClanCastle, typeid(Game::UIClanUpgradeLayerNode)},
        {Game::kBuildingSpellForge, typeid(Game::UISpellFactoryUpgradeLayerNode)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Game::Building* b = idle(c.type);
        if (!b) continue;  // the fixture holds it at its top level
        UpgradeWindowCore* w = open(b);
        ASSERT_NE(w, nullptr);
        // typeid on the dereferenced pointer gives the object's dynamic type, so a class derived
        // from the expected one would fail here where a dynamic_cast would pass.
        EXPECT_EQ(typeid(*owner()), c.owner);
        EXPECT_EQ(window()->ownerBuilding(), b);
        // One title key serves all the kinds, filled with the level being upgraded to: a level 3
        // building reads 4.
        EXPECT_EQ(w->titleLabel()->string(),
                  Game::formatLabel("GOLD_COLLECTOR_UPDATE_TITLE", static_cast<int>(b->getLevel()) + 1));
        EXPECT_EQ(w->pictureNode()->children().size(), 1u);
        // Closed by its button, back to the bar.
        const int built = bar()->createCount();
        fingers.tapNode(window()->closeButton());
        host.step();
        EXPECT_EQ(owner(), nullptr);
        EXPECT_EQ(bar()->createCount(), built + 1);
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(UpgradeWindowHudTest, AnUpgradeThatStartsClosesTheWindowReopensTheBarAndIsSent) {
    Game::Building* cannon = idle(Game::kBuildingCannon);
    ASSERT_NE(cannon, nullptr);
    // With no idle builder the touch would bring up the builder dialog instead of starting the
    // upgrade.
    ASSERT_GT(home()->getIdleBuilder(), 0);
    // Exactly the cost is held, the smallest amount that starts the upgrade without the gem
    // dialog.
    holdCostLess(cannon, 0);
    ASSERT_NE(open(cannon), nullptr);
    const int built = bar()->createCount();
    requests->sent.clear();
    touchUpgrade();
    EXPECT_EQ(owner(), nullptr);
    EXPECT_EQ(bar()->getBuilding(), cannon);
    EXPECT_EQ(bar()->createCount(), built + 1);
    EXPECT_TRUE(sent(upgradeRequest(cannon)));
    // A running countdown shows that the village itself took the upgrade, beyond the request
    // having been sent.
    EXPECT_GT(cannon->getUpgradeCountdown(), 0u);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UpgradeWindowHudTest, WithNoIdleBuilderTheCheapestJobIsFinishedFirst) {
    Game::Building* cannon = idle(Game::kBuildingCannon);
    ASSERT_NE(cannon, nullptr);
    // Gems to pay for finishing a job once the dialog is confirmed.
    home()->addGem(100000);
    // Every builder to work.
    for (int guard = 0; home()->getIdleBuilder() > 0 && guard < 20; ++guard) {
        // There is no break, so the last fitting building is taken. It must have a build time of
        // at least a minute, or the job could be over at once and free its builder again. The
        // cannon is kept out because it is the building under test.
        Game::Building* other = nullptr;
        for (const auto& [id, b] : home()->buildings())
            if (b != cannon && b->getType() != Game::kBuildingWall && !b->isConstructBuilding() &&
                b->getUpgradeCountdown() == 0 && b->getLevel() < b->getTopLevel() &&
                nextRow(b)->BuildTimeD + nextRow(b)->BuildTimeH + nextRow(b)->BuildTimeM > 0 &&
                home()->isCanUpdateBuildingAboutHallLevel(b))
                other = b;
        ASSERT_NE(other, nullptr);
        // The amount held is set again for each job, since the one before it spent what was there.
        holdCostLess(other, 0);
        ASSERT_TRUE(home()->upgradeBuilding(other));
    }
    ASSERT_EQ(home()->getIdleBuilder(), 0);
    // The jobs above used up the resources. With the cannon's full cost held again, the lack of a
    // builder is the one thing in the way.
    holdCostLess(cannon, 0);
    ASSERT_NE(open(cannon), nullptr);
    // Read before the dialog is answered, because confirming finishes a job and so changes which
    // one is cheapest.
    const uint32_t price = home()->getMinCostBuilder();
    // The refusal comes first because it leaves the window open, and the same window is then used
    // for the confirm. The other order would have no window left to touch.
    for (const char* how : {"other", "confirm"}) {
        SCOPED_TRACE(how);
        clicks = 0;
        touchUpgrade();
        EXPECT_NE(boxText().find(Game::formatLabel("CONFIRM_RELEASE_BUILDER", static_cast<int>(price))),
                  std::string::npos)
            << boxText();
        requests->sent.clear();
        answer(how);
        if (std::string(how) == "other") {
            EXPECT_NE(owner(), nullptr);
            // The one click is that of the upgrade button; declining the dialog adds none.
            EXPECT_EQ(clicks, 1);
        }
    }
    // The confirm finished a job and ran the upgrade again: two clicks, the upgrade on the wire.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(owner(), nullptr);
    EXPECT_TRUE(sent(upgradeRequest(cannon)));
}

TEST_F(UpgradeWindowHudTest, AMissingAmountIsOfferedForGemsAndBoughtExactly) {
    Game::Building* cannon = idle(Game::kBuildingCannon);
    ASSERT_NE(cannon, nullptr);
    const Game::BuildingEntry* next = nextRow(cannon);
    // The label key follows the row's own resource, so the test holds whichever one the cannon's
    // next level costs.
    const char* resource = next->BuildResource == UpgradeWindowCore::kGold ? "GOLD" : "ELIXIR";
    home()->addGem(100000);
    // The confirm comes last because it starts the upgrade, after which the cannon is no longer
    // idle. The two refusals leave it as it was, so each pass can set the shortage and open the
    // window afresh.
    for (const char* how : {"other", "outside", "confirm"}) {
        SCOPED_TRACE(how);
        // A shortage of 5 keeps the expected text and gem price tied to one small known amount.
        holdCostLess(cannon, 5);
        ASSERT_NE(open(cannon), nullptr);
        touchUpgrade();
        ASSERT_NE(box(), nullptr);
        // The flag is up while the dialog shows; it is the same flag that blocks the close paths
        // in a later test.
        EXPECT_TRUE(Game::Village::getGemDialogShowed());
        const std::string text = boxText();
        EXPECT_NE(text.find(Game::formatLabel("TITLE_GEM_UPGRADE", Game::uiLabelFind(resource))),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(Game::formatLabel("CONTENT_GEM_UPGRADE", 5, Game::uiLabelFind(resource))),
                  std::string::npos)
            << text;
        // The bars on both sides make the price match as a whole piece of the box's text, so a
        // price of 1 is not found inside 10.
        EXPECT_NE(text.find("|" + std::to_string(Game::Village::convertResToGem(5)) + "|"), std::string::npos)
            << text;
        // All three starting values are taken with the dialog already up, so the differences below
        // belong to the answer alone.
        const int gems = home()->getGem();
        const int built = bar()->createCount();
        requests->sent.clear();
        answer(how);
        const std::string h = how;
        if (h == "other") {
            EXPECT_NE(owner(), nullptr);
            // Declining leaves the window open, so it is removed by hand to let the next pass open
            // its own.
            owner()->removeFromParent();
            host.step();
        } else if (h == "outside") {
            // A touch outside the dialog closes the upgrade window too and brings the bar back,
            // unlike the dialog's other button.
            EXPECT_EQ(owner(), nullptr);
            EXPECT_EQ(bar()->createCount(), built + 1);
        } else {
            EXPECT_EQ(owner(), nullptr);
            // Gems are charged for the 5 that were short, not for the whole cost.
            EXPECT_EQ(home()->getGem(), gems - static_cast<int>(Game::Village::convertResToGem(5)));
            // Nothing is left over when exactly the shortage is bought: with a cost of 1000, 995
            // held plus 5 bought less 1000 spent is 0.
            EXPECT_EQ(next->BuildResource == UpgradeWindowCore::kGold ? home()->getGoldCurrent()
                                                                      : home()->getElixirCurrent(),
                      0u);
            EXPECT_TRUE(sent(upgradeRequest(cannon)));
        }
    }
}

TEST_F(UpgradeWindowHudTest, ARefusalWithNothingToBuyClosesWithoutTheBar) {
    Game::Building* cannon = idle(Game::kBuildingCannon);
    ASSERT_NE(cannon, nullptr);
    // The full cost is held, so the refusal cannot be turned into an offer of gems.
    holdCostLess(cannon, 0);
    UpgradeWindowCore* w = open(cannon);
    ASSERT_NE(w, nullptr);
    // The town hall's requirement raised after opening: the village refuses and prompts.
    Game::BuildingEntry* next =
        Game::findBuilding(cannon->getType(), static_cast<uint8_t>(cannon->getLevel() + 1));
    // This has to follow open(): a window opened with the requirement already too high has its
    // upgrade button disabled, and the touch would not reach the village.
    next->TownHallLevel = 99;
    const int built = bar()->createCount();
    requests->sent.clear();
    touchUpgrade();
    EXPECT_EQ(owner(), nullptr);
    // The window goes but the bar is not created again, which sets this path apart from a started
    // upgrade or the close button.
    EXPECT_EQ(bar()->createCount(), built);
    EXPECT_TRUE(requests->sent.empty());
}

TEST_F(UpgradeWindowHudTest, TheGemFlagBlocksBothClosePathsButTheSpellForgesWindowCloses) {
    for (Game::BuildingType type : {Game::kBuildingCannon, Game::kBuildingSpellForge}) {
        SCOPED_TRACE(type);
        Game::Building* b = idle(type);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(open(b), nullptr);
        // The flag is raised by hand with no dialog on screen, so nothing else can take the
        // touches or explain a window that stays.
        Game::Village::setGemDialogShowed(true);
        const bool closes = type == Game::kBuildingSpellForge;
        // A point 3 units in from the corner of the visible area lies outside the window, so this
        // tries the close by an outside touch. The close button is tried next, if the window is
        // still there.
        fingers.tap(engine::Director::instance().visibleOrigin() + engine::Vec2(3, 3));
        host.step();
        EXPECT_EQ(owner() == nullptr, closes);
        if (owner()) {
            fingers.tapNode(window()->closeButton());
            host.step();
            EXPECT_NE(owner(), nullptr);
            // A blocked close button is silent as well: the click effect is not asked for.
            EXPECT_EQ(clicks, 0);
            owner()->removeFromParent();
        }
        Game::Village::setGemDialogShowed(false);
        host.step();
    }
}

TEST_F(UpgradeWindowHudTest, OnlyTheCollectorAndSpellForgeWindowsClaimTouchesAwayFromHome) {
    struct Case {
        Game::BuildingType type;
        bool everyMode;
    };
    // The windows are opened at home and then asked about each mode directly, with no change of
    // the game's mode. Mode 0 is home, where all four claim their touches; the flag says whether
    // modes 1 to 3 are claimed too.
    for (Case c : {Case{Game::kBuildingCannon, false}, Case{Game::kBuildingBarrack, false},
                   Case{Game::kBuildingGoldCollector, true}, Case{Game::kBuildingSpellForge, true}}) {
        SCOPED_TRACE(c.type);
        Game::Building* b = idle(c.type);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(open(b), nullptr);
        for (int mode : {0, 1, 2, 3})
            EXPECT_EQ(window()->claimsTouchInMode(mode), mode == 0 || c.everyMode) << mode;
        owner()->removeFromParent();
        host.step();
    }
}

TEST_F(UpgradeWindowHudTest, NoWindowWithoutTheRowsToCompareAndAnEmptyNodeForOtherKinds) {
    Game::Building* cannon = idle(Game::kBuildingCannon);
    ASSERT_NE(cannon, nullptr);
    // The next level's row gone from the table: nothing is opened.
    Game::BuildingEntry* next =
        Game::findBuilding(cannon->getType(), static_cast<uint8_t>(cannon->getLevel() + 1));
    // The row's keys are saved so that it can be put back after the check. The pointer stays good
    // meanwhile, because the row is hidden from the lookup and not removed.
    const uint8_t level = next->Level;
    const uint8_t type = next->TID;
    next->TID = 0;  // the lookup keys on the row's type and level
    next->Level = 0;
    // Makes sure the row is really out of reach, so that the null below comes from the lookup and
    // not from something else.
    ASSERT_EQ(Game::findBuilding(cannon->getType(), static_cast<uint8_t>(cannon->getLevel() + 1)), nullptr);
    EXPECT_EQ(Game::UIUpgradeLayer::create(cannon), nullptr);
    next->TID = type;
    next->Level = level;
    for (const auto& [id, b] : home()->buildings())
        if (b->getType() == Game::kBuildingHeroThrone) {
            // The node has no parent, so the RefPtr keeps it alive for the checks. A kind with no
            // upgrade window still gives a node, but a bare one that is no popup owner.
            engine::RefPtr<engine::Node> n(Game::UIUpgradeLayer::create(b));
            ASSERT_TRUE(n);
            EXPECT_TRUE(n->children().empty());
            EXPECT_EQ(dynamic_cast<Game::PopupOwner*>(n.get()), nullptr);
            break;
        }
}

// ---- content ----

// Fixture rows: the current, next and top rows of a building written with the values a case gives.
class UpgradeContentTest : public UpgradeWindowHudTest {
protected:
    // These point into the table itself, so a value written through them is what the window reads
    // when it opens. For a building one level below its top, `next` and `top` are the same row and
    // the later write wins.
    struct Rows {
        Game::BuildingEntry *current, *next, *top;
    };
    Rows rowsOf(Game::Building* b) {
        return {Game::findBuilding(b->getType(), b->getLevel()),
                Game::findBuilding(b->getType(), static_cast<uint8_t>(b->getLevel() + 1)),
                Game::findBuilding(b->getType(), b->getTopLevel())};
    }
    // A null node gives -1, which matches none of the expected scales, so the check fails with a
    // readable value instead of crashing.
    static float scaleX(engine::Node* n) { return n ? n->scaleX() : -1; }
    // A node that was not made counts as not shown, the same as a hidden one.
    static bool shown(engine::Node* n) { return n && n->isVisible(); }
};

TEST_F(UpgradeContentTest, BuildTimesAndBarRatios) {
    struct Time {
        uint16_t d, h, m, s;
        std::string text;
    };
    const auto day = [](int v) { return Game::formatLabel("UPDATE_DAY", v); };
    const auto hour = [](int v) { return Game::formatLabel("UPDATE_HOUR", v); };
    const auto minute = [](int v) { return Game::formatLabel("UPDATE_MINUTE", v); };
    const auto second = [](int v) { return Game::formatLabel("UPDATE_SECOND", v); };
    // Parts that are zero are left out and the rest are joined from days down to seconds: 3 days,
    // 0 hours and 15 minutes reads as the day text followed by the minute text. All zeros give a
    // text of their own instead of an empty string.
    for (const Time& t :
         {Time{0, 0, 0, 0, Game::uiLabelFind("UPDATE_NO_TIME")}, Time{2, 0, 0, 0, day(2)},
          Time{0, 5, 0, 0, hour(5)}, Time{0, 0, 30, 0, minute(30)}, Time{0, 0, 0, 9, second(9)},
          Time{1, 2, 3, 4, day(1) + hour(2) + minute(3) + second(4)},
          Time{3, 0, 15, 0, day(3) + minute(15)}}) {
        Game::BuildingEntry row;
        row.BuildTimeD = t.d;
        row.BuildTimeH = t.h;
        row.BuildTimeM = t.m;
        row.BuildTimeS = t.s;
        EXPECT_EQ(Game::upgradeTimeText(row), t.text) << t.d << " " << t.h << " " << t.m << " " << t.s;
    }
    struct Ratio {
        unsigned a, b;
        float r;
    };
    // The ratio is a / b held to at most 1: 1 of 4 gives 0.25 and 7 of 5 gives 1. A zero limit
    // gives a full bar, even for 0 of 0, and so avoids the division.
    for (Ratio c :
         {Ratio{0, 0, 1}, Ratio{5, 0, 1}, Ratio{7, 5, 1}, Ratio{5, 5, 1}, Ratio{1, 4, 0.25f}, Ratio{0, 9, 0}})
        EXPECT_FLOAT_EQ(Game::changeScaleProgress(c.a, c.b), c.r) << c.a << "/" << c.b;
}

TEST_F(UpgradeContentTest, TheCostIsRedOnlyBelowItAndTheHallsLimitDisablesTheButton) {
    Game::Building* cannon = idle(Game::kBuildingCannon);
    ASSERT_NE(cannon, nullptr);
    struct Case {
        uint32_t shortOf;
        bool limited;
    };
    // Three cases: exact cost, one short, and exact cost with the hall too low. One short turns
    // the cost red but leaves the button enabled, since the shortage can still be bought with
    // gems. The hall's limit disables the button while the cost stays white.
    for (Case c : {Case{0, false}, Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(std::to_string(c.shortOf) + (c.limited ? " limited" : ""));
        Rows rows = rowsOf(cannon);
        const uint8_t hallNeeded = rows.next->TownHallLevel;
        // Written before the window opens, as the button state and the notice are checked without
        // any further touch.
        if (c.limited) rows.next->TownHallLevel = 99;
        holdCostLess(cannon, c.shortOf);
        UpgradeWindowCore* w = open(cannon);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->costLabel(), nullptr);
        EXPECT_EQ(w->costLabel()->string(), std::to_string(rows.next->BuildCost));
        EXPECT_EQ(w->costLabel()->color(),
                  c.shortOf ? engine::Color3B(255, 0, 0) : engine::Color3B(255, 255, 255));
        EXPECT_EQ(w->updateButton()->isEnabled(), !c.limited);
        EXPECT_EQ(engine::fx::isGreyed(*w->costIcon()), c.limited);
        EXPECT_EQ(w->limitBackground()->isVisible(), c.limited);
        if (c.limited) {
            EXPECT_EQ(w->label("disableUpdateNotice")->string(), Game::uiLabelFind("UPDATE_NOTICE"));
            EXPECT_EQ(w->label("disableUpdateContent")->string(), Game::formatLabel("UPDATE_CONTENT", 99));
        }
        // The row is put back so that the next case starts from the requirement idle() had
        // allowed.
        rows.next->TownHallLevel = hallNeeded;
        owner()->removeFromParent();
        host.step();
    }
}

TEST_F(UpgradeContentTest, ADefencesRowsFromItsTableRows) {
    struct Case {
        Game::BuildingType type;
        bool ground, air;
        std::string target;  // empty: the layout's text
    };
    // The cannon appears twice: once aiming at the ground and once with neither target flag set,
    // where the label keeps the layout's "-". The flags are set on the next level's row alone, so
    // the text must come from there.
    for (Case c : {Case{Game::kBuildingCannon, true, false, "TARGET_TOWER_GROUND"},
                   Case{Game::kBuildingCannon, false, false, ""},
                   Case{Game::kBuildingXBow, true, true, "TARGET_TOWER_GROUND_AND_AIR"}}) {
        SCOPED_TRACE(c.type);
        Game::Building* b = idle(c.type);
        ASSERT_NE(b, nullptr);
        Rows rows = rowsOf(b);
        // The bars are measured against the top row: 10 / 40 is 0.25 for the current level and 15
        // / 40 is 0.375 for the next. The text gives the current value and the gain, 10+5.
        rows.current->Damage = 10, rows.next->Damage = 15, rows.top->Damage = 40;
        rows.current->HitPoints = 100, rows.next->HitPoints = 150, rows.top->HitPoints = 150;
        rows.next->GroundTargets = c.ground, rows.next->AirTargets = c.air;
        UpgradeWindowCore* w = open(b);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->rowNodes(0).value->string(), "10+5");
        EXPECT_FLOAT_EQ(scaleX(w->rowNodes(0).bar), 0.25f);
        EXPECT_FLOAT_EQ(scaleX(w->rowNodes(0).nextBar), 0.375f);
        EXPECT_EQ(w->rowNodes(1).value->string(), "100+50");
        EXPECT_FLOAT_EQ(scaleX(w->rowNodes(1).nextBar), 1);  // the next level is the top
        // The outline is made of child labels found by tag, so the child being there shows that
        // the value is stroked.
        EXPECT_NE(w->rowNodes(0).value->childByTag(Base::strokeTag(w->rowNodes(0).value, 0)), nullptr);
        // The third row belongs to the X-bow; for the cannon its nodes must be hidden or not made
        // at all.
        const bool xbow = c.type == Game::kBuildingXBow;
        EXPECT_EQ(shown(w->rowNodes(2).value), xbow);
        EXPECT_EQ(shown(w->rowNodes(2).background), xbow);
        if (xbow) {
            EXPECT_EQ(w->rowNodes(2).value->string(), "1500");
            EXPECT_EQ(w->rowNodes(2).caption->string(), Game::uiLabelFind("BULLETCOUNT"));
            EXPECT_FLOAT_EQ(scaleX(w->rowNodes(2).bar), 1);
        }
        EXPECT_EQ(w->label("targetValueLabelTTF")->string(),
                  c.target.empty() ? "-" : Game::uiLabelFind(c.target.c_str()));
        // The range comes from the next level's row and is shown whole, with no current value or
        // gain beside it.
        EXPECT_EQ(w->label("rangeValueLabelTTF")->string(), std::to_string(rows.next->AttackRange));
        owner()->removeFromParent();
        host.step();
    }
}

TEST_F(UpgradeContentTest, AStorageShowsItsCapacityAndHitPointsOnly) {
    Game::Building* b = idle(Game::kBuildingElixirStorage);
    ASSERT_NE(b, nullptr);
    Rows rows = rowsOf(b);
    // Current 1000 and next 3000 read as 1000+2000, and the bar stands at 1000 / 4000 = 0.25 of
    // the top row.
    rows.current->MaxStoredElixir = 1000, rows.next->MaxStoredElixir = 3000, rows.top->MaxStoredElixir = 4000;
    UpgradeWindowCore* w = open(b);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->rowNodes(0).value->string(), "1000+2000");
    EXPECT_FLOAT_EQ(scaleX(w->rowNodes(0).bar), 0.25f);
    EXPECT_EQ(w->rowNodes(0).icon->displayName(), "icon_gold_capacity.png");  // the layout's
    EXPECT_EQ(w->rowNodes(1).icon->displayName(), "camp_info_hitpoint.png");
    EXPECT_EQ(w->rowNodes(1).caption->string(), Game::uiLabelFind("SUN_COLLECTOR_THIRD_TAG"));
    // The casts bring the differently typed nodes to one base type, which a braced list in a range
    // loop needs.
    for (engine::Node* n :
         {static_cast<engine::Node*>(w->rowNodes(2).background),
          static_cast<engine::Node*>(w->rowNodes(2).value), static_cast<engine::Node*>(w->rowNodes(2).bar)})
        EXPECT_FALSE(shown(n));
}

TEST_F(UpgradeContentTest, ACollectorShowsItsProductionPerHour) {
    Game::Building* b = idle(Game::kBuildingElixirCollector);
    ASSERT_NE(b, nullptr);
    Rows rows = rowsOf(b);
    // 200 now and 400 next read as 200+200, after the hourly label's own text.
    rows.current->ResourcePerHour = 200, rows.next->ResourcePerHour = 400;
    UpgradeWindowCore* w = open(b);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->rowNodes(1).value->string(),
              Game::uiLabelFind("SUN_COLLECTOR_EVERY_HOUR") + std::string("200+200"));
    EXPECT_EQ(w->rowNodes(0).icon->displayName(), "icon_elixir_capacity.png");
    EXPECT_EQ(w->rowNodes(1).icon->displayName(), "icon_elixir_produce_speed.png");
    EXPECT_TRUE(shown(w->rowNodes(2).value));
}

TEST_F(UpgradeContentTest, TheTownHallsStorageBarsAreNotLimited) {
    Game::Building* hall = idle(Game::kBuildingTownHall);
    ASSERT_NE(hall, nullptr);
    Rows rows = rowsOf(hall);
    // A top row holding less than the current one.
    rows.current->MaxStoredGold = 2000;
    // Order matters when the next level is also the top: both pointers then name one row, which
    // must keep 1000. The value is therefore read back below instead of being assumed to be 3000.
    rows.top->MaxStoredGold = 1000;
    if (rows.next != rows.top) rows.next->MaxStoredGold = 3000;
    const uint32_t next = rows.next->MaxStoredGold;
    UpgradeWindowCore* w = open(hall);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->rowNodes(0).value->string(), std::to_string(next));
    // The scale is 2000 / 1000 = 2, past a full bar, where changeScaleProgress would have stopped
    // at 1. The next bar follows the same rule: 3 with a separate next row, or 1 when it is the
    // top row.
    EXPECT_FLOAT_EQ(scaleX(w->rowNodes(0).bar), 2);
    EXPECT_FLOAT_EQ(scaleX(w->rowNodes(0).nextBar), static_cast<float>(next) / 1000);
    // The storage row shows the next value alone, while the third row keeps the form of current
    // value plus gain.
    EXPECT_NE(w->rowNodes(2).value->string().find('+'), std::string::npos);
}

TEST_F(UpgradeContentTest, TheBarracksUnlockedTroopsShareOneSpot) {
    Game::Building* b = idle(Game::kBuildingBarrack);
    ASSERT_NE(b, nullptr);
    for (size_t n : {0u, 1u, 2u}) {
        SCOPED_TRACE(n);
        // The first n troops are set to unlock at the barrack's next level and the others at 0,
        // which no next level can equal. With n = 1, troop 1 alone is expected. Ids with no level
        // 1 row are passed over.
        for (unsigned t = 1; t <= 9; ++t)
            if (Game::CharacterEntry* row = Game::findCharacter(t, 1))
                row->BarrackLevel = static_cast<uint8_t>(t <= n ? b->getLevel() + 1 : 0);
        UpgradeWindowCore* w = open(b);
        ASSERT_NE(w, nullptr);
        const auto& icons = w->unlockSprite()->children();
        ASSERT_EQ(icons.size(), n);
        for (engine::Node* icon : icons) {
            // Each icon sits at the centre of the unlock sprite, so with two troops the icons lie
            // on top of each other.
            EXPECT_EQ(icon->position(), engine::Vec2(w->unlockSprite()->contentSize().width / 2,
                                                     w->unlockSprite()->contentSize().height / 2));
            EXPECT_FLOAT_EQ(icon->scaleX(), UpgradeWindowCore::kUnlockIconScale);
        }
        if (n) {
            EXPECT_EQ(w->label("unlockBarrackLabelTTF")->string(), Game::uiLabelFind("UNLOCK_ARM"));
        }
        owner()->removeFromParent();
        host.step();
    }
}

TEST_F(UpgradeContentTest, TheTownHallListsWhatItsNextLevelUnlocks) {
    Game::Building* hall = idle(Game::kBuildingTownHall);
    ASSERT_NE(hall, nullptr);
    UpgradeWindowCore* w = open(hall);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->scrollView(), nullptr);
    EXPECT_EQ(w->scrollView()->touchPriority(), UpgradeWindowCore::kScrollPriority);
    const Game::BuildingExhibitList& list = home()->getNextLevelBuildingExhibit();
    engine::Node* container = w->scrollView()->container();
    ASSERT_NE(container, nullptr);
    // The cell size is taken from the background's frame, so the expected layout follows the art
    // instead of fixed numbers.
    const engine::Size cell = engine::Sprite::createWithFrameName("unlock_bg.png")->contentSize();
    const float n = static_cast<float>(list.size());
    // Cells are set 0.2 of a width apart: three cells 100 wide take 300 + 2 * 20 = 340. An empty
    // list needs its own case, as the formula would give -0.2 of a cell.
    EXPECT_FLOAT_EQ(container->contentSize().width,
                    list.empty() ? 0 : n * cell.width + (n - 1) * 0.2f * cell.width);
    std::vector<std::string> badges, expected;
    // Entries with no quota get no cell, though the width above counts the whole list. A nonzero
    // count reads as "X 2", while zero gives the label for a new building.
    for (const Game::BuildingExhibit& e : list)
        if (e.quota > 0)
            expected.push_back(e.count ? "X " + std::to_string(e.count)
                                       : Game::uiLabelFind("NEW_TEIM_LABEL"));
    const auto& cells = container->children();
    ASSERT_EQ(cells.size(), expected.size());
    for (size_t k = 0; k < cells.size(); ++k) {
        // Cells are placed by their centres, half a width in and then 1.2 widths apart: 50, 170
        // and 290 for a width of 100.
        EXPECT_FLOAT_EQ(cells[k]->position().x,
                        0.5f * cell.width + 1.2f * cell.width * static_cast<float>(k));
        // An outline copy is a text label whose parent is also a text label. Without this filter
        // each badge would be collected several times over.
        for (engine::TextLabel* l : engine::test::findAllOf<engine::TextLabel>(cells[k]))
            if (!dynamic_cast<engine::TextLabel*>(l->parent()))
                badges.push_back(l->string());  // not an outline copy
    }
    EXPECT_EQ(badges, expected);
    EXPECT_EQ(w->guideArrow(), nullptr);
}

// The list ends at the first type without a level-1 row: with the wall's gone (the type after the
// hall) nothing is listed, an empty row under the title.
TEST_F(UpgradeContentTest, NothingToUnlockGivesAnEmptyRow) {
    Game::Building* hall = idle(Game::kBuildingTownHall);
    ASSERT_NE(hall, nullptr);
    Game::BuildingEntry* wall = Game::findBuilding(Game::kBuildingWall, 1);
    ASSERT_NE(wall, nullptr);
    const uint8_t level = wall->Level;
    wall->Level = 0;  // the lookup finds no row for it now
    ASSERT_TRUE(home()->getNextLevelBuildingExhibit().empty());
    UpgradeWindowCore* w = open(hall);
    // The window has built its list by now, so the wall's row can be put back before the checks.
    wall->Level = level;
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->scrollView(), nullptr);
    engine::Node* container = w->scrollView()->container();
    ASSERT_NE(container, nullptr);
    // An empty list must give exactly 0 and not a negative width from counting one gap fewer than
    // there are cells.
    EXPECT_EQ(container->contentSize().width, 0);
    EXPECT_TRUE(container->children().empty());
    ASSERT_NE(w->label("contentTitle"), nullptr);
    EXPECT_EQ(w->label("contentTitle")->string(), Game::uiLabelFind("UNLOCK_BUILDING"));
}

TEST_F(UpgradeContentTest, TheArrowPointsAtTheUpgradeOnlyWhenTheGuideIsOnThisHall) {
    Game::Building* hall = idle(Game::kBuildingTownHall);
    ASSERT_NE(hall, nullptr);
    Game::GameGuideManager* guide = Game::GameGuideManager::getInstance();
    // First an id that is not the hall's, then the hall's own, with the same guide state and step
    // both times. The building id alone decides whether the arrow appears.
    for (int id : {hall->getId() + 1, static_cast<int>(hall->getId())}) {
        SCOPED_TRACE(id);
        guide->setInGuideState(true);
        guide->setNowGuideStep(1);
        guide->setBuildingId(id);
        ASSERT_TRUE(guide->checkIsInGuideState());
        // Created directly and not through the bar, so the arrow can be checked at its starting
        // place before any frame runs. The RefPtr owns the node until it is given a parent.
        engine::RefPtr<engine::Node> o(Game::UIUpgradeLayer::create(hall));
        ASSERT_TRUE(o);
        auto* w = dynamic_cast<Game::UITownHallUpgradeLayer*>(o->children()[0]);
        ASSERT_NE(w, nullptr);
        engine::Node* arrow = w->childByTag(UpgradeWindowCore::kArrowTag);
        EXPECT_EQ(arrow != nullptr, id == hall->getId());
        if (arrow) {
            EXPECT_EQ(arrow->zOrder(), UpgradeWindowCore::kArrowZ);
            const engine::Size screen = engine::Director::instance().winSize();
            EXPECT_EQ(arrow->position(), engine::Vec2(0.5f * screen.width, 0.25f * screen.height));
        }
        // The owner joins the current UI layer with the z order and tag of a bar window; the arrow
        // can move only once it is part of the running scene.
        hud()->getCurUILayer()->addChild(o.get(), Game::PopupWindowBase::kBarWindowZ,
                                         Game::PopupWindowBase::kBarWindowTag);
        host.advance(0.4f);
        if (arrow) {
            const engine::Size screen = engine::Director::instance().winSize();
            // After 0.4 seconds the arrow stands above its starting height, which shows that its
            // movement is running.
            EXPECT_GT(arrow->position().y, 0.25f * screen.height);
        }
        o->removeFromParent();
        host.step();
        // The guide is a single shared instance, so its state is switched off to keep it from
        // reaching the next pass or test.
        guide->setInGuideState(false);
    }
}

}  // namespace
}  // namespace apptest
