// The one clock of every animated sprite: a node, never in a scene, whose timer on the engine's
// scheduler runs every 1/24 s (not paused) and advances, then repaints, every registered
// sprite whose animation has two frames or more. While a battle or a replay runs, the battle
// clock's animation step drives it instead of its own timer, so what is shown is what the
// model's timing counts. It also makes animated sprites for the object kinds from the sheet
// cache. It does not own the sprites: owners remove theirs before they go.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Base/GameTypes.h"
#include "engine/node.h"

namespace Game {

class AnimSprite;

class GameEnginePlayerManager : public engine::Node {
public:
    static constexpr float kTickInterval = 1.0f / 24.0f;
    static constexpr const char* kTickKey = "GameEnginePlayerManager::updateAnimation";

    static GameEnginePlayerManager* getInstance();

    // A sprite added twice is ticked twice. Null is ignored.
    void addAsprite(AnimSprite* sprite);
    void addAnimSpriteInUpdateList(AnimSprite* sprite);
    // Removes the first entry holding the sprite; with `destroy` the sprite is then destroyed,
    // listed or not.
    void removeAsprite(AnimSprite* sprite, bool destroy);
    // Empties the list; the sprites stay.
    void removeAll();
    // Ends every listed sprite's animation.
    void stopAll();
    // One tick: the update pass, then the render pass (dt is not used).
    void updateAnimation(float dt);

    // The battle clock's animation step drives the ticks (the own timer stops) until
    // followOwnTimer: the main scene's battle schedule switches at its start and finish, and
    // the clock's animation step calls step().
    void followExternalStep();
    void followOwnTimer();
    bool followsExternalStep() const { return external_; }
    // One tick from the external step; ignored while the own timer drives.
    void step();

    // Animated sprites at (0, 0), not gray, from the sheet cache; null (nothing registered)
    // without a sheet.
    AnimSprite* addAnimSpriteForInit(const std::string& name);
    AnimSprite* addUnitAnimSpriteForInit(UnitType type, int level);
    AnimSprite* addHeroAnimSpriteForInit(HeroType type, int level);
    // Not registered: the caller does.
    AnimSprite* addBuildingAnimSpriteForInit(BuildingType type, int level, bool gray);
    AnimSprite* addObstacleAnimSpriteForInit(ObstacleTypes type);
    // Animation 0 once.
    AnimSprite* playEffectAnimSpriteForInint(EffectAnimationType type);
    // does nothing on purpose: effect sprites are not tracked here
    void removeEffectSprite(AnimSprite*) {}

    size_t count() const { return sprites_.size(); }
    size_t countOf(const AnimSprite* sprite) const;

    // From the sprite's destructor: an entry still listed is stale (its owner did not remove
    // it). Debug builds report it; every build drops it, so no tick reaches a freed sprite.
    void reportDestroyed(const AnimSprite* sprite);

private:
    GameEnginePlayerManager();
    void scheduleOwnTimer();

    std::vector<AnimSprite*> sprites_;
    bool external_ = false;
};

}  // namespace Game
