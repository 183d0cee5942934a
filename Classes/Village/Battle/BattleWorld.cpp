/*
 * Keeps a battle's deployed troops and heroes and steps them tick by tick. Live deployments wait
 * in a queue and replayed ones on a tape; updateBattleFrame turns both into troops, heroes or a
 * clan drop, which releases the castle's troops over later ticks. Once began_ is set, at the
 * latest by the first deployment, the frame counter, towers, projectiles and guards run; ended_
 * stops them while animations go on. Destroyed troops and heroes stay listed until clear(), so the
 * ticks and range searches skip them. The defender of the ticks comes from the VillageBattle
 * singleton.
 */
#include "Village/Battle/BattleWorld.h"

#include "Village/Battle/BattleDefences.h"
#include "Village/Battle/BattleModePort.h"

#include "DataManager/CharacterTable.h"
#include "Misc/Singleton.h"
#include "Village/Battle/BattleRules.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/GameManagerQuestions.h"
#include "Village/SpriteDelegates.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "engine/log.h"

namespace Game {

BattleWorld& battleWorld() {
    // Never destroyed: units still listed at exit keep valid pool slots.
    static BattleWorld* world = new BattleWorld();
    return *world;
}

BattleWorld::~BattleWorld() { clear(); }

// A valid type gives the live list itself, destroyed troops included. Other types share one spare
// list, emptied on each such request so that nothing a caller added to it survives.
std::vector<Unit*>& BattleWorld::fetchOffensiveUnit(uint8_t type) {
    if (type == 0 || type > kUnitLists) {
        none_.clear();
        return none_;
    }
    return units_[type];
}

int BattleWorld::fetchOffensiveCount() const {
    int n = 0;
    for (const auto& list : units_) {
        for (const Unit* u : list) n += !u->isDestroyed();
    }
    for (const Hero* h : heroes_) n += !h->isDestroyed();
    return n;
}

// The distance test is strict: a troop exactly `radius` away is not hit. Flying is looked up by
// type and level and must equal the flag, so one call finds either flyers or ground troops, never
// both.
std::vector<Unit*> BattleWorld::rangeOffensiveUnit(engine::Vec2 point, float radius, bool flying) {
    std::vector<Unit*> found;
    for (const auto& list : units_) {
        for (Unit* u : list) {
            if (u->isDestroyed() || unitTypeIsFlying(u->getType(), u->getLevel()) != flying) continue;
            if (u->getMapPos().distance(point) < radius) found.push_back(u);
        }
    }
    return found;
}

namespace {
// A guard of the defender that takes part in the battle.
bool defends(const Hero* h) { return !h->isDestroyed() && h->getThroneID() != 0 && h->getIsBattle(); }

bool heroInRange(const Hero* h, engine::Vec2 point, float radius, bool flying) {
    return !h->isDestroyed() && heroTypeIsFlying(h->getType(), h->getLevel()) == flying &&
           h->getMapPos().distance(point) < radius;
}
}  // namespace

std::vector<Hero*> BattleWorld::rangeOffensiveHero(engine::Vec2 point, float radius, bool flying) {
    std::vector<Hero*> found;
    for (Hero* h : heroes_) {
        if (heroInRange(h, point, radius, flying)) found.push_back(h);
    }
    return found;
}

// The flying flag is fixed at false, so a guard of a flying type isn't found. Guards without a
// throne or kept out of the battle are skipped by defends().
std::vector<Hero*> BattleWorld::rangeDefensiveHero(const Village& defender, engine::Vec2 point,
                                                   float radius) {
    std::vector<Hero*> found;
    for (const auto& [type, h] : defender.heroes()) {
        if (defends(h) && heroInRange(h, point, radius, false)) found.push_back(h);
    }
    return found;
}

// A listed troop belongs to this world from here on: clear() gives it back through Unit::destroy.
void BattleWorld::addOffensiveUnit(Unit* unit) {
    if (!unit) return;
    const int type = unit->getType();
    if (type <= 0 || type > kUnitLists) {
        engine::log("addOffensiveUnit: unit type %d has no list\n", type);
        return;
    }
    units_[static_cast<size_t>(type)].push_back(unit);
}

// The list owns the hero, and clear() deletes it, so a caller must not free it.
void BattleWorld::addOffensiveHero(Hero* hero) {
    if (hero) heroes_.push_back(hero);
}

// Has to run after the battle's seed is taken, because the guards that stand up draw their cells
// from the generator; placing them earlier would shift the later draws.
void BattleWorld::placeGuards(Village& defender) {
    guarded_ = &defender;
    for (const auto& [type, h] : defender.heroes()) {
        if (h->getThroneID() == 0) continue;
        // In a battle and in its replay alike, so both draw the same cells.
        if (!h->getIsFullHP()) {
            // A guard short of full health sits this battle out: with the mark cleared, defends()
            // refuses it in each later tick and search.
            h->setIsBattle(false);
            continue;
        }
        h->standBesideThrone();
    }
}

void BattleWorld::setArmy(Village* owner, IUnitSpriteDelegate* views, IHeroSpriteDelegate* heroViews) {
    army_ = owner;
    views_ = views;
    heroViews_ = heroViews;
}

int BattleWorld::getUnitTypeNumExpended() const {
    int n = 0;
    for (uint8_t type = 1; type < kUnitLists; ++type) n += !units_[type].empty();
    return n;
}

// Counts only: the heroes' deployed marks are cleared when the battle ends
// (Village::handleHeroEndBattle), so no hero goes out twice in one battle.
bool BattleWorld::isAttackerVillageAllHeroesExpended(const Village* home) const {
    // A hero can fight if it is marked for battle, has full health and has a table row. With three
    // such heroes at home and two deployed the answer is false; a third deployment makes it true.
    // Fallen heroes still count as deployed, and a null home gives true.
    size_t canFight = 0;
    if (home) {
        for (const auto& [type, h] : home->heroes()) {
            if (!h->getIsBattle() || h->getCurrentHP() < h->getMaxHP()) continue;
            if (!findHero(static_cast<uint8_t>(h->getType()), h->getLevel())) {
                engine::log("not exist hero:%d,%d", static_cast<int>(h->getType()), h->getLevel());
                continue;
            }
            ++canFight;
        }
    }
    return heroes_.size() >= canFight;
}

// Both expend functions call this, and the flag lets just the first deployment through, so the
// shown village hears of the beginning once.
void BattleWorld::markBegan() {
    if (began_) return;
    began_ = true;
    if (Village* shown = gameManagerQuestions().villageInScene()) shown->notifyBattleBegin();
}

Unit* BattleWorld::placeUnit(UnitType type, int level, engine::Vec2 point) {
    Unit* unit = Unit::create(army_, type, level, point);
    if (!unit) {
        engine::log("expendUnit: unit %d level %d is not deployed\n", static_cast<int>(type), level);
        return nullptr;
    }
    addOffensiveUnit(unit);
    if (views_) {
        // The view is loaded at height 0 and a flyer is then lifted to its own height. The view
        // may be null, which leaves the troop without one.
        IUnitObserver* view = views_->loadUnitSprite(type, level, point, 0, unit->getIsFlying());
        unit->setObserver(view);
        if (view && unit->getIsFlying()) view->onElevate(point, unit->getZ());
    }
    return unit;
}

Unit* BattleWorld::expendUnit(UnitType type, int level, engine::Vec2 point) {
    markBegan();
    battleModePort().onDeployment();
    // The clan castle isn't a troop itself: it starts a drop, and the null returned here does not
    // mean failure.
    if (type == kUnitClanTroops) {
        startClanDrop(point);
        return nullptr;
    }
    return placeUnit(type, level, point);
}

Hero* BattleWorld::expendHero(HeroType type, int level, engine::Vec2 point, const Hero::Training& training) {
    markBegan();
    battleModePort().onDeployment();
    Hero* hero = Hero::create(army_, type, level, point);
    if (!hero) {
        engine::log("expendHero: hero %d level %d is not deployed\n", static_cast<int>(type), level);
        return nullptr;
    }
    hero->setTraining(training);
    addOffensiveHero(hero);
    if (heroViews_) {
        IHeroObserver* view =
            heroViews_->loadHeroSprite(type, level, point, hero->getZ(), hero->getIsFlying());
        // The hero is already listed and trained when its view is attached, so a battle without
        // views runs the same steps.
        hero->setObserver(view);
        if (view && hero->getIsFlying()) view->onElevate(point, hero->getZ());
    }
    return hero;
}

void BattleWorld::startClanDrop(engine::Vec2 point) {
    clanDropRunning_ = true;
    clanDropPoint_ = point;
    // The drop works on its own copy, so changes to the village's clan troops don't disturb it.
    // clanGroup_ points into this copy and must be set again whenever the map is replaced.
    clanTroops_ = army_ ? army_->clanTroops() : std::map<uint32_t, uint32_t>{};
    clanGroup_ = clanTroops_.begin();
    if (clanTroops_.empty()) {
        // Nothing to drop: the drop ends at once.
        clanDropRunning_ = false;
        return;
    }
    clanDropped_ = 0;
    takeClanGroup();
}

void BattleWorld::takeClanGroup() {
    // The key packs the type above the level: 196610 is 3 x 65536 + 2, so type 3 at level 2. The
    // mapped value is the number of troops.
    clanGroupType_ = clanGroup_->first >> 16;
    clanGroupLevel_ = clanGroup_->first & 0xFFFF;
    clanGroupSize_ = clanGroup_->second;
}

// Each call does at most one thing: wait, place one troop or close a group. The frame counter
// stands still while a group is going out, so its troops leave on consecutive calls. Closing the
// group moves the counter off the multiple of kClanDropFrames, and the next group waits until it
// reaches the following one.
void BattleWorld::dropClanTroop() {
    if (clanDropped_ < clanGroupSize_) {
        if (clanFrameCount_ % kClanDropFrames != 0) {
            ++clanFrameCount_;
            return;
        }
        placeUnit(static_cast<UnitType>(clanGroupType_), static_cast<int>(clanGroupLevel_), clanDropPoint_);
        ++clanDropped_;
        return;
    }
    clanDropped_ = 0;
    ++clanFrameCount_;
    if (++clanGroup_ == clanTroops_.end()) {
        clanDropRunning_ = false;
        return;
    }
    takeClanGroup();
}

namespace {

// The clan castle's troops stand for whatever the castle holds; any other troop needs its row.
bool troopHasRow(const TapeNode& node) {
    if (node.type == kUnitClanTroops) return true;
    // The level is checked before it is narrowed to 8 bits; otherwise level 257 would be looked up
    // as level 1.
    return node.level <= 0xFF && findCharacter(node.type, static_cast<uint8_t>(node.level));
}

}  // namespace

// True means only that the node is queued. Nothing is placed until the next updateBattleFrame,
// where runDeployment checks it again.
bool BattleWorld::queueDeployment(const TapeNode& node) {
    // A replay places only what its tape holds.
    if (playback_ || !Misc::Singleton<VillageBattle>::Instance()->canExpendUnit()) {
        engine::log("deployment of kind %u type %u refused: no battle runs\n", node.kind, node.type);
        return false;
    }
    queued_.push_back(node);
    return true;
}

void BattleWorld::runDeployment(VillageBattle& rules, const TapeNode& node) {
    const engine::Vec2 point(node.x, node.y);
    Village* attacker = rules.getAttacker();
    // The battle may have stopped taking troops since the node was queued, so the question is
    // asked a second time.
    if (!rules.canExpendUnit() || !attacker) {
        engine::log("deployment of kind %u type %u dropped: the battle is over\n", node.kind, node.type);
        return;
    }
    if (node.kind == kTapeTroop) {
        // The army is keyed like the clan troops, type in the upper 16 bits and level in the
        // lower: type 3 at level 2 is looked up as 196610. The clan castle has no such key and
        // needs only some troop inside.
        const bool held = node.type == kUnitClanTroops
                              ? !attacker->clanTroops().empty()
                              : attacker->troops().count(node.type << 16 | node.level) != 0;
        if (!held || node.type == 0 || node.type > kUnitLists) {
            engine::log("deployment refused: the army holds no troop %u level %u\n", node.type, node.level);
            return;
        }
        const auto type = static_cast<UnitType>(node.type);
        if (!troopHasRow(node)) {
            engine::log("deployment refused: troop %u level %u has no row\n", node.type, node.level);
            return;
        }
        expendUnit(type, static_cast<int>(node.level), point);
        // The world places the troop first and the rules are told afterwards. For the clan castle
        // they hear of the castle once here, not of each troop it releases.
        rules.expendUnit(point, type, static_cast<int>(node.level));
        return;
    }
    if (node.kind == kTapeHero) {
        Hero* own = attacker->getHero(static_cast<uint16_t>(node.type));
        if (!own || own->getIsDeployed()) {
            engine::log("deployment refused: the army holds no hero %u to deploy\n", node.type);
            return;
        }
        // Level and training come from the attacker's own hero, not from the node. If no hero
        // could be created, the rules aren't told of a deployment.
        if (!expendHero(own->getType(), own->getLevel(), point, own->getTraining())) return;
        rules.expendHero(point, own->getType(), own->getLevel());
        return;
    }
    engine::log("deployment refused: unknown kind %u\n", node.kind);
}

// The replay's counterpart of runDeployment. It doesn't ask what the army holds and doesn't report
// to the rules; a hero's level and training are read from the node, so the result doesn't depend
// on the attacker's present heroes.
void BattleWorld::issueTapeNode(const TapeNode& node) {
    const engine::Vec2 point(node.x, node.y);
    const int level = static_cast<int>(node.level);
    if (node.kind == kTapeTroop) {
        if (node.type == 0 || node.type > kUnitLists) {
            engine::log("tape node at frame %u: unknown troop type %u\n", node.frame, node.type);
            return;
        }
        const auto type = static_cast<UnitType>(node.type);
        if (!troopHasRow(node)) {
            engine::log("tape node at frame %u: no army holds troop %u level %u\n", node.frame, node.type,
                        node.level);
            return;
        }
        expendUnit(type, level, point);
        return;
    }
    if (node.kind == kTapeHero) {
        if (node.type < kHeroPavoLoSet || node.type > kHeroFenTor) {
            engine::log("tape node at frame %u: unknown hero type %u\n", node.frame, node.type);
            return;
        }
        expendHero(
            static_cast<HeroType>(node.type), level, point,
            {node.extraDamage, node.extraHp, node.extraVsHero, node.extraVsDefence, node.extraVsResource});
        return;
    }
    engine::log("tape node at frame %u: unknown kind %u\n", node.frame, node.kind);
}

// The order matters: deployments run first, then the tape, then the clock, and the frame is
// counted last. The tape is therefore played for frame 0 before the counter becomes 1.
void BattleWorld::updateBattleFrame(const BattleClock& clock) {
    VillageBattle& rules = *Misc::Singleton<VillageBattle>::Instance();
    if (!ended_) {
        // Taken out first: what a deployment queues runs on the next step.
        std::vector<TapeNode> due;
        due.swap(queued_);
        for (const TapeNode& node : due) runDeployment(rules, node);
        if (playback_ && began_ && tape_)
            playTapeFrame(*tape_, tapeIndex_, frameCount_, [this](const TapeNode& n) { issueTapeNode(n); });
    }
    // The battle's seconds (the wait, the limit, a replay's length) are the clock's.
    rules.tickClock(clock.seconds());
    // The flags are read again because a deployment above may just have begun the battle; that
    // same step is then counted as its first frame.
    if (began_ && !ended_) {
        ++frameCount_;
        rules.updateFrame(0);
    }
}

void BattleWorld::updateOffenceUnitState(float dt) {
    if (ended_) return;
    for (auto& list : units_) {
        // By index: a tick may deploy (append) but never removes.
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]->isDestroyed()) list[i]->updateStateForBattle(dt);
        }
    }
    // Runs after the troops' ticks, so a clan troop placed now gets its first tick on the next
    // call.
    if (clanDropRunning_) dropClanTroop();
}

