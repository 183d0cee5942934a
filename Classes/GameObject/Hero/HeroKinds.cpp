/*
 * Chooses the view class for a hero type and builds the one kind that needs extra work, the hero
 * with a particle aura. HeroSprite::create calls createHeroKindSprite and then adds the level and
 * the bar itself.
 */
#include "GameObject/Hero/HeroKinds.h"

#include "Base/FailedCheck.h"
#include "engine/fx/particle_system.h"

namespace Game {

namespace {
const char* const kAuraParticles = "particle/ruvenEffects.plist";
constexpr float kAuraLift = 0.3f;
constexpr int kAuraZ = -10;  // behind the hero
}  // namespace

HeroDRVSprite* HeroDRVSprite::create(int level) {
    auto* view = new HeroDRVSprite();
    // Until manage is called, this function owns the view, so a failed init deletes it directly.
    if (!view->initWithHeroTypeLevel(kHeroDoRuVen, level)) {
        delete view;
        return nullptr;
    }
    engine::manage(view);
    // Comes after the init because the aura's height is taken from the frame size of the loaded
    // figure.
    view->addAura();
    return view;
}

void HeroDRVSprite::addAura() {
    aura_ = engine::fx::ParticleSystem::create(kAuraParticles);
    // A missing particle file costs just the aura; create still returns the hero.
    if (!GAME_CHECK_MSG(aura_, "ruvenEffects")) return;
    aura_->setPositionType(engine::fx::ParticlePositionType::Grouped);
    // A frame 100 high puts the aura at y 30.
    aura_->setPosition(engine::Vec2(0, getFrameSize().height * kAuraLift));
    addChild(aura_, kAuraZ);
}

HeroSprite* createHeroKindSprite(HeroType type, int level) {
    switch (type) {
        case kHeroPavoLoSet:
            return HeroPLSSprite::create(level);
        case kHeroNeBoDar:
            return HeroNBDSprite::create(level);
        case kHeroDoRuVen:
            return HeroDRVSprite::create(level);
        case kHeroKoTaMir:
            return HeroKTMSprite::create(level);
        case kHeroFenTor:
            return HeroFTSprite::create(level);
        default:
            return nullptr;
    }
}

}  // namespace Game
