// Hits of a battle on the defender's buildings: troops' and heroes' strikes with their splash,
// the loot a hit takes, and the fall of a building (progress, stars, experience, the shield
// prompts, the re-targeting of the attackers and the end on the last one), and a fallen
// building leaving the class maps and the grid.
#include <algorithm>
#include <vector>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleLoot.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Village/VillageGrid.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr uint32_t kQuestDestroyHall = 26;
// Attackers this near a fallen building look again.
constexpr float kRetargetRadius = 2000;

// v + v x boost / 100, truncated.
int boosted(int v, float bonusPercent) {
    const float f = static_cast<float>(v);
    return static_cast<int>(f + f * (bonusPercent / 100.0f));
}

// Aimed at the fallen building, or at a wall: the way may be open now.
bool aimsAt(ITargetObject* aim, const ITargetObject* fallen) {
    if (!aim) return false;
    if (aim == fallen) return true;
    const Building* b = aim->asBuilding();
    return b && b->getType() == kBuildingWall;
}

}  // namespace

void VillageBattle::attackBuildingByUnit(Building* building, UnitType type, int level, float bonusPercent) {
    if (getBattleStage() != kStageBattle || !building || building->isDestroyed()) return;
    const CharacterEntry* row = findCharacter(static_cast<uint32_t>(type), static_cast<uint8_t>(level));
    if (!row) {
        engine::log("battle: internal check failed: no character row %d level %d\n", static_cast<int>(type),
                    level);
        return;
    }
    const BuildingEntry* target = building->getEntry();
    const float multiplier = target && target->BuildingClass == row->PreferedTargetBuildingClass
                                 ? static_cast<float>(row->PreferedTargetDamageMod)
                                 : 1.0f;
    // One truncation, after the multiplier.
    const int v = static_cast<int>(static_cast<float>(static_cast<int32_t>(row->Damage)) *
                                   (static_cast<float>(row->AttackSpeed) / 1000.0f) * multiplier);
    const int damage = boosted(v, bonusPercent);
    if (row->DamageRadius == 0)
        damageBuilding(building, damage, type);
    else
        splashBuildings(building->getMapPos(), static_cast<float>(row->DamageRadius), damage, type);
}

void VillageBattle::attackBuildingByHero(Building* building, HeroType type, int level, float bonusPercent) {
    if (getBattleStage() != kStageBattle || !building || building->isDestroyed() || !attacker_) return;
    const Hero* hero = attacker_->getHero(static_cast<uint16_t>(type));
    if (!hero) return;
    const HeroEntry* row = heroRow(type, level);
    if (!row) return;
    const int damage = boosted(heroHit(*row, *hero, building), bonusPercent);
    if (row->DamageRadius == 0)
        damageBuilding(building, damage, 0);
    else
        splashBuildings(building->getMapPos(), static_cast<float>(row->DamageRadius), damage, 0);
}

void VillageBattle::splashBuildings(engine::Vec2 centre, float radius, int damage, int unitType) {
    if (!defender_) return;
    // A copy, in id order: a fall takes the building out of the defender's maps, and the end
    // forgets the villages.
    std::vector<Building*> all;
    all.reserve(defender_->buildings().size());
    for (const auto& [id, b] : defender_->buildings()) all.push_back(b);
    for (Building* b : all) {
        if (getBattleStage() != kStageBattle) return;
        if (b->getMapPos().distance(centre) < radius) damageBuilding(b, damage, unitType);
    }
}

