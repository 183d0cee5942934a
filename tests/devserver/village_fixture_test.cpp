// The village fixture against the shipped tables, and its streams read back with the client's
// record layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "Base/GameTypes.h"
#include "HeroAnswers.h"
#include "VillageFixture.h"
#include "devserver/stream_decoder.h"

using namespace devserver;
using namespace testsupport;

namespace {

// Loads the tables on the first call and hands the same object to later callers, so the CSV files
// are read once per run. The check is an EXPECT because a fatal ASSERT cannot be used in a
// function that returns a value. If the load fails, the failure, with the missing path, lands on
// whichever test called first, and later tests go on with what was read.
const FixtureTables& shipped() {
    static const FixtureTables tables = [] {
        FixtureTables t;
        std::string missing;
        EXPECT_TRUE(t.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV", &missing)) << missing;
        return t;
    }();
    return tables;
}

// Builds a new village on each call, so a test may change its copy freely. Options other than the
// hall level and the seed keep their defaults.
FixtureVillage village(uint32_t hall, uint32_t seed) {
    VillageFixtureOptions o;
    o.hallLevel = hall;
    o.seed = seed;
    return buildVillage(shipped(), o);
}

struct Case {
    uint32_t hall, seed;
};
// Hall 9 comes twice with different seeds, so a rule has to hold for more than one layout. Halls 9
// and 10 reach the building count check further down, and hall 1 is the one case that takes the
// branch without heroes. Keep such cases when editing the list, or those branches go untested.
const Case kCases[] = {{9, 1}, {9, 7}, {10, 3}, {6, 11}, {3, 2}, {1, 5}};

TEST(VillageFixture, ReadsTheShippedTables) {
    const FixtureTables& t = shipped();
    EXPECT_EQ(t.topHallLevel(), 10u);
    EXPECT_EQ(t.quota(9, Game::kBuildingWall), 250u);
    EXPECT_EQ(t.quota(9, Game::kBuildingXBow), 2u);
    EXPECT_EQ(t.quota(1, Game::kBuildingBuilderHut), 5u);
    EXPECT_EQ(t.quota(4, Game::kBuildingArmyCamp), 3u);  // continued from an empty cell's row above
    const FixtureTables::Level* camp = t.building(Game::kBuildingArmyCamp, 3);
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->width, 5);
    EXPECT_EQ(camp->housing, 30);
    EXPECT_EQ(camp->buildSeconds, 5400u);  // 1 h 30 min
    EXPECT_EQ(t.topLevel(Game::kBuildingTownHall, 9), 9);
    // A top level of 0 means that the hall allows no level of the kind. The quota test below
    // relies on this to tell which kinds must be present.
    EXPECT_EQ(t.topLevel(Game::kBuildingXBow, 8), 0);
    EXPECT_FALSE(t.obstacles.empty());
    EXPECT_FALSE(t.troops.empty());
    EXPECT_FALSE(t.heroes.empty());

    FixtureTables none;
    std::string missing;
    EXPECT_FALSE(none.load("/nonexistent", &missing));
    // The path reported is the folder passed in, a slash and the file name, which is what the
    // failure message of shipped() prints.
    EXPECT_EQ(missing, "/nonexistent/buildings.csv");
    // Without tables there is only the new player's village.
    EXPECT_EQ(buildVillage(none, {}).buildings.size(), 1u);
}

TEST(VillageFixture, KeepsToTheHallsQuotasAndLevels) {
    for (const Case& c : kCases) {
        SCOPED_TRACE("hall " + std::to_string(c.hall) + " seed " + std::to_string(c.seed));
        const FixtureVillage v = village(c.hall, c.seed);
        const FixtureTables& t = shipped();
        EXPECT_EQ(v.hallLevel, c.hall);
        ASSERT_FALSE(v.buildings.empty());
        EXPECT_EQ(v.buildings[0].type, Game::kBuildingTownHall);
        EXPECT_EQ(v.buildings[0].level, c.hall);
        // Every kind the hall allows is there, none past its quota.
        for (const auto& [type, quota] : t.quotas.at(c.hall)) {
            EXPECT_LE(v.count(type), quota) << "type " << int(type);
            // A quota alone does not oblige the village to have the kind: some level must also be
            // open to this hall. Without the second condition a kind with a quota but a top level
            // of 0 would be demanded here.
            if (quota > 0 && t.topLevel(type, c.hall) > 0) {
                EXPECT_GE(v.count(type), 1u) << "type " << int(type);
            }
        }
        for (const FixtureBuilding& b : v.buildings) {
            // The loop above walks the kinds in the hall's quota map, so a building of a kind
            // outside that map would pass it unseen. This check goes the other way, from the
            // buildings to the quotas.
            EXPECT_EQ(t.quota(c.hall, b.type) > 0, true) << "type " << int(b.type);
            // Level 0 marks a building still under construction, which has no level of its own to
            // look up.
            if (b.level == 0) continue;
            const FixtureTables::Level* row = t.building(b.type, b.level);
            ASSERT_NE(row, nullptr);
            // The town hall is left out because its level was already compared with the hall's own
            // above.
            if (b.type != Game::kBuildingTownHall) {
                EXPECT_LE(row->hallLevel, c.hall) << "type " << int(b.type);
            }
        }
    }
}

TEST(VillageFixture, FootprintsStayInsideTheAreaAndNeverOverlap) {
    for (const Case& c : kCases) {
        SCOPED_TRACE("hall " + std::to_string(c.hall) + " seed " + std::to_string(c.seed));
        const FixtureVillage v = village(c.hall, c.seed);
        std::map<std::pair<int, int>, int> owner;  // tile -> building or obstacle id
        // Marks the tiles of one footprint and checks it on the way. The row is the table's size
        // for a building, and null for an obstacle, whose own width and height are then taken as
        // they stand. The ASSERT inside leaves the lambda and not the test, so the remaining
        // footprints are still stamped.
        auto stamp = [&](int id, int x, int y, int w, int h, const FixtureTables::Level* row) {
            if (row) {
                EXPECT_EQ(w, row->width);
                EXPECT_EQ(h, row->height);
            }
            ASSERT_GT(w, 0);
            // Tiles run from -20 to 19 on both axes. The far edge is exclusive: an army camp 5
            // tiles wide at x 15 covers 15 to 19, and 15 + 5 = 20 still passes.
            EXPECT_GE(x, -20);
            EXPECT_GE(y, -20);
            EXPECT_LE(x + w, 20);
            EXPECT_LE(y + h, 20);
            for (int j = y; j < y + h; ++j)
                for (int i = x; i < x + w; ++i) {
                    // emplace keeps the first owner when the tile is taken, so the message can
                    // name both the newcomer and the one already there.
                    auto [it, fresh] = owner.emplace(std::make_pair(i, j), id);
                    EXPECT_TRUE(fresh) << id << " on " << it->second << " at (" << i << "," << j << ")";
                }
        };
        // One set serves buildings and obstacles together, since both kinds of id must be distinct
        // across the village. Obstacle ids start at 1000, which keeps them apart from the
        // buildings'.
        std::set<int> ids;
        for (const FixtureBuilding& b : v.buildings) {
            EXPECT_TRUE(ids.insert(b.id).second);
            // A building at level 0 has the footprint of level 1, the level it is being built to.
            stamp(b.id, b.x, b.y, b.width, b.height, shipped().building(b.type, b.level ? b.level : 1));
        }
        for (const FixtureObstacle& o : v.obstacles) {
            EXPECT_TRUE(ids.insert(o.id).second);
            EXPECT_GE(o.id, 1000);
            stamp(o.id, o.x, o.y, o.width, o.height, nullptr);
        }
        EXPECT_GE(v.obstacles.size(), 10u);
    }
}

TEST(VillageFixture, AFullVillageHasWallRunsTimersValuesAnArmyAndHeroes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE("hall " + std::to_string(c.hall) + " seed " + std::to_string(c.seed));
        const FixtureVillage v = village(c.hall, c.seed);
        const FixtureTables& t = shipped();
        if (c.hall >= 9) {
            // Walls are taken off first, because their quota of 250 at hall 9 would hide a village
            // short of other buildings.
            EXPECT_GE(v.buildings.size() - v.count(Game::kBuildingWall), 55u);
        }

        // Walls stand in runs: every wall has a wall beside it.
        std::set<std::pair<int, int>> walls;
        for (const FixtureBuilding& b : v.buildings)
            if (b.type == Game::kBuildingWall) walls.insert({b.x, b.y});
        for (auto [x, y] : walls) {
            // A neighbour counts when it shares a side; a wall touching another at a corner alone
            // is still a lone wall. Two walls side by side are enough to pass.
            bool joined = walls.count({x + 1, y}) || walls.count({x - 1, y}) || walls.count({x, y + 1}) ||
                          walls.count({x, y - 1});
            EXPECT_TRUE(joined) << "lone wall at (" << x << "," << y << ")";
        }

        // One construction (the only level-0 building) and one upgrade to a level the hall allows.
        ASSERT_EQ(v.constructions.size(), 1u);
        ASSERT_EQ(v.upgrades.size(), 1u);
        // The ASSERTs above make index 0 valid here and for the upgrade. Timers name their
        // building by id, so it has to be looked up and may come back null.
        const FixtureBuilding* building = v.building(v.constructions[0].building);
        ASSERT_NE(building, nullptr);
        EXPECT_EQ(building->level, 0);
        EXPECT_EQ(v.constructions[0].total, t.building(building->type, 1)->buildSeconds);
        const FixtureBuilding* upgrading = v.building(v.upgrades[0].building);
        ASSERT_NE(upgrading, nullptr);
        EXPECT_NE(upgrading, building);
        // The timer's total is the build time of the level being reached, not of the present one:
        // a building at level 3 being upgraded is measured by the row of level 4. For the
        // construction above that is level 1.
        const FixtureTables::Level* next =
            t.building(upgrading->type, static_cast<uint8_t>(upgrading->level + 1));
        ASSERT_NE(next, nullptr);
        EXPECT_LE(next->hallLevel, c.hall);
        EXPECT_EQ(v.upgrades[0].total, next->buildSeconds);
        for (const FixtureTimer& timer : {v.constructions[0], v.upgrades[0]}) {
            EXPECT_GT(timer.left, 0u);
            EXPECT_LE(timer.left, timer.total);
        }
        // Summing the comparison counts the level-0 buildings. Together with the check on the
        // construction's building, a total of 1 proves that no other building stands unfinished
        // without a timer.
        size_t underConstruction = 0;
        for (const FixtureBuilding& b : v.buildings) underConstruction += b.level == 0;
        EXPECT_EQ(underConstruction, 1u);
        EXPECT_EQ(v.player.totalBuilders, v.count(Game::kBuildingBuilderHut));
        // The construction and the upgrade occupy one builder each, so with five huts three
        // builders are idle.
        EXPECT_EQ(v.player.idleBuilders, v.player.totalBuilders - 2);

        // Stored amounts within their capacities; resources are held.
        for (const FixtureBuilding& b : v.buildings) {
            // An unfinished building is measured against the row of level 1, so that there is a
            // row to read; the check after the switch then demands that it holds nothing.
            const FixtureTables::Level* row = t.building(b.type, b.level ? b.level : 1);
            switch (b.type) {
                case Game::kBuildingTownHall:
                    // The town hall packs two amounts into one 32-bit value, gold in the low half
                    // and elixir in the high half: 0x03E803E8 is 1000 of both. The two halves are
                    // compared with their own limits.
                    EXPECT_LE(b.value & 0xffff, row->maxGold);
                    EXPECT_LE(b.value >> 16, row->maxElixir);
                    break;
                case Game::kBuildingGoldStorage:
                    EXPECT_LE(b.value, row->maxGold);
                    break;
                case Game::kBuildingElixirStorage:
                    EXPECT_LE(b.value, row->maxElixir);
                    break;
                case Game::kBuildingGoldCollector:
                case Game::kBuildingElixirCollector:
                    EXPECT_LE(b.value, row->resourceMax);
                    break;
                case Game::kBuildingXBow:
                    EXPECT_LE(b.value, row->ammo);
                    break;
                default:
                    EXPECT_FALSE(b.hasValue) << "type " << int(b.type);
                    // This continues the loop over the buildings, not the switch, and so skips the
                    // check below that a value is present.
                    continue;
            }
            EXPECT_TRUE(b.hasValue);
            if (b.level == 0) {
                EXPECT_EQ(b.value, 0u);
            }
        }
        EXPECT_GT(v.gold(), 0u);
        EXPECT_GT(v.elixir(), 0u);

        // The army fits the camps that stand; troop levels as the barracks and laboratory allow.
        uint32_t space = 0, used = 0;
        for (const FixtureBuilding& b : v.buildings)
            if (b.type == Game::kBuildingArmyCamp && b.level) space += t.building(b.type, b.level)->housing;
        for (const TroopRecord& r : v.troops) {
            bool found = false;
            for (const FixtureTables::Troop& row : t.troops)
                if (row.type == r.type && row.level == r.level) used += r.count * row.housing, found = true;
            // A troop without a row in the tables would add nothing to the used space and slip
            // through the housing check, so a missing row is a failure in itself.
            EXPECT_TRUE(found) << int(r.type);
            EXPECT_NE(r.type, Game::kUnitDragon);
        }
        EXPECT_LE(used, space);
        EXPECT_FALSE(v.troops.empty());
        EXPECT_FALSE(v.troopLevels.empty());

        // Heroes from hall 2 (a throne); the first guards it.
        if (c.hall >= 2) {
            ASSERT_FALSE(v.heroes.empty());
            // Hero records keep the throne as a 32-bit number while building ids have 16 bits,
            // hence the cast. The id must lead to a real building of the village.
            const FixtureBuilding* throne = v.building(static_cast<uint16_t>(v.heroes[0].throne));
            ASSERT_NE(throne, nullptr);
            EXPECT_EQ(throne->type, Game::kBuildingHeroThrone);
            EXPECT_GT(v.heroes[0].hitPoints, 0u);
        } else {
            EXPECT_TRUE(v.heroes.empty());
        }
    }
}

