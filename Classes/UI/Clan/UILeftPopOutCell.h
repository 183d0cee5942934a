// The layer of a clan-chat cell (the child with tag 100 of its holder node): a tap on it opens
// the visit bubble of the cell's sender beside it, a second tap closes it, a tap on another cell
// of the list moves it there. It never swallows a touch, so the list still scrolls.
#pragma once

#include "engine/scene.h"
#include "engine/ui/touch_layer.h"

namespace Game {

class UILeftPopOutCell : public engine::ui::TouchLayerOf<engine::ColorLayer> {
public:
    static constexpr int kTouchPriority = -130;
    static constexpr int kTapSlop = 4;  // whole points a tap may move on each axis
    static constexpr int kBubbleZ = 200;

    ENGINE_CREATE_FUNC(UILeftPopOutCell)
    bool init() override;

    virtual bool getoptionPop() const { return optionPop_; }
    virtual void setoptionPop(bool open) { optionPop_ = open; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

private:
    bool optionPop_ = false;
    engine::Vec2 touchStart_;
};

}  // namespace Game
