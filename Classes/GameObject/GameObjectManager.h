// The view factory: makes the views the mode managers and the building views ask for.
#pragma once

#include "Base/Common/SingletonManager.h"

namespace Game {

class AmazingCircle;

class GameObjectManager : public Base::Singleton<GameObjectManager> {
public:
    // The attack-range ring with a minimum-range ratio; null when it cannot be made.
    AmazingCircle* createAmazingCircle(float ratio);
    // PENDING: the views of buildings, troops, heroes, projectiles, obstacles and the relics.
};

}  // namespace Game