TEST(VillageFixture, ASeedNamesOneVillage) {
    const StreamOwner owner{"device", 10001};
    // Joins the whole home stream into one run of bytes. Owner and time are fixed, so a difference
    // between two results can come from the village alone, and the comparison covers whatever the
    // stream carries.
    auto bytes = [&](const FixtureVillage& v) {
        Bytes all;
        for (const StreamFrame& f : villageStream(v, StreamRole::Home, owner, 5000000)) {
            Bytes frame = plainFrame(f.id, f.payload);
            all.insert(all.end(), frame.begin(), frame.end());
        }
        return all;
    };
    EXPECT_EQ(bytes(village(9, 42)), bytes(village(9, 42)));
    EXPECT_NE(bytes(village(9, 42)), bytes(village(9, 43)));
}

// The frames of one role, whole, by id.
std::vector<Bytes> framesOf(const std::vector<StreamFrame>& stream, std::vector<uint16_t>* ids) {
    // Ids are appended to the caller's list, which must start empty for ids[i] to belong to
    // frames[i]. The frames include their header of 4 bytes, a length that counts the header and
    // then the id, both low byte first. A list with one 6-byte record thus has the length 4 + 2 +
    // 6 = 12.
    std::vector<Bytes> frames;
    for (const StreamFrame& f : stream) {
        frames.push_back(plainFrame(f.id, f.payload));
        ids->push_back(f.id);
    }
    return frames;
}

