#include "Village/Battle/HeadlessBattle.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "Base/GameTypes.h"
#include "Base/Random.h"
#include "Misc/Singleton.h"
#include "Protocol/Battle.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleClock.h"
#include "Village/Battle/BattleModePort.h"
#include "Village/Battle/BattleStart.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/GameManagerQuestions.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Village/VillageManager.h"

namespace Game {

namespace {

// The length that heads the tape of a battle that ended in master tick `ticks`: a replay's
// count-down ends it in the frame step of the tick its last second completes, so the length must
// reach past the end. A battle its own seconds ended (time out, no attacker left) ended in that
// very step; one ended later in its tick (the last building falling on a whole second) needs the
// next second, or its replay stops one step short of the end.
uint32_t replaySeconds(uint64_t ticks, bool endedByTheSeconds) {
    constexpr uint64_t kTicks = BattleClock::kTicksPerSecond;
    return static_cast<uint32_t>(endedByTheSeconds ? (ticks + kTicks - 1) / kTicks : ticks / kTicks + 1);
}

// The deployments a live battle reports, kept as its tape; nothing goes anywhere else.
class TapeRecorder final : public RequestSink {
public:
    void sendRequest(const void* record, size_t size) override {
        protocol::battle_deploy_request r{};
        if (size != sizeof r) return;
        std::memcpy(&r, record, sizeof r);
        if (r.head.id == protocol::MSG_BATTLE_DEPLOY) tape.push_back(r.node);
    }
    BattleTape tape;
};

// The guards' views, made where the battle's start placed them.
std::function<void()> guardViews(Village& defender, HeadlessViews views) {
    if (!views.heroes) return nullptr;
    return [&defender, views] { defender.loadHeroSprites(views.heroes); };
}

}  // namespace

// The battle mode and the scene of a battle without views: the defender is shown, the clock
// steps the battle world, the stage's begin restarts it and the end stops it.
struct HeadlessBattle::Mode final : public BattleSteps, public BattleModePort, public GameManagerQuestions {
    Mode(Village& attacker, Village& defender, bool playback, const std::vector<ScriptedDeployment>& script,
         BattleDigests* digests)
        : defender_(defender), playback_(playback), script_(script), digests_(digests) {
        std::stable_sort(
            script_.begin(), script_.end(),
            [](const ScriptedDeployment& a, const ScriptedDeployment& b) { return a.frame < b.frame; });
        battle.setModePort(this);
        battle.setQuestions(this);
        battle.setStage({&attacker, &defender, playback ? static_cast<RequestSink*>(&silent) : &recorder});
    }

    // ---- the scene ----
    Village* villageInScene() const override { return &defender_; }
    int gameMode() const override { return playback_ ? GAME_MODE_PLAYBACK : GAME_MODE_BATTLE; }
    bool playback() const { return playback_; }

    // ---- the clock's steps ----
    bool getBattleBegan() const override { return battle.world().getBattleBegan(); }
    void updateBattleFrame() override {
        recordDigest();
        queueScriptedDeployments(battle, script_, next_, steps_++);
        inFrameStep_ = true;
        battle.world().updateBattleFrame(battle.clock());
        inFrameStep_ = false;
    }
    void updateOffenceUnitState(float dt) override { battle.world().updateOffenceUnitState(dt); }
    void updateDefenceBuildingState(float dt) override { battle.world().updateDefenceBuildingState(dt); }
    void updateProjectileState(float dt) override { battle.world().updateProjectileState(dt); }
    void updateAnimationState() override { battle.world().updateAnimationState(); }
    void updateOffenceHeroState(float dt) override { battle.world().updateOffenceHeroState(dt); }
    void updateDefensiveHeroState(float dt) override { battle.world().updateDefensiveHeroState(dt); }

    // The state after each battle frame, taken at the start of the next step: a replay's frames
    // start where the live battle's did.
    void recordDigest() {
        if (digests_ && battle.world().getBattleBegan() && battle.world().getBattleFrameCount() > 0)
            digests_->push_back(battle.digest(defender_));
    }

    // ---- the rules' calls ----
    void onBattleStageBegin() override { battle.clock().restart(); }
    void onEndBattle(bool) override {
        recordEnd();
        battle.clock().stop();
    }
    // The outcome as it stands; read before the rules forget the battle.
    void recordEnd() {
        takeBattleOutcome(battle, result);
        result.seconds = replaySeconds(battle.clock().ticks(), inFrameStep_);
        result.ended = true;
    }

