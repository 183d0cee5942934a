/*
 * Carries out the map's selection, lift, drag and drop calls on a decoration's node. A lift raises
 * the node above the map, hides its grass and shadow and adds a cushion; a drop undoes all three,
 * and a reset is a drop followed by a move. Grass and shadow are handed in by setters and may be
 * null, so they are tested at each use.
 */
#include "GameObject/Obstacle/DecorationSprite.h"

#include <cstdio>

#include "GameObject/Misc/BuildingSelectIndicator.h"
#include "GameObject/Obstacle/ObstacleSprite.h"
#include "engine/actions.h"

namespace Game {

DecorationSprite* DecorationSprite::create(int decorationId) {
    auto* view = new DecorationSprite();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    // Must follow init, which starts the node afresh; the picture is added as a child.
    view->createDecorationAnimation(decorationId);
    return engine::manage(view);
}

bool DecorationSprite::init() {
    grass_ = shadow_ = nullptr;
    cushion_ = nullptr;
    id_ = 0;
    selected_ = false;
    return OnMapSprite2::init();
}

void DecorationSprite::onChangeMapPosition(const engine::Vec2& mapPos) {
    setMapPosition(mapPos);
    // Grass and shadow get the node's own scene position, so they belong beside it under the same
    // parent, not below it.
    if (grass_) grass_->setPosition(position());
    if (shadow_) shadow_->setPosition(position());
}

void DecorationSprite::onSelect(VillageLayer*, int width) {
    selected_ = true;
    buildingSelectIndictorStartFadeIn(this, width);
    runAction(engine::Sequence::create(
        {engine::ScaleBy::create(ObstacleSprite::kBounceUp, ObstacleSprite::kBounceBy),
         engine::ScaleTo::create(ObstacleSprite::kBounceDown, 1)}));
}

void DecorationSprite::onUnselect() {
    selected_ = false;
    buildingSelectIndictorStartFadeOut(this);
}

void DecorationSprite::showGround(bool visible) {
    if (grass_) grass_->setVisible(visible);
    if (shadow_) shadow_->setVisible(visible);
}

void DecorationSprite::onLift(int width) {
    setZOrder(kZLifted);
    showGround(false);
    // A second lift without a drop keeps the cushion already there.
    if (cushion_) return;
    char frame[40];
    // Width 3 gives "building_cushion3.png".
    std::snprintf(frame, sizeof frame, "building_cushion%d.png", width);
    cushion_ = engine::Sprite::createWithFrameName(frame);
    if (cushion_) addChild(cushion_, kZCushion);
}

void DecorationSprite::onDrop() {
    resetZOrder();
    showGround(true);
    if (!cushion_) return;
    cushion_->removeFromParentAndCleanup(true);
    cushion_ = nullptr;
}

void DecorationSprite::onReset(const engine::Vec2& mapPos) {
    onDrop();
    setMapPosition(mapPos);
}

void DecorationSprite::onLiftChangeMapPosition(const engine::Vec2& mapPos, bool canDrop) {
    // The z order is left alone so that the lifted value, 10000, lasts through the drag.
    setMapPositionWithoutZOrder(mapPos);
    showCushion(canDrop);
}

void DecorationSprite::showCushion(bool canDrop) {
    if (cushion_) cushion_->setVisible(canDrop);
}

}  // namespace Game
