#include "GameObject/GameObjectManager.h"

#include "GameObject/Misc/AmazingCircle.h"
#include "GameObject/Misc/DeathSprite.h"
#include "GameObject/Misc/UnitRemains.h"
#include "Village/CosmeticRandom.h"
#include "engine/sprite.h"

namespace Game {

AmazingCircle* GameObjectManager::createAmazingCircle(float ratio) { return AmazingCircle::create(ratio); }

const char* GameObjectManager::relicFrameOf(int draw) {
    if (draw <= 30) return "Relic_2.png";
    if (draw <= 60) return "Relic_1.png";
    return "Relic_0.png";
}

engine::Sprite* GameObjectManager::createBuildingRelic(BuildingType, int) {
    const int draw = static_cast<int>(cosmeticRandom().fraction() * 100);
    return engine::Sprite::createWithFrameName(relicFrameOf(draw));
}

UnitShadowSprite* GameObjectManager::createUnitShadow() { return UnitShadowSprite::create(); }
OnMapSprite* GameObjectManager::createHeroShadow() { return UnitShadowSprite::create(); }
UnitTombStoneSprite* GameObjectManager::createUnitTombStone() { return UnitTombStoneSprite::create(); }
UnitGhostSprite* GameObjectManager::createUnitGhost() { return UnitGhostSprite::create(); }
DeathSprite* GameObjectManager::createDeathSprite() { return DeathSprite::create(); }
ClanTowerSprite* GameObjectManager::createClanTower() { return ClanTowerSprite::create(); }

}  // namespace Game
