/*
 * Makes units in pool slots and keeps their basic state: table row, hit points, facing, spell bits
 * and animation cursor. create picks the class by type and init fills it from the row; a failed
 * init gives the slot back, so a caller gets a ready unit or null. Damage, speed and hit point
 * limits are read from entry_, which init must find before anything else is set. Changes of state,
 * direction and hit points are passed on through observer_, which may be null and is dropped at
 * death.
 */
#include "Village/Unit/Unit.h"

#include <cmath>
#include <string>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/IdCounter.h"
#include "Village/Unit/UnitKinds.h"
#include "Village/Unit/WorkerUnits.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr const char* kSourcePath = "jni/../../Classes/Village/Unit/Unit.cpp";

IdCounter unitIds("Unit::create", 1);

template <class T>
Unit* make(UnitPool* pool) {
    static_assert(sizeof(T) <= kUnitSlotSize, "a unit kind does not fit the unit pool's slot");
    return pool->alloc<T>();
}

}  // namespace

UnitPool* UnitPool::getInstance() {
    static UnitPool* pool = new UnitPool();
    return pool;
}

uint16_t nextUnitId() { return unitIds.next(); }

Unit* Unit::create(Village* village, UnitType type, int level, engine::Vec2 mapPos) {
    UnitPool* pool = UnitPool::getInstance();
    Unit* u = nullptr;
    switch (type) {
        case kUnitBarbarian:
            u = make<BarbarianUnit>(pool);
            break;
        case kUnitArcher:
            u = make<ArcherUnit>(pool);
            break;
        case kUnitGoblin:
            u = make<GoblinUnit>(pool);
            break;
        case kUnitGiant:
            u = make<GiantUnit>(pool);
            break;
        case kUnitWallBreaker:
            u = make<WallBreakerUnit>(pool);
            break;
        case kUnitBalloonGoblin:
            u = make<BalloonGoblinUnit>(pool);
            break;
        case kUnitWizard:
            u = make<WizardUnit>(pool);
            break;
        case kUnitHealer:
            u = make<HealerUnit>(pool);
            break;
        case kUnitTolvak:
            u = make<TolvakUnit>(pool);
            break;
        case kUnitDragon:
            u = make<DragonUnit>(pool);
            break;
        case kUnitBuilder:
            u = make<BuilderUnit>(pool);
            break;
        case kUnitFarmer:
            u = make<FarmerUnit>(pool);
            break;
        default:
            engine::log("Unit::create: no unit of type %d\n", static_cast<int>(type));
            return nullptr;
    }
    // init is virtual, so a flying kind sets its height here too. On failure the slot must be
    // released at once, since the caller gets null and has nothing to destroy.
    if (!u->init(village, type, static_cast<uint8_t>(level), mapPos)) {
        pool->release(u);
        return nullptr;
    }
    return u;
}

void Unit::destroy(Unit* unit) { UnitPool::getInstance()->release(unit); }

bool Unit::init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) {
    entry_ = findCharacter(static_cast<uint32_t>(type), level);
    if (!entry_) {
        engine::log("Unit::init: no row for unit %d level %u\n", static_cast<int>(type),
                    static_cast<unsigned>(level));
        engine::failedCheck(kSourcePath, "init", __LINE__);
        return false;
    }
    village_ = village;
    type_ = type;
    level_ = level;
    mapPos_ = mapPos;
    // The predicate answers true for an id this village already holds, which is how a number in
    // use is told from a free one. With a null village no id counts as held.
    id_ = unitIds.allocate([village](uint16_t id) { return village && village->getUnit(id); });
    // A negative value in the row becomes 0 here; cast straight to unsigned it would become a huge
    // number of hit points.
    currentHP_ = entry_->Hitpoints > 0 ? static_cast<unsigned>(entry_->Hitpoints) : 0;
    // AttackSpeed is the time between strikes in milliseconds, cut to 16 bits: 1500 gives 1.5 s,
    // while 70000 would wrap to 4464 and give 4.464 s.
    attackInterval_ = static_cast<float>(static_cast<uint16_t>(entry_->AttackSpeed)) / 1000.0f;
    switch (type) {
        case kUnitBarbarian:
            pushStrength_ = 140;
            break;
        case kUnitArcher:
            pushStrength_ = 30;
            break;
        case kUnitGoblin:
            pushStrength_ = 35;
            break;
        case kUnitWallBreaker:
            pushStrength_ = 40;
            break;
        case kUnitWizard:
            pushStrength_ = 30;
            break;
        // A kind without a strength of its own gets 0, and pushBack leaves such a unit in its
        // state.
        default:
            pushStrength_ = 0;
            break;
    }
    takeSheetTiming();
    // A view starts on the idle animation, looping, as does the model's cursor.
    animation_.loop = true;
    animation_.start(animationFor(ACTION_STATE_IDLE, DIRECTION_Y_DOWN), 1);
    return true;
}

void Unit::takeSheetTiming() {
    // Every attack animation shows the fire and the re-arm frame, hasted or not.
    takeStrikeTiming(entry_ ? entry_->Animation : "", AnimationTiming::troopFrames(type_), 1, "Unit");
}

int Unit::animationFor(ActionState state, DirectionY y) {
    // Each group of three animations runs up, middle, down, so the row is taken off the group's
    // last number: walking up is 5 - 2 = 3, walking down is 5 - 0 = 5.
    const int row = y == DIRECTION_Y_MIDDLE ? 1 : y == DIRECTION_Y_UP ? 2 : 0;
    switch (state) {
        case ACTION_STATE_IDLE:
        case ACTION_STATE_ATTACK_STANDBY:
        case ACTION_STATE_SHAKE_MOVE:
        case ACTION_STATE_STAND:
            return 8 - row;
        case ACTION_STATE_WALK:
            return 5 - row;
        case ACTION_STATE_ATTACK:
            return 2 - row;
        default:
            return -1;
    }
}

