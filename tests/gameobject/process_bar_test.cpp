// The bars over map objects: what each kind shows, values out of range, a change of kind, the
// outlined time label and the troop icon.
#include <gtest/gtest.h>

#include "DataManager/CharacterTable.h"
#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "Widgets/StrokeLabel.h"
#include "engine/sprite_frame.h"
#include "gameobject/shipped_scene.h"

namespace {

using Game::BarType;
using Game::UnitProcessBarLayer;

// Fixture for bars on the shipped data. Its helper creates a bar, hangs it in the scene and runs
// one frame, so a test starts from a bar whose first value is already on the timer.
class ProcessBars : public testsupport::ShippedScene {
protected:
    void SetUp() override {
        loadShipped();
        // Bars take their pictures from this sheet by frame name, so it must be registered before
        // the first one is created.
        ASSERT_TRUE(engine::spriteFrames().addSheet("UI/BattleUI.plist"));
    }
    // The unit matters for the training kind, which shows a troop icon. A null result is reported
    // with EXPECT, because ASSERT can't be used in a function that returns a value.
    UnitProcessBarLayer* bar(BarType type, Game::UnitType unit = Game::kUnitBarbarian) {
        UnitProcessBarLayer* b = UnitProcessBarLayer::create(type, unit);
        EXPECT_NE(b, nullptr);
        scene->addChild(b);
        host.step();  // the zero-length progress lands on the next frame
        return b;
    }
};

// Walks a table of kinds, each with its background, start value and extras. The common layout is
// checked for all of them in the loop, the label and icon only where they exist.
TEST_F(ProcessBars, EachKindShowsItsStartValueAndExtras) {
    struct Case {
        BarType type;
        const char* background;
        float percent;
        bool label, icon;
    } cases[] = {
        {Game::kBarTypePurpleFull, "process_small_back.png", 100, false, false},
        {Game::kBarTypeUnitHitPoint, "process_small_back.png", 100, false, false},
        {Game::kBarTypeTraining, "process_small_back.png", 0, true, true},
        {Game::kBarTypeBuildingCountDown, "process_small_back.png", 0, true, false},
        {Game::kBarTypeGreen, "process_small_back.png", 0, false, false},
        {Game::kBarTypeDonate, "process_donate_back.png", 0, false, false},
        {Game::kBarTypeBuildingHitPoint, "process_small_back.png", 100, false, false},
        {Game::kBarTypeHeroHitPoint, "process_small_back.png", 100, false, false},
        {Game::kBarTypeHeroHealing, "process_small_back.png", 0, true, false},
    };
    for (const Case& c : cases) {
        // Adds the kind's number to every failure in this round, since the loop runs the same
        // checks for each row.
        SCOPED_TRACE(static_cast<int>(c.type));
        UnitProcessBarLayer* b = bar(c.type);
        EXPECT_EQ(b->getType(), c.type);
        engine::Sprite* back = b->getProcessBackNode();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->parent(), b);
        EXPECT_EQ(back->displayName(), c.background);
        const engine::Size size = back->contentSize();
        engine::ProgressNode* timer = b->getTimer();
        ASSERT_NE(timer, nullptr);
        // The timer hangs under the background, so its position is in the background's space and
        // half the size is the centre.
        EXPECT_EQ(timer->parent(), back);
        EXPECT_EQ(timer->zOrder(), 1);
        EXPECT_EQ(timer->position(), engine::Vec2(size.width / 2, size.height / 2));
        EXPECT_EQ(timer->type(), engine::ProgressNode::Type::Bar);
        // A midpoint at x 0 with a change rate of (1, 0) makes the bar grow from the left edge
        // along x only, at full height for every percentage.
        EXPECT_EQ(timer->midpoint(), engine::Vec2(0, 0));
        EXPECT_EQ(timer->barChangeRate(), engine::Vec2(1, 0));
        EXPECT_FLOAT_EQ(timer->percentage(), c.percent);
        EXPECT_FLOAT_EQ(b->getPercent(), c.percent);
        // Compares presence with the table in both directions, so an unwanted label fails just
        // like a missing one.
        EXPECT_EQ(b->getLabel() != nullptr, c.label);
        if (b->getLabel()) {
            EXPECT_EQ(b->getLabel()->parent(), back);
            EXPECT_EQ(b->getLabel()->zOrder(), 3);
            EXPECT_EQ(b->getLabel()->anchorPoint(), engine::Vec2(0.5f, 0));
            // Anchored at its bottom centre, the text starts at 70 % of the background's height: y
            // 14 for a background 20 high.
            EXPECT_EQ(b->getLabel()->position(), engine::Vec2(size.width * 0.5f, size.height * 0.7f));
            EXPECT_EQ(b->getLabel()->fontName(), "main.ttf");
            EXPECT_FLOAT_EQ(b->getLabel()->fontSize(), 20);
        }
        EXPECT_EQ(b->getIcon() != nullptr, c.icon);
        if (b->getIcon()) {
            engine::Sprite* icon = b->getIcon();
            EXPECT_EQ(icon->displayName(), Game::findCharacter(Game::kUnitBarbarian, 1)->IconExportName);
            EXPECT_FLOAT_EQ(icon->scale(), 0.6f);
            EXPECT_EQ(icon->anchorPoint(), engine::Vec2(0, 0.5f));
            // With the anchor on its left edge and a scale of 0.6, an icon of width w reaches from
            // -0.7 w to -0.1 w, which leaves a gap of a tenth of its width before x 0.
            EXPECT_EQ(icon->position(), engine::Vec2(-0.7f * icon->contentSize().width, size.height * 0.5f));
        }
    }
    // A number outside the table has no row. create() then logs it and returns null rather than a
    // half-built bar.
    EXPECT_EQ(Game::findBarKind(10006), nullptr);
    EXPECT_EQ(UnitProcessBarLayer::create(static_cast<BarType>(10006)), nullptr);
    EXPECT_TRUE(host.log().contains("unknown bar type 10006"));
}