void VillageBattle::damageBuilding(Building* building, int damage, int unitType) {
    if (getBattleStage() != kStageBattle || !building || building->isDestroyed()) return;
    building->setCurrentHP(hitPointsAfter(building->getCurrentHP(), damage), static_cast<UnitType>(unitType));
    const bool destroyed = building->isDestroyed();
    LootTaken taken;
    const BuildingEntry* row = building->getEntry();
    if (row &&
        (row->BuildingClass == kBuildingClassTownHall || row->BuildingClass == kBuildingClassResource)) {
        taken = takeLoot(*building, damage, destroyed);
        check(taken.gold <= availableGold_ && taken.elixir <= availableElixir_,
              "a hit takes more loot than is available");
        setAttackerLootGold(lootedGold_ + taken.gold);
        setAttackerLootElixir(lootedElixir_ + taken.elixir);
        setDefenserAvailableLootGold(availableGold_ - std::min(taken.gold, availableGold_));
        setDefenserAvailableLootElixir(availableElixir_ - std::min(taken.elixir, availableElixir_));
    }
    // Progress and stars as they stand before the fall is counted.
    if (taken.gold != 0 || taken.elixir != 0 || destroyed)
        syncBattleProgress(building->getId(), taken.gold, taken.elixir, lootedGold_, lootedElixir_,
                           getAttackerProgress(), stars_);
    if (destroyed) buildingDestroyed(building);
}

void VillageBattle::buildingDestroyed(Building* building) {
    const uint32_t s0 = stars_;
    const uint32_t p0 = getAttackerProgress();
    Village* defender = defender_;
    if (defender) defender->destroyBuilding(building);
    if (building->getType() != kBuildingWall) {
        if (building->getType() == kBuildingTownHall) {
            setAttackerStar(stars_ + 1);
            // A replay's attacker is not the player: no experience, no quest event.
            if (!replay_ && attacker_) {
                const BuildingEntry* row = building->getEntry();
                attacker_->addExp(row ? row->DestructionXP : 0);
                attacker_->syncQuestEvent(kQuestDestroyHall, 0, 1);
            }
        }
        setDefenserBuildingDestroy(destroyed_ + 1);
        syncBattleProgress(building->getId(), 0, 0, lootedGold_, lootedElixir_, getAttackerProgress(),
                           stars_);
    }
    resetUnitTarget(building);
    const uint32_t p1 = getAttackerProgress();
    if (p0 < 90 && p1 >= 90)
        Village::showPrompt(uiLabelFind("NOTIFY_OPPONENT_GET_SHIELD"), 16);
    else if (p0 < 40 && s0 == 0 && (stars_ > 0 || p1 >= 40))
        Village::showPrompt(uiLabelFind("NOTIFY_OPPONENT_GET_SHIELD"), 12);
    if (defender && defender->nonWallBuildingArray().empty()) endBattle();
}

void VillageBattle::resetUnitTarget(ITargetObject* target) {
    if (getBattleStage() != kStageBattle || !target) return;
    const engine::Vec2 at = target->getMapPos();
    // Flyers keep their target: no wall or footprint is in their way.
    for (Unit* u : Battle::current().world().rangeOffensiveUnit(at, kRetargetRadius, false)) {
        if (!u->isDestroyed() && aimsAt(u->getTarget(), target)) u->resetTarget();
    }
    for (Hero* h : Battle::current().world().rangeOffensiveHero(at, kRetargetRadius, false)) {
        if (!h->isDestroyed() && aimsAt(h->getTarget(), target)) h->resetTarget();
    }
}

// ---- a defending building falls ----

namespace {

// Takes the building out of one class map; logs when it was not there.
void takeOut(BuildingMap& map, const Building* building, const char* mapName) {
    if (map.erase(building->getId()) == 0) engine::log("not found %s:%s\n", mapName, building->getName());
}

}  // namespace

void Village::destroyBuilding(Building* building) {
    if (!building) return;
    Battle::current().world().noteDestroyed(building->getId());
    takeOut(buildingSet_.nonWallBuildingArray, building, "nonWallBuildingArray");
    destroyBuildingFromTile(this, building);
    const BuildingEntry* row = building->getEntry();
    const int cls = row ? row->BuildingClass : 0;
    switch (cls) {
        case 3:
            takeOut(buildingSet_.resBuildingArray, building, "resBuildingArray");
            break;
        case 4:
            takeOut(buildingSet_.defenseBuildingArray, building, "defenseBuildingArray");
            break;
        case 5:
            takeOut(buildingSet_.wallBuildingArray, building, "wallBuildingArray");
            break;
        case 1:
        case 2:
        case 6:
            break;
        default:
            engine::log("illegal building class:%d\n", cls);
            break;
    }
}

}  // namespace Game
