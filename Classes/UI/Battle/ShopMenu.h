// The menu of the item buttons inside scrolling strips (the shop's item scrolls, the battle's
// troop board): an item fires only when the finger stayed within 20 points of where it went down,
// so a drag of the strip never fires the item it started on. Its owner picks the touch priority
// and the swallowing before the menu enters the scene.
#pragma once

#include "engine/ui/menu.h"

namespace Game {

class ShopMenu : public engine::ui::Menu {
public:
    static constexpr int kDefaultPriority = -128;
    // A finger that moved this many whole points in either direction drags instead of firing.
    static constexpr int kMoveLimit = 19;

    static ShopMenu* create();

    // Used when the menu registers next; a menu already registered keeps its registration.
    void setTouchPriority(int priority) { priority_ = priority; }
    void setTouchPriorityAndSwallowTouch(int priority, bool swallow) {
        priority_ = priority;
        swallow_ = swallow;
    }
    int storedTouchPriority() const { return priority_; }
    bool storedSwallow() const { return swallow_; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchMoved(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

protected:
    ShopMenu() = default;

private:
    engine::Vec2 downAt_;
    bool moved_ = false;
    int priority_ = kDefaultPriority;
    bool swallow_ = false;
};

}  // namespace Game
