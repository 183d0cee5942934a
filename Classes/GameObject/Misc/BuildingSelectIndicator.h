// The four arrows that frame a selected building or a selected row of walls. Fades of 0.12 s
// reverse from the opacity reached; a faded-out indicator leaves its parent one frame later.
// The free functions keep at most one building indicator (tag 34) and one wall-row indicator
// (tag 68) in the village layer's over-ground node.
#pragma once

#include "Village/Building/BuildingTypes.h"
#include "engine/geometry.h"
#include "engine/sprite.h"

namespace Game {

class BuildingSelectIndicator : public engine::SpriteBatch {
public:
    static constexpr float kFadeTime = 0.12f;
    static constexpr int kTagBuilding = 34;
    static constexpr int kTagWalls = 68;
    static constexpr int kZWalls = 9999;
    enum Arrow { kRightUp, kRightDown, kLeftUp, kLeftDown, kArrowCount };

    static BuildingSelectIndicator* create();
    bool init() override;

    // Arrows one small tile outside a footprint of `width` tiles.
    void setBuildingSize(int width);
    // The arrows of a wall row of a by b tiles; an even row's arrows shift half a tile.
    void setBuildingSize(int a, int b, WallSelectDirection direction, int rotation);
    void setOpacity(uint8_t opacity);
    void startFadeIn();
    void startFadeOut();
    void updateFadeIn(float dt);
    void updateFadeOut(float dt);

    engine::Sprite* arrow(int which) const { return arrows_[which]; }
    int state() const { return state_; }

private:
    float elapsed_ = 0;
    int state_ = 0;  // 0 still, 1 fading in, 2 fading out
    bool removeWhenFaded_ = false;
    engine::Sprite* arrows_[kArrowCount] = {};
};

// The map offsets (ru, rd, lu, ld) of a wall row's arrows.
void wallRowArrowOffsets(int a, int b, WallSelectDirection direction, int rotation, engine::Vec2 out[4]);

void buildingSelectIndictorStartFadeIn(engine::Node* node, int width);
void buildingSelectIndictorStartFadeOut(engine::Node* node);
void wallsSelectIndictorStartFadeIn(engine::Node* node, int a, int b, WallSelectDirection direction,
                                    int rotation);
void wallsSelectIndictorStartFadeOut(engine::Node* node);
void onChangeSelectIndicatorPos(engine::Node* node);
void onChangeSelectIndicatorPos(engine::Vec2 point);

}  // namespace Game
