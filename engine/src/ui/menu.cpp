/*
 * Tracks one touch across a menu's items and runs the callback of the item under it on release.
 * Menu finds an item with itemAt(), marks it through selected() and unselected() as the finger
 * moves, and calls activate() when the touch ends on it. tracking_ spans the touch and is cleared
 * when it ends, is cancelled or the menu leaves the scene. The item classes differ in how they
 * show selection: by swapping pictures or by scaling.
 */
#include "engine/ui/menu.h"

#include "engine/actions.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace engine::ui {

// ---- MenuItem ----

MenuItem* MenuItem::create(MenuCallback callback) {
    auto* item = new MenuItem();
    if (!item->initWithCallback(std::move(callback))) {
        delete item;
        return nullptr;
    }
    return manage(item);
}

bool MenuItem::initWithCallback(MenuCallback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // Keeps the item alive if the callback drops the last other reference to it, for example by
    // removing the menu.
    RefPtr<MenuItem> hold(this);
    MenuCallback cb = callback_;  // the callback may replace itself
    cb(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

Rect MenuItem::rect() const { return boundingBox(); }

// ---- MenuItemSprite ----

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    auto* item = new MenuItemSprite();
    if (!item->initWithNodes(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    return manage(item);
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (normal) setContentSize(normal->contentSize());
    updateImagesVisibility();
    return true;
}

// Changes a picture slot and the child list together. Passing the picture already in place does
// nothing, and null just empties the slot. Pictures are pinned at the item's lower left corner so
// that they line up.
void MenuItemSprite::replace(RefPtr<Node>& slot, Node* n, int z) {
    if (slot == n) return;
    if (slot) slot->removeFromParent();
    slot = n;
    if (n) {
        n->setAnchorPoint(Vec2(0, 0));
        n->setPosition(Vec2(0, 0));
        addChild(n, z);
    }
}

void MenuItemSprite::setNormalImage(Node* n) {
    replace(normal_, n, 0);
    // Only the normal picture sets the item's size, and with it the touch area that Menu::itemAt()
    // tests.
    if (n) setContentSize(n->contentSize());
    updateImagesVisibility();
}
void MenuItemSprite::setSelectedImage(Node* n) {
    replace(selectedImage_, n, 0);
    updateImagesVisibility();
}
void MenuItemSprite::setDisabledImage(Node* n) {
    replace(disabled_, n, 0);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    if (normal_) {
        if (disabled_) disabled_->setVisible(false);
        if (selectedImage_) {
            normal_->setVisible(false);
            selectedImage_->setVisible(true);
        } else {
            // With no selected picture the normal one stays in view, so the item does not vanish
            // while pressed.
            normal_->setVisible(true);
        }
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    if (normal_) {
        normal_->setVisible(true);
        if (selectedImage_) selectedImage_->setVisible(false);
        if (disabled_) disabled_->setVisible(false);
    }
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (isEnabled() == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Sets the pictures from the enabled flag alone, hiding the selected one. A disabled item without
// a disabled picture keeps showing its normal one.
void MenuItemSprite::updateImagesVisibility() {
    bool enabled = isEnabled();
    if (normal_) normal_->setVisible(enabled || !disabled_);
    if (selectedImage_) selectedImage_->setVisible(false);
    if (disabled_) disabled_->setVisible(!enabled);
}

// ---- MenuItemImage ----

namespace {
Node* pictureNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    // A sprite frame of this name wins; Sprite::create() is tried only when there is none.
    if (Sprite* s = Sprite::createWithFrameName(name)) return s;
    return Sprite::create(name);
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, MenuCallback callback) {
    // Only the normal picture is required. A null for either of the others just leaves its slot
    // empty.
    Node* n = pictureNamed(normal);
    if (!n) {
        log("menu item: picture %s not found", normal.c_str());
        return nullptr;
    }
    auto* item = new MenuItemImage();
    if (!item->initWithNodes(n, pictureNamed(selected), pictureNamed(disabled), std::move(callback))) {
        delete item;
        return nullptr;
    }
    return manage(item);
}

// ---- MenuItemLabel ----

MenuItemLabel* MenuItemLabel::create(Node* label, MenuCallback callback) {
    if (!label) return nullptr;
    auto* item = new MenuItemLabel();
    if (!item->initWithCallback(std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->label_ = label;
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(0, 0));
    item->addChild(label);
    item->setContentSize(label->contentSize());
    return manage(item);
}

void MenuItemLabel::selected() {
    MenuItem::selected();
    // Stopping the old action first keeps a quick press and release from leaving two scale actions
    // pulling in opposite directions. unselected() uses the same tag for this reason.
    stopActionByTag(0x0CCB0002);
    Action* a = ScaleTo::create(0.1f, 1.2f);
    a->setTag(0x0CCB0002);
    runAction(a);
}

void MenuItemLabel::unselected() {
    MenuItem::unselected();
    stopActionByTag(0x0CCB0002);
    Action* a = ScaleTo::create(0.1f, 1.0f);
    a->setTag(0x0CCB0002);
    runAction(a);
}

// ---- Menu ----

Menu* Menu::create() {
    auto* m = new Menu();
    if (!m->init()) {
        delete m;
        return nullptr;
    }
    return manage(m);
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    Menu* m = create();
    if (!m) return nullptr;
    int z = 0;
    for (MenuItem* item : items)
        if (item) m->addChild(item, z++);
    return m;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kDefaultPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    const auto& kids = children();
    // Children are kept in drawing order: the last one drawn is the topmost.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space against its unscaled size takes its position and scale
        // into account.
        Vec2 local = item->convertToNodeSpace(worldPoint);
        Size s = item->contentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, TouchEvent*) {
    if (tracking_ || !isVisible() || !enabled_) return false;
    for (Node* n = parent(); n; n = n->parent())
        if (!n->isVisible()) return false;
    selected_.reset(itemAt(touch->location()));
    if (!selected_) return false;
    tracking_ = true;
    selected_->selected();
    return true;
}

// Sliding off an item leaves selected_ null while tracking_ stays true, so the finger can come
// back, or reach another item, before release.
void Menu::onTouchMoved(Touch* touch, TouchEvent*) {
    if (!tracking_) return;
    MenuItem* now = itemAt(touch->location());
    if (now == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_.reset(now);
    if (selected_) selected_->selected();
}

void Menu::onTouchEnded(Touch*, TouchEvent*) {
    if (!tracking_) return;
    tracking_ = false;
    // The menu's state is cleared and the item held locally before activate(), because the
    // callback may remove the menu. Nothing after that call touches the menu.
    RefPtr<MenuItem> item = selected_;
    selected_.reset();
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, TouchEvent*) {
    if (!tracking_) return;
    tracking_ = false;
    if (selected_) selected_->unselected();
    selected_.reset();
}

void Menu::onExit() {
    // Ends a touch still in progress as cancelled, so no item stays selected and tracking_ does
    // not block touches when the menu is shown again.
    onTouchCancelled(nullptr, nullptr);
    TouchLayerOf<Layer>::onExit();
}

}  // namespace engine::ui
