// The small plus button beside a resource bar: a menu holding one image item, whose callback
// its owner sets.
#pragma once

#include "engine/ui/menu.h"

namespace Game {

class AddButton : public engine::ui::Menu {
public:
    static constexpr const char* kFrame = "icon_add.png";
    static AddButton* create();
    bool init() override;
    void addButtonUI();
    engine::ui::MenuItemImage* item() const { return item_; }

private:
    engine::ui::MenuItemImage* item_ = nullptr;
};

}  // namespace Game
