/*
 * Tells a tap on a menu item from a drag by comparing where the finger lifts with where it went
 * down. A drag goes to the base menu as a cancelled touch, anything else as a normal end.
 */
#include "UI/Battle/ShopMenu.h"

#include <cstdlib>

#include "engine/ui/touch.h"
#include "engine/ui/touch_dispatcher.h"

namespace Game {

ShopMenu* ShopMenu::create() {
    auto* m = new ShopMenu();
    if (!m->init()) {
        delete m;
        return nullptr;
    }
    return engine::manage(m);
}

void ShopMenu::registerWithTouchDispatcher() { engine::ui::touches().addTargeted(this, priority_, swallow_); }

bool ShopMenu::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) {
    moved_ = false;
    downAt_ = touch->location();
    return Menu::onTouchBegan(touch, event);
}

void ShopMenu::onTouchMoved(engine::ui::Touch* touch, engine::ui::TouchEvent* event) {
    moved_ = true;
    Menu::onTouchMoved(touch, event);
}

void ShopMenu::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) {
    if (moved_) {
        // Only the end point counts: a finger that wanders far and comes back near its start still
        // fires.
        const engine::Vec2 at = touch->location();
        // Whole points, cut toward zero.
        const int dx = static_cast<int>(at.x - downAt_.x);
        const int dy = static_cast<int>(at.y - downAt_.y);
        // A shift of 19.9 is cut to 19 and fires; 20 cancels.
        if (std::abs(dx) > kMoveLimit || std::abs(dy) > kMoveLimit) {
            Menu::onTouchCancelled(touch, event);  // back to waiting, the item unselected
            return;
        }
    }
    Menu::onTouchEnded(touch, event);
}

}  // namespace Game
