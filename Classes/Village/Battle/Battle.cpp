/*
 * Decides which battle the model talks to and condenses a battle's state into one number. A
 * Current pushes its battle onto a shared list, switches the random generator and, if the battle
 * has a stage, swaps in its villages and request sink. Its destructor undoes this, and current()
 * reads the back of the list. The battle must outlive its Current, because the list and the
 * generator in use point into it.
 */
#include "Village/Battle/Battle.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Misc/Singleton.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"

namespace Game {

namespace {

// The battles made current, the last one in use.
std::vector<Battle*>& currentBattles() {
    static auto* battles = new std::vector<Battle*>();
    return *battles;
}

// FNV-1a over the values' bytes.
class Digest {
public:
    // Hashes the raw bytes, so floats must match bit for bit: 0.0 and -0.0 give different digests.
    template <class T>
    void add(T value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001B3ull;
    }
    void add(engine::Vec2 p) {
        add(p.x);
        add(p.y);
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

void addAttackers(Digest& d, const BattleWorld& world) {
    auto& w = const_cast<BattleWorld&>(world);
    for (uint8_t type = 1; type <= BattleWorld::kUnitLists; ++type)
        for (const Unit* u : w.fetchOffensiveUnit(type))
            if (!u->isDestroyed()) {
                d.add(u->getMapPos());
                d.add(u->getCurrentHP());
            }
    for (const Hero* h : w.fetchOffensiveHero())
        if (!h->isDestroyed()) {
            d.add(h->getMapPos());
            d.add(h->getCurrentHP());
        }
}

void addDefender(Digest& d, const Village& defender) {
    for (const auto& [type, h] : defender.heroes()) {
        d.add(h->getMapPos());
        d.add(h->getCurrentHP());
    }
    for (const BuildingMap* map : {&defender.nonWallBuildingArray(), &defender.wallBuildingArray()})
        for (const auto& [id, b] : *map) {
            d.add(id);
            d.add(b->getCurrentHP());
        }
}

}  // namespace

Battle::Battle() : random_(randomState()) {
    world_.belongTo(*this);
    defences_.belongTo(*this);
}

Battle::~Battle() {
    // Projectiles and troops go back to their pools while their battle's lists still stand.
    Current here(*this);
    world_.clear();
}

uint64_t Battle::digest(const Village& defender) const {
    Digest d;
    addAttackers(d, world_);
    addDefender(d, defender);
    return d.value();
}

uint64_t Battle::digest() const {
    if (const Village* defender = rules_.getDefender()) return digest(*defender);
    Digest d;
    addAttackers(d, world_);
    return d.value();
}

Battle& Battle::current() {
    // Never destroyed: units still listed at exit keep valid pool slots.
    static Battle* standby = new Battle();
    const std::vector<Battle*>& battles = currentBattles();
    return battles.empty() ? *standby : *battles.back();
}

Battle::Current::Current(Battle& battle) : battle_(&battle) {
    currentBattles().push_back(&battle);
    useRandomState(&battle.random_);
    const Stage& s = battle.stage_;
    if (!s.home && !s.opponent && !s.requests) return;
    VillageManager* villages = Misc::Singleton<VillageManager>::Instance();
    staged_ = true;
    // Saved before anything is overwritten, since the destructor restores from this copy.
    stage_ = {homeVillage, villages->getOpponentVillage(), &requestSink()};
    // Once a stage names anything, both villages are replaced, even by null; the sink changes only
    // when the stage has one.
    homeVillage = s.home;
    villages->setOpponentVillage(s.opponent);
    if (s.requests) setRequestSink(s.requests);
}

Battle::Current::~Current() {
    if (staged_) {
        homeVillage = stage_.home;
        Misc::Singleton<VillageManager>::Instance()->setOpponentVillage(stage_.opponent);
        setRequestSink(stage_.requests);
    }
    std::vector<Battle*>& battles = currentBattles();
    if (!battles.empty() && battles.back() == battle_) {
        battles.pop_back();  // the usual, nested order
    } else {
        // The search runs from the back, so a battle listed twice loses its latest entry. A
        // reverse iterator's base() lies one element further on, hence the std::next: when A ends
        // in [A, B, C], next(last) is rend, its base() is begin, and A is erased.
        const auto last = std::find(battles.rbegin(), battles.rend(), battle_);
        if (last != battles.rend()) battles.erase(std::next(last).base());
    }
    // The generator follows whatever is now at the back, so ending an outer battle early leaves
    // the inner one drawing from its own.
    useRandomState(battles.empty() ? nullptr : &battles.back()->random_);
}

}  // namespace Game
