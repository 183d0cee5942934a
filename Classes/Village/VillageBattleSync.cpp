// The battle's reports to the server. Nothing goes out in a replay: its villages are not the
// player's and the server already holds the battle.
#include "Base/Random.h"
#include "Protocol/Battle.h"
#include "Protocol/MessageIds.h"
#include "Village/Battle/BattleTape.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"

namespace Game {

// Turns the battle's state into protocol records and hands each to sendRecord as soon as it is
// filled. The begin record carries the seed and the points at stake, deployment records are
// stamped with the frame counter, progress records carry the caller's figures, and the end record
// sums up the result. Each record starts zeroed, so a field left unset goes out as 0.
void VillageBattle::syncBeginBattle() {
    if (replay_) return;
    protocol::battle_begin_request r{};
    r.head.id = protocol::MSG_BATTLE_BEGIN;
    // Without a defender the report still goes out, with 0 as the uid.
    r.defender = defender_ ? defender_->getUID() : 0;
    r.conquer = static_cast<uint32_t>(conquerPoints_);
    r.defeat = defeatPoints_;
    r.seed = getSeed();
    sendRecord(r);
}

void VillageBattle::syncEndBattle() {
    if (replay_) return;
    protocol::battle_end_request r{};
    r.head.id = protocol::MSG_BATTLE_END;
    r.progress = static_cast<uint8_t>(getAttackerProgress());
    r.stars = static_cast<uint8_t>(stars_);
    // The low byte is kept and read as signed: -12 & 0xFF is 244, which becomes -12 again in
    // int8_t. Points from -128 to 127 keep their value.
    r.point = static_cast<int8_t>(getAttackerPoint() & 0xFF);
    r.lootedGold = lootedGold_;
    r.lootedElixir = lootedElixir_;
    sendRecord(r);
}

namespace {

// A deployment's record: the current frame, the point, the kind; the rest zero until filled.
protocol::battle_deploy_request deployRecord(uint32_t frame, float x, float y, uint32_t kind) {
    protocol::battle_deploy_request r{};
    r.head.id = protocol::MSG_BATTLE_DEPLOY;
    r.node.frame = frame;
    r.node.x = x;
    r.node.y = y;
    r.node.kind = kind;
    return r;
}

}  // namespace

void VillageBattle::syncExpendTroop(float x, float y, uint8_t type, uint8_t level) {
    if (replay_) return;
    protocol::battle_deploy_request r = deployRecord(frameCounter_, x, y, kTapeTroop);
    r.node.type = type;
    r.node.level = level;
    sendRecord(r);
}

// A null hero sends nothing. The training bonuses are read at the moment of deployment and travel
// with type and level, which a troop's record does without.
void VillageBattle::syncExpendHero(float x, float y, const Hero* hero) {
    if (replay_ || !hero) return;
    protocol::battle_deploy_request r = deployRecord(frameCounter_, x, y, kTapeHero);
    r.node.type = static_cast<uint32_t>(hero->getType());
    r.node.level = hero->getLevel();
    const Hero::Training t = hero->getTraining();
    r.node.extraDamage = t.extraDamage;
    r.node.extraHp = t.extraHp;
    r.node.extraVsHero = t.extraVsHero;
    r.node.extraVsDefence = t.extraVsDefence;
    r.node.extraVsResource = t.extraVsResource;
    sendRecord(r);
}

// The looted totals and stars come from the arguments here, while syncEndBattle reads the battle's
// own members.
void VillageBattle::syncBattleProgress(uint32_t building, uint32_t gold, uint32_t elixir, uint32_t lootedGold,
                                       uint32_t lootedElixir, uint32_t progress, uint32_t stars) {
    if (replay_) return;
    protocol::battle_progress_request r{};
    r.head.id = protocol::MSG_BATTLE_PROGRESS;
    r.building = building;
    r.gold = gold;
    r.elixir = elixir;
    r.lootedGold = lootedGold;
    r.lootedElixir = lootedElixir;
    r.progress = static_cast<uint8_t>(progress);
    r.stars = static_cast<uint8_t>(stars);
    sendRecord(r);
    // The deployed heroes' hit points go back after every hit.
    if (attacker_) attacker_->handleHeroEndBattle();
}

}  // namespace Game
