// The view of an obstacle. The obstacle calls onUnselect and onRemove; the scene layer the rest.
#pragma once

namespace Game {

class VillageLayer;

class IObstacleObserver {
public:
    virtual ~IObstacleObserver() = default;
    virtual void onSelect(VillageLayer* layer, int width) {}
    virtual void onUnselect() {}
    virtual void onRemove() {}
    virtual void onChangGameMode() {}
};

}  // namespace Game
