/*
 * Wraps a blood particle batch in a node whose removal is timed from onEnter, not from creation,
 * so time spent outside a scene does not count.
 */
#include "GameObject/Misc/DeathSprite.h"

#include "Base/FailedCheck.h"
#include "GameObject/ParticleUtil.h"
#include "engine/fx/particle_system.h"

namespace Game {

namespace {
const char* const kBloodFile = "particle/death_blood.plist";
constexpr float kBloodScale = 0.3f;
constexpr float kLifetime = 3.0f;
}  // namespace

bool DeathSprite::init() {
    if (!Node::init()) return false;
    engine::fx::ParticleBatch* blood = createParticleBatchNode(kBloodFile);
    if (!GAME_CHECK_MSG(blood, "init")) return false;
    blood->setPosition(engine::Vec2(0, 0));
    addChild(blood, 0);
    blood->setScale(kBloodScale);
    return true;
}

void DeathSprite::onEnter() {
    Node::onEnter();
    scheduleOnce(
        "removeSelf", [this](float dt) { removeSelf(dt); }, kLifetime);
}

void DeathSprite::removeSelf(float) {
    removeAllChildrenWithCleanup(true);
    // Comes last because leaving the parent may release this node.
    removeFromParentAndCleanup(true);
}

}  // namespace Game
