// The view of a decoration: selected, lifted, dragged and dropped like a building, without bars
// or labels. Nothing in the game makes one yet (the decoration model offers its observer slot).
#pragma once

#include "GameObject/OnMapSprite.h"
#include "Village/Obstacle/IDecorationObserver.h"
#include "engine/sprite.h"

namespace Game {

class DecorationSprite : public OnMapSprite2, public IDecorationObserver {
public:
    static constexpr int kZLifted = 10000, kZCushion = -10;

    // Null when the node cannot be made.
    static DecorationSprite* create(int decorationId);
    bool init() override;

    // ---- IDecorationObserver ----
    void onChangeMapPosition(const engine::Vec2& mapPos) override;
    void onSelect(VillageLayer* layer, int width) override;
    void onUnselect() override;
    void onLift(int width) override;
    void onDrop() override;
    void onReset(const engine::Vec2& mapPos) override;
    void onLiftChangeMapPosition(const engine::Vec2& mapPos, bool canDrop) override;
    // does nothing on purpose: a decoration shows no construction
    void onConstruction() override {}

    // The cushion, when there is one, shows where the decoration may be dropped.
    void showCushion(bool canDrop);

    engine::Node* getGrass() const { return grass_; }
    void setGrass(engine::Node* n) { grass_ = n; }
    engine::Sprite* getCushion() const { return cushion_; }
    void setCushion(engine::Sprite* s) { cushion_ = s; }
    engine::Node* getShadow() const { return shadow_; }
    void setShadow(engine::Node* n) { shadow_ = n; }
    int getDecorationId() const { return id_; }
    void setDecorationId(int id) { id_ = id; }
    bool getIsSelected() const { return selected_; }
    void setIsSelected(bool s) { selected_ = s; }

private:
    void showGround(bool visible);

    engine::Node* grass_ = nullptr;
    engine::Sprite* cushion_ = nullptr;
    engine::Node* shadow_ = nullptr;
    int id_ = 0;
    bool selected_ = false;
};

}  // namespace Game
