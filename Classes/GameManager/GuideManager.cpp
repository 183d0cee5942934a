/*
 * Keeps a queue of guide places and one reusable arrow. Loading a list makes its first place
 * current and announces it to the registered UI objects; reporting that same place as pressed
 * drops it and announces the next one. The arrow is handled apart from the queue: it is moved onto
 * a node when asked, and finishing or emptying the queue leaves it where it is.
 */
#include "GameManager/GuideManager.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/log.h"

namespace Game {

bool GuideManager::init() {
    observers_.clear();
    queue_.clear();
    current_ = kNoGuidePosition;
    return true;
}

void GuideManager::registerGuideObserver(IGameUIObject* object) {
    if (object) observers_.add(object);
}

void GuideManager::unregisterGuideObserver(IGameUIObject* object) { observers_.remove(object); }

void GuideManager::fullGuidePositionArray(const std::vector<uint32_t>& places) {
    if (places.empty()) return;
    queue_ = places;
    current_ = static_cast<GameGuidePositionType>(queue_.front());
    notifyShowQuestGuideWithPosType(current_);
}

void GuideManager::notifyShowQuestGuideWithPosType(GameGuidePositionType type) {
    observers_.notify(&IGameUIObject::showGameGuideWithGuidePositionType, type);
}

void GuideManager::changeGuidePosition(GameGuidePositionType type) {
    // A press for another place is ignored, which keeps the order. With the queue {5, 7}, place 7
    // does nothing while 5 is current; place 5 leaves {7} and announces 7.
    if (type != current_ || current_ == kNoGuidePosition) return;
    // The place can be absent, since clearGuidePositionArray empties the queue but keeps the
    // current place. One occurrence is erased, so a place listed twice in a row is announced
    // again.
    auto it = std::find(queue_.begin(), queue_.end(), static_cast<uint32_t>(type));
    if (it != queue_.end()) queue_.erase(it);
    if (queue_.empty()) {
        current_ = kNoGuidePosition;  // the arrow stays until it is taken off
        return;
    }
    current_ = static_cast<GameGuidePositionType>(queue_.front());
    notifyShowQuestGuideWithPosType(current_);
}

void GuideManager::clearGuidePositionArray() { queue_.clear(); }

bool GuideManager::makeArrow() {
    if (arrow_) return true;
    engine::Sprite* arrow = engine::Sprite::create(kArrowFile);
    if (!arrow) {
        engine::log("quest guide: no arrow picture %s\n", kArrowFile);
        return false;
    }
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    arrow_ = arrow;
    return true;
}

void GuideManager::removeQuestGuideFromParent() {
    if (!makeArrow()) return;
    // Taking it off its parent does not destroy it: arrow_ holds its own reference for the next
    // node.
    if (arrow_->parent()) arrow_->removeFromParentAndCleanup(true);
}

void GuideManager::addQuestGuideWithGuidePosType(GameGuidePositionType type, engine::Node* node) {
    if (!node) {
        engine::log("quest guide: no node for place %d\n", type);
        return;
    }
    removeQuestGuideFromParent();
    if (!arrow_) return;
    using engine::Vec2;
    const float w = node->contentSize().width, h = node->contentSize().height;
    const Vec2 a = node->anchorPoint();
    // The sideways offset depends on the node's anchor: a width of 100 gives 50 for anchor 0, -50
    // for anchor 1 and 0 for anything between. The place types tested below override this.
    float x = a.x == 0 ? w * 0.5f : (a.x == 1 ? -w * 0.5f : 0);
    if (type == 7 || type == 9 || type == 28 || type == 29 || type == 30) x = w * 0.5f;
    if (type == 1) x = -w * 0.5f;
    Vec2 place(x, h * 0.7f);
    // Offsets from the resting place, in shares of the node's size. At a height of 100 the upright
    // arrow swings from 5 above to 10 below.
    Vec2 up(0, h * 0.05f), down(0, -h * 0.1f), upAgain = up;
    float rotation = 0;
    switch (type) {
        case 2:
        case 3:
        case 4:
        case 12:
        case 13:
        case 15:
        case 16:
        case 22:
        case 23:
        case 24:
        case 25:
        case 27:
            place = (type == 2 || type == 15 || type == 23) ? Vec2(w * 0.2f, h * 0.2f)
                                                            : Vec2(w * 0.55f, h * 0.7f);
            up = upAgain = Vec2(w * 0.05f, w * 0.05f);
            down = Vec2(-w * 0.1f, -w * 0.1f);
            rotation = 45;
            break;
        case 5:
        case 18:
            place = Vec2(w, h * 0.5f);
            up = upAgain = Vec2(w * 0.05f, 0);
            down = Vec2(-w * 0.1f, 0);
            rotation = 90;
            break;
        case 20:
        case 21:
            place = Vec2(-w * 0.3f, h * 0.5f);
            up = upAgain = Vec2(-h * 0.05f, 0);
            down = Vec2(h * 0.1f, 0);
            rotation = 270;
            break;
        default:
            break;
    }
    node->addChild(arrow_.get(), kArrowZ);
    arrow_->setPosition(place);
    arrow_->setRotation(rotation);
    arrow_->setScale(1);
    using namespace engine;
    // The targets are absolute positions, so repeating cannot make the arrow drift. One round
    // lasts 0.75 s.
    arrow_->runAction(RepeatForever::create(Sequence::create({
        MoveTo::create(0.1f, place + up),
        Spawn::create({MoveTo::create(0.1f, place + down), ScaleTo::create(0.1f, 1, 0.9f)}),
        DelayTime::create(0.15f),
        Spawn::create({MoveTo::create(0.3f, place + upAgain), ScaleTo::create(0.3f, 1, 1.1f)}),
        ScaleTo::create(0.1f, 1, 1),
    })));
}

}  // namespace Game
