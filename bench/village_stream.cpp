// Cost of loading a home village from its stream: the frames of a village of about 60 buildings
// with walls, obstacles, a running construction and upgrade and stored amounts dispatched into a
// fresh village, then the end of the stream and the login's completion.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "DataManager/BuildingTable.h"
#include "DataManager/MapObjectTable.h"
#include "Misc/Singleton.h"
#include "NetManager/MessageParser.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/files.h"
#include "engine/log.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Writer {
    Bytes b;
    Writer& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Writer& u16(uint16_t v) { return u8(static_cast<uint8_t>(v)).u8(static_cast<uint8_t>(v >> 8)); }
    Writer& u32(uint32_t v) { return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16)); }
};

Bytes frame(uint16_t id, const Bytes& payload) {
    Writer w;
    w.u16(static_cast<uint16_t>(4 + payload.size())).u16(id);
    w.b.insert(w.b.end(), payload.begin(), payload.end());
    return w.b;
}

// The home stream: buildings in rows from the corner of the building area, walls along one edge.
std::vector<Bytes> homeStream(uint32_t now) {
    struct Kind {
        uint8_t type, count;
    };
    const Kind kinds[] = {{1, 1},  {3, 6},  {4, 4},  {5, 6},  {6, 4},  {7, 4},  {8, 1},  {9, 6},  {10, 6},
                          {11, 4}, {12, 3}, {13, 3}, {14, 3}, {15, 1}, {16, 1}, {17, 2}, {18, 2}, {21, 5}};
    Writer buildings, values;
    uint16_t count = 0, id = 1, valueCount = 0;
    int x = -20, y = -20, rowHeight = 0;
    for (const Kind& k : kinds) {
        const Game::BuildingEntry* row = Game::findBuilding(k.type, 1);
        if (!row) continue;
        for (int i = 0; i < k.count; ++i) {
            if (x + row->Width > 20) {
                x = -20;
                y += rowHeight;
                rowHeight = 0;
            }
            buildings.u16(id).u8(k.type).u8(1).u8(static_cast<uint8_t>(x)).u8(static_cast<uint8_t>(y));
            if (k.type >= 3 && k.type <= 6) {
                values.u16(id).u32(100u * id);
                ++valueCount;
            }
            x += row->Width;
            rowHeight = std::max<int>(rowHeight, row->Height);
            ++count;
            ++id;
        }
    }
    Writer walls;
    uint16_t wallCount = 0;
    for (int wx = -20; wx < 20; ++wx, ++wallCount) walls.u16(id++).u8(2).u8(1).u8(static_cast<uint8_t>(wx)).u8(19);
    Writer all;
    all.u16(static_cast<uint16_t>(count + wallCount));
    all.b.insert(all.b.end(), buildings.b.begin(), buildings.b.end());
    all.b.insert(all.b.end(), walls.b.begin(), walls.b.end());

    Writer obstacles;
    obstacles.u16(8);
    const uint8_t tree = Game::findObstacleTable().empty() ? 1 : Game::findObstacleTable().front()->ObstacleType;
    for (int i = 0; i < 8; ++i) obstacles.u16(static_cast<uint16_t>(1000 + i)).u8(tree).u8(static_cast<uint8_t>(-20 + 3 * i)).u8(16);

    Writer user;
    for (int i = 0; i < 276; ++i) user.u8(0);
    user.b[64] = 42;
    std::memcpy(user.b.data() + 68, "Bench", 5);

    Writer valuesFrame;
    valuesFrame.u16(valueCount);
    valuesFrame.b.insert(valuesFrame.b.end(), values.b.begin(), values.b.end());
    return {frame(0x0023, user.b),
            frame(0x0024, all.b),
            frame(0x0025, obstacles.b),
            frame(0x0026, Writer().u16(1).u16(2).u32(now - 30).b),
            frame(0x0027, Writer().u16(1).u16(3).u32(now - 60).b),
            frame(0x0028, valuesFrame.b),
            frame(0x00FF, Writer().u32(now).b)};
}

void setUp() {
    static const bool done = [] {
        engine::setStderrLogging(false);
        engine::files().setResourceRoot(VILLAGE_RESOURCES_DIR);
        Game::loadBuildingTable("CSV");
        Game::loadHallLevelTable("CSV");
        Game::loadObstacleTable("CSV");
        static Game::NullRequestSink requests;
        Game::setRequestSink(&requests);
        return true;
    }();
    (void)done;
}

}  // namespace

static void BM_HomeVillageFromItsStream(benchmark::State& state) {
    setUp();
    const std::vector<Bytes> stream = homeStream(1'000'000);
    auto* vm = Misc::Singleton<Game::VillageManager>::Instance();
    size_t buildings = 0;
    for (auto _ : state) {
        auto* home = new Game::Village();
        vm->setHomeVillage(home);
        for (const Bytes& f : stream) Game::MessageParser::msgParser(f.data(), f.size());
        home->endLogin();
        buildings = home->buildings().size();
        vm->setHomeVillage(nullptr);
        delete home;
    }
    state.counters["buildings"] = static_cast<double>(buildings);
}
BENCHMARK(BM_HomeVillageFromItsStream)->Unit(benchmark::kMicrosecond);
