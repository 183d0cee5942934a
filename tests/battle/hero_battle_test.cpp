// Fixture battles with heroes, without views: the defender's guard stands beside its throne from
// the battle's start and the attacker deploys its heroes; such battles rerun and replay alike, a
// battle of heroes alone strikes on the heroes' own animation frames, and views that answer what
// no view would (every frame a fire frame) change nothing of a battle or its replay.
#include <deque>
#include <map>
#include <random>

#include "Base/GameTypes.h"
#include "Village/Hero/Hero.h"
#include "Village/Hero/IHeroObserver.h"
#include "Village/SpriteDelegates.h"
#include "Village/Unit/IUnitObserver.h"
#include "battle_fixture.h"

namespace {

using battletest::edgePoint;

// Views of troops and guards that count what they are told and answer as no real view would: every
// frame is a fire frame, the frame after it never shows and no flyer has risen.
class RecordingViews final : public Game::IUnitSpriteDelegate, public Game::IHeroSpriteDelegate {
public:
    // Each call gives a view of its own. The address stays good because a deque does not move its
    // elements when it grows at the end; a vector would leave the models with dangling pointers.
    Game::IUnitObserver* loadUnitSprite(Game::UnitType, int, const engine::Vec2&, float, bool) override {
        return &units_.emplace_back(*this);
    }
    void loadUnitTombStoneSprite(const engine::Vec2&) override {}
    Game::IHeroObserver* loadHeroSprite(Game::HeroType, int, const engine::Vec2&, float, bool) override {
        return &heroes_.emplace_back(*this);
    }

