// The prompts layer on the virtual clock: the limit of three, stacking and replacing by kind,
// the lifetimes of still and animated messages, and their colours in pixels.
#include <gtest/gtest.h>

#include "SceneManager/PromptsLayer.h"
#include "Widgets/StrokeLabel.h"
#include "engine/scene.h"
#include "engine/test/host.h"
#include "engine/test/pixels.h"

namespace {

using Game::Prompt;
using Game::PromptType;

class PromptsTest : public ::testing::Test {
protected:
    PromptsTest() : host(options()) {
        scene = engine::Scene::create();
        layer = Game::PromptsLayer::create();
        scene->addChild(layer, 65535);
        host.runScene(scene);
    }
    static engine::test::TestHost::Options options() {
        engine::test::TestHost::Options o;
        o.frameWidth = 1000;
        o.frameHeight = 500;
        o.resourceRoot = VILLAGE_RESOURCES_DIR;
        return o;
    }
    std::vector<Prompt*> prompts() const {
        std::vector<Prompt*> out;
        for (engine::Node* c : layer->children())
            if (auto* p = dynamic_cast<Prompt*>(c)) out.push_back(p);
        return out;
    }

    engine::test::TestHost host;
    engine::Scene* scene = nullptr;
    Game::PromptsLayer* layer = nullptr;
};

TEST_F(PromptsTest, TheLayerIsInvisibleAndAPromptIsAnOutlinedLabel) {
    EXPECT_EQ(layer->opacity(), 0);
    EXPECT_EQ(layer->displayedColor(), (engine::Color3B{0, 0, 0}));
    layer->addPrompt("Out of elixir", PromptType::RedStack);
    ASSERT_EQ(prompts().size(), 1u);
    Prompt* p = prompts()[0];
    EXPECT_EQ(p->string(), "Out of elixir");
    EXPECT_EQ(p->fontName(), "main.ttf");
    EXPECT_EQ(p->fontSize(), 30);
    EXPECT_EQ(p->getPType(), PromptType::RedStack);
    EXPECT_EQ(p->childCount(), 4u);  // the outline copies
    EXPECT_NE(p->childByTag(Base::strokeTag(p, 0)), nullptr);
    EXPECT_EQ(p->position(), engine::Vec2(500, 300));
    EXPECT_TRUE(host.log().contains("prompt: Out of elixir"));
}

TEST_F(PromptsTest, TheFourthIsDroppedNotQueued) {
    for (const char* t : {"a", "b", "c", "d"}) layer->addPrompt(t, PromptType::GoldStack);
    ASSERT_EQ(prompts().size(), 3u);
    EXPECT_EQ(prompts()[2]->string(), "c");
    layer->addPromptAction("e", PromptType::GoldStack);
    EXPECT_EQ(prompts().size(), 3u);
    host.advance(2.4);
    EXPECT_TRUE(prompts().empty());
    layer->addPrompt("f", PromptType::GoldStack);
    EXPECT_EQ(prompts().size(), 1u);  // nothing was kept back
    EXPECT_EQ(prompts()[0]->string(), "f");
}

TEST_F(PromptsTest, StackingMovesTheOlderUpByItsHeightAndFive) {
    layer->addPrompt("first", PromptType::RedStack);
    Prompt* first = prompts()[0];
    const float h = first->contentSize().height;
    layer->addPrompt("second", PromptType::GoldStack);
    EXPECT_EQ(first->position(), engine::Vec2(500, 300 + h + 5));
    EXPECT_EQ(prompts()[1]->position(), engine::Vec2(500, 300));
    layer->addPrompt("third", PromptType::RedStack);
    EXPECT_EQ(first->position(), engine::Vec2(500, 300 + 2 * (h + 5)));
    EXPECT_EQ(prompts()[1]->position(), engine::Vec2(500, 300 + h + 5));
}

TEST_F(PromptsTest, KindTwoReplacesKindTwoAndLeavesKindOne) {
    layer->addPrompt("stacked", PromptType::RedStack);
    layer->addPrompt("old", PromptType::RedReplace);
    Prompt* stacked = prompts()[0];
    const engine::Vec2 at = stacked->position();
    layer->addPrompt("new", PromptType::RedReplace);
    ASSERT_EQ(prompts().size(), 2u);
    EXPECT_EQ(prompts()[1]->string(), "new");
    EXPECT_EQ(prompts()[1]->tag(), 2);
    EXPECT_EQ(stacked->position(), at);
    layer->addPrompt("gold", PromptType::GoldReplace);  // kind 4 leaves kind 2
    EXPECT_EQ(prompts().size(), 3u);
    EXPECT_EQ(layer->childByTag(4), prompts()[2]);
    // Other kinds: no colour, no place.
    layer->destorySelf(prompts()[0]);
    layer->addPrompt("plain", static_cast<PromptType>(7));
    EXPECT_EQ(prompts().back()->displayedColor(), engine::Color3B::WHITE);
    EXPECT_EQ(prompts().back()->position(), engine::Vec2());
}

TEST_F(PromptsTest, StillPromptsLeaveAt2_3Seconds) {
    layer->addPrompt("still", PromptType::GoldStack);
    Prompt* p = prompts()[0];
    host.advance(2.0);
    EXPECT_EQ(p->opacity(), 255);
    host.advance(0.15);
    EXPECT_LT(p->opacity(), 255);
    // The outline copies fade with it on their own sequences.
    EXPECT_EQ(dynamic_cast<engine::TextLabel*>(p->childByTag(Base::strokeTag(p, 0)))->opacity(),
              p->opacity());
    host.advance(0.1);
    EXPECT_EQ(prompts().size(), 1u);
    host.advance(0.1);
    EXPECT_TRUE(prompts().empty());
}

TEST_F(PromptsTest, AnimatedPromptsRiseFromPoint4ToPoint9HAndLeaveAt2_1Seconds) {
    layer->addPromptAction("rising", PromptType::RedStack);
    Prompt* p = prompts()[0];
    p->retain();
    EXPECT_EQ(p->position(), engine::Vec2(500, 200));
    EXPECT_FLOAT_EQ(p->scaleX(), 0.6f);
    EXPECT_EQ(p->opacity(), 0);
    EXPECT_TRUE(p->isCascadeOpacityEnabled());
    host.advance(0.3);
    EXPECT_NEAR(p->position().y, 325, 0.5);
    EXPECT_NEAR(p->scaleX(), 1.5f, 1e-3);
    EXPECT_EQ(p->opacity(), 255);
    host.advance(0.8);
    EXPECT_NEAR(p->scaleX(), 1.35f, 1e-3);
    host.advance(0.95);
    EXPECT_EQ(prompts().size(), 1u);
    host.advance(0.1);
    EXPECT_TRUE(prompts().empty());
    EXPECT_NEAR(p->position().y, 450, 0.5);  // 0.9 H
    p->release();
}

TEST_F(PromptsTest, KindOneIsRedAndKindThreeGoldInPixels) {
    engine::test::PixelRenderer pixels;
    ASSERT_TRUE(pixels.ok()) << pixels.error();
    auto countAtPointSix = [&](engine::fx::Pixel colour) {
        // Rows around y = 0.6 H = 300.
        return engine::test::countPixels(pixels.render(*scene, 1000, 500),
                                         [colour](engine::fx::Pixel p) { return p == colour; },
                                         {0, 280, 1000, 320});
    };
    const engine::fx::Pixel red{255, 0, 0, 255}, gold{255, 228, 85, 255};
    layer->addPrompt("Red alert", PromptType::RedStack);
    EXPECT_GT(countAtPointSix(red), 20);
    EXPECT_EQ(countAtPointSix(gold), 0);
    host.advance(2.4);
    layer->addPrompt("Gold found", PromptType::GoldStack);
    EXPECT_GT(countAtPointSix(gold), 20);
    EXPECT_EQ(countAtPointSix(red), 0);
}

}  // namespace
