// The main scene: its game mode, touch watchers, message boxes, prompts and the notice bar.
#include <gtest/gtest.h>

#include "Base/TimeUtil.h"
#include "DataManager/Localization.h"
#include "SceneManager/VillageLayer.h"
#include "UI/Guide/IntroduceLayer.h"
#include "UI/MessageBox/DialogServices.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "Village/Guide/GameGuideManager.h"
#include "engine/label.h"
#include "engine/sprite_frame.h"
#include "engine/test/touch_injector.h"
#include "engine/test/tree.h"
#include "engine/ui/control.h"
#include "engine/user_settings.h"
#include "fixture.h"
#include "platform/java.h"

namespace apptest {
namespace {

using Game::MainScene;

// Drives the main scene through the simulated host and reads back its village layer, message
// boxes, prompts and notice bar. Most tests first call toGame, which goes from loading through
// login to a running village scene, then change something, run frames and look at the scene's
// children. Tests that need the loading stage, or state in place before the scene is built, make
// the launch calls themselves.
class SceneTest : public AppTest {
protected:
    void toGame() {
        launchToLoading();
        engine::userSettings().setBool("playCGTag", true);
        gm()->beginLogin();
        startGame();
        closeDailyActivityCentre();
        // A failed assertion here leaves only this helper, not the calling test.
        ASSERT_NE(scene()->getVillageLayer(), nullptr);
    }
    // Moves the wall clock on in steps until it reaches t, then runs a single frame, so the scene
    // sees the whole wait as one jump. When t has already passed, just the frame runs.
    void frameAt(uint32_t t) {
        while (Game::nowtime() < t) host.jumpWallClock(1);
        host.step();
    }
    // Looks at direct children alone and keeps their order; subclasses of T match too. The
    // pointers are borrowed from the scene, so fetch them again after a frame that may remove a
    // child.
    template <class T>
    std::vector<T*> childrenOf() {
        std::vector<T*> out;
        for (engine::Node* c : scene()->children())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
};

TEST_F(SceneTest, GameModeIsFourWithoutAVillageLayer) {
    launchToLoading();
    EXPECT_EQ(scene()->getGameMode(), 4);
    EXPECT_EQ(scene()->getVillageLayer(), nullptr);
}

TEST_F(SceneTest, OpeningZoomEndsAtTheTargetScaleWithNoTarget) {
    toGame();
    Game::VillageLayer* layer = scene()->getVillageLayer();
    EXPECT_FLOAT_EQ(layer->scale(), MainScene::kStartScale);
    EXPECT_FLOAT_EQ(layer->getTargetScale(), MainScene::kTargetScale);
    EXPECT_FLOAT_EQ(layer->maxScale(), 1.5f);
    EXPECT_FLOAT_EQ(layer->getExteriorScale(), 1.0f);
    EXPECT_FLOAT_EQ(layer->getInertiaResistance(), 4000);
    EXPECT_EQ(layer->getSingleTouchVelocityDetectionInterval(), 20);
    EXPECT_EQ(layer->getRegionRect().origin.x, -2600);
    EXPECT_EQ(layer->getRegionRect().size.height, 3978);
    host.advance(1.3);
    EXPECT_NEAR(layer->scale(), MainScene::kTargetScale, 1e-4);
    // The stored target is back at zero, and the getter then answers with the layer's current
    // scale.
    EXPECT_FLOAT_EQ(layer->storedTargetScale(), 0.0f);
    EXPECT_FLOAT_EQ(layer->getTargetScale(), layer->scale());
    // Only a village layer loses its target.
    layer->setTargetScale(0.3f);
    // A plain node finishing its opening must leave the 0.3 target set above alone.
    engine::Node other;
    scene()->inSceneFinish(&other);
    EXPECT_FLOAT_EQ(layer->getTargetScale(), 0.3f);
}

TEST_F(SceneTest, ATouchResetsBothTimersAndGoesOn) {
    toGame();
    ASSERT_TRUE(connect());  // no lost-server box over the scene
    // Moves the clock so that the touch time recorded below is strictly later than the one read
    // before it.
    host.jumpWallClock(30);
    host.step();
    gm()->setLeisureTime(42);
    const uint32_t before = gm()->getLastTouchTime();
    engine::test::TouchInjector touches;
    touches.begin(1, engine::Vec2(300, 300));
    EXPECT_GT(gm()->getLastTouchTime(), before);
    EXPECT_EQ(gm()->getLastTouchTime(), Game::nowtime());
    EXPECT_FLOAT_EQ(gm()->getLeisureTime(), 0.0f);
    touches.end(1);
}

// The watcher returns false yet still clears the leisure time, so it notes a touch without
// claiming it. The scene's own handler does claim it, and switching touches off on the scene
// reaches the watcher.
TEST_F(SceneTest, TheTouchWatcherDeclinesTouches) {
    toGame();
    auto* watcher = dynamic_cast<Game::TouchMaskLayer*>(scene()->childByTag(MainScene::kTouchMaskTag));
    ASSERT_NE(watcher, nullptr);
    gm()->setLeisureTime(9);
    EXPECT_FALSE(watcher->onTouchBegan(nullptr, nullptr));
    EXPECT_FLOAT_EQ(gm()->getLeisureTime(), 0.0f);
    EXPECT_TRUE(scene()->onTouchBegan(nullptr, nullptr));
    scene()->changeTouchEnable(false);
    EXPECT_FALSE(watcher->isTouchEnabled());
}

TEST_F(SceneTest, FatalDialogIsATwoButtonBoxOnTop) {
    toGame();
    // The labels must be loaded before the frame that makes the box, as its text is compared with
    // the looked-up one.
    Game::uiLabelInit("UI");
    dropConnection();
    net()->shutdown();
    host.step();
    auto boxes = childrenOf<Game::MessageBoxLayer>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->zOrder(), 65535);
    ASSERT_NE(boxes[0]->textLabel(), nullptr);
    EXPECT_EQ(boxes[0]->textLabel()->string(), Game::uiLabelFind("WARNNING_LOST_SERVER"));
    Game::uiLabelDestroy();
}

// Returns the first button under root with this tag, or null. In the message box, tag 1 confirms
// and tag 2 cancels.
engine::ui::Button* buttonWithTag(engine::Node* root, int tag) {
    for (engine::ui::Button* b : engine::test::findAllOf<engine::ui::Button>(root))
        if (b->tag() == tag) return b;
    return nullptr;
}

// With no connection made, one frame after entering the game brings up the box. Cancel arms it to
// return later without logging in again; confirm on the returned box starts the new login.
TEST_F(SceneTest, FatalBoxButtonsRelogInOrRearm) {
    toGame();
    host.step();
    auto boxes = childrenOf<Game::MessageBoxLayer>();
    ASSERT_EQ(boxes.size(), 1u);
    engine::ui::Button* cancel = buttonWithTag(boxes[0], 2);
    ASSERT_NE(cancel, nullptr);
    engine::test::TouchInjector touches;
    touches.tapNode(cancel);
    host.step();
    EXPECT_TRUE(gm()->getLostRearmEnabled());
    EXPECT_FALSE(host.log().contains("RELOGIN"));

    frameAt(gm()->getLostRearmTime() + 16);
    // The earlier pointers belong to the box already answered, so the list is read again and its
    // last entry taken.
    boxes = childrenOf<Game::MessageBoxLayer>();
    ASSERT_FALSE(boxes.empty());
    engine::ui::Button* confirm = buttonWithTag(boxes.back(), 1);
    ASSERT_NE(confirm, nullptr);
    touches.tapNode(confirm);
    host.step();
    EXPECT_TRUE(host.log().contains("RELOGIN"));
}

TEST_F(SceneTest, NewVersionAnswerOpensTheDownloadPage) {
    toGame();
    // Drops the Java calls made while starting up, so that exactly one remains to count.
    platform::java::simulatedJava().clearCalls();
    MainScene::onApplicationDownloadNewVersionCallback(scene(), nullptr, nullptr);
    auto calls = platform::java::simulatedJava().callsOf("toDownLoadPage");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), net()->getDownloadUrl());
}