// Deployments still waiting are dropped, but troops, heroes and projectiles stay where they are
// until clear(). The result tells whether the battle had begun at all.
bool BattleWorld::onEndBattle() {
    ended_ = true;
    queued_.clear();
    return began_;
}

// Checks neither began_ nor ended_, so the survivors keep moving on screen after the fighting has
// stopped.
void BattleWorld::updateAnimationState() {
    for (auto& list : units_) {
        for (Unit* u : list) {
            if (!u->isDestroyed()) u->updateAnimation();
        }
    }
    for (Hero* h : heroes_) {
        if (!h->isDestroyed()) h->updateAnimation();
    }
    // The guards' animations run from the battle's start, as their views show them; a state
    // restarts its animation when it changes it, so the frames before change nothing.
    if (Village* defender = Misc::Singleton<VillageBattle>::Instance()->getDefender()) {
        for (const auto& [type, h] : defender->heroes()) {
            if (defends(h)) h->updateAnimation();
        }
    }
}

void BattleWorld::updateDefenceBuildingState(float dt) {
    if (began_ && !ended_)
        battleDefences().updateDefenceBuildingState(Misc::Singleton<VillageBattle>::Instance()->getDefender(),
                                                    dt);
}

void BattleWorld::updateProjectileState(float dt) {
    if (!began_ || ended_) return;
    battleDefences().updateProjectileState(Misc::Singleton<VillageBattle>::Instance()->getDefender(), dt);
}

