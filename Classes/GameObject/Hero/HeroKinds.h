// One view class per hero kind: the kind fixes the type (and with it the strike, re-arm and
// wind-up frames of the model's timing); DoRuVen carries an aura.
#pragma once

#include "GameObject/Hero/HeroSprite.h"

namespace engine::fx {
class ParticleSystem;
}

namespace Game {

template <HeroType Type>
class HeroKindSprite : public HeroSprite {
public:
    static HeroKindSprite* create(int level) {
        auto* view = new HeroKindSprite();
        if (!view->initWithHeroTypeLevel(Type, level)) {
            delete view;
            return nullptr;
        }
        return engine::manage(view);
    }
};

using HeroPLSSprite = HeroKindSprite<kHeroPavoLoSet>;
using HeroNBDSprite = HeroKindSprite<kHeroNeBoDar>;
using HeroKTMSprite = HeroKindSprite<kHeroKoTaMir>;
using HeroFTSprite = HeroKindSprite<kHeroFenTor>;

class HeroDRVSprite : public HeroSprite {
public:
    static HeroDRVSprite* create(int level);
    engine::fx::ParticleSystem* getAura() const { return aura_; }

private:
    void addAura();

    engine::fx::ParticleSystem* aura_ = nullptr;
};

// The kind's view at the level, without its bar; null for another type or without the sheet.
HeroSprite* createHeroKindSprite(HeroType type, int level);

}  // namespace Game