TEST(VillageFixture, TheHomeArmyTrainsKeepsATemplateAndResearches) {
    const FixtureVillage v = village(9, 1);
    ASSERT_EQ(v.trainQueues.size(), 1u);
    const FixtureBuilding* barrack = v.building(v.trainQueues[0].barrack);
    ASSERT_NE(barrack, nullptr);
    EXPECT_EQ(barrack->type, Game::kBuildingBarrack);
    EXPECT_EQ(v.trainTemplate.size(), v.troops.size());
    ASSERT_EQ(v.research.size(), 1u);
    const uint32_t now = 1700000000;
    std::vector<uint16_t> ids;
    std::vector<Bytes> frames = framesOf(villageStream(v, StreamRole::Home, {"device-1", 1}, now), &ids);
    // For an id that the stream lacks this gives ids.size(), one past the last frame, which is why
    // the queue's position is asserted before it is used as an index.
    const auto at = [&](uint16_t id) {
        return static_cast<size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    };
    ASSERT_LT(at(0x002D), ids.size());
    const Bytes& queue = frames[at(0x002D)];
    const TroopRecord& head = v.troops.front();
    // The queue is built from the first troop of the army. Its time is a moment 5 seconds before
    // the stream's own, so the expected bytes depend on the fixed value of now; the research below
    // likewise began 600 seconds earlier.
    EXPECT_EQ(queue,
              plainFrame(0x002D,
                         Payload().u16(barrack->id).u32(now - 5).u16(1).u8(head.type).u8(head.level).u16(2)));
    EXPECT_EQ(frames[at(0x002F)], plainFrame(0x002F, Payload().u16(1).u8(v.research[0].type).u32(now - 600)));
    EXPECT_LT(at(0x002B), at(0x002D));  // levels first: the queue's times read them
}

