// Plays one animation of a sheet into a sprite batch: counts time units (1/24 s) on the model's
// timing cursor, loops or stops, and repaints the sheet's modules only when the shown frame
// changes. Its animated sprite owns it.
#pragma once

#include <functional>

#include "Base/GameTypes.h"
#include "Village/AnimationTiming.h"
#include "engine/geometry.h"

class ASprite;
namespace engine {
class Node;
class Sprite;
class SpriteBatch;
}  // namespace engine

class GameEnginePlayer {
public:
    // Called once the animation is over, with a null node and the data given.
    using EndCallback = std::function<void(engine::Node*, void*)>;
    // Called once when a frame with a visible rectangle is current.
    using TimeCallback = std::function<void()>;

    GameEnginePlayer(ASprite* sheet, engine::SpriteBatch* batch, engine::Sprite* parent, int x, int y);
    virtual ~GameEnginePlayer() = default;

    virtual Game::BuildingType getBuildingType() const { return buildingType_; }
    virtual void setBuildingType(Game::BuildingType type) { buildingType_ = type; }
    virtual Game::UnitType getUnitType() const { return unitType_; }
    virtual void setUnitType(Game::UnitType type) { unitType_ = type; }
    virtual Game::HeroType getHeroType() const { return heroType_; }
    virtual void setHeroType(Game::HeroType type) { heroType_ = type; }

    void Reset();
    // Another sheet; no animation until the next SetAnim.
    void SetSprite(ASprite* sheet);
    // A running animation (not over) is not restarted. Count 1 once, 2 twice, 0 or less forever.
    void SetAnim(int anim, int count);
    // Sets the loop flag first, also when nothing else changes.
    void SetAnim(int anim, int count, bool loop);
    void SetAnim(int anim) { SetAnim(anim, -1); }
    // A negative frame is a failed check and gives frame 0.
    void SetFrame(int frame);
    // Above 7 is a failed check; it is stored all the same.
    void SetTransform(int transform);
    int GetTransform() const { return transform_; }
    void SetPos(int x, int y) { x_ = x, y_ = y; }
    void setLoop(bool loop) { cursor_.loop = loop; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void setDecreaseTimeNumber(int n) { cursor_.reduction = n; }

    ASprite* GetSprite() const { return sheet_; }
    int GetAnim() const { return cursor_.anim; }
    int GetFrame() const { return cursor_.frame; }
    int GetElapsed() const { return cursor_.elapsed; }
    int GetNbanim() const;
    // -1 without animation.
    int GetNbFrame() const { return cursor_.anim < 0 ? -1 : cursor_.frameCount(); }
    int GetDuration() const { return cursor_.duration(); }
    bool IsAnimOver() const { return cursor_.isOver(); }
    // Sets the over flag: the animation advances no more.
    void stop() { cursor_.over = true; }
    void ResetAnim();
    // The timing the player steps on (the model's for a loaded sheet).
    const Game::SheetTiming* timing() const { return cursor_.timing; }

    // One tick: one time unit unless paused, then the callbacks.
    void Update();
    void Update(int units);
    // Paints the current frame when it is not the one painted last.
    void Render();

    engine::Rect getCurFrameRect() const;
    engine::Rect getFirstFrameRect() const;

    void setActionWithTarget(EndCallback fn, void* data);
    void setTimeWithTarget(TimeCallback fn);

private:
    ASprite* sheet_ = nullptr;
    engine::SpriteBatch* batch_ = nullptr;
    engine::Sprite* parent_ = nullptr;
    Game::AnimationCursor cursor_;
    bool paused_ = false;
    int x_ = 0, y_ = 0;
    int transform_ = 0;
    int paintedAnim_ = -1, paintedFrame_ = 0;
    Game::BuildingType buildingType_ = static_cast<Game::BuildingType>(0);
    Game::UnitType unitType_ = static_cast<Game::UnitType>(0);
    Game::HeroType heroType_ = static_cast<Game::HeroType>(0);
    EndCallback end_;
    void* endData_ = nullptr;
    unsigned endSerial_ = 0;  // changes with every registration
    TimeCallback time_;
};
