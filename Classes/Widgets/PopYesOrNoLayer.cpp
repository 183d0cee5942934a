/*
 * Puts one bouncing arrow over the child tagged kConfirmTag and takes it away again; arrow_ serves
 * both as the handle for removal and as the guard against a second arrow, so it is set once the
 * sprite is in place and cleared on removal.
 */
#include "Widgets/PopYesOrNoLayer.h"

#include "Widgets/GuideArrowBounce.h"
#include "engine/log.h"

namespace Game {

bool PopYesOrNoLayer::init() {
    if (!engine::Layer::init()) return false;
    arrow_ = nullptr;
    return true;
}

void PopYesOrNoLayer::addGameGuideArrow() {
    if (arrow_) return;
    engine::Node* yes = childByTag(kConfirmTag);
    if (!yes) {
        engine::log("Assert failed: %s\n", "some wrong with yesbutton");
        engine::failedCheck("PopYesOrNoLayer", "addGameGuideArrow", __LINE__);
        return;
    }
    engine::Sprite* arrow = engine::Sprite::createWithFrameName("arrows.png");
    if (!arrow) return;
    const float h = yes->contentSize().height;
    const engine::Vec2 at(yes->position().x, yes->position().y + h);
    // Anchored at its bottom centre: for a button at y 100 and 40 high, the tip rests at y 140.
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    arrow->setPosition(at);
    addChild(arrow, kArrowZ);
    arrow->runAction(guideArrowBounce(at, engine::Vec2(0, h)));
    arrow_ = arrow;
}

void PopYesOrNoLayer::removeGameGuideArrow() {
    if (!arrow_) return;
    arrow_->removeFromParentAndCleanup(true);
    arrow_ = nullptr;
}

}  // namespace Game
