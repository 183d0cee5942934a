// The five heroes: three melee fighters, KoTaMir who shoots bolts, and DoRuVen, a flying healer.
// Each adds the attack-cycle timer and the attack interval ("AttackSpeed" / 1000 s), and times
// its blows by the frames of its attack animation as the model's cursor shows them (the timing
// service's): the wind-up, the frame the blow lands on, the frame after it. A battle therefore
// strikes alike with or without the heroes' views.
#pragma once

#include "Village/Hero/Hero.h"

namespace Game {

// What every kind adds to the hero: the attack states of the melee heroes and KoTaMir.
class HeroKind : public Hero {
public:
    bool init(Village* village, HeroType type, uint8_t level, engine::Vec2 mapPos) override;
    void updateStateAttackStandByForBattle(float dt) override;
    void updateStateAttack(float dt) override;
    float getCycleTimer() const { return cycleTimer_; }
    float getAttackInterval() const { return attackInterval_; }

protected:
    // The blow on the fire frame once, re-armed by the frame after it; the wind-up sound on every
    // update that shows the wind-up frame.
    void strikeOnFrames();
    // Both timers back to 0, the blow with its sound, the fired flag set.
    virtual void strike();
    // The sounds of the wind-up frame and of the blow; 0: none.
    virtual int windUpSound() const { return 0; }
    virtual int strikeSound() const { return 0; }

    float cycleTimer_ = 0;
    float attackInterval_ = 0;
};

class HeroPavoLoSet final : public HeroKind {
    int windUpSound() const override { return 119; }
    int strikeSound() const override { return 120; }
};

class HeroNeBoDar final : public HeroKind {
public:
    void updateStateAttack(float dt) override;

private:
    int windUpSound() const override { return 122; }
    int strikeSound() const override { return 123; }
};

class HeroFenTor final : public HeroKind {
    int windUpSound() const override { return 119; }
    int strikeSound() const override { return 120; }
};

class HeroKoTaMir final : public HeroKind {
public:
    // A bolt (18) from height 100: fixed at a building or a standing target, homing at a walker.
    void attackTarget() override;

private:
    int strikeSound() const override { return 125; }
};

class HeroDoRuVen final : public HeroKind {
public:
    static constexpr float kFlightHeight = 180;
    bool init(Village* village, HeroType type, uint8_t level, engine::Vec2 mapPos) override;
    void updateStateWalkForBattle(float dt) override;
    void updateStateAttackStandByForBattle(float dt) override;
    void updateStateAttack(float dt) override;
    // Straight toward the target by "MoveSpeed" / 30 map units an update.
    void takeStepForBattle();
    // A heal shot (19) from 200 above its flight: the area rule when attacking, the patient's
    // when defending.
    void attackTarget() override;
    // A patient in need: its path, or standing by without one.
    void findHealingTarget();

private:
    void strike() override;
};

}  // namespace Game
