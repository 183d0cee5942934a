/*
 * Runs one battle from match to result. matchEnd stores both villages and works out the stakes,
 * the lootable amounts, the building total and the first count-down. tickClock then turns clock
 * readings into elapsed seconds for update, which moves the battle from waiting to fighting and on
 * to endBattle; a first deployment can cut the waiting short. Fallen buildings raise the progress,
 * progress raises the stars, and the stars decide the trophies endBattle pays before it clears the
 * object.
 */
#include "Village/VillageBattle.h"

#include <cmath>
#include <utility>

#include "Base/TimeUtil.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "Village/Battle/BattleModePort.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Village.h"
#include "engine/log.h"

namespace Game {

namespace {

int townHallLevel(const Village* village) {
    const Building* hall = village ? village->getTownHall() : nullptr;
    return hall ? hall->getLevel() : 0;
}

}  // namespace

void VillageBattle::check(bool ok, const char* what) {
    if (!ok) engine::log("battle: internal check failed: %s\n", what);
}

int VillageBattle::getBattleStage() const {
    // A begun battle still has both villages, so this test must come before the waiting one. A
    // replay skips waiting: it is in the battle stage as soon as matchEnd sets the flag.
    if (replay_ || begun_) return kStageBattle;
    if (attacker_ && defender_) return kStageWaiting;
    return kStageIdle;
}

// The two early returns keep d within -3..4, which d + 3 maps onto the eight entries. A level 7
// hall attacking a level 5 one gives d = 2, index 5 and a factor of 0.5.
float VillageBattle::lootFactor(int d) {
    if (d >= 5) return 0.05f;
    if (d <= -4) return 2.0f;
    static constexpr float kByDifference[] = {1.5f, 1.25f, 1.1f, 1.0f, 0.9f, 0.5f, 0.25f, 0.1f};  // -3..4
    return kByDifference[d + 3];
}

// With 20 points at stake, 2 stars give 20 x 0.667 = 13 and 3 stars the full 20. Without a star
// the defeat points are returned as they stand, sign included.
int VillageBattle::trophyResult(int conquerPoints, int defeatPoints, uint32_t stars) {
    if (stars == 0) return defeatPoints;
    return static_cast<int>(static_cast<float>(conquerPoints) * (static_cast<float>(stars) / 3.0f));
}

// A jump from 45 to 100 passes both marks and gives 2; 50 to 99 gives 0, because reaching 50
// already paid that star.
uint32_t VillageBattle::progressStars(uint32_t p0, uint32_t p1) {
    if (p0 < 50) return p1 >= 100 ? 2 : (p1 >= 50 ? 1 : 0);
    return p1 >= 100 ? 1 : 0;
}

// Multiplying first keeps the integer division useful: 7 of 15 gives 700 / 15 = 46, while 7 / 15
// would be 0.
uint32_t VillageBattle::getAttackerProgress() const { return total_ ? destroyed_ * 100 / total_ : 0; }

int VillageBattle::getAttackerPoint() const { return trophyResult(conquerPoints_, defeatPoints_, stars_); }

void VillageBattle::matchEnd(Village* attacker, Village* defender, bool playback, uint32_t seconds) {
    // Must come first: it wipes the stars, loot and clock reading of the last battle, and would
    // wipe the assignments below as well.
    reset();
    replay_ = playback;
    attacker_ = attacker;
    defender_ = defender;
    playbackTime_ = seconds;
    check(attacker || defender, "a match without villages");
    if (attacker && defender) {
        if (const BattlePointEntry* row = findBattlePoint(defender->getPoint(), attacker->getPoint())) {
            conquerPoints_ = static_cast<int>(row->ConquerPoint);
            defeatPoints_ = static_cast<int>(row->DefeatPoint);
        }
    }
    if (attacker) attacker->notifyBattleReady();
    check(attacker && attacker->getTownHall() && defender && defender->getTownHall(),
          "a village without a town hall");
    lootFactor_ = lootFactor(townHallLevel(attacker) - townHallLevel(defender));
    // Every resource building's stored value becomes its lootable share here.
    const auto [gold, elixir] =
        defender ? defender->getAvailableLootResource(lootFactor_) : std::pair<uint32_t, uint32_t>{0, 0};
    setDefenserAvailableLootGold(gold);
    setDefenserAvailableLootElixir(elixir);
    // Counted once, up front: fallen buildings leave this array, so a later count would shrink the
    // divisor of the progress.
    total_ = defender ? static_cast<uint32_t>(defender->nonWallBuildingArray().size()) : 0;
    check(total_ != 0, "a defender without a non-wall building");
    // A replay is already in the battle stage, so it counts its own length; a live battle first
    // counts the 30 waiting seconds.
    countDown_ = playback ? seconds : kWaitingSeconds;
    if (attacker) attacker->notifyBattleWaitingCountdown(static_cast<int>(countDown_));
    if (!playback) syncBeginBattle();
}

void VillageBattle::tickClock(unsigned clockSeconds) {
    // A clock restarted elsewhere counts on from where it now stands.
    if (clockSeconds < clockSeconds_) clockSeconds_ = clockSeconds;
    if (clockSeconds == clockSeconds_) return;
    const unsigned elapsed = clockSeconds - clockSeconds_;
    // Stored before update runs, because update may reach beginBattle or endBattle, which set this
    // field to 0; storing it afterwards would undo that.
    clockSeconds_ = clockSeconds;
    update(elapsed);
}

void VillageBattle::update(unsigned seconds) {
    const int stage = getBattleStage();
    if (stage == kStageIdle) return;
    if (stage != kStageWaiting && stage != kStageBattle) {
        engine::log("unknown battle stage:%d\n", stage);
        return;
    }
    check(countDown_ != 0, "a count-down already at 0");
    // Clamped because the subtraction is unsigned: 5 seconds passing with 2 left must give 0, not
    // wrap to a huge count.
    countDown_ = seconds < countDown_ ? countDown_ - seconds : 0;
    if (stage == kStageWaiting) {
        // Waiting can run out without a deployment. Seconds beyond the 30 are dropped, since
        // beginBattle sets the full 180.
        if (countDown_ == 0)
            beginBattle();
        else
            attacker_->notifyBattleWaitingCountdown(static_cast<int>(countDown_));
        return;
    }
    if (countDown_ != 0 && existAliveUnit())
        attacker_->notifyBattleCountdown(static_cast<int>(countDown_));
    else
        endBattle();
}

void VillageBattle::updateFrame(float) { ++frameCounter_; }

void VillageBattle::beginBattle() {
    check(getBattleStage() == kStageWaiting, "the battle begins outside the waiting stage");
    beginTime_ = nowtime();
    // This switches getBattleStage to the battle stage, so the calls below already run in it.
    begun_ = true;
    // The battle stage's seconds count from here on the restarted clock, and its frames with them.
    clockSeconds_ = 0;
    battleWorld().setBattleBegan(true);
    battleModePort().onBattleStageBegin();
    if (attacker_) attacker_->notifyBattleWaitingCountdown(0);
    countDown_ = kBattleSeconds;
    if (attacker_) attacker_->notifyBattleCountdown(static_cast<int>(kBattleSeconds));
}

bool VillageBattle::existAliveUnit() const {
    if (replay_) return true;
    if (!attacker_) return false;
    // Troops still in the army count too, so an empty field does not end the battle while
    // something can be deployed.
    if (!attacker_->troops().empty() || !attacker_->clanTroops().empty()) return true;
    if (battleWorld().fetchOffensiveCount() != 0) return true;
    return !battleWorld().isAttackerVillageAllHeroesExpended(attacker_);
}

void VillageBattle::endBattle() {
    Village* attacker = attacker_;
    if (!replay_) {
        syncEndBattle();
        if (deployed_)
            villagePlatform().reportBattle(stars_, nowtime() - beginTime_, lootedGold_, lootedElixir_,
                                           getAttackerPoint());
    }
    battleWorld().onEndBattle();
    battleModePort().onEndBattle(stars_ > 0);
    // A replay changes nothing of the player's village, whatever placed its troops.
    if (deployed_ && !replay_ && attacker) attacker->addPoint(getAttackerPoint());
    if (attacker) {
        attacker->notifyBattleCountdown(0);
        attacker->notifyBattleEnd();
    }
    // The deployed heroes' hit points go back to the player's heroes; a replay's heroes are
    // another player's, so it writes (and sends) nothing.
    if (attacker && !replay_) attacker->handleHeroEndBattle();
    // Comes last because the steps above read the stars, loot and flags. Afterwards the stage is
    // idle and both villages are forgotten, so a caller in the middle of a loop must test the
    // stage again.
    reset();
}

void VillageBattle::addAttackerLoot(uint32_t v, uint32_t& looted, uint32_t (Village::*receive)(uint32_t),
                                    void (Village::*notify)()) {
    check(getBattleStage() == kStageBattle, "loot outside the battle stage");
    // v is the new running total, not an amount: with 300 looted, 450 stores 150 more. An equal or
    // smaller total stops here, which also keeps the unsigned difference from wrapping.
    if (v <= looted) return;
    // A replay's loot is counted, never stored: its attacker is not the player's village.
    if (attacker_ && !replay_) {
        (attacker_->*receive)(v - looted);
        (attacker_->*notify)();
    }
    looted = v;
}

void VillageBattle::setAttackerLootGold(uint32_t v) {
    addAttackerLoot(v, lootedGold_, &Village::receiveGold, &Village::notifyChangeGoldCurrent);
}

void VillageBattle::setAttackerLootElixir(uint32_t v) {
    addAttackerLoot(v, lootedElixir_, &Village::receiveElixir, &Village::notifyChangeElixirCurrent);
}

bool VillageBattle::enterDeployment(const char* what, int type) {
    const int stage = getBattleStage();
    // Refused rather than logged and carried on: outside a battle the attacker may be missing, and
    // a deployment then would report a battle that is not being fought.
    if (stage == kStageIdle || !attacker_) {
        engine::log("%s: %d refused outside a battle\n", what, type);
        return false;
    }
    if (stage == kStageWaiting) {
        beginBattle();
        attacker_->notifyBattleBegin();
    }
    return true;
}

bool VillageBattle::expendUnit(engine::Vec2 point, UnitType type, int level) {
    if (!enterDeployment("expendUnit", type)) return false;
    attacker_->destroyUnit(type, static_cast<unsigned>(level));
    syncExpendTroop(point.x, point.y, static_cast<uint8_t>(type), static_cast<uint8_t>(level));
    // Lets endBattle report the result and change trophies; a refused deployment has returned
    // before this.
    deployed_ = true;
    return true;
}

bool VillageBattle::expendHero(engine::Vec2 point, HeroType type, int) {
    if (!enterDeployment("expendHero", type)) return false;
    attacker_->destroyHero(static_cast<uint32_t>(type));
    if (const Hero* hero = attacker_->getHero(static_cast<uint16_t>(type))) {
        syncExpendHero(point.x, point.y, hero);
        if (!replay_)
            villagePlatform().reportEvent(VillagePlatformPort::Event::HeroBattle,
                                          hero->getEntry() ? hero->getEntry()->getName() : "", 0);
    }
    deployed_ = true;
    return true;
}

void VillageBattle::setDefenserAvailableLootGold(uint32_t v) {
    // Notified before the field changes, so observers get both amounts: taking 120 from 500 passes
    // 380 and 500.
    if (defender_)
        defender_->notifyBattleChangeAvailableLootGold(static_cast<int>(v), static_cast<int>(availableGold_));
    availableGold_ = v;
}

void VillageBattle::setDefenserAvailableLootElixir(uint32_t v) {
    if (defender_)
        defender_->notifyBattleChangeAvailableLootElixir(static_cast<int>(v),
                                                         static_cast<int>(availableElixir_));
    availableElixir_ = v;
}

void VillageBattle::setAttackerStar(uint32_t n) {
    check(getBattleStage() == kStageBattle, "stars outside the battle stage");
    check(n <= 3, "more than 3 stars");
    if (attacker_) attacker_->notifyBattleChangeStar(static_cast<int>(n));
    stars_ = n;
}

void VillageBattle::setDefenserBuildingDestroy(uint32_t n) {
    check(getBattleStage() == kStageBattle, "a destruction outside the battle stage");
    // Read before the new count is stored, so both sides of the step are known. With 20 buildings,
    // the tenth moves progress from 45 to 50 and earns a star.
    const uint32_t p0 = getAttackerProgress();
    destroyed_ = n;
    const uint32_t p1 = getAttackerProgress();
    if (attacker_) attacker_->notifyBattleChangeProgress(static_cast<int>(p1));
    // Adds to the stars already held, as the town hall's star is set separately and may have come
    // first.
    if (const uint32_t more = progressStars(p0, p1)) setAttackerStar(stars_ + more);
}

}  // namespace Game
