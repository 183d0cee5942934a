#include "Village/Battle/HeadlessBattle.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "Base/GameTypes.h"
#include "Base/Random.h"
#include "Misc/Singleton.h"
#include "Protocol/Battle.h"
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

// FNV-1a over the values' bytes.
class Digest {
public:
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

uint64_t battleDigest(const Village& defender) {
    Digest d;
    BattleWorld& world = battleWorld();
    for (uint8_t type = 1; type <= BattleWorld::kUnitLists; ++type)
        for (const Unit* u : world.fetchOffensiveUnit(type))
            if (!u->isDestroyed()) {
                d.add(u->getMapPos());
                d.add(u->getCurrentHP());
            }
    for (const Hero* h : world.fetchOffensiveHero())
        if (!h->isDestroyed()) {
            d.add(h->getMapPos());
            d.add(h->getCurrentHP());
        }
    for (const auto& [type, h] : defender.heroes()) {
        d.add(h->getMapPos());
        d.add(h->getCurrentHP());
    }
    for (const BuildingMap* map : {&defender.nonWallBuildingArray(), &defender.wallBuildingArray()})
        for (const auto& [id, b] : *map) {
            d.add(id);
            d.add(b->getCurrentHP());
        }
    return d.value();
}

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

// The battle mode and the scene of a battle without views: the defender is shown, the clock
// steps the battle world, the stage's begin restarts it and the end stops it.
class HeadlessMode final : public BattleSteps, public BattleModePort, public GameManagerQuestions {
public:
    HeadlessMode(Village& defender, bool playback, const std::vector<ScriptedDeployment>& script,
                 BattleDigests* digests)
        : defender_(defender), playback_(playback), script_(script), digests_(digests) {
        std::stable_sort(
            script_.begin(), script_.end(),
            [](const ScriptedDeployment& a, const ScriptedDeployment& b) { return a.frame < b.frame; });
    }

    // ---- the scene ----
    Village* villageInScene() const override { return &defender_; }
    int gameMode() const override { return playback_ ? GAME_MODE_PLAYBACK : GAME_MODE_BATTLE; }

    // ---- the clock's steps ----
    bool getBattleBegan() const override { return battleWorld().getBattleBegan(); }
    void updateBattleFrame() override {
        recordDigest();
        queueScriptedDeployments(script_, next_, steps_++);
        inFrameStep_ = true;
        battleWorld().updateBattleFrame(clock);
        inFrameStep_ = false;
    }
    void updateOffenceUnitState(float dt) override { battleWorld().updateOffenceUnitState(dt); }
    void updateDefenceBuildingState(float dt) override { battleWorld().updateDefenceBuildingState(dt); }
    void updateProjectileState(float dt) override { battleWorld().updateProjectileState(dt); }
    void updateAnimationState() override { battleWorld().updateAnimationState(); }
    void updateOffenceHeroState(float dt) override { battleWorld().updateOffenceHeroState(dt); }
    void updateDefensiveHeroState(float dt) override { battleWorld().updateDefensiveHeroState(dt); }

    // The state after each battle frame, taken at the start of the next step: a replay's frames
    // start where the live battle's did.
    void recordDigest() {
        if (digests_ && battleWorld().getBattleBegan() && battleWorld().getBattleFrameCount() > 0)
            digests_->push_back(battleDigest(defender_));
    }

    // ---- the rules' calls ----
    void onBattleStageBegin() override { clock.restart(); }
    void onEndBattle(bool) override {
        recordEnd();
        clock.stop();
    }
    // The outcome as it stands; read before the rules forget the battle.
    void recordEnd() {
        takeBattleOutcome(result);
        result.seconds = replaySeconds(clock.ticks(), inFrameStep_);
        result.ended = true;
    }

