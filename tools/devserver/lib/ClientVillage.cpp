/*
 * Fills a client-side Game::Village from a fixture by generating the match stream and handing its
 * payloads to the village's own unserialize methods. loadClientVillage takes the base, buildings,
 * obstacles and values from that stream and the army straight from the fixture. loadClientHeroes
 * generates the stream again for the heroes alone, so a caller can leave them out.
 * loadClientBattleTables loads the shared game tables separately.
 */
#include "ClientVillage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Asprite/AspriteManager.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/MapObjectTable.h"
#include "Protocol/Heroes.h"
#include "Protocol/Home.h"
#include "Village/Village.h"
#include "engine/files.h"

namespace devserver {

namespace {

// The records of an array message: its count, then the records.
template <class Record>
std::vector<Record> records(const Bytes& payload) {
    if (payload.size() < 2) return {};
    // The little-endian count is capped by the whole records present: a count of 5 with bytes for
    // 3 gives 3.
    const size_t count =
        std::min<size_t>(payload[0] | payload[1] << 8, (payload.size() - 2) / sizeof(Record));
    std::vector<Record> out(count);
    // An empty vector's data() may be null, which memcpy must not be given even for 0 bytes.
    if (count) std::memcpy(out.data(), payload.data() + 2, count * sizeof(Record));
    return out;
}

}  // namespace

bool loadClientBattleTables(const std::string& resources) {
    engine::files().setResourceRoot(resources);
    // The sheets give the strikes their timing, as the loading does.
    AspriteManager::getInstance()->loadAllAsprite();
    // Loading stops at the first table that fails, leaving the later ones unread.
    return Game::loadBuildingTable("CSV") && Game::loadCharacterTable("CSV") && Game::loadHeroTable("CSV") &&
           Game::loadBattlePointTable("CSV") && Game::loadObstacleTable("CSV") &&
           Game::loadProjectileTable("CSV");
}

void loadClientVillage(Game::Village& v, const FixtureVillage& fixture, uint32_t uid) {
    using namespace protocol;
    for (const StreamFrame& f : villageStream(fixture, StreamRole::Match, {"", uid}, 0, false)) {
        switch (f.id) {
            case MSG_MATCH_USER_BASE: {
                user_base base{};
                // The payload has no message header, so it is copied in behind the nullmsg part of
                // the struct. A short payload leaves the remaining fields zero; a long one is cut.
                std::memcpy(reinterpret_cast<uint8_t*>(&base) + sizeof(nullmsg), f.payload.data(),
                            std::min(f.payload.size(), sizeof base - sizeof(nullmsg)));
                v.unserializeUserBase(base.user);
                break;
            }
            case MSG_MATCH_BUILDINGS: {
                auto r = records<building_record_entry>(f.payload);
                v.unserializeBuilding(r.data(), static_cast<uint32_t>(r.size()));
                break;
            }
            case MSG_MATCH_OBSTACLES: {
                auto r = records<obstacle_record_entry>(f.payload);
                v.unserializeObstacle(r.data(), static_cast<uint32_t>(r.size()));
                break;
            }
            case MSG_MATCH_VALUES: {
                auto r = records<building_current_value_record_entry>(f.payload);
                v.unserializeBuildingCurrentValue(r.data(), static_cast<uint32_t>(r.size()));
                break;
            }
            default:
                break;
        }
    }
    // The key packs type and level: type 4 at level 1 is 4 * 65536 + 1 = 262145. Counts are added,
    // so repeated records sum up, and loading into the same village twice doubles its army.
    for (const TroopRecord& t : fixture.troops) v.troops()[t.type << 16 | t.level] += t.count;
}

void loadClientHeroes(Game::Village& v, const FixtureVillage& fixture, uint32_t uid) {
    for (const StreamFrame& f : villageStream(fixture, StreamRole::Match, {"", uid}, 0, false)) {
        // Other frames are skipped, so nothing but heroes is passed to the village here.
        if (f.id != protocol::MSG_MATCH_HEROES) continue;
        auto r = records<protocol::hero_record_entry>(f.payload);
        v.unserializeHero(r.data(), static_cast<uint32_t>(r.size()));
    }
}

}  // namespace devserver
