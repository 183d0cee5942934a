// The village's roles around battles, replays and visits: the revenge's answer, the troops and
// heroes a battle takes out of the army and gives back, the heroes' hit points around a replay,
// a replay's tape and the views let go before the scene is rebuilt.
#include <algorithm>
#include <cmath>

#include "DataManager/Localization.h"
#include "Misc/Singleton.h"
#include "Protocol/Battle.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/GameManagerQuestions.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageScenePort.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Village/VillageGrid.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr uint32_t kRevengeStarts = 0;
constexpr uint32_t kRevengeShielded = 11;
constexpr uint32_t kRevengeOnline = 12;

// The map's extent in map units: the grid's cells are 50 units wide.
constexpr float kMapLow = kGridMin * 50.0f;
constexpr float kMapHigh = (kGridMax + 1) * 50.0f;

bool onMap(float v) { return std::isfinite(v) && v >= kMapLow && v < kMapHigh; }

}  // namespace

void Village::revengeUserConfirm(uint32_t, uint32_t, uint32_t result) {
    switch (result) {
        case kRevengeOnline:
            showWarnning(uiLabelFind("WARNNING_USER_STAY_ONLINE"));
            return;
        case kRevengeShielded:
            showWarnning(uiLabelFind("WARNNING_USER_ENABLE_SHIELD"));
            return;
        case kRevengeStarts:
            break;
        default:
            showWarnning(uiLabelFind("WARNNING_UNKNOWN_ERROR"));
            return;
    }
    // Attacking ends the player's own shield.
    changeShieldTime(0);
    notifyChangeShieldTime();
    villageScene().closeBuildWindow();
    auto* vm = Misc::Singleton<VillageManager>::Instance();
    delete vm->getOpponentVillage();
    auto* opponent = new Village();
    opponent->setRevenge(1);
    vm->setOpponentVillage(opponent);
    gameManagerQuestions().revengeBegin();
}

void Village::unserializeBattleTapeNode(const protocol::user_tape_node_record_entry* nodes, uint32_t count,
                                        uint32_t seconds) {
    // A replay lasts at most its waiting and battle stages.
    constexpr uint32_t kLongest = VillageBattle::kWaitingSeconds + VillageBattle::kBattleSeconds;
    if (seconds > kLongest) {
        engine::log("replay length %u s clamped to %u s\n", seconds, kLongest);
        seconds = kLongest;
    }
    playbackBattleTime_ = seconds;
    tape_.clear();
    for (uint32_t i = 0; nodes && i < count; ++i) {
        const protocol::user_tape_node_record_entry& n = nodes[i];
        if (!onMap(n.x) || !onMap(n.y)) {
            engine::log("tape node at frame %u dropped: position (%g, %g) is off the map\n", n.frame,
                        static_cast<double>(n.x), static_cast<double>(n.y));
            continue;
        }
        tape_.push_back(n);
    }
    // The player stops at the first node of a later frame, so a node out of order would be lost.
    std::stable_sort(tape_.begin(), tape_.end(),
                     [](const protocol::user_tape_node_record_entry& a,
                        const protocol::user_tape_node_record_entry& b) { return a.frame < b.frame; });
}

void Village::destroyUnit(UnitType type, unsigned level) {
    if (type == kUnitClanTroops) {
        army_.clanTroops.clear();
        notifyBattleExpendTroopClan();
        return;
    }
    const uint32_t key = troopKey(static_cast<uint32_t>(type), static_cast<uint32_t>(level & 0xFFFF));
    auto it = army_.troops.find(key);
    if (it == army_.troops.end()) {
        engine::log("not exist troop id:%d\n", static_cast<int>(type));
        return;
    }
    if (it->second == 0) {
        engine::log("destroyUnit:%d, no enough number\n", static_cast<int>(type));
        return;
    }
    const uint32_t left = --it->second;
    notifyBattleChangeTroopCamp(type, static_cast<int>(level), static_cast<int>(left));
    if (left == 0) army_.troops.erase(it);
    // One of the troops standing in the camps goes with it.
    for (auto u = units_.begin(); u != units_.end(); ++u) {
        Unit* unit = u->second;
        if (unit->getType() != type || unit->getLevel() != level) continue;
        if (IUnitObserver* view = unit->getObserver()) {
            view->onRemove();
            unit->setObserver(nullptr);
        }
        villagePlatform().reportEvent(VillagePlatformPort::Event::TroopConsumeBattle, unit->getName(), 0);
        Unit::destroy(unit);
        units_.erase(u);
        return;
    }
}

void Village::destroyHero(uint32_t type) {
    Hero* hero = type <= 0xFFFF ? getHero(static_cast<uint16_t>(type)) : nullptr;
    if (!hero) return;
    if (IHeroObserver* view = hero->getObserver()) {
        view->onRemove();
        hero->setObserver(nullptr);
    }
    hero->setIsDeployed(true);
    notifyBattleExpendHero(static_cast<int>(type));
}

void Village::handleHeroEndBattle() {
    // Every hero may go out again in the next battle. The mark is cleared here rather than while
    // the battle counts the heroes still to deploy: cleared there, a hero that fell while another
    // was still home could be deployed a second time in the same battle.
    for (const auto& [type, hero] : heroes_) hero->setIsDeployed(false);
    for (const Hero* fought : Battle::current().world().fetchOffensiveHero()) {
        Hero* own = getHero(static_cast<uint16_t>(fought->getType()));
        if (!own) {
            engine::log("not found hero:%d", static_cast<int>(fought->getType()));
            continue;
        }
        own->setCurrentHP(fought->getCurrentHP());
        if (!own->getIsFullHP()) {
            protocol::hero_end_battle_request r{};
            r.head.id = protocol::MSG_HERO_END_BATTLE;
            r.hero = static_cast<uint32_t>(own->getType());
            r.hp = own->getCurrentHP();
            sendRecord(r);
        }
        // Its regeneration counts from the battle's end.
        own->resetLastUpdateTime();
    }
}

namespace {

// A hero guards a throne that must exist; one that does not is logged and the hero forgets it.
template <class Step>
void eachHeroWithThrone(const Village& village, const std::map<uint16_t, Hero*>& heroes, Step step) {
    for (const auto& [type, hero] : heroes) {
        if (hero->getThroneID() == 0) continue;
        if (!village.getBuilding(hero->getThroneID())) {
            engine::log("not exist hero throne:%d", static_cast<int>(hero->getThroneID()));
            hero->setThroneID(0);
            continue;
        }
        step(*hero);
    }
}

}  // namespace

void Village::saveHeroHitPointBefortPlayBack() {
    eachHeroWithThrone(*this, heroes_, [](Hero& h) { h.setBeforePlayBackHp(h.getCurrentHP()); });
}

void Village::resetHeroHitPointAfterPlayBack() {
    eachHeroWithThrone(*this, heroes_, [](Hero& h) { h.setCurrentHP(h.getBeforePlayBackHp()); });
}

void Village::removeAllUnitObservers() {
    for (const auto* map : {&units_, &builderUnits_, &farmerUnits_}) {
        for (const auto& [id, u] : *map) {
            if (IUnitObserver* view = u->getObserver()) {
                view->onChangGameMode();
                u->setObserver(nullptr);
            }
        }
    }
}

void Village::removeAllHeroObservers() {
    for (const auto& [type, hero] : heroes_) {
        if (IHeroObserver* view = hero->getObserver()) {
            view->onChangGameMode();
            hero->setObserver(nullptr);
        }
    }
}

}  // namespace Game