TEST_F(ProcessBars, ValuesOutsideTheRangeChangeNothing) {
    UnitProcessBarLayer* b = bar(Game::kBarTypeUnitHitPoint);
    // The hidden background works as a marker: a valid update shows it again, so it may stay
    // hidden only if the bad value was turned away before anything changed.
    b->getProcessBackNode()->setVisible(false);
    // One value above and one below the range. Both are dropped, not clamped: -1 leaves the bar at
    // 100 and does not empty it.
    for (float bad : {101.0f, -1.0f}) {
        b->updatePercent(bad);
        host.step();
        EXPECT_FLOAT_EQ(b->getPercent(), 100);
        EXPECT_FLOAT_EQ(b->getTimer()->percentage(), 100);
        EXPECT_FALSE(b->getProcessBackNode()->isVisible());
    }
    // Imitates a bar that has faded out. The update to 0, the lowest valid value, must bring it
    // back with full opacity on both the background and the timer.
    b->getTimer()->setOpacity(0);
    b->updatePercent(0);
    host.step();
    EXPECT_FLOAT_EQ(b->getPercent(), 0);
    EXPECT_FLOAT_EQ(b->getTimer()->percentage(), 0);
    EXPECT_TRUE(b->getProcessBackNode()->isVisible());
    EXPECT_EQ(b->getProcessBackNode()->opacity(), 255);
    EXPECT_EQ(b->getTimer()->opacity(), 255);
    b->updatePercent(25);
    host.step();
    EXPECT_FLOAT_EQ(b->getTimer()->percentage(), 25);
    // Two updates before a step: the latest shows; the bar jumps on with one action.
    b->updatePercent(30);
    b->updatePercent(35);
    EXPECT_EQ(b->getTimer()->runningActionCount(), 1u);
    host.step();
    EXPECT_FLOAT_EQ(b->getTimer()->percentage(), 35);
    // After the replaced update an ordinary one still works, so nothing of the earlier pair is
    // left to pull the bar back.
    b->updatePercent(50);
    host.step();
    EXPECT_FLOAT_EQ(b->getTimer()->percentage(), 50);
}

