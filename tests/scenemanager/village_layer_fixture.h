// The shipped scene with the sheets the village layer draws from, a village layer in it at the
// opening zoom with the map's origin at the window's centre, and test views of the map kinds.
#pragma once

#include <string>

#include "Asprite/AnimSprite.h"
#include "GameObject/OnMapSprite.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "engine/sprite_frame.h"
#include "engine/user_settings.h"
#include "gameobject/shipped_scene.h"

namespace scenemanager_test {

// A map view that answers a kind and, for troops, an animated sprite.
class TestView : public Game::OnMapSprite {
public:
    static TestView* make(int type = 0, Game::AnimSprite* anim = nullptr,
                          const char* frame = "guide_ring.png") {
        auto* v = new TestView();
        v->type_ = type;
        v->anim_ = anim;
        if (!v->initWithStaticSpriteFile(frame)) {
            delete v;
            return nullptr;
        }
        return engine::manage(v);
    }
    int getType() const override { return type_; }
    Game::AnimSprite* getAnimSprite() const override { return anim_; }

private:
    int type_ = 0;
    Game::AnimSprite* anim_ = nullptr;
};

class VillageLayerTest : public testsupport::ShippedScene {
protected:
    explicit VillageLayerTest(engine::test::TestHost::Options o = options()) : ShippedScene(o) {}

    void SetUp() override { start(); }
    // `quality`: the stored "Display_Quality" when the layer is made.
    void start(bool quality = true) {
        loadShipped();
        for (const char* sheet : {"UI/UI.plist", "UI/GroundNode.plist", "EffectPicture/EffectPicture.plist"})
            ASSERT_TRUE(engine::spriteFrames().addSheet(sheet)) << sheet;
        engine::userSettings().setBool("Display_Quality", quality);
        layer = Game::VillageLayer::create();
        ASSERT_NE(layer, nullptr) << host.log().joined();
        layer->setAnchorPoint(engine::Vec2(0, 0));
        layer->setScale(Game::MainScene::kTargetScale);
        layer->setPosition(engine::Vec2(568, 320));
        scene->addChild(layer);
    }
    engine::Node* of(Game::VillageLayer::NodeLayer l) const { return layer->nodeLayer(l); }
    size_t failedChecks() {
        size_t n = 0;
        for (const engine::LogRecord& r : host.log().records()) n += r.tag == engine::kAssertTag;
        return n;
    }

    Game::VillageLayer* layer = nullptr;
};

}  // namespace scenemanager_test
