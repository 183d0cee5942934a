// Villages for the development server, the tests and the benchmarks: a seeded builder of a full
// village that keeps to the shipped tables (town-hall quotas, footprints, levels the hall allows,
// capacities, build times), the new player's village, and the frames of the login stream of
// either under the message ids of each role.
//
// The tables are read from the CSV files with the server's own small column sets, not through
// the client's global tables: the server runs beside the client in the tests, in another thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Protocol/Battle.h"
#include "ServerRecords.h"

namespace devserver {

// The facts of the shipped tables a village is built from.
struct FixtureTables {
    struct Level {
        uint8_t level = 0;
        uint8_t hallLevel = 0;  // "TownHallLevel": the hall level the row needs
        uint8_t width = 0, height = 0;
        uint32_t buildSeconds = 0;
        uint32_t maxGold = 0, maxElixir = 0, resourceMax = 0, ammo = 0;
        uint8_t housing = 0;
    };
    struct Obstacle {
        uint8_t type = 0;
        uint8_t width = 0, height = 0;
    };
    struct Troop {
        uint8_t type = 0;
        uint8_t level = 0;
        uint8_t housing = 0;
        uint8_t barrackLevel = 0;
        uint8_t laboratoryLevel = 0;
    };
    struct Hero {
        uint8_t type = 0;
        uint8_t level = 0;
        uint32_t maxHp = 0;
        uint32_t upgradeCost = 0;  // experience from the level below to this one
        // The limits of the trained extras: damage, hit points, against resources, defences, heroes.
        uint32_t limits[5] = {};
    };
    // A training book (kind 1) or an experience card (kind 2) of card.csv.
    struct Card {
        uint32_t id = 0;
        uint32_t kind = 0;
        uint32_t exp = 0;
        // What a book adds to the extras, in the order of Hero::limits.
        uint32_t extras[5] = {};
    };

    std::map<uint8_t, std::vector<Level>> buildings;         // building type -> rows by ascending level
    std::map<uint32_t, std::map<uint8_t, uint32_t>> quotas;  // hall level -> building type -> count
    std::vector<Obstacle> obstacles;                         // the ordinary ones (no date window)
    std::vector<Troop> troops;
    std::vector<Hero> heroes;
    std::vector<Card> cards;
    std::map<uint32_t, uint32_t> gemPacks;  // android_pay.csv: BuyId -> gems of the pack

    const Hero* hero(uint32_t type, uint32_t level) const;  // null when the table has no row
    const Card* card(uint32_t id) const;

    // Reads buildings.csv, townhall_levels.csv, obstacles.csv, characters.csv, hero.csv, card.csv and
    // android_pay.csv from `csvDir`; false, with `error` naming the file, when one is missing or gives no
    // row.
    bool load(const std::string& csvDir, std::string* error = nullptr);

    const Level* building(uint8_t type, uint8_t level) const;  // null when the table has no row
    // How many buildings of `type` the hall level allows (1 town hall; 0 for a type not listed).
    uint32_t quota(uint32_t hallLevel, uint8_t type) const;
    // The highest level of `type` a hall of `hallLevel` allows; 0 when none.
    uint8_t topLevel(uint8_t type, uint32_t hallLevel) const;
    uint32_t topHallLevel() const { return quotas.empty() ? 0 : quotas.rbegin()->first; }
};

struct FixtureBuilding {
    uint16_t id = 0;
    uint8_t type = 0;
    uint8_t level = 0;  // 0: under construction
    int8_t x = 0, y = 0;
    uint8_t width = 0, height = 0;
    bool hasValue = false;  // a stored amount goes out for it (0x0028)
    uint32_t value = 0;     // stored amount: gold, elixir, the town hall's pair, bullets
};

struct FixtureObstacle {
    uint16_t id = 0;
    uint8_t type = 0;
    int8_t x = 0, y = 0;
    uint8_t width = 0, height = 0;
};

// A running construction or upgrade.
struct FixtureTimer {
    uint16_t building = 0;
    uint32_t total = 0;  // seconds the whole construction or upgrade takes
    uint32_t left = 0;   // seconds still to run
};

// One village, independent of who receives it.
struct FixtureVillage {
    uint32_t hallLevel = 1;
    // The player record but for what the stream fills: the owner's ids, the shield's end and
    // the login times, which follow from the two durations below and the stream's time.
    UserFields player;
    uint32_t shieldLeft = 0;                 // seconds of shield left; 0: none
    uint32_t awaySeconds = 0;                // since the last logout; 0: never logged in (login times 0)
    std::vector<FixtureBuilding> buildings;  // by ascending id, the town hall first
    std::vector<FixtureObstacle> obstacles;  // by ascending id
    std::vector<FixtureTimer> constructions;
    std::vector<FixtureTimer> upgrades;
    std::vector<TroopRecord> troops;
    std::vector<TroopLevel> troopLevels;
    struct TrainQueue {
        uint16_t barrack = 0;
        uint32_t startedAgo = 0;  // seconds before the stream since the head troop started
        std::vector<TroopRecord> troops;
    };
    std::vector<TrainQueue> trainQueues;  // home stream only, like the two below
    std::vector<TroopRecord> trainTemplate;
    struct Research {
        uint8_t type = 0;
        uint32_t startedAgo = 0;
    };
    std::vector<Research> research;
    std::vector<HeroRecord> heroes;
    std::map<uint32_t, uint32_t> cards = {{1, 1}};  // card id -> count held: one training book
    // The clan castle's troops as an opponent's or a replay's attacker's stream carries them.
    std::vector<TroopRecord> clanTroops;

