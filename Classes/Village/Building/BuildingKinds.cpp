/*
 * Adds the behaviour that walls, army camps, laboratories and spell forges have beyond the shared
 * building base. Their overrides run the base step first and then one step of their own, so the
 * extra step sees a building whose base part is already updated. Camp selection goes out through
 * the village scene by building id, while wall and forge changes go to the observer if one is
 * attached. A compile-time check also ties the size of the kinds to the pool's slot.
 */
#include "Village/Building/BuildingKinds.h"

#include "DataManager/BuildingTable.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/Ports/VillageScenePort.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"

namespace Game {

// Every kind fits the building pool's slot.
static_assert(
    sizeof(TownHallBuilding) <= kBuildingSlotSize && sizeof(WallBuilding) <= kBuildingSlotSize &&
        sizeof(GoldCollectorBuilding) <= kBuildingSlotSize &&
        sizeof(GoldStorageBuilding) <= kBuildingSlotSize &&
        sizeof(ElixirCollectorBuilding) <= kBuildingSlotSize &&
        sizeof(ElixirStorageBuilding) <= kBuildingSlotSize && sizeof(BarrackBuilding) <= kBuildingSlotSize &&
        sizeof(LaboratoryBuilding) <= kBuildingSlotSize && sizeof(CannonBuilding) <= kBuildingSlotSize &&
        sizeof(ArcherTowerBuilding) <= kBuildingSlotSize && sizeof(ArmyCampBuilding) <= kBuildingSlotSize &&
        sizeof(WizardTowerBuilding) <= kBuildingSlotSize && sizeof(AirDefenseBuilding) <= kBuildingSlotSize &&
        sizeof(MortarBuilding) <= kBuildingSlotSize && sizeof(ClanCastleBuilding) <= kBuildingSlotSize &&
        sizeof(SpellForgeBuilding) <= kBuildingSlotSize && sizeof(XBowBuilding) <= kBuildingSlotSize &&
        sizeof(TeslaTowerBuilding) <= kBuildingSlotSize && sizeof(HeroThroneBuilding) <= kBuildingSlotSize &&
        sizeof(HutBuilding) <= kBuildingSlotSize && sizeof(PumpkinBombGroupBuilding) <= kBuildingSlotSize,
    "a building kind outgrew the pool's slot");

// The base init has to succeed first, because the sprite position is copied from the map position
// it sets up. On failure the wall's own fields are left untouched.
bool WallBuilding::init(Village* village, unsigned short id, unsigned char level, short x, short y) {
    if (!BuildingOfType::init(village, id, level, x, y)) return false;
    inARowSelected_ = false;
    inARowRotated_ = false;
    spriteMapPos_ = getMapPos();
    return true;
}

void WallBuilding::onChangeWallSelectIndicatorPos() {
    if (observer_) observer_->onChangeWallSelectIndicatorPos();
}

// Diagonal neighbours do not count: a wall at (10, 10) looks only at (9, 10), (11, 10), (10, 9)
// and (10, 11). Without a home village it counts as alone.
bool WallBuilding::isWallStandAlone() const {
    if (!homeVillage) return true;
    const Base::IntPoint2D t = getTilePos();
    static constexpr int kSides[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& s : kSides) {
        const Building* b = homeVillage->getBuilding(Base::IntPoint2D(t.x + s[0], t.y + s[1]));
        if (b && b->getBuildingType() == kBuildingWall) return false;
    }
    return true;
}

void ArmyCampBuilding::select() {
    Building::select();
    villageScene().showCampUnitAnimation(getId());
}

void ArmyCampBuilding::drop() {
    Building::drop();
    villageScene().resetCampUnitState(getId());
}

bool LaboratoryBuilding::init(Village* village, unsigned short id, unsigned char level, short x, short y) {
    if (!BuildingOfType::init(village, id, level, x, y)) return false;
    laboratoryVillage_ = village;
    return true;
}

// The state is stored before the observer hears of it, so a view that reads the building back gets
// the new state.
void SpellForgeBuilding::setBuildingState(BuildingState state) {
    Building::setBuildingState(state);
    if (observer_) observer_->onChangeBuildingAnimationWithState(state);
}

}  // namespace Game
