/*
 * Supplies the common setup of a debug scene: buildLayer fills a layer with its two nodes and the
 * picture, and placeLayer scales the layer and puts it into the scene. Each reports failure by
 * returning false.
 */
#include "ArcherProjectileTest/DebugScenes.h"

#include "Widgets/UiResolutionSetup.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace Game::debugscenes {

namespace {
constexpr float kLayerScale = 1.2f;
// Where the picture's anchor sits, so its horizon meets the layer's origin.
constexpr float kBackgroundAnchorY = 0.5368521f;
}  // namespace

const char* backgroundFor(float windowWidth) {
    return windowWidth > 960 ? "game_data/gfx/sprite/vom.png" : "vom_iphone.png";
}

bool buildLayer(engine::Node& layer, engine::Node*& background, engine::Node*& object) {
    background = engine::Node::create();
    object = engine::Node::create();
    for (engine::Node* n : {background, object}) n->setAnchorPoint(engine::Vec2(0, 0));
    // Both nodes are attached before the picture is tried, so the caller's two pointers are
    // already set when false is returned.
    layer.addChild(background, 0);
    layer.addChild(object, 1);
    const char* file = backgroundFor(windowSizes().frame.width);
    engine::Sprite* picture = engine::Sprite::create(file);
    if (!ENGINE_CHECK(picture)) return false;
    picture->setAnchorPoint(engine::Vec2(0.5f, kBackgroundAnchorY));
    picture->setPosition(engine::Vec2(0, 0));
    background->addChild(picture);
    return true;
}

bool placeLayer(engine::Node& scene, engine::Node* layer, const char* source) {
    if (!layer) {
        engine::failedCheck(source, "init", __LINE__);
        return false;
    }
    const engine::Director& d = engine::Director::instance();
    layer->setAnchorPoint(engine::Vec2(0, 0));
    layer->setScale(kLayerScale);
    // The layer's origin lands in the middle of the visible area: a visible origin of (0, 0) and a
    // size of 960 x 640 put it at (480, 320).
    layer->setPosition(d.visibleOrigin() +
                       engine::Vec2(d.visibleSize().width * 0.5f, d.visibleSize().height * 0.5f));
    scene.addChild(layer, 0);
    return true;
}

}  // namespace Game::debugscenes
