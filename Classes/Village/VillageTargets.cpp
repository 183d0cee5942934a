// What a troop or hero goes for: the attackers' favourite buildings and the guarding heroes, the
// defenders' nearest attacker, and the home village's jobs, camps and farm spots. Distances are
// truncated to whole numbers and ties go to the candidate met first in its container.
#include "Village/VillageTargets.h"

#include <cmath>
#include <limits>

#include "Base/Coordinates.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Building/Building.h"
#include "Village/BuildingExhibit.h"
#include "Village/CosmeticRandom.h"
#include "Village/Hero/Hero.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Unit/Unit.h"
#include "Village/VillageBattle.h"
#include "Village/VillagePlayer.h"
#include "engine/log.h"

namespace Game {

namespace {

// Just a starting value. The searches that use it also accept the first candidate through a null
// test on the best one, so a target at this very distance would still be found.
constexpr unsigned kFar = std::numeric_limits<unsigned>::max();

Base::IntPoint2D cellOf(const ITargetObject* t) { return transformMapPosToSmallTilePos(t->getMapPos()); }
unsigned cellDistance(const Base::IntPoint2D& a, const Base::IntPoint2D& b) {
    // The fraction is cut off, so distances of 4.2 and 4.9 cells both become 4 and count as a tie.
    return static_cast<unsigned>(COST(a, b));
}
// Measured in map units, where cellDistance counts small tiles; results of the two must not be
// compared with each other.
unsigned mapDistance(engine::Vec2 a, engine::Vec2 b) { return static_cast<unsigned>(COST(a, b)); }

bool fighting() { return Battle::current().rules().getBattleStage() == VillageBattle::kStageBattle; }

// A hurt guard that stayed home from a battle has lost its battle flag.
bool guarding(const Hero* h) { return !h->isDestroyed() && h->getThroneID() != 0 && h->getIsBattle(); }
bool rowFlies(const Hero* h) { return h->getIsFlying(); }
// A building without a table row gets class 0 instead of a null access.
uint8_t buildingClass(const Building* b) { return b->getEntry() ? b->getEntry()->BuildingClass : 0; }

// The nearest building of the first set, or of the second when the first gives none.
Building* nearestOf(ITargetObject* a, const BuildingMap& first, const BuildingMap& second) {
    // The second set also steps in when the first still has entries but they are all destroyed,
    // since the search then returns null.
    Building* b = first.empty() ? nullptr : VillageTargets::findNearestBuildingInSet(a, first);
    return b ? b : VillageTargets::findNearestBuildingInSet(a, second);
}

}  // namespace

// Gives null for an id that is not in the set, and callers rely on that for thrones and camps that
// are gone.
Building* VillageTargets::building(uint16_t id) const {
    auto it = buildings_.buildings.find(id);
    return it == buildings_.buildings.end() ? nullptr : it->second;
}

Building* VillageTargets::findNearestBuildingInSet(ITargetObject* attacker, const BuildingMap& set) {
    const Base::IntPoint2D from = cellOf(attacker);
    Building* best = nullptr;
    unsigned bestDistance = kFar;
    for (const auto& [id, b] : set) {
        // Destroyed buildings can still be in the sets, so they are passed over here and a set
        // that is not empty may yield null.
        if (b->isDestroyed()) continue;
        const unsigned d = cellDistance(from, b->getSmallTilePosOfCenter());
        // The strict comparison keeps the earlier candidate on a tie.
        if (!best || d < bestDistance) {
            best = b;
            bestDistance = d;
        }
    }
    return best;
}

ITargetObject* VillageTargets::findNearestDamagedFriendlyUnit(ITargetObject* healer) {
    BattleWorld& world = Battle::current().world();
    const engine::Vec2 from = healer->getMapPos();
    ITargetObject* best = nullptr;
    unsigned bestDistance = kFar;
    auto consider = [&](ITargetObject* t) {
        const unsigned d = mapDistance(from, t->getMapPos());
        if (!best || d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    };
    // Runs over the numeric values of the unit types, so the combat types must lie between these
    // two in the enumeration; one added outside the range would not be healed.
    for (uint8_t type = kUnitBarbarian; type <= kUnitTolvak; ++type) {
        for (Unit* u : world.fetchOffensiveUnit(type)) {
            // A unit without a table row is skipped because its full hit points come from that
            // row. Heroes below carry their own maximum and need no such test.
            if (u->isDestroyed() || u->getIsFlying() || !u->getEntry()) continue;
            if (static_cast<int>(u->getCurrentHP()) != u->getEntry()->Hitpoints) consider(u);
        }
    }
    for (Hero* h : world.fetchOffensiveHero()) {
        if (h->isDestroyed() || h->getIsFlying()) continue;
        if (h->getCurrentHP() != h->getMaxHP()) consider(h);
    }
    return best;
}

// Works in two steps: the type of the attacker picks a favourite building, then guarding heroes
// are weighed against it by distance. Some types return early and skip the second step. Outside
// the battle stage, or when the list of non-wall buildings is empty, there is no target for
// anyone, healers included.
ITargetObject* VillageTargets::findTargetForAttackUnit(ITargetObject* attacker) {
    if (!attacker || !fighting() || buildings_.nonWallBuildingArray.empty()) return nullptr;
    Unit* unit = attacker->asUnit();
    Hero* hero = attacker->asHero();
    Building* choice = nullptr;
    if (unit) {
        switch (unit->getType()) {
            case kUnitBarbarian:
            case kUnitArcher:
            case kUnitWizard:
            case kUnitTolvak:
            case kUnitDragon:
                choice = findNearestBuildingInSet(attacker, buildings_.nonWallBuildingArray);
                break;
            case kUnitGoblin:
                choice = nearestOf(attacker, buildings_.resBuildingArray, buildings_.nonWallBuildingArray);
                break;
            case kUnitGiant:
            case kUnitBalloonGoblin:
                choice =
                    nearestOf(attacker, buildings_.defenseBuildingArray, buildings_.nonWallBuildingArray);
                break;
            case kUnitWallBreaker: {
                // The path itself is of no interest here, just whether one exists, so it is
                // written to a throwaway list.
                std::vector<Base::IntPoint2D> scratch;
                // Takes the nearest walled-in building and asks for a path to it; if there is one,
                // the building is no longer blocked and leaves the shared set. Each round removes
                // an entry or breaks off, so the loop ends. The choice below does not read this
                // set: the lasting effect is the pruned list itself.
                while (!buildings_.wallBlockBuildingArray.empty()) {
                    Building* blocked = findNearestBuildingInSet(attacker, buildings_.wallBlockBuildingArray);
                    if (!blocked) break;
                    if (!paths_.findPath(attacker, blocked->getSmallTilePosSurround(cellOf(attacker)),
                                         scratch, false, false))
                        break;
                    buildings_.wallBlockBuildingArray.erase(blocked->getId());
                }
                // Walls come first. The fallback is the set of all buildings, where other types
                // fall back to the non-wall ones.
                choice = buildings_.wallBuildingArray.empty()
                             ? findNearestBuildingInSet(attacker, buildings_.buildings)
                             : nearestOf(attacker, buildings_.wallBuildingArray, buildings_.buildings);
                break;
            }
            case kUnitHealer:
                // A healer returns a hurt attacker or null at once, and guarding heroes are not
                // considered for it.
                return findNearestDamagedFriendlyUnit(attacker);
            case kUnitBuilder:
                choice = VillagePlayer::getBuilderBuilding(buildings_, unit->getId());
                break;
            case kUnitFarmer:
                choice = buildings_.townHall;
                break;
            default:
                engine::log("illegal unit type:%d\n", static_cast<int>(unit->getType()));
                break;
        }
    } else if (hero) {
        switch (hero->getType()) {
            case kHeroPavoLoSet:
            case kHeroKoTaMir:
                choice = findNearestBuildingInSet(attacker, buildings_.nonWallBuildingArray);
                break;
            case kHeroNeBoDar:
                choice =
                    nearestOf(attacker, buildings_.defenseBuildingArray, buildings_.nonWallBuildingArray);
                break;
            case kHeroDoRuVen:
                return findNearestDamagedFriendlyUnit(attacker);
            case kHeroFenTor:
                return nearestOf(attacker, buildings_.resBuildingArray, buildings_.nonWallBuildingArray);
            default:
                break;
        }
    }

    const Base::IntPoint2D from = cellOf(attacker);
    // Without a table row the attacker is taken as unable to hit air targets.
    bool air = false;
    if (unit && unit->getEntry()) air = unit->getEntry()->AirTargets;
    if (hero && hero->getEntry()) air = hero->getEntry()->AttackAirTargets;

    if (choice) {
        const unsigned d = cellDistance(from, cellOf(choice));
        if (unit) {
            const UnitType type = unit->getType();
            // A goblin at a resource building and a giant at a defense keep their favourite
            // however near a guard stands. Once they have fallen back to another class of
            // building, they compare it with the guards like a barbarian does.
            if ((type == kUnitGoblin && buildingClass(choice) == kBuildingClassResource) ||
                (type == kUnitGiant && buildingClass(choice) == kBuildingClassDefense))
                return choice;
            switch (type) {
                case kUnitBarbarian:
                case kUnitTolvak:
                case kUnitGoblin:
                case kUnitGiant:
                    break;
                case kUnitArcher:
                case kUnitWizard:
                    // Archers and wizards count as able to hit air whatever their table row says.
                    air = true;
                    break;
                default:
                    // The remaining types, such as the wall breaker, the dragon and the balloon
                    // goblin, go for their building and ignore the guards.
                    return choice;
            }
            ITargetObject* best = choice;
            unsigned bestDistance = d;
            // The building's distance is the mark to beat. With the building at 7 cells and guards
            // at 7 and 5, the first guard loses the tie and the second becomes the target.
            for (const auto& [type, h] : heroes_) {
                if (!guarding(h) || (h->getType() == kHeroDoRuVen && !air)) continue;
                const unsigned dh = cellDistance(from, cellOf(h));
                if (dh < bestDistance) {
                    best = h;
                    bestDistance = dh;
                }
            }
            return best;
        }
        // For an attacking hero the first guard met that is nearer than the building is returned
        // at once. With the building at 10 and guards at 8 and then 3, the one at 8 is the target.
        for (const auto& [type, h] : heroes_) {
            if (!guarding(h) || (rowFlies(h) && !air)) continue;
            if (cellDistance(from, cellOf(h)) < d) return h;
        }
        return choice;
    }

    // No building was chosen, so the nearest guard the attacker can hit is taken at any distance,
    // or null if there is none.
    ITargetObject* best = nullptr;
    unsigned bestDistance = kFar;
    for (const auto& [type, h] : heroes_) {
        if (!guarding(h) || (rowFlies(h) && !air)) continue;
        const unsigned dh = cellDistance(from, cellOf(h));
        if (!best || dh < bestDistance) {
            best = h;
            bestDistance = dh;
        }
    }
    return best;
}

// A defending hero is tied to its throne and a defending unit to its own position. Both go through
// the same search over the attackers, but the range limit applies to the hero alone.
ITargetObject* VillageTargets::findTargetForDefenseUnit(ITargetObject* defender) {
    if (!defender || !fighting()) return nullptr;
    Hero* hero = defender->asHero();
    Unit* unit = defender->asUnit();
    engine::Vec2 reference;
    bool air = false;
    unsigned guardRange = 0;
    if (hero) {
        Building* throne = building(hero->getThroneID());
        if (!throne || !throne->getEntry()) {
            // The throne is gone: the hero guards nothing.
            engine::log("findTargetForDefenseUnit: hero %d has no throne %u\n",
                        static_cast<int>(hero->getType()), static_cast<unsigned>(hero->getThroneID()));
            engine::failedCheck(__FILE__, "findTargetForDefenseUnit", __LINE__);
            return nullptr;
        }
        reference = throne->getMapPos();
        air = hero->getEntry() && hero->getEntry()->AttackAirTargets;
        // The guarded range comes from the throne's table row and is compared with map distances,
        // so it is in map units.
        guardRange = throne->getEntry()->AttackRange;
        // This hero type gets no attacker as target: it goes to the first guard in the map that is
        // hurt and not of its own type, without regard to distance, or to nobody.
        if (hero->getType() == kHeroDoRuVen) {
            for (const auto& [type, h] : heroes_) {
                if (guarding(h) && !h->getIsFullHP() && h->getType() != kHeroDoRuVen) return h;
            }
            return nullptr;
        }
    } else if (unit) {
        reference = unit->getMapPos();
        air = unit->getEntry() && unit->getEntry()->AirTargets;
    } else {
        return nullptr;
    }

    ITargetObject* best = nullptr;
    unsigned bestDistance = kFar;
    auto consider = [&](ITargetObject* t, bool flies) {
        if (t->isDestroyed() || (flies && !air)) return;
        // For a hero two distances count: the one from the throne decides whether an attacker may
        // be chased, the one from the hero decides which is nearest. With a range of 1000, an
        // attacker 900 from the throne and 500 from the hero is chosen over one 1100 from the
        // throne and 100 from the hero.
        unsigned d = mapDistance(reference, t->getMapPos());
        if (hero) {
            if (d > guardRange) return;
            d = mapDistance(hero->getMapPos(), t->getMapPos());
        }
        if (!best || d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    };
    BattleWorld& world = Battle::current().world();
    for (uint8_t type = kUnitBarbarian; type <= kUnitTolvak; ++type) {
        for (Unit* u : world.fetchOffensiveUnit(type)) consider(u, u->getIsFlying());
    }
    // Heroes are considered after the units, so a unit wins a tie.
    for (Hero* h : world.fetchOffensiveHero()) consider(h, h->getIsFlying());
    return best;
}

ITargetObject* VillageTargets::findTargetForBuild(ITargetObject* walker) {
    if (!walker) return nullptr;
    if (Unit* unit = walker->asUnit()) {
        if (unit->getType() == kUnitBuilder) {
            // Looks for a job first: a building whose assigned builder is this very unit. Huts are
            // left out here, so the builder's home is reached by the separate lookup after the
            // loop, when there is no job.
            for (const auto& [id, b] : buildings_.buildings) {
                if (b->getBuildingType() != kBuildingBuilderHut &&
                    VillagePlayer::getBuilderUnit(builderUnits_, b) == unit)
                    return b;
            }
            Building* hut = VillagePlayer::getBuilderBuilding(buildings_, unit->getId());
            // A builder with neither job nor hut is reported as a failed check.
            if (!hut) engine::failedCheck(__FILE__, "findTargetForBuild", __LINE__);
            return hut;
        }
        if (unit->getType() == kUnitFarmer) {
            // Both numbers are drawn before any choice, so a farmer's call uses up two draws
            // whichever branch it takes. The first picks the kind of target, the second the entry
            // within it.
            const double r1 = cosmeticRandom().fraction();
            const double r2 = cosmeticRandom().fraction();
            auto pick = [r2](const auto& map) -> ITargetObject* {
                if (map.empty()) return nullptr;
                auto it = map.begin();
                // Scales the fraction to an index: with 5 entries, 0.99 gives 4.95 and so index 4,
                // the last one. The fraction has to stay below 1, since 1.0 would step to the end
                // of the map and the next line would read past it.
                std::advance(it, static_cast<long>(std::floor(static_cast<double>(map.size()) * r2)));
                return it->second;
            };
            ITargetObject* choice = nullptr;
            // With obstacles on the map, about four calls in five go to one of them and the rest
            // to a resource building. Without obstacles any building will do, walls included.
            if (obstacles_.empty()) {
                choice = pick(buildings_.buildings);
            } else if (r1 > 0.2) {
                choice = pick(obstacles_);
            } else {
                choice = pick(buildings_.resBuildingArray);
            }
            // Reached when the picked map was empty, for instance in a village without resource
            // buildings.
            if (!choice) {
                engine::log("can't find farmer target ");
                return buildings_.townHall;
            }
            return choice;
        }
        // Units of other types walk to their army camp; an unknown camp id gives null.
        return building(unit->getArmyCampId());
    }
    if (Hero* hero = walker->asHero()) return building(hero->getThroneID());
    return nullptr;
}

}  // namespace Game