TEST_F(ProcessBars, TheSameKindKeepsItsStateAnotherRebuilds) {
    UnitProcessBarLayer* b = bar(Game::kBarTypeBuildingCountDown);
    b->updatePercent(40);
    b->updateCDTime("1h 5m");
    host.step();
    // Kept to tell a rebuild from a no-op: the same address after the call means that the nodes
    // were left alone.
    engine::Sprite* back = b->getProcessBackNode();
    // Asking for the current kind returns with the value 40 and the text intact, so a caller can
    // repeat the call freely without resetting the bar.
    b->changeProcessBarType(Game::kBarTypeBuildingCountDown);
    host.step();
    EXPECT_EQ(b->getProcessBackNode(), back);
    EXPECT_FLOAT_EQ(b->getTimer()->percentage(), 40);
    EXPECT_EQ(b->getLabel()->string(), "1h 5m");

    // Another kind tears the nodes down and builds its own. The label goes, a single child
    // remains, and the value is the new kind's starting 100, not the 40 from before.
    b->changeProcessBarType(Game::kBarTypeBuildingHitPoint);
    host.step();
    EXPECT_EQ(b->getType(), Game::kBarTypeBuildingHitPoint);
    EXPECT_EQ(b->getLabel(), nullptr);
    EXPECT_EQ(b->children().size(), 1u);
    EXPECT_FLOAT_EQ(b->getTimer()->percentage(), 100);
    b->updateCDTime("ignored");  // no label: nothing

    // Going back does not restore the earlier state either: the label is a new, empty one and the
    // value starts at 0, so the caller must set both again.
    b->changeProcessBarType(Game::kBarTypeBuildingCountDown);
    host.step();
    ASSERT_NE(b->getLabel(), nullptr);
    EXPECT_EQ(b->getLabel()->string(), "");
    EXPECT_FLOAT_EQ(b->getTimer()->percentage(), 0);
}

TEST_F(ProcessBars, TheTimeLabelIsOutlinedInBlackAtEveryText) {
    UnitProcessBarLayer* b = bar(Game::kBarTypeHeroHealing);
    // The second text is the real check: the outline has to follow a change and must not pile up.
    for (const char* text : {"30s", "29s"}) {
        b->updateCDTime(text);
        engine::TextLabel* label = b->getLabel();
        size_t copies = 0;
        for (int n = 0; n < 4; ++n) {
            // Each outline copy is a child of the label, found by a tag made from the label and
            // its number from 0 to 3.
            auto* copy = dynamic_cast<engine::TextLabel*>(label->childByTag(Base::strokeTag(label, n)));
            if (!copy) continue;
            ++copies;
            EXPECT_EQ(copy->string(), text);
            EXPECT_EQ(copy->fontFillColor(), engine::Color3B::BLACK);
        }
        EXPECT_EQ(copies, 4u);
        // Still four children after the second text; copies that were added without removing or
        // reusing the old ones would make eight.
        EXPECT_EQ(label->children().size(), 4u);
    }
}

TEST_F(ProcessBars, TheIconFollowsTheTroopInTraining) {
    UnitProcessBarLayer* b = bar(Game::kBarTypeTraining, Game::kUnitArcher);
    // Fetched once and used through both changes, since a new troop swaps the picture inside this
    // sprite and does not replace the sprite.
    engine::Sprite* icon = b->getIcon();
    const std::string archer = Game::findCharacter(Game::kUnitArcher, 1)->IconExportName;
    EXPECT_EQ(icon->displayName(), archer);
    // Repeating the same troop leaves the picture as it was.
    b->changeUnitIconWithUnitType(Game::kUnitArcher);
    EXPECT_EQ(icon->displayName(), archer);
    b->changeUnitIconWithUnitType(Game::kUnitGiant);
    EXPECT_EQ(b->getUnitType(), Game::kUnitGiant);
    EXPECT_EQ(icon->displayName(), Game::findCharacter(Game::kUnitGiant, 1)->IconExportName);

    UnitProcessBarLayer* plain = bar(Game::kBarTypeUnitHitPoint);
    plain->changeUnitIconWithUnitType(Game::kUnitGiant);  // no icon: nothing
    EXPECT_EQ(plain->getIcon(), nullptr);
    // Closing empties the bar, so its background and timer must not be fetched and used
    // afterwards.
    plain->close();
    EXPECT_TRUE(plain->children().empty());
}

}  // namespace
