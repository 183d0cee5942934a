// What lies around a building view: its construction barrier (lowered by its size class), its
// shadow, the grass patch under it and the unused remains sprite.
#pragma once

#include "Base/GameTypes.h"
#include "GameObject/OnMapSprite.h"
#include "engine/sprite.h"

namespace Game {

class BuildingBarrierSprite : public OnMapSprite {
public:
    // The size class of a building's size: 4 above 5, 2 for 1, else the size.
    static int sizeClassOf(int size);
    // How far the barrier stands below its building.
    static float loweringOf(int sizeClass);
    // Hidden; null when the class has no frame.
    static BuildingBarrierSprite* create(int size);

    void setMapPosition(engine::Vec2 mapPos, int unused);
    using OnMapSprite::setMapPosition;
    void setMapPosition(engine::Vec2 mapPos) override { setMapPosition(mapPos, 0); }
    void setNodePosition(engine::Vec2 scenePos);
    int getSizeClass() const { return sizeClass_; }

private:
    int sizeClass_ = 0;
};

class BuildingShadowSprite : public engine::Sprite {
public:
    // Scaled by width / 3; null without the frame.
    static BuildingShadowSprite* create(int width);
    virtual bool init(int width);
};

// Remains of a building: the frame its table row names, else the common "Relic.png". Nothing in
// the game makes one (a battle's remains come from the view factory).
class BuildingRelicSprite : public engine::Sprite {
public:
    static BuildingRelicSprite* create(BuildingType type, int level);
    bool init(BuildingType type, int level);
};

class GrassSprite {
public:
    // The patch of min(width, 5) tiles.
    static engine::Sprite* create(int width);
};

}  // namespace Game
