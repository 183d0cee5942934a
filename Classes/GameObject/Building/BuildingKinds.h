// The kinds of building view. Each is made with its type's animation at a level; the behaviour
// of its own comes with the kind. The home kinds (town hall, walls, resources, barracks ...) are
// in OtherBuildingSprites.h.
#pragma once

#include "GameObject/Building/BuildingSprite.h"

namespace Game {

// A kind's view of its type: the building animation of (type, level), looping.
template <BuildingType Type>
class BuildingKindSprite : public BuildingSprite {
public:
    static constexpr BuildingType kType = Type;
    int getBuildingType() override { return Type; }

protected:
    template <class Kind>
    static Kind* make(int level) {
        auto* view = new Kind();
        if (!view->init()) {
            delete view;
            return nullptr;
        }
        view->setBuildingType(Type);
        view->setBuildingLevel(level);
        view->createBuildingAnimation(Type, level);
        return engine::manage(view);
    }
};

}  // namespace Game

// The defences' kinds.
#include "GameObject/Building/DefenceBuildingSprites.h"  // IWYU pragma: export