TEST(VillageFixture, EveryRolesStreamReadsBackAsTheVillage) {
    const FixtureVillage v = village(9, 1);
    const StreamOwner owner{"device-1", 4242};
    const uint32_t now = 1700000000;
    struct RoleCase {
        StreamRole role;
        std::vector<uint16_t> ids;  // in stream order
    };
    const RoleCase roles[] = {
        {StreamRole::Home,
         {0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002B, 0x002D, 0x0042, 0x002F, 0x0044,
          0x00FF}},
        {StreamRole::Match, {0x0401, 0x0402, 0x0403, 0x0404, 0x0405, 0x0406, 0x0407, 0x0408, 0x040F}},
        {StreamRole::ReplayDefender, {0x0302, 0x0303, 0x0304, 0x0305, 0x0306, 0x0307, 0x030D, 0x030F}},
        {StreamRole::ReplayAttacker, {0x030A, 0x030B, 0x0308, 0x030C}},
        {StreamRole::Visit, {0x0601, 0x0602, 0x0603, 0x0604, 0x0605, 0x0606, 0x0607, 0x0608, 0x0609, 0x060F}},
    };
    for (const RoleCase& rc : roles) {
        SCOPED_TRACE(rc.ids[0]);
        const bool home = rc.role == StreamRole::Home;
        std::vector<uint16_t> ids;
        std::vector<Bytes> frames = framesOf(villageStream(v, rc.role, owner, now), &ids);
        ASSERT_EQ(ids, rc.ids);
        const StreamIds& sid = streamIds(rc.role);
        // Finds a frame by id. When there is none it records a failure and returns an empty frame;
        // that frame is static because the lambda returns a reference. The readers then report
        // false, as its length cannot match their layouts, and the ASSERT around them ends the
        // test.
        auto frame = [&](uint16_t id) -> const Bytes& {
            for (size_t i = 0; i < ids.size(); ++i)
                if (ids[i] == id) return frames[i];
            static const Bytes none;
            ADD_FAILURE() << "no frame " << id;
            return none;
        };

        protocol::user_record_entry u{};
        ASSERT_TRUE(readUser(frame(sid.userBase), u));
        EXPECT_STREQ(u.uuid, "device-1");
        // The unary plus passes the field's value rather than a reference to the record's member,
        // since the macros take their arguments by reference.
        EXPECT_EQ(+u.uid, 4242u);
        EXPECT_STREQ(u.name, "Chief");
        EXPECT_EQ(+u.level, v.player.level);
        EXPECT_EQ(+u.exp, v.player.exp);
        EXPECT_EQ(+u.point, v.player.trophies);
        EXPECT_EQ(+u.gem, v.player.gems);
        // The village keeps spans of seconds, and the record carries points in time: the shield's
        // end lies after now, the logout before it.
        EXPECT_EQ(+u.shield, now + v.shieldLeft);
        EXPECT_EQ(+u.totalBuilder, v.player.totalBuilders);
        EXPECT_EQ(+u.idleBuilder, v.player.idleBuilders);
        EXPECT_EQ(+u.logoutTime, now - v.awaySeconds);
        EXPECT_LT(+u.loginTime, +u.logoutTime);
        // 0x13 is 1 + 2 + 16, that is bits 0, 1 and 4.
        EXPECT_EQ(+u.flags, 0x13u);  // laboratory unlocked, guide finished, cut-scene played

        std::vector<DecodedBuilding> buildings;
        ASSERT_TRUE(readBuildings(frame(sid.buildings), buildings));
        ASSERT_EQ(buildings.size(), v.buildings.size());
        // Compared index by index, so the stream must also keep the village's order and not just
        // its contents.
        for (size_t i = 0; i < buildings.size(); ++i) {
            const FixtureBuilding& b = v.buildings[i];
            EXPECT_EQ(buildings[i], (DecodedBuilding{b.id, b.type, b.level, b.x, b.y}));
        }

        // An id of 0 in the role's table means that its stream has no such frame. The troops below
        // are treated the same way.
        if (sid.heroes) {
            std::vector<DecodedHero> heroes;
            ASSERT_TRUE(readHeroes(frame(sid.heroes), heroes));
            ASSERT_EQ(heroes.size(), v.heroes.size());
            for (size_t i = 0; i < heroes.size(); ++i) {
                const HeroRecord& h = v.heroes[i];
                EXPECT_EQ(heroes[i],
                          (DecodedHero{h.type, h.level, h.exp, h.hitPoints, h.extraHitPoints, h.throne}));
            }
        }
        // The attacker's part of a replay has four frames and none for obstacles, timers or stored
        // values. Leaving here also skips the check of the end frame, which belongs to the replay
        // as a whole.
        if (rc.role == StreamRole::ReplayAttacker) continue;

        std::vector<DecodedObstacle> obstacles;
        ASSERT_TRUE(readObstacles(frame(sid.obstacles), obstacles));
        ASSERT_EQ(obstacles.size(), v.obstacles.size());
        for (size_t i = 0; i < obstacles.size(); ++i) {
            const FixtureObstacle& o = v.obstacles[i];
            EXPECT_EQ(obstacles[i], (DecodedObstacle{o.id, o.type, o.x, o.y}));
        }
        // Home count-downs are start times, the other villages' the seconds left.
        std::vector<DecodedValue> constructs, upgrades, values;
        ASSERT_TRUE(readValues(frame(sid.constructs), constructs));
        ASSERT_TRUE(readValues(frame(sid.upgrades), upgrades));
        const FixtureTimer& c = v.constructions[0];
        const FixtureTimer& up = v.upgrades[0];
        // With a total of 5400 seconds and 1400 left, the work began 4000 seconds ago: the home
        // stream carries now - 4000, the others 1400.
        EXPECT_EQ(constructs,
                  (std::vector<DecodedValue>{{c.building, home ? now - (c.total - c.left) : c.left}}));
        EXPECT_EQ(upgrades,
                  (std::vector<DecodedValue>{{up.building, home ? now - (up.total - up.left) : up.left}}));
        ASSERT_TRUE(readValues(frame(sid.values), values));
        // A building that can hold a value gets a record even when the value is 0, as for a
        // storage under construction. Kinds without a value get none.
        std::vector<DecodedValue> expected;
        for (const FixtureBuilding& b : v.buildings)
            if (b.hasValue) expected.push_back({b.id, b.value});
        EXPECT_EQ(values, expected);

        if (sid.troops) {
            std::vector<DecodedTroop> troops, levels;
            ASSERT_TRUE(readTroops(frame(sid.troops), troops));
            // Level records have no count, so the reader fills in 0 and the expected records below
            // do the same.
            ASSERT_TRUE(readTroopLevels(frame(sid.troopLevels), levels));
            ASSERT_EQ(troops.size(), v.troops.size());
            for (size_t i = 0; i < troops.size(); ++i)
                EXPECT_EQ(troops[i], (DecodedTroop{v.troops[i].type, v.troops[i].level, v.troops[i].count}));
            ASSERT_EQ(levels.size(), v.troopLevels.size());
            for (size_t i = 0; i < levels.size(); ++i)
                EXPECT_EQ(levels[i], (DecodedTroop{v.troopLevels[i].type, v.troopLevels[i].level, 0}));
        }
        // The end: the server time for the home village, the header alone for the others.
        const Bytes& end = frames.back();
        EXPECT_EQ(end, home ? plainFrame(0x00FF, Payload().u32(now)) : plainFrame(sid.end, {}));
    }
}