TEST_F(SceneTest, TheGuideNarratorJoinsTheHudWhileTheGuideRuns) {
    launchToLoading();
    Game::GameGuideManager* guide = Game::GameGuideManager::getInstance();
    // The guide state has to be set before startGame, since the narrator is expected as soon as
    // the scene is up; toGame would be too late.
    guide->setInGuideState(true);
    guide->setNowGuideStep(3);
    engine::userSettings().setBool("playCGTag", true);
    // The narrator's character and bubble, as the loading screen loads them.
    ASSERT_TRUE(engine::spriteFrames().addSheet("UI/UI.plist"));
    gm()->beginLogin();
    startGame();
    auto narrators = childrenOf<Game::IntroduceLayer>();
    ASSERT_EQ(narrators.size(), 1u);
    EXPECT_EQ(narrators[0]->zOrder(), 4);
    EXPECT_FALSE(narrators[0]->swallowsTouches());
    EXPECT_EQ(guide->getGuideObserver(), narrators[0]);
    // The guide was set to step 3; reporting it done moves the narrator to 4.
    EXPECT_EQ(narrators[0]->shownStep(), 4u);  // the scene reports the current step done
    // The shared manager must not keep a pointer to a narrator that goes away with this scene.
    guide->setGuideObserver(nullptr);
}

