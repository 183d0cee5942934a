// Button variants of the panels: a button with a touch area larger than its picture, a button
// that repeats its click while held, and the shop's menu item with a press bounce.
#pragma once

#include "engine/ui/control.h"
#include "engine/ui/menu.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch.h"

class ExpandControlButton : public engine::ui::Button {
public:
    static ExpandControlButton* create(engine::ui::NineSlice* background);

    void setExpandScale(float s) { expandScale_ = s; }
    float getExpandScale() const { return expandScale_; }
    // Inside the bounding box grown on each side by expand scale / 4 of the width or height.
    bool isTouchExpandButtonInSide(engine::ui::Touch* touch) const;

    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

protected:
    ExpandControlButton() = default;

private:
    float expandScale_ = 0;
};

// A close button of the window's own in place of a layout's button: an expanded-area button on a
// nine-slice of `frame` (background kept at its size) at the original's position in its parent
// at z, calling `onTouchUpInside` for `target`; the original is hidden and disabled. Null (and
// the original kept) when there is no original, no parent or no frame.
ExpandControlButton* replaceWithExpandButton(engine::ui::Button* original, const char* frame,
                                             engine::RefCounted* target,
                                             engine::ui::ControlCallback onTouchUpInside, int priority,
                                             float expandScale, int z);

class StopMoveControlButton : public engine::ui::Button {
public:
    static constexpr int kZoomTag = 20;
    static constexpr float kFirstInterval = 0.1f;

    static StopMoveControlButton* create(engine::ui::NineSlice* background);

    // The repeat: fires the click again and speeds up the longer the button is held.
    void longBtnTouch(float dt);
    // The repeat interval after `heldTime` seconds.
    static float repeatInterval(float heldTime);

    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchMoved(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchCancelled(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void setHighlighted(bool highlighted) override;
    void onExit() override;

    bool isRepeating() const;
    float heldTime() const { return heldTime_; }
    bool blink() const { return blink_; }

protected:
    StopMoveControlButton() = default;

private:
    void startRepeat(float interval);
    void stopRepeat();
    // The held touch is over: no repeat, no kept touch.
    void endHold();

    engine::Vec2 startPoint_;
    engine::Vec2 endPoint_;
    engine::ui::Touch* touch_ = nullptr;       // not owned
    engine::ui::TouchEvent* event_ = nullptr;  // not owned
    float heldTime_ = 0;
    bool blink_ = true;
};

class MenuShopItemSprite : public engine::ui::MenuItemSprite {
public:
    // `target` names who handles the item (not retained); `selector` is its handler.
    static MenuShopItemSprite* create(engine::Node* normal, engine::Node* selected,
                                      engine::RefCounted* target, engine::ui::MenuCallback selector);

    int getItemMark() const { return itemMark_; }
    void setItemMark(int mark) { itemMark_ = mark; }
    MenuShopItemSprite* getFuncItem() const { return funcItem_; }
    void setFuncItem(MenuShopItemSprite* item) { funcItem_ = item; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // Colour-opacity modification is not used by these items.
    void setOpacityModifyRGB(bool) {}
    bool isOpacityModifyRGB() const { return false; }

protected:
    MenuShopItemSprite() = default;

private:
    int itemMark_ = 0;
    MenuShopItemSprite* funcItem_ = nullptr;
};