TEST(VillageFixture, AReplayStreamsTheDefenderThenTheAttackerThenTheTape) {
    std::vector<uint16_t> ids;
    protocol::user_tape_node_record_entry node{};
    node.frame = 30;
    // Alone, the defender's stream closes with 0x030F. In a replay that frame is held back until
    // the attacker and the tape have followed, and comes once.
    const std::vector<Bytes> frames =
        framesOf(replayStream(village(9, 1), {"a", 1}, village(7, 2), {"b", 2}, 1000, {node}, 42), &ids);
    // The attacker's castle holds its clan troops (0x0308).
    EXPECT_EQ(ids, (std::vector<uint16_t>{0x0302, 0x0303, 0x0304, 0x0305, 0x0306, 0x0307, 0x030D, 0x030A,
                                          0x030B, 0x0308, 0x030C, 0x0309, 0x030F}));
    // The tape is the last frame but one. It starts with the number passed as the last argument,
    // 42, then the count of nodes; a node takes 44 bytes, its frame number and 40 more that are
    // zero here because the node was cleared.
    EXPECT_EQ(frames[frames.size() - 2], plainFrame(0x0309, Payload().u32(42).u16(1).u32(30).zeros(40)));
}

TEST(VillageFixture, TheNewPlayersVillageIsALoneTownHall) {
    std::vector<uint16_t> ids;
    std::vector<Bytes> frames =
        framesOf(villageStream(newPlayerVillage(), StreamRole::Home, {"d", 9}, 77), &ids);
    // Lists with nothing in them get no frame at all, so this stream is the player, the buildings
    // and the end.
    ASSERT_EQ(ids, (std::vector<uint16_t>{0x0023, 0x0024, 0x00FF}));
    protocol::user_record_entry u{};
    ASSERT_TRUE(readUser(frames[0], u));
    EXPECT_EQ(+u.level, 1);
    EXPECT_EQ(+u.flags, 0u);  // the guide is still to come
    EXPECT_EQ(+u.loginTime, 0u);
    EXPECT_EQ(+u.shield, 0u);
    // One record: id 1, a town hall of level 1 at tile (-2, -2), in the middle.
    EXPECT_EQ(frames[1], (Bytes{12, 0, 0x24, 0, 1, 0, 1, 0, 1, 1, 0xFE, 0xFE}));
}

