// Bases of the views on the isometric village map. A map view's scene position comes from its
// map position; its z order is the negated scene y of the ground point, truncated toward zero,
// so objects lower on the screen are drawn in front and raised ones sort by the point below.
#pragma once

#include <string>

#include "Base/GameTypes.h"
#include "Widgets/GrayBatchNode.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace Game {

class AnimSprite;

// z order of a ground point at scene height y.
int mapZOrderForSceneY(float y);

// A sprite that knows its map position (troops, heroes, projectiles, shadows, bars).
class OnMapSprite : public engine::Sprite {
public:
    ENGINE_CREATE_FUNC(OnMapSprite)

    // From the sprite frame of that name; false when there is none.
    virtual bool initWithStaticSpriteFile(const std::string& frameName);
    virtual void setMapPosition(engine::Vec2 mapPos);
    virtual void setMapPositionWithoutZOrder(engine::Vec2 mapPos);
    // Drawn `height` higher, sorted like an object standing at the point.
    virtual void setMapPosition(engine::Vec2 mapPos, float height);
    // z order from the current scene position.
    virtual void resetZOrder();
    virtual engine::Vec2 getMapPosition() const { return mapPos_; }
    // does nothing on purpose: the troop and hero views show the heal
    void onHealed() {}
    // The view's kind (a projectile's or spell's type; 0 for a plain map sprite).
    virtual int getType() const { return 0; }
    // The animated sprite of a troop or hero view (null for a plain map sprite).
    virtual AnimSprite* getAnimSprite() const { return nullptr; }

private:
    engine::Vec2 mapPos_;
};

// A node carrying one animated sprite (buildings, decorations, obstacles). The animated sprite
// is registered with the player manager and removed and destroyed with the node.
class OnMapSprite2 : public engine::Node {
public:
    ENGINE_CREATE_FUNC(OnMapSprite2)
    ~OnMapSprite2() override;

    bool init() override;
    virtual void setMapPosition(engine::Vec2 mapPos);
    virtual void setMapPositionWithoutZOrder(engine::Vec2 mapPos);
    virtual void setMapPosition(engine::Vec2 mapPos, float height);
    virtual void resetZOrder();

    // Each starts animation 0 (once, or looping) and adds the batch at z 1; all but
    // createAnimation paint it at once.
    void createAnimation(const std::string& fileName, bool loop = true);
    void createBuildingAnimation(BuildingType type, int level, bool loop = true);
    void createObstacleAnimation(ObstacleTypes type, bool loop = true);
    // A plain "bubble.png" sprite; the id is not used.
    void createDecorationAnimation(int decorationId);
    // Level 1 (leaving the scaffold, whose sheet may use another texture) replaces the sprite
    // and its batch; another level swaps the sheet in place.
    void changeBuildingAnimation(BuildingType type, int level, bool gray, bool loop = true);
    // Setting animation 0 first makes a repeated request for the running animation restart it.
    void changeBuildingAnimationWithIndex(int anim, bool loop);
    void pauseAnimation();
    void removeAnimation();

    void changeBuildingAnimationColorToShine();
    void changeBuildingAnimationColorToTint(ShaderColor colour);
    void changeBuildingAnimationColorToNormal();
    void changeBuildingAnimationColorToGray();

    AnimSprite* getAnimSprite() const { return anim_; }
    GrayBatchNode* getBatchNode() const;
    void setBatchNodeScale(float scale);
    engine::Rect getFrameRect() const;

private:
    // Plays animation 0, paints it unless asked not to, adds the batch at z 1.
    void show(bool loop, bool paint);

    AnimSprite* anim_ = nullptr;
    int rangeCurrent_ = 0, rangeLast_ = 0;
    bool rangeDone_ = false;
};

}  // namespace Game
