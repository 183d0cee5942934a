#include "GameObject/Misc/UnitRemains.h"

#include "engine/log.h"
#include "engine/sprite_frame.h"

namespace Game {

namespace {
constexpr float kGhostLifetime = 2.0f;

// The frames are loaded with the battle sheet before any troop shows; a missing one leaves an
// empty sprite rather than no view.
void showFrame(engine::Sprite* sprite, const char* name) {
    if (engine::SpriteFrame* frame = engine::spriteFrames().frameByName(name)) {
        sprite->initWithFrame(frame);
    } else {
        engine::log("UnitRemains: no sprite frame %s\n", name);
        sprite->engine::Sprite::init();
    }
}
}  // namespace

bool UnitGhostSprite::init() {
    showFrame(this, "ghost.png");
    // Held until the ghost is in a running scene, so it counts from its entry.
    scheduleOnce(
        "removeSelf", [this](float dt) { removeSelf(dt); }, kGhostLifetime);
    return true;
}

void UnitGhostSprite::removeSelf(float) {
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
}

bool UnitTombStoneSprite::init() {
    showFrame(this, "tombstone.png");
    return true;
}

bool UnitShadowSprite::init() { return initWithStaticSpriteFile("UnitShadow.png"); }

bool ClanTowerSprite::init() {
    showFrame(this, "ClanTower.png");
    return true;
}

}  // namespace Game
