/*
 * Makes spell views by turning a type and level into a layout file name and hanging the effect
 * read from it under the view. MagicProjectileSprite::create picks the class, make sets the type
 * and runs the initialisation, and initEffect loads and adjusts the effect; a failure on the way
 * gives null. The same naming function also feeds a table of twenty layouts, which is registered
 * as effect windows during static initialisation.
 */
#include "GameObject/Projectile/SpellProjectileSprites.h"

#include <array>
#include <cstdio>
#include <utility>

#include "GameObject/MagicProjectileEffectSprite.h"
#include "Widgets/WindowRegistry.h"

namespace Game {

// The level is not checked here: level 9 of the heal spell gives spell_heal_level9.ccbi, and a
// missing file shows only when it is loaded. The thunder files have no "level" in their names.
std::string MagicProjectileSprite::layoutFileOf(ProjectileType type, int level) {
    const char* pattern = nullptr;
    switch (type) {
        case kProjectileThunder:
            pattern = "spell_thunder%d.ccbi";
            break;
        case kProjectileHeal:
            pattern = "spell_heal_level%d.ccbi";
            break;
        case kProjectileHaste:
            pattern = "spell_haste_level%d.ccbi";
            break;
        case kProjectileJump:
            pattern = "spell_jump_level%d.ccbi";
            break;
        default:
            return {};
    }
    char name[64];
    std::snprintf(name, sizeof name, pattern, level);
    return name;
}

// The type has to be set before initEffect, which builds the file name from it. A failed view is
// deleted before manage has seen it, so nothing else holds it.
template <class T>
MagicProjectileSprite* MagicProjectileSprite::make(ProjectileType type, int level) {
    auto* view = new T();
    view->type_ = type;
    if (!view->init() || !view->initEffect(level)) {
        delete view;
        return nullptr;
    }
    return engine::manage(view);
}

MagicProjectileSprite* MagicProjectileSprite::create(ProjectileType type, int level) {
    switch (type) {
        case kProjectileThunder:
            return make<ThunderMagicProjectileSprite>(type, level);
        case kProjectileHeal:
            return make<HealMagicProjectileSprite>(type, level);
        case kProjectileHaste:
            return make<HasteMagicProjectileSprite>(type, level);
        case kProjectileJump:
            return make<JumpMagicProjectileSprite>(type, level);
        default:
            return nullptr;
    }
}

bool MagicProjectileSprite::initEffect(int level) {
    engine::Node* effect = MagicProjectileEffectSprite::initWithSpellEffectName(
        layoutFileOf(static_cast<ProjectileType>(type_), level));
    if (!effect) return false;
    // Heal and jump layouts are pinned by their lower left corner, haste is doubled in size, and
    // thunder stays as it was read.
    switch (type_) {
        case kProjectileHeal:
        case kProjectileJump:
            effect->setAnchorPoint(engine::Vec2(0, 0));
            break;
        case kProjectileHaste:
            effect->setScale(2.0f);
            effect->setPosition(engine::Vec2(0, 0));
            break;
        default:
            break;
    }
    addChild(effect);
    // A plain pointer without a reference of its own; it stays valid through the child link, so
    // removing that child must also clear it.
    effectNode_ = effect;
    return true;
}

namespace {

// The spells' area layouts, one per spell type and level of the spell table (levels 1 to 5),
// registered as generated entries.
constexpr int kSpellTypes = 4, kSpellLevels = 5, kSpellLayouts = kSpellTypes * kSpellLevels;

// Built on first use, which makes it usable during static initialisation, and kept until the
// program ends, so the c_str() pointers given to the registry stay valid.
const std::array<std::string, kSpellLayouts>& spellLayoutNames() {
    static const std::array<std::string, kSpellLayouts> names = [] {
        std::array<std::string, kSpellLayouts> n;
        for (int i = 0; i < kSpellLayouts; ++i) {
            // Levels run fastest: index 7 gives type 7 / 5 + 1 = 2 and level 7 % 5 + 1 = 3. This
            // relies on the spell types being numbered 1 to 4 without a gap.
            std::string file = MagicProjectileSprite::layoutFileOf(
                static_cast<ProjectileType>(i / kSpellLevels + 1), i % kSpellLevels + 1);
            n[i] = file.substr(0, file.rfind('.'));
        }
        return n;
    }();
    return names;
}

// The opener takes no arguments, so the index is baked in as a template parameter and each layout
// gets a function of its own.
template <size_t I>
engine::Node* openSpellLayout() {
    return MagicProjectileEffectSprite::initWithSpellEffectName(spellLayoutNames()[I] + ".ccbi");
}

template <size_t... I>
bool registerSpellLayouts(std::index_sequence<I...>) {
    (registerWindow(windowEntryOf<MagicProjectileEffectSprite>(nullptr, spellLayoutNames()[I].c_str(),
                                                               WindowKind::Effect, openSpellLayout<I>,
                                                               {MagicProjectileEffectSprite::kTimeline})),
     ...);
    return true;
}

// Exists for its initialiser, which runs the registration; the value itself is not read.
[[maybe_unused]] const bool s_spellLayoutsRegistered =
    registerSpellLayouts(std::make_index_sequence<kSpellLayouts>());

}  // namespace

}  // namespace Game