    // Views are not taken out again, so this is the number ever asked for and not the number still
    // in use.
    size_t unitViews() const { return units_.size(); }
    size_t heroViews() const { return heroes_.size(); }
    uint32_t told = 0;  // state and hit point changes heard

private:
    // The view keeps a reference to its owner, so the RecordingViews object must stay where it is
    // while views exist.
    struct UnitView final : Game::IUnitObserver {
        explicit UnitView(RecordingViews& views) : owner(views) {}
        void onChangeHitPoint(int, int) override { ++owner.told; }
        void onChangeState(Game::DirectionX, Game::DirectionY, Game::ActionState) override { ++owner.told; }
        // A model that waited for its view to finish rising would keep a flyer on the ground for
        // good, and the digests would differ.
        bool onElevationFinished() override { return false; }
        // If the model took this answer for its own, a troop would strike on each step it asked
        // and the battle would soon drift from the one without views.
        bool isPlayingFireProjectileAnimFrame() override { return true; }
        bool isPlayingFireProjectielNextAnimFrame() override { return false; }
        RecordingViews& owner;
    };
    // As for troops, with the wind-up question also answered yes. A hero that listened to it would
    // act before its own frames allow.
    struct HeroView final : Game::IHeroObserver {
        explicit HeroView(RecordingViews& views) : owner(views) {}
        void onChangeHitPoint(int, int) override { ++owner.told; }
        void onChangeState(Game::DirectionX, Game::DirectionY, Game::ActionState) override { ++owner.told; }
        bool onElevationFinished() override { return false; }
        bool isPlayingFireProjectileAnimFrame() override { return true; }
        bool isPlayingReadyProjectleAnimFrame() override { return true; }
        bool isPlayingFireProjectielNextAnimFrame() override { return false; }
        RecordingViews& owner;
    };
    std::deque<UnitView> units_;
    std::deque<HeroView> heroes_;
};

// The attacker's heroes, one every second from 2 s on, round the sides.
std::vector<Game::ScriptedDeployment> heroScript(const devserver::FixtureVillage& attacker,
                                                 uint32_t from = 120) {
    // The default start of 120 gives frames 120, 180, 240 and so on. An attacker without heroes
    // gives an empty script.
    std::vector<Game::ScriptedDeployment> out;
    uint32_t frame = from;
    int side = 0;
    for (const devserver::HeroRecord& h : attacker.heroes) {
        out.push_back({frame, Game::kTapeHero, h.type, h.level, edgePoint(side++, 0.2f)});
        frame += 60;
    }
    return out;
}

// A mixed army round the map's edge, then the heroes.
std::vector<Game::ScriptedDeployment> mixedScript(const devserver::FixtureVillage& attacker,
                                                  const std::map<uint32_t, uint32_t>& army) {
    // The troops of army_ number 12 + 10 + 4 + 4 = 30, so at 6 frames apart they go out from frame
    // 60 to 234. The offset changes after four troops: of a group of 12, the first four stand at
    // -0.5, the next at -0.25, the last at 0.
    std::vector<Game::ScriptedDeployment> out;
    uint32_t frame = 60;
    for (const auto& [key, count] : army)
        for (uint32_t i = 0; i < count; ++i, frame += 6)
            out.push_back({frame, Game::kTapeTroop, key >> 16, key & 0xFFFF,
                           edgePoint(static_cast<int>(i), -0.5f + 0.25f * static_cast<float>(i / 4 % 4))});
    // For army_ the counter is 240 here and the heroes begin at 270. Starting them after the last
    // troop keeps the whole script in frame order.
    for (const Game::ScriptedDeployment& h : heroScript(attacker, frame + 30)) out.push_back(h);
    return out;
}

// Each hero node adds one, so a hero written twice would make the count too high and fail the
// comparisons with the fixture.
size_t heroNodes(const Game::BattleTape& tape) {
    size_t n = 0;
    for (const Game::TapeNode& node : tape) n += node.kind == Game::kTapeHero;
    return n;
}

// A hero bound to a throne has a throne id other than zero. The first one in the map's order is
// returned, still owned by the village, or null when no hero has a throne.
const Game::Hero* guardOf(const Game::Village& v) {
    for (const auto& [type, h] : v.heroes())
        if (h->getThroneID() != 0) return h;
    return nullptr;
}

class HeroBattleTest : public battletest::FixtureBattleTest {
protected:
    // The shift binds tighter than the or, so the first key is 65536 + 1: type 1 at level 1.
    const std::map<uint32_t, uint32_t> army_ = {
        {1 << 16 | 1, 12}, {2 << 16 | 1, 10}, {4 << 16 | 1, 4}, {7 << 16 | 1, 4}};
};

// Three battles on three pairs of equal villages: live, the same script again, and a replay of the
// live tape. The rerun shows that seed and script settle the battle, the replay that the tape
// holds enough to repeat it.
TEST_F(HeroBattleTest, AGuardedVillageRaidedWithHeroesRerunsAndReplaysAlike) {
    const devserver::FixtureVillage attackerFixture = fixture(2, "Chief");
    const devserver::FixtureVillage defenderFixture = fixture(3, "Neighbour");
    ASSERT_GE(attackerFixture.heroes.size(), 2u);
    const std::vector<Game::ScriptedDeployment> script = mixedScript(attackerFixture, army_);

    auto attacker = village(attackerFixture, 1, &army_, true),
         defender = village(defenderFixture, 2, nullptr, true);
    auto rerunAttacker = village(attackerFixture, 1, &army_, true);
    auto rerunDefender = village(defenderFixture, 2, nullptr, true);
    auto replayArmy = village(attackerFixture, 1, &army_, true);
    auto replayDefender = village(defenderFixture, 2, nullptr, true);
    const Game::Hero* guard = guardOf(*defender);
    ASSERT_NE(guard, nullptr);
    // A copy taken before the battle, because the guard's position is compared with it afterwards.
    const engine::Vec2 home = guard->getMapPos();

    Game::BattleDigests liveDigests, rerunDigests, replayDigests;
    const Game::HeadlessResult live =
        Game::runHeadlessBattle(*attacker, *defender, 0x4E20, script, 180, &liveDigests);
    ASSERT_TRUE(live.ended) << battletest::describe(live);
    EXPECT_EQ(heroNodes(live.tape), attackerFixture.heroes.size()) << "every hero went out";
    // A battle in which nothing fell would make the comparisons below easy to pass.
    EXPECT_FALSE(live.destroyed.empty());
    // The guard took its place beside its throne at the start (the headless battle has no scene).
    EXPECT_NE(guard->getMapPos(), home);

    const Game::HeadlessResult rerun =
        Game::runHeadlessBattle(*rerunAttacker, *rerunDefender, 0x4E20, script, 180, &rerunDigests);
    EXPECT_TRUE(battletest::sameOutcome(live, rerun)) << battletest::describe(live) << "\n"
                                                      << battletest::describe(rerun);
    // A result of -1 means no difference. The digests are compared besides the outcome because two
    // battles can part on the way and still end with the same stars and loot.
    EXPECT_EQ(battletest::firstDifference(liveDigests, rerunDigests), -1);

    // Gets the tape, seed and length of the live battle and no script, so the deployments can come
    // only from what was recorded.
    const Game::HeadlessResult replay = Game::replayHeadlessBattle(*replayArmy, *replayDefender, live.tape,
                                                                   live.seed, live.seconds, &replayDigests);
    EXPECT_TRUE(battletest::sameOutcome(live, replay)) << battletest::describe(live) << "\n"
                                                       << battletest::describe(replay);
    EXPECT_EQ(battletest::firstDifference(liveDigests, replayDigests), -1);
}

// Heroes alone, and no views: their blows land on their sheets' fire frames.
TEST_F(HeroBattleTest, HeroesWithoutViewsStrikeOnTheirOwnFrames) {
    // The attacker is given an empty army, so whatever falls in this battle was struck down by
    // heroes.
    const devserver::FixtureVillage attackerFixture = fixture(5, "Chief");
    const devserver::FixtureVillage defenderFixture = fixture(6, "Neighbour");
    const std::map<uint32_t, uint32_t> none;
    auto attacker = village(attackerFixture, 1, &none, true), defender = village(defenderFixture, 2);
    auto replayArmy = village(attackerFixture, 1, &none, true), replayDefender = village(defenderFixture, 2);
    Game::BattleDigests liveDigests, replayDigests;
    const Game::HeadlessResult live =
        Game::runHeadlessBattle(*attacker, *defender, 77, heroScript(attackerFixture), 180, &liveDigests);
    ASSERT_TRUE(live.ended) << battletest::describe(live);
    EXPECT_EQ(heroNodes(live.tape), attackerFixture.heroes.size());
    // Proves that blows landed although no view was there to answer when the fire frame shows.
    EXPECT_FALSE(live.destroyed.empty()) << battletest::describe(live);
    // Checked for each hero, since buildings could also have fallen to just one of them.
    for (const auto& [type, h] : attacker->heroes()) EXPECT_TRUE(h->strikesOnFrames()) << type;

    const Game::HeadlessResult replay = Game::replayHeadlessBattle(*replayArmy, *replayDefender, live.tape,
                                                                   live.seed, live.seconds, &replayDigests);
    EXPECT_TRUE(battletest::sameOutcome(live, replay)) << battletest::describe(replay);
    EXPECT_EQ(battletest::firstDifference(liveDigests, replayDigests), -1);
}

// Compares four battles: live and replay, each with and without the recording views. As those
// views give wrong answers on purpose, a model that asked its view about a strike or a rise would
// show up as a difference.
TEST_F(HeroBattleTest, BattlesAndReplaysAreTheSameWithAndWithoutARecordingViewDelegate) {
    const devserver::FixtureVillage attackerFixture = fixture(2, "Chief");
    const devserver::FixtureVillage defenderFixture = fixture(3, "Neighbour");
    const std::vector<Game::ScriptedDeployment> script = mixedScript(attackerFixture, army_);
    // Declared before the villages, so it is destroyed after them and their models do not outlive
    // the views they were given.
    RecordingViews views;
    // One object serves as delegate for troops and for heroes.
    const Game::HeadlessViews shown{&views, &views};

    auto attacker = village(attackerFixture, 1, &army_, true),
         defender = village(defenderFixture, 2, nullptr, true);
    auto shownAttacker = village(attackerFixture, 1, &army_, true);
    auto shownDefender = village(defenderFixture, 2, nullptr, true);
    Game::BattleDigests plainDigests, shownDigests;
    const Game::HeadlessResult plain =
        Game::runHeadlessBattle(*attacker, *defender, 0x4E21, script, 180, &plainDigests);
    const Game::HeadlessResult withViews =
        Game::runHeadlessBattle(*shownAttacker, *shownDefender, 0x4E21, script, 180, &shownDigests, shown);
    ASSERT_TRUE(plain.ended) << battletest::describe(plain);
    EXPECT_TRUE(battletest::sameOutcome(plain, withViews)) << battletest::describe(plain) << "\n"
                                                           << battletest::describe(withViews);
    EXPECT_EQ(battletest::firstDifference(plainDigests, shownDigests), -1);
    // These counts are checked before the replays, because the replay with views adds to the same
    // object. They also show that the views were really asked for and told of changes, so the
    // equality above means something.
    EXPECT_GT(views.unitViews(), 0u);
    EXPECT_EQ(views.heroViews(), 1u + attackerFixture.heroes.size());  // the guard's and the deployed
    EXPECT_GT(views.told, 0u);

    auto replayArmy = village(attackerFixture, 1, &army_, true);
    auto replayDefender = village(defenderFixture, 2, nullptr, true);
    auto shownArmy = village(attackerFixture, 1, &army_, true);
    auto shownReplayDefender = village(defenderFixture, 2, nullptr, true);
    Game::BattleDigests replayDigests, shownReplayDigests;
    // Both replays use the tape of the battle without views, so that they differ in the views
    // alone.
    const Game::HeadlessResult replay = Game::replayHeadlessBattle(*replayArmy, *replayDefender, plain.tape,
                                                                   plain.seed, plain.seconds, &replayDigests);
    const Game::HeadlessResult shownReplay = Game::replayHeadlessBattle(
        *shownArmy, *shownReplayDefender, plain.tape, plain.seed, plain.seconds, &shownReplayDigests, shown);
    EXPECT_TRUE(battletest::sameOutcome(replay, shownReplay)) << battletest::describe(replay) << "\n"
                                                              << battletest::describe(shownReplay);
    EXPECT_TRUE(battletest::sameOutcome(plain, shownReplay));
    EXPECT_EQ(battletest::firstDifference(replayDigests, shownReplayDigests), -1);
    // Closes the circle: the live battle without views against the replay with them, over all
    // digests.
    EXPECT_EQ(battletest::firstDifference(plainDigests, shownReplayDigests), -1);
}

// The attacker's village is kept for both rounds while the replay army is built new each time.
// Anything the first battle left behind in the heroes would make the second live battle differ
// from its replay.
TEST_F(HeroBattleTest, HeroesGoOutAgainInTheNextBattleAndBothBattlesReplayAlike) {
    const devserver::FixtureVillage attackerFixture = fixture(2, "Chief");
    const devserver::FixtureVillage defenderFixture = fixture(3, "Neighbour");
    ASSERT_FALSE(attackerFixture.heroes.empty());
    const std::vector<Game::ScriptedDeployment> script = mixedScript(attackerFixture, army_);
    // One village fights both battles, its heroes healed in between.
    auto attacker = village(attackerFixture, 1, &army_, true);
    // The second round has another seed, so it is a different battle and not a repeat of the
    // first.
    for (uint32_t seed : {0x4E30u, 0x4E31u}) {
        SCOPED_TRACE(seed);
        // The first battle has used up troops, so the army is set back to what the script expects
        // to deploy.
        attacker->troops() = army_;
        for (const auto& [type, h] : attacker->heroes()) h->setCurrentHP(h->getMaxHP());
        auto defender = village(defenderFixture, 2, nullptr, true);
        Game::BattleDigests liveDigests, replayDigests;
        const Game::HeadlessResult live =
            Game::runHeadlessBattle(*attacker, *defender, seed, script, 180, &liveDigests);
        // Expected and not asserted, so the second seed is still tried when the first fails.
        EXPECT_TRUE(live.ended) << battletest::describe(live);
        EXPECT_EQ(heroNodes(live.tape), attackerFixture.heroes.size()) << "every hero went out";
        // A hero still marked as deployed could not be relied on to go out in the next round.
        for (const auto& [type, h] : attacker->heroes()) EXPECT_FALSE(h->getIsDeployed()) << type;

        auto replayArmy = village(attackerFixture, 1, &army_, true);
        auto replayDefender = village(defenderFixture, 2, nullptr, true);
        const Game::HeadlessResult replay = Game::replayHeadlessBattle(
            *replayArmy, *replayDefender, live.tape, live.seed, live.seconds, &replayDigests);
        EXPECT_TRUE(battletest::sameOutcome(live, replay)) << battletest::describe(live) << "\n"
                                                           << battletest::describe(replay);
        EXPECT_EQ(battletest::firstDifference(liveDigests, replayDigests), -1);
    }
}

// Army, places, times and heroes are drawn at random, and each battle is checked against its own
// replay. No outcome is known beforehand; the two only have to agree.
TEST_F(HeroBattleTest, RandomBattlesWithGuardsAndHeroesReplayAlike) {
    // The starting value is fixed and the standard fixes what this generator yields, so a failing
    // case comes back on the next run.
    std::mt19937 random(0x0914);
    const int cases = battletest::randomCases();
    for (int c = 0; c < cases; ++c) {
        // Drawn in this order for each case. A draw added or moved anywhere in the loop changes
        // all the cases that follow.
        const uint32_t villageSeed = random(), seed = random();
        std::map<uint32_t, uint32_t> army;
        // From 0 to 3 draws. With none the army is empty and the battle is left to the heroes, or
        // to nobody if they all stay home.
        const int kinds = static_cast<int>(random() % 4);
        // A kind drawn twice adds up: 5 and then 2 of the same type give 7. One draw brings 1 to 8
        // troops, so a kind has 24 at most.
        for (int k = 0; k < kinds; ++k)
            army[(1 + random() % battletest::kTroopKinds) << 16 | 1] += 1 + random() % 8;
        const devserver::FixtureVillage attackerFixture = fixture(villageSeed, "Chief");
        std::vector<Game::ScriptedDeployment> script;
        // Each troop of the army gets one deployment, so the script never asks for more than the
        // village has.
        for (const auto& [key, count] : army)
            for (uint32_t i = 0; i < count; ++i)
                script.push_back(randomDeployment(random, Game::kTapeTroop, key >> 16, key & 0xFFFF));
        // Each hero goes out or stays home by chance.
        for (const devserver::HeroRecord& h : attackerFixture.heroes)
            if (random() % 4 != 0)
                script.push_back(randomDeployment(random, Game::kTapeHero, h.type, h.level));
        // The defender is built from the next village seed, which makes it differ from the
        // attacker. Both seeds go into the message, as they name the case when it fails.
        expectReplayAlike(attackerFixture, fixture(villageSeed + 1, "Neighbour"), army, script, seed,
                          "village seed " + std::to_string(villageSeed) + ", seed " + std::to_string(seed),
                          true);
    }
}

}  // namespace
