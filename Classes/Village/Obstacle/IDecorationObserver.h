// The view of a decoration.
#pragma once

#include "engine/geometry.h"

namespace Game {

class VillageLayer;

// The reactions have empty bodies, so a view overrides just those it shows.
class IDecorationObserver {
public:
    virtual ~IDecorationObserver() = default;
    virtual void onChangeMapPosition(const engine::Vec2& centre) {}
    virtual void onSelect(VillageLayer* layer, int width) {}
    virtual void onUnselect() {}
    virtual void onLift(int width) {}
    virtual void onDrop() {}
    virtual void onReset(const engine::Vec2& centre) {}
    // The dragged point comes as the caller gave it, while the decoration's stored tile stays
    // unchanged.
    virtual void onLiftChangeMapPosition(const engine::Vec2& position, bool fits) {}
    virtual void onConstruction() {}
};

}  // namespace Game
