// The five heroes: three melee fighters, KoTaMir who shoots bolts, and DoRuVen, a flying healer.
// Each adds the attack-cycle timer and the attack interval ("AttackSpeed" / 1000 s).
#pragma once

#include "Village/Hero/Hero.h"

namespace Game {

// What every kind adds to the hero.
class HeroKind : public Hero {
public:
    bool init(Village* village, HeroType type, uint8_t level, engine::Vec2 mapPos) override;
    float getCycleTimer() const { return cycleTimer_; }
    float getAttackInterval() const { return attackInterval_; }

protected:
    float cycleTimer_ = 0;
    float attackInterval_ = 0;
};

class HeroPavoLoSet final : public HeroKind {};
class HeroNeBoDar final : public HeroKind {};
class HeroFenTor final : public HeroKind {};
class HeroKoTaMir final : public HeroKind {};

class HeroDoRuVen final : public HeroKind {
public:
    static constexpr float kFlightHeight = 180;
    bool init(Village* village, HeroType type, uint8_t level, engine::Vec2 mapPos) override;
};

}  // namespace Game
