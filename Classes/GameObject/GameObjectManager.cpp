#include "GameObject/GameObjectManager.h"

#include "GameObject/Misc/AmazingCircle.h"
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

}  // namespace Game
