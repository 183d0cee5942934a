/*
 * Runs the loading layer on a simulated host whose frames and clock the tests move by hand, and
 * checks its tips, its progress steps and the moment it becomes visible. A test writes its tips
 * file into the fixture's resource root before it creates the layer, since the tips are already
 * loaded when creation returns. Afterwards host.step runs whole frames and host.advance lets
 * seconds pass. A new tip is noticed through the seed of the shared random generator.
 */
#include <filesystem>
#include <fstream>

#include "AppDelegate/UILoadingLayer.h"
#include "engine/files.h"
#include "engine/label.h"
#include "fixture.h"

namespace {

class LoadingLayer : public loadingtest::GameTest {
protected:
    LoadingLayer() {
        // The root is set before the shipped resources are added as a search path, so a file a
        // test writes here is found ahead of the shipped file of the same name.
        root_ = host.writableDir() + "root";
        std::filesystem::create_directories(root_ + "/assets");
        host.setResourceRoot(root_);
        host.addSearchPath(VILLAGE_RESOURCES_DIR);
    }
    void writeTips(const std::string& xml) { std::ofstream(root_ + "/assets/tips.xml") << xml; }
    std::string root_;
};

TEST_F(LoadingLayer, TipsStayInFileOrderWithDuplicates) {
    // Three of the four elements are tips: the other element is skipped and the repeated "one" is
    // kept, which gives one, two, one.
    writeTips("<root><tips name=\"one\"/><other name=\"x\"/><tips name=\"two\"/><tips name=\"one\"/></root>");
    Game::UILoadingLayer* layer = addLoadingLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTips(), (std::vector<std::string>{"one", "two", "one"}));
    // The tip on show is drawn at random, so either text is right.
    const std::string& shown = layer->getTipLabel()->string();
    EXPECT_TRUE(shown == "one" || shown == "two") << shown;
}

TEST_F(LoadingLayer, NoTipsShowsNoTip) {
    writeTips("<root></root>");
    Game::UILoadingLayer* layer = addLoadingLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getTips().empty());
    EXPECT_EQ(layer->getTipLabel()->string(), "");
}

// Tips are decoration: a broken tips file is logged and the loading goes on without tips.
TEST_F(LoadingLayer, ABrokenTipsFileShowsNoTipsAndTheLoadingGoesOn) {
    writeTips("not xml at all <");
    Game::UILoadingLayer* layer = addLoadingLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getTips().empty());
    EXPECT_TRUE(logged("loading tips not read from assets/tips.xml, none shown"));
    // An empty missingFile separates this case from an unreadable image, which stops the creation.
    EXPECT_TRUE(Game::UILoadingLayer::missingFile().empty());
    host.step(5);
    EXPECT_GT(layer->getStep(), 1u);
}

TEST_F(LoadingLayer, WithoutAnImageTheLayerIsNotMadeAndSaysWhichOne) {
    writeTips("<root><tips name=\"t\"/></root>");
    // An unreadable image of the same name in front of the shipped one.
    std::ofstream(root_ + "/progress_fore.png") << "not a png";
    EXPECT_EQ(Game::UILoadingLayer::create(), nullptr);
    EXPECT_EQ(Game::UILoadingLayer::missingFile(), "progress_fore.png");
    EXPECT_TRUE(logged("loading screen: cannot read progress_fore.png"));
}

TEST_F(LoadingLayer, TheFirstFrameShowsZeroAndStepOneRunsOnTheSecond) {
    writeTips("<root><tips name=\"t\"/></root>");
    Game::UILoadingLayer* layer = addLoadingLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getStep(), 0u);
    EXPECT_EQ(layer->getPercentLabel()->string(), "0%");
    host.step(1);
    EXPECT_EQ(layer->getStep(), 1u);
    EXPECT_EQ(layer->getPercentLabel()->string(), "0%");
    // The build label is the work of step one, so its absence shows that the first frame only
    // moved the counter from 0 to 1.
    EXPECT_FALSE(logged("Build: "));
    host.step(1);
    EXPECT_EQ(layer->getStep(), 2u);
    EXPECT_EQ(layer->getPercentLabel()->string(), "1%");
    bool version = false;
    for (engine::Node* child : layer->children())
        if (auto* label = dynamic_cast<engine::TextLabel*>(child); label && label->string() == "Build: 1.0.0")
            version = true;
    EXPECT_TRUE(version);
}

TEST_F(LoadingLayer, PausedLayerHoldsItsStep) {
    writeTips("<root><tips name=\"t\"/></root>");
    Game::UILoadingLayer* layer = addLoadingLayer();
    host.step(3);
    layer->setPaused(true);
    // Twenty frames pass without a step, and the first frame after the pause goes from 3 to 4, so
    // nothing is caught up.
    host.step(20);
    EXPECT_EQ(layer->getStep(), 3u);
    layer->setPaused(false);
    host.step(1);
    EXPECT_EQ(layer->getStep(), 4u);
}

TEST_F(LoadingLayer, TheScreenShowsAfterHalfASecond) {
    writeTips("<root><tips name=\"t\"/></root>");
    Game::UILoadingLayer* layer = addLoadingLayer();
    layer->setPaused(true);  // the screen only: no step work
    EXPECT_FALSE(layer->isVisible());
    host.advance(0.6);
    EXPECT_TRUE(layer->isVisible());
}

}  // namespace

#include "AppDelegate/AppDelegate.h"
#include "Base/Random.h"
#include "Base/TimeUtil.h"

namespace {

// Every tip drawn advances the seeded generator once, which shows when a tip changes.
TEST_F(LoadingLayer, TipsChangeOnceMoreThanEightSecondsHavePassedEvenWhilePaused) {
    writeTips("<root><tips name=\"a\"/><tips name=\"b\"/></root>");
    // Taken before the layer exists, so the time counted here starts no later than the layer's.
    const unsigned t0 = Game::nowtime();
    Game::UILoadingLayer* layer = addLoadingLayer();
    ASSERT_NE(layer, nullptr);
    layer->setPaused(true);
    host.advance(0.6);  // the screen shows and draws a tip
    unsigned seed = Game::getSeed();
    // A difference of 8 must still show the old tip, and the first frame that reads more than 8
    // must have drawn a new one.
    for (;;) {
        host.step(1);
        if (Game::nowtime() - t0 <= 8) {
            ASSERT_EQ(Game::getSeed(), seed)
                << "a tip changed " << Game::nowtime() - t0 << " s after the start";
            continue;
        }
        // The first frame past eight whole seconds.
        EXPECT_NE(Game::getSeed(), seed);
        break;
    }
    seed = Game::getSeed();
    host.advance(3);
    EXPECT_EQ(Game::getSeed(), seed);

    // While the app is paused nothing changes.
    appPause = true;
    // Twenty seconds are well over the eight-second limit, so the app pause alone holds the tip.
    // The flag is global and is cleared below for the tests that follow.
    host.advance(20);
    EXPECT_EQ(Game::getSeed(), seed);
    appPause = false;
}

}  // namespace