void BattleWorld::updateOffenceHeroState(float dt) {
    if (ended_) return;
    // Goes by index like the troops' loop, so a hero added during a tick can't invalidate the
    // walk.
    for (size_t i = 0; i < heroes_.size(); ++i) {
        if (!heroes_[i]->isDestroyed()) heroes_[i]->updateStateForBattle(dt);
    }
}

void BattleWorld::updateDefensiveHeroState(float dt) {
    // Guards stand still, drawing nothing from the generator, until the battle has begun.
    if (!began_ || ended_) return;
    if (Village* defender = Misc::Singleton<VillageBattle>::Instance()->getDefender())
        updateDefensiveHeroState(*defender, dt);
}

// Checks only the guards themselves; whether the battle is running is up to the caller, as in the
// overload above.
void BattleWorld::updateDefensiveHeroState(Village& defender, float dt) {
    for (const auto& [type, h] : defender.heroes()) {
        if (defends(h)) h->updateStateForBattle(dt);
    }
}

void BattleWorld::clear() {
    // Projectiles first: they point at the troops they fly to.
    battleDefences().clear();
    for (auto& list : units_) {
        // Troops go back through Unit::destroy while heroes are deleted directly, so the two must
        // not be swapped. The lists are emptied afterwards, which lets the same world serve the
        // next battle.
        for (Unit* u : list) Unit::destroy(u);
        list.clear();
    }
    for (Hero* h : heroes_) delete h;
    heroes_.clear();
    updateUnitNum_ = 0;
    army_ = nullptr;
    guarded_ = nullptr;
    views_ = nullptr;
    heroViews_ = nullptr;
    tape_ = nullptr;
    queued_.clear();
    destroyed_.clear();
    playback_ = began_ = ended_ = false;
    frameCount_ = 0;
    tapeIndex_ = 0;
    clanDropRunning_ = false;
    clanFrameCount_ = 0;
    clanTroops_.clear();
    // Clearing the map invalidated the iterator to the current group, so it is set to the end of
    // the empty map.
    clanGroup_ = clanTroops_.end();
    clanDropped_ = clanGroupType_ = clanGroupLevel_ = clanGroupSize_ = 0;
}

}  // namespace Game