TEST(VillageFixture, TheGuidesStartAddsAHutACampResourcesAndGems) {
    std::vector<uint16_t> ids;
    std::vector<Bytes> frames = framesOf(
        villageStream(newPlayerVillage("Chief", guideStart()), StreamRole::Home, {"d", 9}, 77), &ids);
    // The frame of stored values appears now that the hall and the gold storage hold something;
    // there are still no frames for timers, troops or obstacles.
    ASSERT_EQ(ids, (std::vector<uint16_t>{0x0023, 0x0024, 0x0028, 0x00FF}));
    protocol::user_record_entry u{};
    ASSERT_TRUE(readUser(frames[0], u));
    EXPECT_EQ(+u.flags, 0u);
    EXPECT_EQ(+u.gem, 2000);
    EXPECT_EQ(+u.totalBuilder, 1);
    EXPECT_EQ(+u.idleBuilder, 1);
    // The hall at (-2, -2), the hut (21) at (4, -1), the camp (11) at (-3, 4), the gold storage (4)
    // at (-6, -1).
    EXPECT_EQ(frames[1], (Bytes{30, 0, 0x24, 0, 4, 0,  1, 0,    1, 1, 0xFE, 0xFE, 2, 0,    21,
                                1,  4, 0xFF, 3, 0, 11, 1, 0xFD, 4, 4, 0,    4,    1, 0xFA, 0xFF}));
    // The hall holds 1000 gold (low half) and 1000 elixir (high half), the storage 1300 gold.
    EXPECT_EQ(frames[2], (Bytes{18, 0, 0x28, 0, 2, 0, 1, 0, 0xE8, 0x03, 0xE8, 0x03, 4, 0, 0x14, 0x05, 0, 0}));
}

