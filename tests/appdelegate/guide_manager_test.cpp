// The quest-guide arrow: the queue of places, the placement by anchor and type, the bounce and
// the walk over the registered UI objects.
#include <gtest/gtest.h>

#include <functional>

#include "DataManager/NameTables.h"
#include "GameManager/GuideManager.h"
#include "engine/scene.h"
#include "engine/test/pixels.h"
#include "fixture.h"

namespace {

using apptest::AppTest;
using Game::GuideManager;

// A UI object with one node per place it knows; records what it was told.
class FakeHud : public Game::IGameUIObject {
public:
    // Each node is retained so that it outlives the test's frames even when it has no parent; the
    // destructor gives that one reference back. The 100 x 40 size matters only to where the arrow
    // lands.
    FakeHud() {
        for (int type : {1, 8}) {
            engine::Node* n = engine::Node::create();
            n->setContentSize(engine::Size(100, 40));
            n->retain();
            nodes[type] = n;
        }
    }
    ~FakeHud() override {
        for (auto& [type, n] : nodes) n->release();
    }
    // The type is recorded before onShow runs, because onShow may delete this object. Once it
    // returns true, no member may be read, so the node lookup comes last. A type without a node is
    // recorded but places no arrow.
    void showGameGuideWithGuidePositionType(Game::GameGuidePositionType type) override {
        shown.push_back(type);
        if (onShow && onShow()) return;  // it deleted this object
        if (auto it = nodes.find(type); it != nodes.end())
            GuideManager::getInstance()->addQuestGuideWithGuidePosType(type, it->second);
    }
    std::map<int, engine::Node*> nodes;
    std::vector<int> shown;
    std::function<bool()> onShow;  // true: this object is gone
};

class GuideManagerTest : public AppTest {
protected:
    GuideManager* guide() { return GuideManager::getInstance(); }
    engine::Node* node(engine::Vec2 anchor) {
        engine::Node* n = engine::Node::create();
        n->setContentSize(engine::Size(100, 40));
        n->setAnchorPoint(anchor);
        return n;
    }
};

TEST_F(GuideManagerTest, PlacesOneAndEightThroughChangeGuidePosition) {
    FakeHud hud;
    guide()->registerGuideObserver(&hud);
    // The list makes its first place current and walks the registered objects at once, which is
    // why the HUD is registered before this call. The HUD answers by handing over its node, and
    // the arrow becomes that node's child.
    guide()->fullGuidePositionArray({1, 8});
    EXPECT_EQ(guide()->currentGuidePosition(), 1);
    EXPECT_EQ(guide()->arrow()->parent(), hud.nodes[1]);  // the shop button
    guide()->changeGuidePosition(8);                      // not the current place: nothing
    EXPECT_EQ(guide()->currentGuidePosition(), 1);
    EXPECT_EQ(guide()->guidePositions(), (std::vector<uint32_t>{1, 8}));
    // Naming the current place finishes it: 1 leaves the queue, 8 becomes current and the objects
    // are walked again. Finishing 8 then empties the queue, yet the arrow keeps its last parent.
    guide()->changeGuidePosition(1);
    EXPECT_EQ(guide()->currentGuidePosition(), 8);
    EXPECT_EQ(guide()->arrow()->parent(), hud.nodes[8]);  // the attack button
    guide()->changeGuidePosition(8);
    EXPECT_EQ(guide()->currentGuidePosition(), Game::kNoGuidePosition);
    EXPECT_TRUE(guide()->guidePositions().empty());
    EXPECT_EQ(guide()->arrow()->parent(), hud.nodes[8]);  // stays until taken off
    // One entry per place that became current. The early call with 8, made while 1 was current,
    // left no trace here.
    EXPECT_EQ(hud.shown, (std::vector<int>{1, 8}));
    guide()->removeQuestGuideFromParent();
    EXPECT_EQ(guide()->arrow()->parent(), nullptr);
    guide()->unregisterGuideObserver(&hud);
}

TEST_F(GuideManagerTest, AnEmptyListKeepsQueueAndPlace) {
    guide()->fullGuidePositionArray({10, 20});
    guide()->fullGuidePositionArray({});
    EXPECT_EQ(guide()->currentGuidePosition(), 10);
    EXPECT_EQ(guide()->guidePositions(), (std::vector<uint32_t>{10, 20}));
    // Clearing drops the queued places but not the current one, so 10 is still reported although
    // the queue is empty.
    guide()->clearGuidePositionArray();
    EXPECT_TRUE(guide()->guidePositions().empty());
    EXPECT_EQ(guide()->currentGuidePosition(), 10);
}

TEST_F(GuideManagerTest, PlacementByAnchorAndType) {
    struct Case {
        int type;
        engine::Vec2 anchor;
        engine::Vec2 at;
        float rotation;
    };
    // For type 10 the x offset follows the node's anchor: (0.5 - anchor.x) * 100 gives -50, 50 and
    // 0 for anchors 1, 0 and 0.5. Types 1 and 7 land on the side opposite to what that formula
    // gives, and 20 and 21 share one place despite different anchors, so the type can override the
    // anchor.
    const Case cases[] = {
        {10, {1, 0.5f}, {-50, 28}, 0}, {20, {1, 0.5f}, {-30, 20}, 270}, {21, {0, 0}, {-30, 20}, 270},
        {10, {0, 0}, {50, 28}, 0},     {10, {0.5f, 0.5f}, {0, 28}, 0},  {1, {0, 0}, {-50, 28}, 0},
        {7, {1, 0}, {50, 28}, 0},      {2, {0, 0}, {20, 8}, 45},        {13, {0, 0}, {55, 28}, 45},
        {5, {0, 0}, {100, 20}, 90},    {18, {1, 0}, {100, 20}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        engine::Node* n = node(c.anchor);
        guide()->addQuestGuideWithGuidePosType(c.type, n);
        engine::Sprite* arrow = guide()->arrow();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->parent(), n);
        EXPECT_EQ(arrow->zOrder(), GuideManager::kArrowZ);
        // The anchor is the middle of the bottom edge, so the positions in the table are where the
        // arrow's foot stands, and the rotation turns it about that foot.
        EXPECT_EQ(arrow->anchorPoint(), engine::Vec2(0.5f, 0));
        EXPECT_NEAR(arrow->position().x, c.at.x, 1e-4);
        EXPECT_NEAR(arrow->position().y, c.at.y, 1e-4);
        EXPECT_EQ(arrow->rotation(), c.rotation);
    }
}

TEST_F(GuideManagerTest, TheArrowBouncesAroundItsPlace) {
    engine::Scene* s = engine::Scene::create();
    engine::Node* n = node({1, 0.5f});
    s->addChild(n);
    host.runScene(s);
    guide()->addQuestGuideWithGuidePosType(10, n);  // place (-50, 28), offsets (0, 2) (0, -4) (0, 2)
    engine::Sprite* arrow = guide()->arrow();
    // The offsets count from the place and do not add up: 28 + 2 = 30 after 0.1 s, then 28 - 4 =
    // 24 after 0.2 s, where a running sum would give 26. One round takes 0.75 s, so the last check
    // at 0.85 s sees the same height as the first.
    host.advance(0.1);
    EXPECT_NEAR(arrow->position().y, 30, 0.05);
    host.advance(0.1);
    EXPECT_NEAR(arrow->position().y, 24, 0.05);
    EXPECT_NEAR(arrow->scaleY(), 0.9f, 1e-3);
    host.advance(0.45);
    EXPECT_NEAR(arrow->position().y, 30, 0.05);
    EXPECT_NEAR(arrow->scaleY(), 1.1f, 1e-3);
    host.advance(0.1);
    EXPECT_NEAR(arrow->scaleY(), 1.0f, 1e-3);
    host.advance(0.1);  // again from the top
    EXPECT_NEAR(arrow->position().y, 30, 0.05);
    EXPECT_EQ(arrow->position().x, -50);
}

TEST_F(GuideManagerTest, AnObjectUnregisteringItselfMidWalkLeavesTheRestCalled) {
    FakeHud first, last;
    // Allocated on the heap because it deletes itself from inside the walk. It is registered
    // between the other two, so the walk has to go on to `last` after the object is gone.
    auto* leaving = new FakeHud();
    leaving->onShow = [leaving] {
        GuideManager::getInstance()->unregisterGuideObserver(leaving);
        delete leaving;  // nothing may touch it after this
        return true;
    };
    guide()->registerGuideObserver(&first);
    guide()->registerGuideObserver(leaving);
    guide()->registerGuideObserver(&last);
    guide()->notifyShowQuestGuideWithPosType(8);
    EXPECT_EQ(first.shown, (std::vector<int>{8}));
    EXPECT_EQ(last.shown, (std::vector<int>{8}));
    EXPECT_EQ(guide()->observerCount(), 2u);
    // One that takes out another before its turn: the removed one is not called.
    FakeHud victim;
    guide()->unregisterGuideObserver(&last);
    guide()->registerGuideObserver(&victim);
    // `victim` stands after `first` in the walk, so it is removed before its turn comes. The
    // callback returns false because `first` itself lives on and may still place the arrow.
    first.onShow = [&victim] {
        GuideManager::getInstance()->unregisterGuideObserver(&victim);
        return false;
    };
    guide()->notifyShowQuestGuideWithPosType(1);
    EXPECT_EQ(first.shown, (std::vector<int>{8, 1}));
    EXPECT_TRUE(victim.shown.empty());
    guide()->unregisterGuideObserver(&first);
}

TEST_F(GuideManagerTest, TheStepNamesAreTheQuestLoadersTable) {
    ASSERT_EQ(Game::quest_step_array.size(), 31u);
    // The last entry holds 0, which is also the answer for an unknown name, so a result of 0 alone
    // does not tell the two apart.
    EXPECT_EQ(Game::quest_step_array.back().value, 0u);
    EXPECT_EQ(Game::hash_quest_step("ui_button_shop"), 1u);
    EXPECT_EQ(Game::hash_quest_step("ui_button_attack"), 8u);
    EXPECT_EQ(Game::hash_quest_step("UI_BUTTON_RIGHTPOP"), 20u);
    EXPECT_EQ(Game::hash_quest_step("hero_train"), 30u);
    EXPECT_EQ(Game::hash_quest_step("no_such_step"), 0u);
}

TEST_F(GuideManagerTest, TheArrowsPixelsAreOverItsNode) {
    engine::test::PixelRenderer pixels;
    ASSERT_TRUE(pixels.ok()) << pixels.error();
    engine::Node* root = engine::Node::create();
    engine::Node* n = node({0, 0});
    n->setPosition(100, 50);
    root->addChild(n);
    guide()->addQuestGuideWithGuidePosType(10, n);  // centre-bottom at (150, 78): 40 x 56 picture
    const engine::fx::Image img = pixels.render(*root, 300, 200);
    // World y grows upwards and image rows grow downwards, so in a picture 200 high world y 100 is
    // row 99. The arrow covers x 130 to 170 and y 78 to 134; the failing points lie 8 below and 5
    // to the left of that box.
    auto yellow = [&](int x, int worldY) {
        engine::fx::Pixel p = img.at(x, 199 - worldY);
        return p.r > 200 && p.g > 150 && p.b < 80;
    };
    EXPECT_TRUE(yellow(150, 100));
    EXPECT_TRUE(yellow(135, 85));
    EXPECT_FALSE(yellow(150, 70));   // below its foot
    EXPECT_FALSE(yellow(125, 100));  // left of it
}

}  // namespace