    const FixtureBuilding* building(uint16_t id) const;
    size_t count(uint8_t type) const;  // buildings of that type
    uint32_t gold() const;             // held in the town hall and the gold storages
    uint32_t elixir() const;
};

struct VillageFixtureOptions {
    uint32_t seed = 1;
    uint32_t hallLevel = 9;  // the shipped tables' hall 9 allows every kind; capped to the tables
    std::string name = "Chief";
};

// A full village: every kind the hall level allows up to its quota, walls in runs (rings round
// the town hall, then loose runs), obstacles, one construction and one upgrade running, stored
// amounts, an army in the camps with a training queue, its template and a research, and heroes; the same
// village for the same tables and options.
// Room left in the full village, for a play-through that buys and researches there.
struct FixtureRoomToGrow {
    std::vector<uint8_t> oneShort;  // kinds built one short of their quota: the shop offers one each
    bool secondResearch = false;    // a second troop kept a level below its top, not researched
};

FixtureVillage buildVillage(const FixtureTables& tables, const VillageFixtureOptions& options,
                            const FixtureRoomToGrow& room = {});
// What a new player's first village holds beside its town hall so the guide can be played
// through: a builder hut (and its builder), an army camp for the troops the guide trains, a gold
// storage (the level-2 hall costs more than the level-1 hall holds), gold and elixir in the hall,
// gems. Empty: nothing.
struct NewPlayerStart {
    bool builderHut = false;
    bool armyCamp = false;
    uint32_t storageGold = 0;  // a gold storage holding this much; 0: none
    uint16_t gold = 0, elixir = 0;
    int32_t gems = 0;
};
// The start a new player's guide needs: the barrack, the training, a search, the cannon, the
// second hut and the hall's upgrade paid for.
NewPlayerStart guideStart();
// The new player's village: a level-1 town hall in the middle and what `start` adds; the guide
// is still to be played.
FixtureVillage newPlayerVillage(const std::string& name = "Chief", const NewPlayerStart& start = {});

// The village's roles in the streams.
enum class StreamRole { Home, Match, ReplayDefender, ReplayAttacker, Visit };

// The message ids of a role's stream; 0 where the role has no such message.
struct StreamIds {
    uint16_t userBase, buildings, obstacles, constructs, upgrades, values, troops, troopLevels, heroes, end;
    uint16_t clanTroops;
};
const StreamIds& streamIds(StreamRole role);

// Who receives the village's player record.
struct StreamOwner {
    std::string uuid;
    uint32_t uid = 0;
};

struct StreamFrame {
    uint16_t id;
    Bytes payload;
};

// The village's stream in the order the client reads it: the player record, the buildings,
// obstacles, constructions, upgrades, stored amounts, troops, troop levels (the home village's
// training queues, template and research after them), heroes and, with
// `withEnd`, the role's end (0x00FF with `now` for the home village, header only for the
// others). Empty lists are left out, but for the building list. The home village's running
// constructions and upgrades carry their start times (server seconds), the others' the seconds
// left. The roles' messages carry what the client's handlers of that role read (a replay's
// attacker only its record, buildings and heroes).
// The home player's clan follows from the clan fixture (ClanFixture.h); an opponent's and a replay
// attacker's clan troops (0x0407, 0x0308) follow its troops.
// PENDING: spells join the streams with the feature that reads them.
std::vector<StreamFrame> villageStream(const FixtureVillage& village, StreamRole role,
                                       const StreamOwner& owner, uint32_t now, bool withEnd = true);
// A replay's two villages: the defender's stream, the attacker's, the battle's tape (0x0309:
// `seconds` and the nodes), then 0x030F.
std::vector<StreamFrame> replayStream(const FixtureVillage& defender, const StreamOwner& defenderOwner,
                                      const FixtureVillage& attacker, const StreamOwner& attackerOwner,
                                      uint32_t now,
                                      const std::vector<protocol::user_tape_node_record_entry>& tape = {},
                                      uint32_t seconds = 0);

}  // namespace devserver
