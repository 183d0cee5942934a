// A battle without views: the live start sequence and the battle clock, driven directly. A script
// of deployments plays a live battle (the attacker is the home village for its length, its army
// is spent as in a battle); a tape with its seed and length replays one. Both report what decides
// a battle, so a replay can be compared with the battle it records.
#pragma once

#include <cstdint>
#include <vector>

#include "Village/Battle/BattleTape.h"
#include "engine/geometry.h"

namespace Game {

class Village;
class IUnitSpriteDelegate;
class IHeroSpriteDelegate;

// The views a battle makes as the scene's factory would: the deployed troops', the deployed
// heroes' and the guards' (null: none). What they answer changes nothing of the battle.
struct HeadlessViews {
    IUnitSpriteDelegate* units = nullptr;
    IHeroSpriteDelegate* heroes = nullptr;
};

// One touch of the player: at the 1/60 s step `frame` counted from the battle's start (the
// waiting stage included), a troop (kind 1) or a hero (kind 2) of the army.
struct ScriptedDeployment {
    uint32_t frame = 0;
    uint32_t kind = kTapeTroop;
    uint32_t type = 0;
    uint32_t level = 1;
    engine::Vec2 point;
};

// The touches of a script (in frame order) due by the 1/60 s step `step`, queued as the touch
// handling queues them; `next` is the first touch not yet queued.
void queueScriptedDeployments(const std::vector<ScriptedDeployment>& script, size_t& next, uint32_t step);

struct HeadlessResult {
    uint32_t stars = 0;
    uint32_t progress = 0;
    uint32_t lootGold = 0;
    uint32_t lootElixir = 0;
    int trophies = 0;                 // the attacker's trophy result as the end reports it
    std::vector<uint16_t> destroyed;  // building ids in the order they fell
    uint32_t endFrame = 0;            // the battle's frame count at its end
    uint32_t seconds = 0;             // whole battle seconds: the length that heads its tape
    uint32_t seed = 0;                // the generator's state the battle started from
    BattleTape tape;                  // the deployments as the server heard them (0x0412)
    bool ended = false;               // false: the run was cut at its limit (it replays to the same end)
};

// The stars, progress, loot and end frame of the battle that is ending, read as it ends (before
// the rules forget the battle).
void takeBattleOutcome(HeadlessResult& result);

// A digest of the battle's state after each of its frames (entry i: after frame i + 1): every
// live attacker's and guarding hero's position and hit points, every standing building's hit
// points. Two runs that agree on it agree frame for frame.
using BattleDigests = std::vector<uint64_t>;

// A live battle of `attacker` on `defender` from `seed`; at most `limitSeconds` of the battle
// stage: a battle going on longer is cut (ended there, as its time running out would end it)
// just before that whole second. `digests` (optional) receives the state's digest per step.
HeadlessResult runHeadlessBattle(Village& attacker, Village& defender, uint32_t seed,
                                 const std::vector<ScriptedDeployment>& script, uint32_t limitSeconds = 240,
                                 BattleDigests* digests = nullptr, HeadlessViews views = {});
// The replay of a tape: its troops belong to `army`; nothing is sent.
HeadlessResult replayHeadlessBattle(Village& army, Village& defender, const BattleTape& tape, uint32_t seed,
                                    uint32_t seconds, BattleDigests* digests = nullptr,
                                    HeadlessViews views = {});

}  // namespace Game
