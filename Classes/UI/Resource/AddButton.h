// The small plus button beside a resource bar: a menu holding one image item, whose target and
// callback the HUD sets.
#pragma once

#include "engine/ui/menu.h"

namespace Game {

class AddButton : public engine::ui::Menu {
public:
    static constexpr const char* kFrame = "button_add.png";
    static AddButton* create();
    bool init() override;
    engine::ui::MenuItemImage* item() const { return item_; }

private:
    engine::ui::MenuItemImage* item_ = nullptr;
};

}  // namespace Game
