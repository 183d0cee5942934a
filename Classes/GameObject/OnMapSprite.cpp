/*
 * Places views on the map and manages the one animated sprite a building-like node may carry. A
 * map position is converted to a scene position, and the z order follows from the ground point.
 * Each animation loader first removes the old sprite, then gets a new one from the player manager
 * and lets show() start it and attach its batch. When loading fails the pointer stays null, and
 * the methods that use it test for that. The destructor removes whatever is still there.
 */
#include "GameObject/OnMapSprite.h"

#include <cmath>

#include "Asprite/AnimSprite.h"
#include "Asprite/AspriteManager.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "engine/sprite_frame.h"

namespace Game {

// A point at y 120.7 gets z -120 and one at y 80.2 gets -80, so the lower one is drawn in front.
// Points between -1 and 1 share z 0.
int mapZOrderForSceneY(float y) { return -static_cast<int>(std::trunc(y)); }

// ---- OnMapSprite ----

bool OnMapSprite::initWithStaticSpriteFile(const std::string& frameName) {
    engine::SpriteFrame* frame = engine::spriteFrames().frameByName(frameName);
    // A missing frame ends the test before initWithFrame runs, so the sprite is then not
    // initialised and the caller must drop it or set it up another way.
    return frame && initWithFrame(frame);
}

void OnMapSprite::setMapPosition(engine::Vec2 mapPos) {
    mapPos_ = mapPos;
    engine::Vec2 p = transformMapPosToCCNodePos(mapPos);
    setPosition(p);
    setZOrder(mapZOrderForSceneY(p.y));
}

void OnMapSprite::setMapPositionWithoutZOrder(engine::Vec2 mapPos) {
    // The map position is still recorded; only the sorting stays as it was, which lets a caller
    // keep a z order it set itself.
    mapPos_ = mapPos;
    setPosition(transformMapPosToCCNodePos(mapPos));
}

void OnMapSprite::setMapPosition(engine::Vec2 mapPos, float height) {
    mapPos_ = mapPos;
    engine::Vec2 ground = transformMapPosToCCNodePos(mapPos);
    // Sorted before the height is added: with the ground at y 100 and a height worth 40 scene
    // units, the view gets z -100 but is drawn at y 140.
    setZOrder(mapZOrderForSceneY(ground.y));
    setPosition(ground + engine::Vec2(0, transformMapZToCCNodeY(height)));
}

// Reads the scene position, which includes any height: a view raised to y 140 gets z -140 here.
void OnMapSprite::resetZOrder() { setZOrder(mapZOrderForSceneY(position().y)); }

// ---- OnMapSprite2 ----

OnMapSprite2::~OnMapSprite2() { removeAnimation(); }

bool OnMapSprite2::init() {
    // Cleared without being removed, so init has to run before an animation is created; a later
    // call would lose track of the sprite.
    anim_ = nullptr;
    rangeCurrent_ = rangeLast_ = 0;
    rangeDone_ = false;
    return engine::Node::init();
}

void OnMapSprite2::setMapPosition(engine::Vec2 mapPos) {
    engine::Vec2 p = transformMapPosToCCNodePos(mapPos);
    setPosition(p);
    setZOrder(mapZOrderForSceneY(p.y));
}

void OnMapSprite2::setMapPositionWithoutZOrder(engine::Vec2 mapPos) {
    setPosition(transformMapPosToCCNodePos(mapPos));
}

void OnMapSprite2::setMapPosition(engine::Vec2 mapPos, float height) {
    engine::Vec2 ground = transformMapPosToCCNodePos(mapPos);
    setZOrder(mapZOrderForSceneY(ground.y));
    setPosition(ground + engine::Vec2(0, transformMapZToCCNodeY(height)));
}

void OnMapSprite2::resetZOrder() { setZOrder(mapZOrderForSceneY(position().y)); }

void OnMapSprite2::show(bool loop, bool paint) {
    anim_->SetAnim(0, 1, loop);
    // Painting here shows the first frame at once instead of leaving the batch empty until the
    // next update.
    if (paint) anim_->render();
    addChild(anim_->getBatchNode(), 1);
}

void OnMapSprite2::createAnimation(const std::string& fileName, bool loop) {
    // The old animation goes first, so a failed load leaves the node with none rather than with
    // the previous one.
    removeAnimation();
    anim_ = GameEnginePlayerManager::getInstance()->addAnimSpriteForInit(fileName);
    if (!GAME_CHECK_MSG(anim_ != nullptr, "Fail to find animation")) return;
    show(loop, false);
}

void OnMapSprite2::createBuildingAnimation(BuildingType type, int level, bool loop) {
    removeAnimation();
    GameEnginePlayerManager* players = GameEnginePlayerManager::getInstance();
    anim_ = players->addBuildingAnimSpriteForInit(type, level, false);
    if (!GAME_CHECK_MSG(anim_ != nullptr, "Fail to find animation")) return;
    // The player gets the building type before show() starts the animation.
    anim_->getPlayer()->setBuildingType(type);
    show(loop, true);
    // Of the loaders, only the building ones make this extra call to the manager.
    players->addAsprite(anim_);
}

void OnMapSprite2::createObstacleAnimation(ObstacleTypes type, bool loop) {
    removeAnimation();
    anim_ = GameEnginePlayerManager::getInstance()->addObstacleAnimSpriteForInit(type);
    if (!GAME_CHECK_MSG(anim_ != nullptr, "Fail to find animation")) return;
    show(loop, true);
}

void OnMapSprite2::createDecorationAnimation(int) {
    if (engine::Sprite* bubble = engine::Sprite::create("bubble.png")) {
        bubble->setPosition(engine::Vec2(0, 0));
        addChild(bubble);
    }
}

void OnMapSprite2::changeBuildingAnimation(BuildingType type, int level, bool gray, bool loop) {
    GameEnginePlayerManager* players = GameEnginePlayerManager::getInstance();
    if (level == 1) {
        removeAnimation();
        // From here on this matches createBuildingAnimation, except that gray is passed on and a
        // failed load returns without a failed check.
        anim_ = players->addBuildingAnimSpriteForInit(type, 1, gray);
        if (!anim_) return;
        anim_->getPlayer()->setBuildingType(type);
        show(loop, true);
        players->addAsprite(anim_);
        return;
    }
    if (!anim_) return;
    // The batch and the animated sprite survive a sheet swap, so pointers to them stay valid; only
    // the old sheet's children of the batch go.
    anim_->getBatchNode()->removeAllChildrenWithCleanup(true);
    GAME_CHECK_MSG(type >= 1 && type <= 24, "invalide building type");
    ASprite* sheet = AspriteManager::getInstance()->getAsprite(type, level);
    if (!GAME_CHECK_MSG(sheet != nullptr, "Fail to find animation")) return;
    anim_->setAsprite(sheet);
    // The player is reset before animation 0 starts on the new sheet, and render() then refills
    // the batch emptied above.
    anim_->getPlayer()->ResetAnim();
    anim_->SetAnim(0, 1, loop);
    anim_->render();
}

void OnMapSprite2::changeBuildingAnimationWithIndex(int anim, bool loop) {
    if (!anim_) return;
    anim_->SetAnim(0, 1, loop);
    anim_->SetAnim(anim, 1, loop);
    anim_->render();
}

void OnMapSprite2::pauseAnimation() {
    if (anim_) anim_->pause();
}

void OnMapSprite2::removeAnimation() {
    if (!anim_) return;
    // The batch is reached through the animated sprite, so it is detached before the sprite is
    // removed. It may already have left this node, hence the parent test.
    if (GrayBatchNode* batch = anim_->getBatchNode(); batch && batch->parent() == this)
        removeChild(batch, true);
    GameEnginePlayerManager::getInstance()->removeAsprite(anim_, true);
    // Makes a repeated call harmless, such as the destructor's after an explicit removal.
    anim_ = nullptr;
}

void OnMapSprite2::changeBuildingAnimationColorToShine() {
    if (anim_) anim_->changeColorToShine();
}

void OnMapSprite2::changeBuildingAnimationColorToTint(ShaderColor colour) {
    if (anim_) anim_->changeColorToTint(colour);
}

void OnMapSprite2::changeBuildingAnimationColorToNormal() {
    if (anim_) anim_->changeColorToNormal();
}

void OnMapSprite2::changeBuildingAnimationColorToGray() {
    if (anim_) anim_->changeColorToGray();
}

GrayBatchNode* OnMapSprite2::getBatchNode() const { return anim_ ? anim_->getBatchNode() : nullptr; }

void OnMapSprite2::setBatchNodeScale(float scale) {
    GrayBatchNode* batch = getBatchNode();
    // Unlike the colour calls, scaling without an animation counts as a failed check.
    if (!GAME_CHECK_MSG(batch != nullptr, "Fail to get batch node")) return;
    batch->setScale(scale);
}

engine::Rect OnMapSprite2::getFrameRect() const { return anim_ ? anim_->getCurFrameRect() : engine::Rect(); }

}  // namespace Game
