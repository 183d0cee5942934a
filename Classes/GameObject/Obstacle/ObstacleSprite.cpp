/*
 * Plays an obstacle's selection, deselection and removal. Selection bounces and tints the
 * animation batch and prepares a caption label, which is kept as a child and reused by later
 * selections; deselection takes the tint off again. Without an animation batch a selection only
 * sets the flag.
 */
#include "GameObject/Obstacle/ObstacleSprite.h"

#include "Base/FailedCheck.h"
#include "DataManager/MapObjectTable.h"
#include "Widgets/GrayBatchNode.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/UiResolutionSetup.h"
#include "engine/actions.h"

namespace Game {

namespace {
constexpr uint8_t kCaptionRowType = 2;
}  // namespace

ObstacleSprite* ObstacleSprite::createObstacle(ObstacleTypes type) {
    auto* view = new ObstacleSprite();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->createObstacleAnimation(type);
    return engine::manage(view);
}

bool ObstacleSprite::init() {
    caption_ = nullptr;
    // The base init clears the animation pointer without freeing anything, so createObstacle loads
    // the animation after it.
    return OnMapSprite2::init();
}

ObstacleEntry* ObstacleSprite::getObstacleEntry() {
    ObstacleEntry* row = findObstacle(kCaptionRowType);
    GAME_CHECK_MSG(row, "Fail to find building entry");
    return row;
}

// Callers test caption_ first, as making the label can fail.
void ObstacleSprite::blankCaption() {
    caption_->setString("");
    Base::addStroke(caption_, engine::Color3B::BLACK);
}

void ObstacleSprite::onSelect(VillageLayer*, int) {
    selected_ = true;
    GrayBatchNode* batch = getBatchNode();
    if (!batch) return;
    // The batch is scaled, not the node, so the caption does not bounce: from 1 it grows to 1.3 in
    // 0.08 s and returns to 1 in 0.06 s.
    batch->runAction(engine::Sequence::create(
        {engine::ScaleBy::create(kBounceUp, kBounceBy), engine::ScaleTo::create(kBounceDown, 1)}));
    getObstacleEntry();  // checked; its name is not shown, the caption stays empty
    if (!caption_) {
        caption_ = engine::TextLabel::create("", "main.ttf", isPhoneScreen() ? 18 : 22);
        if (caption_) {
            caption_->setColor(engine::Color3B::WHITE);
            caption_->setPosition(engine::Vec2(contentSize().width / 2, kCaptionY));
            caption_->setScale(kCaptionScale);
            addChild(caption_, 1);
        }
    }
    if (caption_) blankCaption();
    changeBuildingAnimationColorToTint(ShaderColor{});
}

void ObstacleSprite::onUnselect() {
    selected_ = false;
    if (caption_) blankCaption();
    changeBuildingAnimationColorToNormal();
}

void ObstacleSprite::onRemove() {
    // The label goes with the children, so its pointer is dropped first. Leaving the parent comes
    // last because it may release the node.
    caption_ = nullptr;
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
}

}  // namespace Game
