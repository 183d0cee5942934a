/*
 * Turns a tap on a chat cell into opening or closing the sender's bubble. onTouchBegan claims the
 * touch and stores where it started; onTouchEnded measures how far it moved and then works on the
 * holder node, which carries the bubble as a child under kOptionBubbleTag. optionPop_ records that
 * this cell's bubble is open, so the flag and the child have to change together.
 */
#include "UI/Clan/UILeftPopOutCell.h"

#include <cmath>
#include <cstdlib>

#include "UI/BuildMode/Chat/UILeftPopCellNode.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Clan/UIOptionPopOutLayer.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch.h"

namespace Game {

bool UILeftPopOutCell::init() {
    if (!engine::ColorLayer::initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    setTag(kCellLayerTag);
    setTouchMode(engine::ui::TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

void UILeftPopOutCell::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, kTouchPriority, false);
}

bool UILeftPopOutCell::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    touchStart_ = touch->location();
    engine::Node* holder = parent();
    // Holder, list and scroll view are the three nodes above the cell; a cell outside such a tree
    // refuses its touches.
    engine::Node* list = holder ? holder->parent() : nullptr;
    engine::Node* scroll = list ? list->parent() : nullptr;
    if (!scroll) return false;
    const engine::Vec2 origin = convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Size s = contentSize();
    if (!engine::Rect(origin.x, origin.y, s.width, s.height).containsPoint(touchStart_)) return false;
    auto* view = dynamic_cast<engine::ui::ScrollView*>(scroll);
    const float visible = view ? view->viewSize().height : scroll->contentSize().height;
    // A cell scrolled above the view still has a rectangle that can be hit, so the height decides:
    // with a view 600 high, a touch at y 650 is refused.
    return touchStart_.y < visible;
}

void UILeftPopOutCell::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    const engine::Vec2 d = touch->location() - touchStart_;
    // Truncation lets a move of 4.9 points count as 4 and stay a tap; 5.0 is a drag.
    if (std::abs(static_cast<int>(std::trunc(d.x))) > kTapSlop ||
        std::abs(static_cast<int>(std::trunc(d.y))) > kTapSlop)
        return;
    auto* holder = dynamic_cast<UILeftPopCellNode*>(parent());
    if (!holder) return;
    if (getoptionPop()) {
        setoptionPop(false);
        holder->removeChildByTag(kOptionBubbleTag, true);
        return;
    }
    holder->removeOptionPop();
    const protocol::clan_history_record_entry& record = holder->getRecord();
    const std::string name = UILeftPopCellNode::senderName(record);
    UIOptionPopOutLayer* bubble =
        UIOptionPopOutLayer::initUIOptionPopOutLayer(record.uid, name.c_str(), nullptr);
    // The flag is still false here, so the next tap tries again.
    if (!bubble) return;
    bubble->setAnchorPoint(engine::Vec2(0, 0));
    bubble->setPosition(engine::Vec2(contentSize().width / 3, 0));
    holder->addChild(bubble, kBubbleZ, kOptionBubbleTag);
    setoptionPop(true);
}

}  // namespace Game
