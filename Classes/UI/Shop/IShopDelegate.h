// What the shop asks of the mode that can place what it sells: buying a building starts there.
#pragma once

#include "Base/GameTypes.h"

namespace Game {

class IShopDelegate {
public:
    virtual ~IShopDelegate() = default;
    virtual void beginBuyBuilding(BuildingType type) = 0;
};

}  // namespace Game
