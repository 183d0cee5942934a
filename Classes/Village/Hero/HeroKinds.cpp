#include "Village/Hero/HeroKinds.h"

#include "DataManager/CharacterTable.h"

namespace Game {

bool HeroKind::init(Village* village, HeroType type, uint8_t level, engine::Vec2 mapPos) {
    if (!Hero::init(village, type, level, mapPos)) return false;
    cycleTimer_ = 0;
    attackInterval_ = getHeroAiCDTime();
    return true;
}

bool HeroDoRuVen::init(Village* village, HeroType type, uint8_t level, engine::Vec2 mapPos) {
    if (!HeroKind::init(village, type, level, mapPos)) return false;
    height_ = kFlightHeight;
    return true;
}

}  // namespace Game