    BattleClock clock;
    HeadlessResult result;

private:
    Village& defender_;
    bool playback_;
    std::vector<ScriptedDeployment> script_;
    BattleDigests* digests_;
    size_t next_ = 0;
    uint32_t steps_ = 0;
    bool inFrameStep_ = false;  // the battle's seconds are counted in the frame step
};

// Installs the headless battle's ports, the attacker as the home village and the defender as the
// opponent village (as a live battle and a replay have them: heroes jump its walls) for one run.
class Installed {
public:
    Installed(HeadlessMode& mode, Village& home, RequestSink& sink)
        : home_(homeVillage),
          opponent_(villages()->getOpponentVillage()),
          sink_(&requestSink()),
          questions_(&gameManagerQuestions()) {
        setBattleModePort(&mode);
        setGameManagerQuestions(&mode);
        setRequestSink(&sink);
        homeVillage = &home;
        villages()->setOpponentVillage(mode.villageInScene());
    }
    ~Installed() {
        battleWorld().clear();
        Misc::Singleton<VillageBattle>::Instance()->matchBegin();
        villages()->setOpponentVillage(opponent_);
        homeVillage = home_;
        setRequestSink(sink_);
        setGameManagerQuestions(questions_);
        setBattleModePort(nullptr);
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    static VillageManager* villages() { return Misc::Singleton<VillageManager>::Instance(); }

    Village* home_;
    Village* opponent_;
    RequestSink* sink_;
    GameManagerQuestions* questions_;
};

// The guards' views, made where the battle's start placed them.
std::function<void()> guardViews(Village& defender, HeadlessViews views) {
    if (!views.heroes) return nullptr;
    return [&defender, views] { defender.loadHeroSprites(views.heroes); };
}

// Runs the battle until it ends. A live run (`cut`) stops once the battle stage has lasted
// `limitSeconds` when the battle would go on longer: it ends there as the battle's time running
// out would, just before that whole second, where the replay of its tape and length ends too.
HeadlessResult run(HeadlessMode& mode, uint32_t limitSeconds, bool cut) {
    constexpr uint64_t kTicks = BattleClock::kTicksPerSecond;
    VillageBattle& rules = *Misc::Singleton<VillageBattle>::Instance();
    // Past the waiting stage and the limit, whatever happens.
    const uint64_t guard =
        (static_cast<uint64_t>(limitSeconds) + VillageBattle::kWaitingSeconds + 1) * kTicks;
    const bool cuts = cut && limitSeconds < VillageBattle::kBattleSeconds;
    const uint64_t cutTick = std::max<uint64_t>(limitSeconds, 1) * kTicks - 1;
    bool wasCut = false;
    for (uint64_t t = 0; t < guard && mode.clock.isRunning(); ++t) {
        mode.clock.tick();
        if (cuts && mode.clock.isRunning() && rules.getBattleStage() == VillageBattle::kStageBattle &&
            mode.clock.ticks() >= cutTick) {
            // The step that would come next takes the last frame's digest and ends the replay.
            wasCut = true;
            mode.recordDigest();
            rules.endBattle();
        }
    }
    if (!mode.result.ended) {
        // Still running at the guard: what stands now.
        wasCut = true;
        mode.recordEnd();
    }
    HeadlessResult result = mode.result;
    result.ended = !wasCut;
    result.destroyed = battleWorld().destroyedBuildings();
    return result;
}

}  // namespace

void takeBattleOutcome(HeadlessResult& result) {
    const VillageBattle& rules = *Misc::Singleton<VillageBattle>::Instance();
    result.stars = rules.getAttackerStar();
    result.progress = rules.getAttackerProgress();
    result.lootGold = rules.getAttackerLootGold();
    result.lootElixir = rules.getAttackerLootElixir();
    result.trophies = rules.getAttackerPoint();
    result.endFrame = battleWorld().getBattleFrameCount();
}

void queueScriptedDeployments(const std::vector<ScriptedDeployment>& script, size_t& next, uint32_t step) {
    while (next < script.size() && script[next].frame <= step) {
        const ScriptedDeployment& d = script[next++];
        TapeNode node{};
        node.kind = d.kind;
        node.type = d.type;
        node.level = d.level;
        node.x = d.point.x;
        node.y = d.point.y;
        battleWorld().queueDeployment(node);
    }
}

HeadlessResult runHeadlessBattle(Village& attacker, Village& defender, uint32_t seed,
                                 const std::vector<ScriptedDeployment>& script, uint32_t limitSeconds,
                                 BattleDigests* digests, HeadlessViews views) {
    HeadlessMode mode(defender, false, script, digests);
    TapeRecorder recorder;
    Installed installed(mode, attacker, recorder);
    battleWorld().clear();
    Misc::Singleton<VillageBattle>::Instance()->matchBegin();
    setSeed(seed);
    mode.clock.start(&mode);
    const uint32_t started =
        startBattle({&attacker, &defender, &attacker, views.units, false, 0, 0, views.heroes},
                    guardViews(defender, views));
    HeadlessResult result = run(mode, limitSeconds, true);
    result.seed = started;
    result.tape = recorder.tape;
    return result;
}

HeadlessResult replayHeadlessBattle(Village& army, Village& defender, const BattleTape& tape, uint32_t seed,
                                    uint32_t seconds, BattleDigests* digests, HeadlessViews views) {
    HeadlessMode mode(defender, true, {}, digests);
    NullRequestSink silent;
    Installed installed(mode, army, silent);
    battleWorld().clear();
    Misc::Singleton<VillageBattle>::Instance()->matchBegin();
    // The army's village stands as the replay's attacker (a replay's challenger is the attacker's
    // village, whose town hall sets the loot factor) and carries the tape.
    army.unserializeBattleTapeNode(tape.data(), static_cast<uint32_t>(tape.size()), seconds);
    mode.clock.start(&mode);
    const uint32_t started =
        startBattle({&army, &defender, &army, views.units, true, seed, seconds, views.heroes},
                    guardViews(defender, views));
    HeadlessResult result = run(mode, seconds, false);
    result.seed = started;
    result.tape = tape;
    return result;
}

}  // namespace Game
