// A hero of a village: its type and level, where it stands, its hit points and the throne it
// guards. The path finder, the target choosers and the troops read these fields.
// PENDING: the hero's state machine, view, regeneration and trained values come with the heroes.
#pragma once

#include <cstdint>

#include "Base/GameTypes.h"
#include "Village/Building/ITargetObject.h"
#include "engine/geometry.h"

namespace Game {

class Village;
struct HeroEntry;

class Hero final : public ITargetObject {
public:
    // A hero of the type and level, or null (one log line) when the pair has no table row.
    static Hero* create(Village* village, HeroType type, int level, engine::Vec2 mapPos);
    Hero(const Hero&) = delete;
    Hero& operator=(const Hero&) = delete;

    // ---- ITargetObject ----
    int getSelfTargetObjectType() const override { return kHero; }
    Hero* asHero() override { return this; }
    bool isDestroyed() const override { return destroyed_ || currentHP_ == 0; }
    engine::Vec2 getMapPos() const override { return mapPos_; }

    Village* getVillage() const { return village_; }
    HeroType getType() const { return type_; }
    uint8_t getLevel() const { return level_; }
    HeroEntry* getEntry() const { return entry_; }
    void setMapPos(engine::Vec2 p) { mapPos_ = p; }
    unsigned getCurrentHP() const { return currentHP_; }
    void setCurrentHP(unsigned hp) { currentHP_ = hp; }
    // The trained hit points above the row's "Maxhp".
    unsigned getExtraHP() const { return extraHP_; }
    void setExtraHP(unsigned hp) { extraHP_ = hp; }
    unsigned getMaxHP() const;
    bool getIsFullHP() const { return currentHP_ >= getMaxHP(); }
    uint16_t getThroneID() const { return throneId_; }
    void setThroneID(uint16_t id) { throneId_ = id; }
    void setDestroyed(bool destroyed) { destroyed_ = destroyed; }
    bool getIsFlying() const;
    // An attacker's hero: its village is the home village.
    bool isOffensiveHero() const;
    // The action state the troops read (1 walking).
    int getActionState() const { return actionState_; }
    void setActionState(int state) { actionState_ = state; }

    // ---- around battles and replays ----
    // The hit points a replay must leave: saved before it, restored after it.
    unsigned getBeforePlayBackHp() const { return beforePlayBackHp_; }
    void setBeforePlayBackHp(unsigned hp) { beforePlayBackHp_ = hp; }
    // Taken out of the army for the current battle.
    bool getIsDeployed() const { return deployed_; }
    void setIsDeployed(bool deployed) { deployed_ = deployed; }
    // The trained abilities a deployment carries (the tape's order).
    struct Training {
        uint32_t extraDamage = 0;
        uint32_t extraHp = 0;
        uint32_t extraVsHero = 0;
        uint32_t extraVsDefence = 0;
        uint32_t extraVsResource = 0;
    };
    Training getTraining() const {
        return {extraDamage_, extraHP_, extraVsHero_, extraVsDefence_, extraVsResource_};
    }
    void setTraining(const Training& t);

private:
    Hero() = default;

    Village* village_ = nullptr;
    HeroType type_ = kHeroPavoLoSet;
    uint8_t level_ = 1;
    HeroEntry* entry_ = nullptr;
    engine::Vec2 mapPos_;
    unsigned currentHP_ = 0;
    unsigned extraHP_ = 0;
    uint16_t throneId_ = 0;
    bool destroyed_ = false;
    int actionState_ = 0;
    unsigned beforePlayBackHp_ = 0;
    bool deployed_ = false;
    uint32_t extraDamage_ = 0;
    uint32_t extraVsHero_ = 0;
    uint32_t extraVsDefence_ = 0;
    uint32_t extraVsResource_ = 0;
};

}  // namespace Game
