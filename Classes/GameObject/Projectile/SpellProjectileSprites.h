// The views of the four spells: each holds the animated area of its layout file by level and is
// not made when the file gives nothing.
#pragma once

#include <string>

#include "GameObject/Projectile/ProjectileSprite.h"

namespace Game {

class MagicProjectileSprite : public ProjectileSprite {
public:
    // The layout file of a spell type at a level ("spell_thunder2.ccbi"); empty for another type.
    static std::string layoutFileOf(ProjectileType type, int level);
    // The view of a spell type 1 to 4 at a level; null without its layout.
    static MagicProjectileSprite* create(ProjectileType type, int level);

    // Adds the level's effect node with the kind's adjustments; false without one.
    virtual bool initEffect(int level);
    engine::Node* getEffect() const { return effectNode_; }

protected:
    template <class T>
    static MagicProjectileSprite* make(ProjectileType type, int level);

    engine::Node* effectNode_ = nullptr;
};

class ThunderMagicProjectileSprite : public MagicProjectileSprite {};
class HealMagicProjectileSprite : public MagicProjectileSprite {};
class HasteMagicProjectileSprite : public MagicProjectileSprite {};
class JumpMagicProjectileSprite : public MagicProjectileSprite {};

}  // namespace Game
