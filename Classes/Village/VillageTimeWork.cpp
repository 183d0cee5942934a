/*
 * Passes each call straight on to the building or hero it is given, so the village's tick and
 * frame code never call those features directly. One pointer, shared by the whole process, decides
 * which object villageTimeWork() hands out.
 */
#include "Village/VillageTimeWork.h"

#include "Village/Building/Building.h"
#include "Village/Building/DefenceBuildings.h"
#include "Village/Hero/Hero.h"

namespace Game {

namespace {
// Whoever installs an object must set this back to null before destroying it, or the next call
// works on a dead object.
VillageTimeWork* installedWork = nullptr;
}  // namespace

void VillageTimeWork::troopTrainUpdate(Building& barrack, unsigned seconds) {
    barrack.troopTrainUpdate(seconds);
}
void VillageTimeWork::spellTrainUpdate(Building& forge, float seconds) { forge.spellTrainUpdate(seconds); }
void VillageTimeWork::troopResearchUpdate(Building& laboratory, unsigned seconds) {
    laboratory.troopResearchUpdate(seconds);
}
void VillageTimeWork::spellResearchUpdate(Building& laboratory, unsigned seconds) {
    laboratory.spellResearchUpdate(seconds);
}
unsigned VillageTimeWork::troopTrainTotalSeconds(const Building& barrack) {
    return barrack.getTrainTotalSeconds();
}
void VillageTimeWork::troopTrainQueue(Building& barrack) { barrack.TroopTrainQueue(); }

// The cast decides, not the building type: a building of another class is left alone.
void VillageTimeWork::cannonAtHome(Building& cannon) {
    if (auto* c = dynamic_cast<CannonBuilding*>(&cannon)) c->setCannonState(1);
}
void VillageTimeWork::mortarAtHome(Building& mortar, float dt) {
    if (auto* m = dynamic_cast<MortarBuilding*>(&mortar)) m->updateStateForBuild(dt);
}

void VillageTimeWork::heroUpdateForResume(Hero& hero) { hero.updateForResume(); }
bool VillageTimeWork::heroHasView(const Hero& hero) { return hero.getObserver() != nullptr; }
void VillageTimeWork::heroUpdateStateForBuild(Hero& hero, float dt) { hero.updateStateForBuild(dt); }

VillageTimeWork& villageTimeWork() {
    // Built on the first call and kept for the life of the process, so a null pointer still gives
    // callers a working object.
    static VillageTimeWork features;
    return installedWork ? *installedWork : features;
}

void setVillageTimeWork(VillageTimeWork* work) { installedWork = work; }

}  // namespace Game