void Unit::updateAnimation() { tickAnimation("Unit"); }

bool Unit::isPlayingFireProjectileAnimFrame() const {
    const AttackFrames frames = AnimationTiming::troopFrames(type_);
    // A negative frame number means the kind has no such frame, so it must not be compared with
    // the cursor.
    return frames.fire >= 0 && animation_.frame == frames.fire;
}

bool Unit::isPlayingFireProjectielNextAnimFrame() const {
    const AttackFrames frames = AnimationTiming::troopFrames(type_);
    return frames.rearm >= 0 && animation_.frame == frames.rearm;
}

bool Unit::strikesOnFrames() const {
    return animation_.timing && AnimationTiming::troopFrames(type_).strikesOnFrames();
}

const char* Unit::getName() const { return entry_ ? entry_->getName() : ""; }

void Unit::addLevel() {
    // The level is raised before the lookup, so the row asked for is the one of the new level.
    ++level_;
    takeLevelRow(entry_, findCharacter(static_cast<uint32_t>(type_), level_));
}

int Unit::getDamageOfOneHit() const {
    if (!entry_) return 0;
    // Damage is per second, so one hit carries what the interval adds up to: 14 damage at 800 ms
    // gives 14 * 800 / 1000 = 11, the fraction dropped. The product is made in 64 bits so that it
    // cannot overflow before the division.
    return static_cast<int>(static_cast<int64_t>(static_cast<uint16_t>(entry_->AttackSpeed)) *
                            static_cast<int32_t>(entry_->Damage) / 1000);
}

bool Unit::getIsFlying() const { return entry_ && entry_->IsFlying; }

bool Unit::getIsFullHP() const { return entry_ && static_cast<int>(currentHP_) >= entry_->Hitpoints; }

bool Unit::isOffensiveUnit() const { return village_ && village_ == homeVillage; }

// hp is unsigned, so a caller must stop its subtraction at 0: a result that wraps below zero is
// clamped to full hit points.
void Unit::setCurrentHP(unsigned hp) {
    const unsigned maxHp = entry_ && entry_->Hitpoints > 0 ? static_cast<unsigned>(entry_->Hitpoints) : 0;
    if (hp > maxHp) hp = maxHp;
    // The view is told before currentHP_ is stored, so a callback that reads the unit still sees
    // the old hit points.
    if (observer_) {
        if (hp != 0) {
            observer_->onChangeHitPoint(static_cast<int>(hp), static_cast<int>(maxHp));
        } else {
            observer_->onSacrifice(mapPos_, type_);
        }
    }
    currentHP_ = hp;
    // Dropping the pointer after onRemove is what keeps a second call with 0 from telling the view
    // of the death again.
    if (isDestroyed() && observer_) {
        observer_->onRemove();
        observer_ = nullptr;
    }
}

void Unit::setActionState(ActionState state) {
    const ActionState previous = actionState_;
    actionState_ = state;
    // Setting the same state again is silent, so a state may set itself on every step without
    // restarting anything in the view.
    if (state != previous) notifyState();
}

void Unit::setDirection(DirectionX x, DirectionY y) {
    directionX_ = x;
    directionY_ = y;
    // The casts rely on create, which pairs these two types with these two classes. Unlike
    // setActionState, a direction is told even when it has not changed.
    if (type_ == kUnitBuilder) {
        static_cast<BuilderUnit*>(this)->notifyStateForBuilder();
    } else if (type_ == kUnitFarmer) {
        static_cast<FarmerUnit*>(this)->notifyStateForFarmer();
    } else {
        notifyState();
    }
}

uint16_t spelledStateOf(ProjectileType type) {
    switch (type) {
        case kProjectileHeal:
            return SPELLED_HEAL;
        case kProjectileHaste:
            return SPELLED_HASTE;
        case kProjectileJump:
            return SPELLED_JUMP;
        default:
            return 0;
    }
}

// A type without a bit gives 0 and so answers false.
bool Unit::onSpellChecked(ProjectileType type) const { return (spelledState_ & spelledStateOf(type)) != 0; }

void Unit::onSpelledEnded(ProjectileType type) {
    const uint16_t bit = spelledStateOf(type);
    if (bit == 0) {
        engine::log("This unit is not spelled");
        return;
    }
    // Ending a spell that is not on the unit changes nothing and tells the view nothing.
    if ((spelledState_ & bit) == 0) return;
    spelledState_ = static_cast<uint16_t>(spelledState_ & ~bit);
    // Haste is the one spell that leaves values behind: both boosts and the shortened frames must
    // go with its bit, or the unit would stay fast.
    if (bit == SPELLED_HASTE) {
        hasteSpeedBoost_ = 0;
        hasteDamageBoost_ = 0;
        animation_.reduction = 0;
    }
    if (observer_) observer_->onSpelledEnd();
}

bool Unit::isElevationFinished() const {
    // Sums of 1/60 s steps land a hair off 0.3 s; the rise ends on the step that reaches it.
    return !getIsFlying() || elevationElapsed_ >= kElevationSeconds - 1e-4f;
}

float COST(engine::Vec2 a, engine::Vec2 b) { return a.distance(b); }

float COST(const Base::IntPoint2D& a, const Base::IntPoint2D& b) {
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace Game
