#include "Village/Building/BuildingKinds.h"

#include "DataManager/BuildingTable.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/Ports/VillageScenePort.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"

namespace Game {

namespace {

float squared(float v) { return v * v; }

}  // namespace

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

void SpellForgeBuilding::setBuildingState(BuildingState state) {
    Building::setBuildingState(state);
    if (observer_) observer_->onChangeBuildingAnimationWithState(state);
}

bool CannonBuilding::init(Village* village, unsigned short id, unsigned char level, short x, short y) {
    if (!BuildingOfType::init(village, id, level, x, y)) return false;
    loaded_ = true;
    angle_ = 0;
    cannonState_ = 0;
    reloadTimer_ = 0;
    rangeSquared_ = squared(getEntry()->AttackRange);
    return true;
}

template <BuildingType T>
bool TowerWithUnitOnTop<T>::init(Village* village, unsigned short id, unsigned char level, short x, short y) {
    if (!BuildingOfType<T>::init(village, id, level, x, y)) return false;
    this->loaded_ = true;
    fired_ = false;
    turned_ = false;
    facingX_ = DIRECTION_X_RIGHT;
    facingY_ = DIRECTION_Y_DOWN;
    rangeSquared_ = squared(this->getEntry()->AttackRange);
    return true;
}

template class TowerWithUnitOnTop<kBuildingArcherTower>;
template class TowerWithUnitOnTop<kBuildingWizardTower>;

bool AirDefenseBuilding::init(Village* village, unsigned short id, unsigned char level, short x, short y) {
    if (!BuildingOfType::init(village, id, level, x, y)) return false;
    loaded_ = true;
    reloadTimer_ = 0;
    shotInterval_ = static_cast<float>(getEntry()->AttackSpeed) / 1000.0f;
    rangeSquared_ = squared(getEntry()->AttackRange);
    return true;
}

bool XBowBuilding::init(Village* village, unsigned short id, unsigned char level, short x, short y) {
    if (!BuildingOfType::init(village, id, level, x, y)) return false;
    mode_ = XBOW_ATTACK_GROUND;
    rangeSquared_ = squared(getEntry()->AttackRange);
    return true;
}

bool TeslaTowerBuilding::init(Village* village, unsigned short id, unsigned char level, short x, short y) {
    if (!BuildingOfType::init(village, id, level, x, y)) return false;
    loaded_ = true;
    teslaState_ = 0;
    reloadTimer_ = 0;
    rangeSquared_ = squared(getEntry()->AttackRange);
    return true;
}

}  // namespace Game
