/*
 * Builds a menu around one image item; init fails without that item, so after a successful init
 * item() is not null.
 */
#include "UI/Resource/AddButton.h"

namespace Game {

AddButton* AddButton::create() { return engine::createManaged<AddButton>(); }

bool AddButton::init() {
    if (!engine::ui::Menu::init()) return false;
    addButtonUI();
    if (!item_) return false;
    setTouchEnabled(true);
    return true;
}

void AddButton::addButtonUI() {
    // One frame serves both of the item's images.
    item_ = engine::ui::MenuItemImage::create(kFrame, kFrame);
    if (!item_) return;
    setPosition(engine::Vec2(0, 0));
    item_->setPosition(engine::Vec2(0, 0));
    addChild(item_);
}

}  // namespace Game