    Battle battle;
    HeadlessResult result;
    TapeRecorder recorder;
    NullRequestSink silent;
    BattleTape replayed;  // a replay's tape

private:
    Village& defender_;
    bool playback_;
    std::vector<ScriptedDeployment> script_;
    BattleDigests* digests_;
    size_t next_ = 0;
    uint32_t steps_ = 0;
    bool inFrameStep_ = false;  // the battle's seconds are counted in the frame step
};

HeadlessBattle::HeadlessBattle(Village& attacker, Village& defender, bool playback,
                               const std::vector<ScriptedDeployment>& script, uint32_t limitSeconds,
                               BattleDigests* digests)
    : mode_(std::make_unique<Mode>(attacker, defender, playback, script, digests)),
      limitSeconds_(limitSeconds),
      cuts_(!playback && limitSeconds < VillageBattle::kBattleSeconds) {
    // Past the waiting stage and the limit, whatever happens.
    guard_ = (static_cast<uint64_t>(limitSeconds) + VillageBattle::kWaitingSeconds + 1) *
             BattleClock::kTicksPerSecond;
}

HeadlessBattle::HeadlessBattle(HeadlessBattle&&) noexcept = default;

HeadlessBattle::~HeadlessBattle() {
    if (!mode_) return;
    Battle::Current here(mode_->battle);
    mode_->battle.world().clear();
    mode_->battle.rules().matchBegin();
}

Battle& HeadlessBattle::battle() { return mode_->battle; }

void HeadlessBattle::start(const BattleStart& start, HeadlessViews views) {
    Battle::Current here(mode_->battle);
    mode_->battle.clock().start(mode_.get());
    result_.seed = startBattle(start, guardViews(*start.defender, views));
}

HeadlessBattle HeadlessBattle::live(Village& attacker, Village& defender, uint32_t seed,
                                    const std::vector<ScriptedDeployment>& script, uint32_t limitSeconds,
                                    BattleDigests* digests, HeadlessViews views) {
    HeadlessBattle b(attacker, defender, false, script, limitSeconds, digests);
    {
        Battle::Current here(b.battle());
        setSeed(seed);
    }
    b.start({&attacker, &defender, &attacker, views.units, false, 0, 0, views.heroes}, views);
    return b;
}

HeadlessBattle HeadlessBattle::replay(Village& army, Village& defender, const BattleTape& tape, uint32_t seed,
                                      uint32_t seconds, BattleDigests* digests, HeadlessViews views) {
    HeadlessBattle b(army, defender, true, {}, seconds, digests);
    b.mode_->replayed = tape;
    // The army's village stands as the replay's attacker (a replay's challenger is the attacker's
    // village, whose town hall sets the loot factor) and carries the tape.
    {
        Battle::Current here(b.battle());
        army.unserializeBattleTapeNode(tape.data(), static_cast<uint32_t>(tape.size()), seconds);
    }
    b.start({&army, &defender, &army, views.units, true, seed, seconds, views.heroes}, views);
    return b;
}

// A live run stops once the battle stage has lasted `limitSeconds` when the battle would go on
// longer: it ends there as the battle's time running out would, just before that whole second,
// where the replay of its tape and length ends too.
bool HeadlessBattle::tick() {
    if (finished_) return false;
    Mode& mode = *mode_;
    if (tick_ >= guard_ || !mode.battle.clock().isRunning()) {
        finish();
        return false;
    }
    Battle::Current here(mode.battle);
    ++tick_;
    constexpr uint64_t kTicks = BattleClock::kTicksPerSecond;
    const uint64_t cutTick = std::max<uint64_t>(limitSeconds_, 1) * kTicks - 1;
    BattleClock& clock = mode.battle.clock();
    clock.tick();
    if (cuts_ && clock.isRunning() && mode.battle.rules().getBattleStage() == VillageBattle::kStageBattle &&
        clock.ticks() >= cutTick) {
        // The step that would come next takes the last frame's digest and ends the replay.
        wasCut_ = true;
        mode.recordDigest();
        mode.battle.rules().endBattle();
    }
    return true;
}

const HeadlessResult& HeadlessBattle::run() {
    while (tick()) {
    }
    return result_;
}

void HeadlessBattle::finish() {
    Mode& mode = *mode_;
    Battle::Current here(mode.battle);
    if (!mode.result.ended) {
        // Still running at the guard: what stands now.
        wasCut_ = true;
        mode.recordEnd();
    }
    const uint32_t seed = result_.seed;
    result_ = mode.result;
    result_.ended = !wasCut_;
    result_.destroyed = mode.battle.world().destroyedBuildings();
    result_.seed = seed;
    result_.tape = mode.playback() ? mode.replayed : mode.recorder.tape;
    finished_ = true;
}

void takeBattleOutcome(const Battle& battle, HeadlessResult& result) {
    const VillageBattle& rules = battle.rules();
    result.stars = rules.getAttackerStar();
    result.progress = rules.getAttackerProgress();
    result.lootGold = rules.getAttackerLootGold();
    result.lootElixir = rules.getAttackerLootElixir();
    result.trophies = rules.getAttackerPoint();
    result.endFrame = battle.world().getBattleFrameCount();
}

void queueScriptedDeployments(Battle& battle, const std::vector<ScriptedDeployment>& script, size_t& next,
                              uint32_t step) {
    while (next < script.size() && script[next].frame <= step) {
        const ScriptedDeployment& d = script[next++];
        TapeNode node{};
        node.kind = d.kind;
        node.type = d.type;
        node.level = d.level;
        node.x = d.point.x;
        node.y = d.point.y;
        battle.deploy(node);
    }
}

HeadlessResult runHeadlessBattle(Village& attacker, Village& defender, uint32_t seed,
                                 const std::vector<ScriptedDeployment>& script, uint32_t limitSeconds,
                                 BattleDigests* digests, HeadlessViews views) {
    return HeadlessBattle::live(attacker, defender, seed, script, limitSeconds, digests, views).run();
}

HeadlessResult replayHeadlessBattle(Village& army, Village& defender, const BattleTape& tape, uint32_t seed,
                                    uint32_t seconds, BattleDigests* digests, HeadlessViews views) {
    return HeadlessBattle::replay(army, defender, tape, seed, seconds, digests, views).run();
}

}  // namespace Game
