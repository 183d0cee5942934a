// Everything that flies or lingers in a battle: the shots of defences and troops and the spells
// the attacker casts. A projectile lives in a slot of the projectile pool, moves in map space on
// the battle clock's 0.025 s step, tells its view where it is and, when it arrives, hands its
// impact to the battle's rules. The kinds are in ProjectileKinds.h.
#pragma once

#include <string>

#include "Base/GameTypes.h"
#include "Village/Building/ObjectPool.h"
#include "engine/geometry.h"

namespace Game {

class IProjectileObserver;
class ITargetObject;
struct ProjectileEntry;
struct SpellEntry;

enum ProjectileState : int { PROJECTILE_STATE_FLYING = 0, PROJECTILE_STATE_ENDED = 1 };
enum ProjectileFlyingType : int {
    PROJECTILE_FLYING_NONE = -1,
    PROJECTILE_FLYING_HOMING = 0,
    PROJECTILE_FLYING_FIXED = 1,
};

class Projectile {
public:
    // A projectile of the kind in a slot of the pool, or null (a failed check) for a type with
    // no kind or an init that failed.
    static Projectile* create(ProjectileType type, int level, engine::Vec2 point, float height);
    // Returns a projectile made by create to the pool.
    static void destroy(Projectile* projectile);

    virtual ~Projectile() = default;
    virtual bool init(ProjectileType type, int level, engine::Vec2 point, float height);
    // The row of the projectile table its shooter names; the shooters read its speed.
    virtual void setBuildingEntryWithName(const std::string& name);
    virtual void setEffectEntryWithName(const std::string& name);
    // Ending tells the view it hit and ended.
    virtual void setState(ProjectileState state);
    virtual void setFlyingType(ProjectileFlyingType type) { flyingType_ = type; }
    // One 0.025 s step: the impact once the last step is reached, else one step of the flight.
    virtual void updateState(float dt);
    virtual bool isEnded() const { return state_ == PROJECTILE_STATE_ENDED; }
    virtual ProjectileType getType() const = 0;
    virtual int getLevel() const { return level_; }
    virtual void setLevel(int level) { level_ = level; }
    virtual int getId() const { return id_; }
    virtual void setId(int id) { id_ = id; }
    virtual IProjectileObserver* getProjectileObserver() const { return observer_; }
    virtual void setProjectileObserver(IProjectileObserver* observer) { observer_ = observer; }
    virtual void takeStep() {}
    virtual bool isTheLastStep() { return true; }
    // Whether the kind needs its projectile table row (its speed); one without it ends at once.
    // A kind whose shooter gives its speed flies without one.
    virtual bool readsProjectileRow() const { return true; }

    // Tells the view and stores the position (the height is the kind's own).
    void setMapPos(engine::Vec2 p, float z);
    engine::Vec2 getMapPos() const { return mapPos_; }
    float getHeight() const { return height_; }
    ProjectileState getState() const { return state_; }
    ProjectileFlyingType getFlyingType() const { return flyingType_; }
    ProjectileEntry* getProjectileEntry() const { return entry_; }
    SpellEntry* getSpellEntry() const { return spellEntry_; }
    // The Speed column of the row, 0 without a row.
    float getEntrySpeed() const;

protected:
    Projectile() = default;
    Projectile(const Projectile&) = delete;
    Projectile& operator=(const Projectile&) = delete;

    // What the kind does when it arrives (before it ends).
    virtual void impact() {}
    // Ends without an impact, with a log line naming why.
    void abandon(const char* why);

    int level_ = 0;
    int id_ = 0;
    ProjectileEntry* entry_ = nullptr;
    SpellEntry* spellEntry_ = nullptr;
    IProjectileObserver* observer_ = nullptr;
    engine::Vec2 mapPos_;
    float height_ = 0;
    ProjectileState state_ = PROJECTILE_STATE_FLYING;
    ProjectileFlyingType flyingType_ = PROJECTILE_FLYING_NONE;
};

// Slots of the projectile pool: every kind fits (checked where the kinds are made).
inline constexpr size_t kProjectileSlotSize = 144;

class ProjectilePool : public ObjectPoolWithSize<kProjectileSlotSize, 64> {
public:
    static ProjectilePool* getInstance();
};

}  // namespace Game

namespace Game {

// The angle in degrees (0..360) the cannon's barrel turns to from `from` to `to` (map points):
// the scene angle against the x axis, a full turn minus it when `to` is not below `from`.
float barrelAngleDegrees(engine::Vec2 from, engine::Vec2 to);
// The angle the x-bow bolt and the tesla bolt are drawn at (degrees) from `from` toward `to`.
float boltAngleDegrees(engine::Vec2 from, engine::Vec2 to);

}  // namespace Game
