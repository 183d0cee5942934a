// A hero of a village: its type and level, where it stands, its hit points and the throne it
// guards. The path finder, the target choosers and the troops read these fields.
// PENDING: the hero's state machine, view and regeneration come with the heroes.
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

    // ---- battle side: the trained extras the battle's rules add, the deployed mark, the target ----
    // Extra damage per second on every hit, and against resource buildings (class 3), defences
    // (class 4) and heroes.
    unsigned getExtraDamage() const { return extraDamage_; }
    void setExtraDamage(unsigned v) { extraDamage_ = v; }
    unsigned getExtraDamageResource() const { return extraDamageResource_; }
    void setExtraDamageResource(unsigned v) { extraDamageResource_ = v; }
    unsigned getExtraDamageDefense() const { return extraDamageDefense_; }
    void setExtraDamageDefense(unsigned v) { extraDamageDefense_ = v; }
    unsigned getExtraDamageHero() const { return extraDamageHero_; }
    void setExtraDamageHero(unsigned v) { extraDamageHero_ = v; }
    // The extra against this target: by building class, against a hero; 0 for anything else.
    unsigned getExtraDamage(ITargetObject* target) const;
    // Taken out of the army for the current battle (the attacker's hero is on the map).
    bool getIsDeployed() const { return deployed_; }
    void setIsDeployed(bool deployed) { deployed_ = deployed; }
    ITargetObject* getTarget() const { return target_; }
    void setTarget(ITargetObject* target) { target_ = target; }
    // Drops the target and goes idle, to look for another.
    void resetTarget();

    // ---- around battles and replays ----
    // The hit points a replay must leave: saved before it, restored after it.
    unsigned getBeforePlayBackHp() const { return beforePlayBackHp_; }
    void setBeforePlayBackHp(unsigned hp) { beforePlayBackHp_ = hp; }
    // The trained abilities a deployment carries (the tape's order).
    struct Training {
        uint32_t extraDamage = 0;
        uint32_t extraHp = 0;
        uint32_t extraVsHero = 0;
        uint32_t extraVsDefence = 0;
        uint32_t extraVsResource = 0;
    };
    Training getTraining() const {
        return {extraDamage_, extraHP_, extraDamageHero_, extraDamageDefense_, extraDamageResource_};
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
    unsigned extraDamage_ = 0;
    unsigned extraDamageResource_ = 0;
    unsigned extraDamageDefense_ = 0;
    unsigned extraDamageHero_ = 0;
    bool deployed_ = false;
    ITargetObject* target_ = nullptr;
    unsigned beforePlayBackHp_ = 0;
};

}  // namespace Game
