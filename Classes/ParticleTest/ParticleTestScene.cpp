/*
 * Sets up a small debug scene: the scene's init creates the layer, and the layer's init builds its
 * two nodes and adds the blood sprite.
 */
#include "ParticleTest/ParticleTestScene.h"

#include "ArcherProjectileTest/DebugScenes.h"
#include "GameObject/Misc/DeathSprite.h"

namespace Game {

ParticleTestLayer* ParticleTestLayer::create() { return engine::createManaged<ParticleTestLayer>(); }

bool ParticleTestLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    debugscenes::buildLayer(*this, background_, object_);
    // Has to follow buildLayer, as object_ is null before it; without a sprite the layer still
    // succeeds.
    if (DeathSprite* blood = DeathSprite::create()) object_->addChild(blood);
    return true;
}

ParticleTestScene* ParticleTestScene::create() { return engine::createManaged<ParticleTestScene>(); }

bool ParticleTestScene::init() {
    if (!engine::Scene::init()) return false;
    layer_ = ParticleTestLayer::create();
    debugscenes::placeLayer(*this, layer_, "Classes/ParticleTest/ParticleTestScene");
    return true;
}

}  // namespace Game
