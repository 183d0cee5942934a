#include "Village/VillageTimeWork.h"

namespace Game {

namespace {
VillageTimeWork* installedWork = nullptr;
}  // namespace

// PENDING: Building::troopTrainUpdate, spellTrainUpdate, troopResearchUpdate, spellResearchUpdate,
// getTrainTotalSeconds and TroopTrainQueue come with the buildings' training and research queues.
void VillageTimeWork::troopTrainUpdate(Building&, unsigned) {}
void VillageTimeWork::spellTrainUpdate(Building&, float) {}
void VillageTimeWork::troopResearchUpdate(Building&, unsigned) {}
void VillageTimeWork::spellResearchUpdate(Building&, unsigned) {}
unsigned VillageTimeWork::troopTrainTotalSeconds(const Building&) { return 0; }
void VillageTimeWork::troopTrainQueue(Building&) {}

// PENDING: CannonBuilding::setCannonState(1) and MortarBuilding::updateStateForBuild come with the
// defences.
void VillageTimeWork::cannonAtHome(Building&) {}
void VillageTimeWork::mortarAtHome(Building&, float) {}

// PENDING: Hero::updateForResume, the hero's view (getObserver) and Hero::updateStateForBuild come
// with the heroes.
void VillageTimeWork::heroUpdateForResume(Hero&) {}
bool VillageTimeWork::heroHasView(const Hero&) { return false; }
void VillageTimeWork::heroUpdateStateForBuild(Hero&, float) {}

VillageTimeWork& villageTimeWork() {
    static VillageTimeWork features;
    return installedWork ? *installedWork : features;
}

void setVillageTimeWork(VillageTimeWork* work) { installedWork = work; }

}  // namespace Game
