#include "GameObject/GameObjectManager.h"

#include "GameObject/Misc/AmazingCircle.h"

namespace Game {

AmazingCircle* GameObjectManager::createAmazingCircle(float ratio) { return AmazingCircle::create(ratio); }

}  // namespace Game
