// A 180 s battle without views against the development server's full fixture village (about 60
// buildings and its walls) with 100 mixed troops, simulated and then replayed from its tape.
// Reports the multiple of real time (180 s of battle over the wall time) of each. One more has the
// defender's guard on its throne and the attacker's two heroes deployed after the troops.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ClientVillage.h"
#include "Village/Battle/HeadlessBattle.h"
#include "Village/Village.h"
#include "VillageFixture.h"
#include "engine/log.h"

namespace {

struct Setup {
    devserver::FixtureTables tables;
    devserver::FixtureVillage attacker, defender;
    std::map<uint32_t, uint32_t> army;
    std::vector<Game::ScriptedDeployment> script;
};

const Setup& setup() {
    static const std::unique_ptr<Setup> s = [] {
        engine::setStderrLogging(false);
        auto s = std::make_unique<Setup>();
        if (!devserver::loadClientBattleTables(VILLAGE_RESOURCES_DIR) ||
            !s->tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV"))
            std::abort();
        s->attacker = buildVillage(s->tables, {2, 9, "Chief"});
        s->defender = buildVillage(s->tables, {3, 9, "Neighbour"});
        // 100 troops of the seven kinds that fight best, round the four sides.
        const uint32_t counts[] = {20, 20, 15, 10, 5, 10, 20};
        for (uint32_t type = 1; type <= 7; ++type) s->army[type << 16 | 1] = counts[type - 1];
        uint32_t frame = 60;
        int i = 0;
        for (const auto& [key, count] : s->army)
            for (uint32_t n = 0; n < count; ++n, ++i, frame += 3) {
                const float a = -1800.0f + 120.0f * static_cast<float>(i / 4 % 30);
                const engine::Vec2 points[] = {{a, -2150}, {-2150, a}, {a, 2100}, {2100, a}};
                s->script.push_back({frame, Game::kTapeTroop, key >> 16, key & 0xFFFF, points[i % 4]});
            }
        return s;
    }();
    return *s;
}

std::unique_ptr<Game::Village> village(const devserver::FixtureVillage& fixture, uint32_t uid,
                                       const std::map<uint32_t, uint32_t>* army, bool heroes = false) {
    auto v = std::make_unique<Game::Village>();
    devserver::loadClientVillage(*v, fixture, uid);
    if (heroes) devserver::loadClientHeroes(*v, fixture, uid);
    if (army) v->troops() = *army;
    return v;
}

// Runs `battle` on fresh villages each iteration (their reading untimed) and reports battle
// seconds per wall second.
template <class Battle>
void timeBattles(benchmark::State& state, Battle&& battle, bool heroes = false) {
    const Setup& s = setup();
    double wall = 0, seconds = 0;
    Game::HeadlessResult r;
    for (auto _ : state) {
        state.PauseTiming();
        auto army = village(s.attacker, 1, &s.army, heroes),
             defender = village(s.defender, 2, nullptr, heroes);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        r = battle(*army, *defender);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        seconds += r.endFrame / 60.0;
        state.PauseTiming();
        army.reset();
        defender.reset();
        state.ResumeTiming();
    }
    state.counters["realtime_x"] = wall > 0 ? seconds / wall : 0;
    state.counters["battle_s"] = r.endFrame / 60.0;
    state.counters["destroyed"] = static_cast<double>(r.destroyed.size());
}

void BM_BattleLive(benchmark::State& state) {
    const Setup& s = setup();
    timeBattles(state, [&](Game::Village& attacker, Game::Village& defender) {
        return Game::runHeadlessBattle(attacker, defender, 0x5EED, s.script, 180);
    });
}

void BM_BattleReplay(benchmark::State& state) {
    const Setup& s = setup();
    Game::HeadlessResult live;
    {
        auto attacker = village(s.attacker, 1, &s.army), defender = village(s.defender, 2, nullptr);
        live = Game::runHeadlessBattle(*attacker, *defender, 0x5EED, s.script, 180);
    }
    timeBattles(state, [&](Game::Village& army, Game::Village& defender) {
        return Game::replayHeadlessBattle(army, defender, live.tape, live.seed, live.seconds);
    });
}

// The same battle with the guard and, 1 s after the last troop, the attacker's heroes.
void BM_BattleWithHeroes(benchmark::State& state) {
    const Setup& s = setup();
    std::vector<Game::ScriptedDeployment> script = s.script;
    const uint32_t frame = script.back().frame + 60;
    for (const devserver::HeroRecord& h : s.attacker.heroes)
        script.push_back({frame + 30 * h.type, Game::kTapeHero, h.type, h.level, {-1800.0f, -2150}});
    timeBattles(
        state,
        [&](Game::Village& attacker, Game::Village& defender) {
            return Game::runHeadlessBattle(attacker, defender, 0x5EED, script, 180);
        },
        true);
}

}  // namespace

BENCHMARK(BM_BattleLive)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BattleReplay)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BattleWithHeroes)->Unit(benchmark::kMillisecond)->UseRealTime();
