/*
 * Builds a hero's shadow from one static picture, without animation.
 */
#include "GameObject/Hero/HeroShadowSprite.h"

namespace Game {

bool HeroShadowSprite::init() { return initWithStaticSpriteFile("UnitShadow.png"); }

}  // namespace Game