TEST_F(SceneTest, NoNarratorOutsideTheGuide) {
    toGame();
    EXPECT_TRUE(childrenOf<Game::IntroduceLayer>().empty());
}

TEST_F(SceneTest, PromptsGoToThePromptsLayer) {
    toGame();
    Game::Village::showPrompt("gold %d", 5);
    Game::Village::showWarnning("red");
    auto lines = apptest::shownPrompts(scene());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "gold 5");
    EXPECT_EQ(lines[0].type, Game::PromptType::GoldStack);
    EXPECT_EQ(lines[1].type, Game::PromptType::RedStack);
    std::string longText(3000, 'a');
    // The 3000 characters are cut to 2047 before they are shown, and the two earlier lines stay in
    // the list.
    Game::Village::showPromptText(Game::cutToBuffer(longText, Game::Village::kDialogBuffer));
    lines = apptest::shownPrompts(scene());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.back().text.size(), 2047u);
}

// The text inputs' refusal reaches the player as the village's warning line.
TEST_F(SceneTest, InputTooLongIsAWarningLine) {
    Game::uiLabelInit("UI");
    toGame();
    // The call takes a label key, and the line shows the text found for it, not the key.
    Game::dialogShowWarnning("INPUT_TOO_LONG");
    auto lines = apptest::shownPrompts(scene());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, Game::uiLabelFind("INPUT_TOO_LONG"));
    EXPECT_EQ(lines[0].type, Game::PromptType::RedStack);
    Game::uiLabelDestroy();
}

// The first notice, shown for 5 seconds, sets the deadline. The second comes at 2 and changes the
// text only: at 4.9 the bar is still there and at 5.1 it is gone, where a restarted count would
// have kept it until 12.
TEST_F(SceneTest, SecondNoticeReusesTheBarAndKeepsTheFirstDeadline) {
    toGame();
    scene()->updateNotice("first", 5);
    auto* bar = scene()->getNoticeLayer();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->zOrder(), 1000);
    host.advance(2);
    scene()->updateNotice("second", 10);
    EXPECT_EQ(scene()->getNoticeLayer(), bar);
    ASSERT_NE(bar->label(), nullptr);
    EXPECT_NE(bar->label()->string().find("second"), std::string::npos);
    host.advance(2.9);
    EXPECT_NE(scene()->getNoticeLayer(), nullptr);
    host.advance(0.2);
    EXPECT_EQ(scene()->getNoticeLayer(), nullptr);
    // The bar has left the scene as well as the scene's pointer, so the old bar pointer must not
    // be used from here on.
    EXPECT_TRUE(childrenOf<Game::MessageNoticeLayer>().empty());
    // Once the bar is gone, a new notice makes one again.
    scene()->updateNotice("third", 1);
    EXPECT_NE(scene()->getNoticeLayer(), nullptr);
}

}  // namespace
}  // namespace apptest
