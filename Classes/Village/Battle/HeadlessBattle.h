// A battle without views: the live start sequence and the battle clock, driven directly. A script
// of deployments plays a live battle (the attacker is the home village for its length, its army
// is spent as in a battle); a tape with its seed and length replays one. Both report what decides
// a battle, so a replay can be compared with the battle it records.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Village/Battle/BattleTape.h"
#include "engine/geometry.h"

namespace Game {

class Battle;
struct BattleStart;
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
// waiting stage included), a troop (kTapeTroop) or a hero (kTapeHero) of the army.
struct ScriptedDeployment {
    uint32_t frame = 0;
    uint32_t kind = kTapeTroop;
    uint32_t type = 0;
    uint32_t level = 1;
    engine::Vec2 point;
};

// The touches of a script (in frame order) due by the 1/60 s step `step`, deployed in `battle` as
// the touch handling deploys them; `next` is the first touch not yet deployed.
void queueScriptedDeployments(Battle& battle, const std::vector<ScriptedDeployment>& script, size_t& next,
                              uint32_t step);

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

// The stars, progress, loot and end frame of `battle` as it ends (before its rules forget it).
void takeBattleOutcome(const Battle& battle, HeadlessResult& result);

// The battle's state digest (Battle::digest) after each of its frames (entry i: after frame
// i + 1). Two runs that agree on it agree frame for frame.
using BattleDigests = std::vector<uint64_t>;

// One battle without views, held whole: its own Battle, stepped one master tick at a time, so
// two can run side by side. The attacker stands as the home village and the defender as the
// opponent village (as a live battle and a replay have them: heroes jump its walls) while this
// battle steps; its requests go to its own sink (a live battle's tape, a replay's nothing).
class HeadlessBattle {
public:
    // A live battle of `attacker` on `defender` from `seed`; at most `limitSeconds` of the
    // battle stage: a battle going on longer is cut (ended there, as its time running out would
    // end it) just before that whole second. `digests` (optional) receives the state's digest.
    static HeadlessBattle live(Village& attacker, Village& defender, uint32_t seed,
                               const std::vector<ScriptedDeployment>& script, uint32_t limitSeconds = 240,
                               BattleDigests* digests = nullptr, HeadlessViews views = {});
    // The replay of a tape: its troops belong to `army`; nothing is sent.
    static HeadlessBattle replay(Village& army, Village& defender, const BattleTape& tape, uint32_t seed,
                                 uint32_t seconds, BattleDigests* digests = nullptr,
                                 HeadlessViews views = {});

    HeadlessBattle(HeadlessBattle&&) noexcept;
    ~HeadlessBattle();

    // One master tick; false once the battle is over (then result() holds its outcome).
    bool tick();
    // Ticks to the end; the outcome.
    const HeadlessResult& run();
    bool finished() const { return finished_; }
    const HeadlessResult& result() const { return result_; }
    // The battle, for a test to install rules or views of its own before the first tick.
    Battle& battle();

private:
    struct Mode;
    HeadlessBattle(Village& attacker, Village& defender, bool playback,
                   const std::vector<ScriptedDeployment>& script, uint32_t limitSeconds,
                   BattleDigests* digests);
    void start(const BattleStart& start, HeadlessViews views);
    void finish();

    std::unique_ptr<Mode> mode_;
    HeadlessResult result_;
    uint32_t limitSeconds_;
    bool cuts_;
    bool wasCut_ = false;
    bool finished_ = false;
    uint64_t tick_ = 0;
    uint64_t guard_ = 0;
};

// HeadlessBattle::live and ::replay, run to their end.
HeadlessResult runHeadlessBattle(Village& attacker, Village& defender, uint32_t seed,
                                 const std::vector<ScriptedDeployment>& script, uint32_t limitSeconds = 240,
                                 BattleDigests* digests = nullptr, HeadlessViews views = {});
HeadlessResult replayHeadlessBattle(Village& army, Village& defender, const BattleTape& tape, uint32_t seed,
                                    uint32_t seconds, BattleDigests* digests = nullptr,
                                    HeadlessViews views = {});

}  // namespace Game
