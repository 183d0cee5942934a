// The collect button over a gold or elixir collector: a round back with the resource's icon that
// breathes while shown. Touching it asks the building view to collect.
#pragma once

#include "engine/node.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"

namespace Game {

class BuildingSprite;

class ResourceIconSprite : public engine::Node {
public:
    static constexpr int kTagIcon = 2;
    static constexpr engine::Color3B kHighlight{255, 129, 73};

    static ResourceIconSprite* create();
    // Over the view, anchored at its own origin.
    bool initWithTarget(BuildingSprite* target);
    // The back, the icon of a gold (3) or elixir (5) collector and the hidden button; other types
    // get no icon and stand at the view's foot.
    bool initButtonWithBuildingType(int type);

    void onIconTouched();
    // Shows a hidden button; a highlighted pop colours its back until the next collection.
    void onPopResouceIcon(bool highlight);
    void onChangeOpacity(int opacity);
    void onHideResouceIcon();
    void collectResource(int opacity);

    BuildingSprite* getTarget() const { return target_; }
    engine::ui::Button* getButton() const { return button_; }
    engine::ui::NineSlice* getBackground() const { return background_; }

private:
    void setBackgroundOpacity(int opacity);

    BuildingSprite* target_ = nullptr;
    engine::ui::Button* button_ = nullptr;
    engine::ui::NineSlice* background_ = nullptr;
};

}  // namespace Game