TEST(VillageFixture, TheStreamsRecordsByteForByte) {
    // These are payloads without the frame header, written out by hand so that the encoder is not
    // checked against itself. Numbers go low byte first, and negative tiles wrap: -20 is 256 - 20
    // = 0xEC. An empty list is still a count of zero.
    const struct {
        Bytes payload, expected;
    } cases[] = {
        {buildingList({{0x0102, 9, 3, -20, 19}, {7, 2, 0, 0, -1}}),
         {2, 0, 0x02, 0x01, 9, 3, 0xEC, 0x13, 7, 0, 2, 0, 0, 0xFF}},
        {obstacleList({{1000, 4, -3, 5}}), {1, 0, 0xE8, 0x03, 4, 0xFD, 5}},
        {buildingValueList({{12, 0x01020304}}), {1, 0, 12, 0, 4, 3, 2, 1}},
        {troopList({{4, 3, 0x0105}}), {1, 0, 4, 3, 5, 1}},
        {troopLevelList({{1, 6}, {9, 2}}), {2, 0, 1, 6, 9, 2}},
        {heroList({{1, 2, 3, 4, 5, 6, 7, 8, 9, 0x0A0B}}),
         {1, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0,    5,    0, 0,
          0, 6, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0, 0x0B, 0x0A, 0, 0}},
        {buildingList({}), {0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.payload, c.expected);

    UserFields u;
    u.uuid = "dev";
    u.uid = 0x11223344;
    u.name = "Chief";
    u.level = 30;
    u.gender = 1;
    u.exp = 0x0102;
    u.trophies = -2;
    u.gems = 500;
    u.shieldEnd = 0xA0B0C0D0;
    u.totalBuilders = 5;
    u.idleBuilders = 3;
    u.loginTime = 0x01020304;
    u.logoutTime = 0x05060708;
    u.flags = 0x13;
    // Starting from zeros means that unset bytes, such as the ends of both texts and the gap from
    // 111 to 159, must be zero too.
    Bytes expected(276, 0);
    std::memcpy(expected.data(), "dev", 3);
    const uint8_t uid[] = {0x44, 0x33, 0x22, 0x11};
    std::memcpy(expected.data() + 64, uid, 4);
    std::memcpy(expected.data() + 68, "Chief", 5);
    const uint8_t middle[] = {30,   1, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xF4,
                              0x01, 0, 0,    0xD0, 0xC0, 0xB0, 0xA0, 5,    3};
    // These 18 bytes fill offsets 93 to 110 without padding: level, gender, two bytes of
    // experience, four each of trophies, gems and shield end, then the two builder counts.
    // Trophies are signed, so -2 is FE FF FF FF.
    std::memcpy(expected.data() + 93, middle, sizeof middle);
    const uint8_t times[] = {4, 3, 2, 1, 8, 7, 6, 5};
    std::memcpy(expected.data() + 160, times, sizeof times);
    expected[272] = 0x13;
    EXPECT_EQ(userBase(u), expected);
}

// The byte count in a line is that of the whole frame: a move has 4 + 2 + 1 + 1 = 8. Tiles are
// read as signed bytes, so 0xFB is -5. Ids without wording of their own come in two sorts: 0x0108
// gets a general line, while 0x0102 and 0x0111 get an empty one.
TEST(VillageFixture, ConstructionRequestsMakeOneLineEach) {
    const struct {
        Bytes frame;
        const char* line;
    } cases[] = {
        {plainFrame(0x0103, Payload().u16(12).u8(0xFB).u8(7)),
         "shard: move: building 12, x -5, y 7 (8 bytes)"},
        {plainFrame(0x0104, Payload().u16(300).u8(9).u8(3).u8(0xFF)),
         "shard: construct: building 300, type 9, x 3, y -1 (9 bytes)"},
        {plainFrame(0x0105, Payload().u16(4)), "shard: upgrade: building 4 (6 bytes)"},
        {plainFrame(0x0106, Payload().u16(1003)), "shard: remove obstacle: obstacle 1003 (6 bytes)"},
        {plainFrame(0x0107, Payload().u16(8).u32(450)), "shard: collect: building 8, amount 450 (10 bytes)"},
        {plainFrame(0x0108, {}), "shard: request 0x0108 (4 bytes)"},
        {plainFrame(0x010D, Payload().u16(5).u8(2)),
         "shard: research troop: laboratory 5, troop 2 (7 bytes)"},
        {plainFrame(0x010B, Payload().u16(4)), "shard: cancel upgrade: building 4 (6 bytes)"},
        {plainFrame(0x010C, Payload().u16(4)), "shard: upgrade finished: building 4 (6 bytes)"},
        {plainFrame(0x010E, Payload().u16(4).u32(31)), "shard: gem finish: building 4, gems 31 (10 bytes)"},
        // A short frame reads zeros past its end and still makes its line.
        {plainFrame(0x0105, {}), "shard: upgrade: building 0 (4 bytes)"},
        {plainFrame(0x0102, Payload().u32(1)), ""},
        {plainFrame(0x010F, Payload().u16(1).u8(2).u32(9)),
         "shard: gem research: laboratory 1, type 2, gems 9 (11 bytes)"},
        {plainFrame(0x0116, Payload().u8(3)), "shard: brew spell: spell 3 (5 bytes)"},
        {plainFrame(0x011A, {}), "shard: unlock laboratory (4 bytes)"},
        {plainFrame(0x0111, Payload().u16(1)), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(constructionRequestLine(c.frame), c.line);
}

// Hero requests carry 32-bit words, so two of them make 12 bytes and three make 16. A construction
// id such as 0x0105 gives an empty line here. Having a line does not mean having an answer: 0x0912
// is described here, yet heroAnswer declines it in the test below.
TEST(VillageFixture, HeroRequestsMakeOneLineEach) {
    const struct {
        Bytes frame;
        const char* line;
    } cases[] = {
        {plainFrame(0x0900, Payload().u32(2).u32(40)), "shard: hero guard: hero 2, throne 40 (12 bytes)"},
        {plainFrame(0x0901, Payload().u32(1).u32(3).u32(30)),
         "shard: hero card: hero 1, card 3, gems 30 (16 bytes)"},
        {plainFrame(0x0902, Payload().u32(1).u32(5)), "shard: hero strengthen: hero 1, kind 5 (12 bytes)"},
        {plainFrame(0x090F, Payload().u32(4).u32(40)), "shard: buy hero: hero 4, price 40 (12 bytes)"},
        {plainFrame(0x0911, Payload().u32(1).u32(1002)),
         "shard: hero healed: hero 1, hit points 1002 (12 bytes)"},
        {plainFrame(0x0912, Payload().u32(2).u32(17)), "shard: hero gem heal: hero 2, gems 17 (12 bytes)"},
        {plainFrame(0x0905, {}), "shard: request 0x0905 (4 bytes)"},
        {plainFrame(0x0105, Payload().u16(4)), ""},
        {plainFrame(0x0913, Payload().u32(1)), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(heroRequestLine(c.frame), c.line);
}

// The answers to the hero panels' requests: each changes the kept heroes and cards as the tables
// allow and answers with both lists; a refused request changes nothing.
Bytes heroRequest(uint16_t id, std::vector<uint32_t> words) {
    Payload p;
    for (uint32_t w : words) p.u32(w);
    return plainFrame(id, p.bytes());
}

// A village with heroes 1 (level 1, guarding throne 7) and 2, and the given cards.
FixtureVillage heroVillage(std::map<uint32_t, uint32_t> cards) {
    // Made by hand and not by buildVillage, so the village has no buildings and throne 7 is just a
    // number in the record. Both heroes start with 100 hit points and no experience or extras,
    // which the sums in the test rely on.
    FixtureVillage v;
    v.heroes.push_back(HeroRecord{1, 1, 0, 100, 0, 0, 0, 0, 0, 7});
    v.heroes.push_back(HeroRecord{2, 1, 0, 100, 0, 0, 0, 0, 0, 0});
    v.cards = std::move(cards);
    return v;
}

// Changes the village in place and returns the frames of this one request. The result checked here
// says that the request was recognised, not that it was granted: a refused one passes as well.
std::vector<StreamFrame> answer(FixtureVillage& v, const Bytes& frame) {
    std::vector<StreamFrame> out;
    std::string line;
    EXPECT_TRUE(heroAnswer(frame, shipped(), v, out, line)) << line;
    return out;
}

TEST(HeroAnswers, EachRequestChangesTheKeptHeroesAndCards) {
    // Takes the first card of kind 2 from the tables instead of a fixed id. The pointer stays
    // valid because the tables live until the program ends.
    const FixtureTables::Card* exp = nullptr;
    for (const FixtureTables::Card& c : shipped().cards)
        if (c.kind == 2 && !exp) exp = &c;
    ASSERT_NE(exp, nullptr);
    const FixtureTables::Hero* second = shipped().hero(1, 2);
    ASSERT_NE(second, nullptr);

    // Hero 2 takes throne 7 from hero 1.
    FixtureVillage v = heroVillage({{1, 2}, {exp->id, 1}});
    auto out = answer(v, heroRequest(0x0900, {2, 7}));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].id, 0x0044);
    // Compared with the list after the call, so the answer must be built from the changed heroes
    // and not from their former state.
    EXPECT_EQ(out[0].payload, heroList(v.heroes));
    EXPECT_EQ(out[1].id, 0x0045);
    EXPECT_EQ(v.heroes[0].throne, 0u);
    EXPECT_EQ(v.heroes[1].throne, 7u);

    // A held experience card: spent, its experience on the hero.
    answer(v, heroRequest(0x0901, {1, exp->id, 0}));
    // The last card of an id removes its entry from the map rather than leaving a count of 0.
    EXPECT_EQ(v.cards.count(exp->id), 0u);
    // Reaching level 2 uses up that level's cost. With a cost of 100, a card worth 250 leaves 150,
    // while a card worth 60 leaves the hero at its level with 60.
    EXPECT_EQ(v.heroes[0].exp, exp->exp >= second->upgradeCost ? exp->exp - second->upgradeCost : exp->exp);
    // None left and not paid for: refused, still answered.
    const HeroRecord before = v.heroes[0];
    EXPECT_EQ(answer(v, heroRequest(0x0901, {1, exp->id, 0})).size(), 2u);
    EXPECT_EQ(v.heroes[0].exp, before.exp);
    // Bought, then used.
    answer(v, heroRequest(0x012B, {exp->id}));
    EXPECT_EQ(v.cards.at(exp->id), 1u);
    answer(v, heroRequest(0x0901, {1, exp->id, 0}));
    EXPECT_EQ(v.cards.count(exp->id), 0u);

    // A training book on damage: one book, the book's damage added below the row's limit.
    const FixtureTables::Card* book = shipped().card(1);
    ASSERT_NE(book, nullptr);
    answer(v, heroRequest(0x0902, {2, 1}));
    EXPECT_EQ(v.cards.at(1), 1u);
    // The hero began without extra damage, so the result is the smaller of the book's amount and
    // the limit: a book of 20 under a limit of 15 gives 15.
    EXPECT_EQ(v.heroes[1].extraDamage, std::min(book->extras[0], shipped().hero(2, 1)->limits[0]));
    // An unknown kind or hero changes nothing.
    answer(v, heroRequest(0x0902, {2, 9}));
    answer(v, heroRequest(0x0902, {4, 1}));
    EXPECT_EQ(v.cards.at(1), 1u);
    // Healed at home: the hit points follow, nothing is answered.
    EXPECT_TRUE(answer(v, heroRequest(0x0911, {2, 900})).empty());
    EXPECT_EQ(v.heroes[1].hitPoints, 900u);
    // Other ids and short frames are not the hero answers'.
    std::vector<StreamFrame> none;
    std::string line;
    // The first request has an id that heroAnswer does not handle; the second has a known id but
    // two words where the card request needs three. Both return false.
    EXPECT_FALSE(heroAnswer(heroRequest(0x0912, {1, 2}), shipped(), v, none, line));
    EXPECT_FALSE(heroAnswer(heroRequest(0x0901, {1, 2}), shipped(), v, none, line));
    EXPECT_EQ(cardRecords({{1, 3}}), (Payload().u16(1).u32(1).u32(3).u32(0).bytes()));
}

}  // namespace
