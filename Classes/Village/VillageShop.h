// The building shop of the home village: one list of exhibits per shop group with counts and
// quotas from the town-hall level, the buildable counts of the shop badge, the next town-hall
// level's additions, and whether one more building of a type may be bought.
#pragma once

#include <cstdint>
#include <functional>

#include "Village/BuildingExhibit.h"
#include "Village/State/BuildingSet.h"

namespace Game {

class VillageShop {
public:
    // Whether the village holds an amount of a resource (prompting when asked): the resources'
    // answer, which the shop only asks.
    using JudgeResource = std::function<bool(uint8_t type, uint32_t amount, bool prompt)>;

    VillageShop(BuildingShop& shop, const BuildingSet& buildings) : shop_(shop), buildings_(buildings) {}

    void makeBuildingExhibit();
    void makeBuildingExhibit(uint8_t type);
    BuildingExhibitList& getBuildingExhibit(uint8_t group) { return shop_.exhibits[group]; }
    static BuildingExhibit* findBuildingExhibit(uint8_t type, BuildingExhibitList& list);
    uint32_t openBuildingNumber();
    static uint32_t openBuildingNumber(const BuildingShop& shop, uint8_t group);
    BuildingExhibitList& getNextLevelBuildingExhibit();
    bool itemCanBuy(uint8_t type, const JudgeResource& judgeResource);

private:
    BuildingShop& shop_;
    const BuildingSet& buildings_;
};

}  // namespace Game
