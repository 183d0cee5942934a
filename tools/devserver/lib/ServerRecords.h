// The records the servers send, encoded field by field from the wire tables with Payload. They
// are written apart from the client's packed records on purpose: the client reads what this
// side wrote, so a field moved on either side fails the tests instead of agreeing with itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "Protocol/Battle.h"

namespace devserver {

// 0x0013: the server's clock.
Bytes serverTime(uint32_t now);
// 0x0023 (and every user base): the 276-byte player record with the device id, user id and name.
Bytes userBase(const std::string& uuid, uint32_t uid, const std::string& name);

// The player record's fields the servers fill; what is not named here stays zero.
struct UserFields {
    std::string uuid;
    uint32_t uid = 0;
    std::string name;
    uint8_t level = 1;
    uint8_t gender = 0;
    uint16_t exp = 0;
    int32_t trophies = 0;
    int32_t gems = 0;
    uint32_t shieldEnd = 0;  // server seconds; 0: no shield
    uint8_t totalBuilders = 0;
    uint8_t idleBuilders = 0;
    uint32_t loginTime = 0;
    uint32_t logoutTime = 0;
    uint32_t flags = 0;  // bit 0 laboratory unlocked, 1 guide finished, 4 opening cut-scene played
};
Bytes userBase(const UserFields& u);

// Array messages: a 16-bit count, then the packed records.
struct BuildingRecord {
    uint16_t id;
    uint8_t type;
    uint8_t level;  // 0: under construction
    int8_t x, y;    // tile position
};
// 0x0024, 0x0303, 0x030B, 0x0402, 0x0602: 6 bytes a building.
Bytes buildingList(const std::vector<BuildingRecord>& records);
struct ObstacleRecord {
    uint16_t id;
    uint8_t type;
    int8_t x, y;
};
// 0x0025, 0x0304, 0x0403, 0x0603: 5 bytes an obstacle.
Bytes obstacleList(const std::vector<ObstacleRecord>& records);
// A building id and a 32-bit value: a start time or seconds left (0x0026, 0x0027 and their
// kin) or a stored amount (0x0028 and its kin); 6 bytes each.
struct BuildingValue {
    uint16_t id;
    uint32_t value;
};
Bytes buildingValueList(const std::vector<BuildingValue>& records);
struct TroopRecord {
    uint8_t type;
    uint8_t level;
    uint16_t count;
};
// 0x0029, 0x0607: 4 bytes a troop kind.
Bytes troopList(const std::vector<TroopRecord>& records);
struct TroopLevel {
    uint8_t type;
    uint8_t level;
};
// 0x002B, 0x0608: 2 bytes a troop type.
Bytes troopLevelList(const std::vector<TroopLevel>& records);
// 0x002D: one barrack's queue, its head's start time (server seconds) and 4 bytes a troop kind.
Bytes troopTrainQueue(uint16_t barrack, uint32_t startTime, const std::vector<TroopRecord>& troops);
struct ResearchRecord {
    uint8_t type;
    uint32_t startTime;  // server seconds
};
// 0x002F: 5 bytes a running troop research.
Bytes troopResearchList(const std::vector<ResearchRecord>& records);
struct HeroRecord {
    uint32_t type, level, exp, hitPoints, extraHitPoints, extraDamage;
    uint32_t extraDamageDefence, extraDamageResource, extraDamageHero;
    uint32_t throne;  // the guarded hero throne's building id; 0: none
};
// 0x0044, 0x030C, 0x030D, 0x0408, 0x0609: 40 bytes a hero.
Bytes heroList(const std::vector<HeroRecord>& records);

// One side of a battle log.
struct LogPlayer {
    uint32_t uid = 0;
    std::string name;
    uint32_t level = 0;
    int32_t trophies = 0;
};
// A battle log's fields the servers fill; the troop and hero slots stay zero.
struct BattleLogRecord {
    uint32_t id = 0;
    LogPlayer defender, attacker;
    uint32_t seed = 0;
    uint8_t percent = 0, stars = 0;
    int8_t trophies = 0;
    int32_t gold = 0, elixir = 0;
    uint32_t time = 0;
};
// 0x003E, 0x003F: 328 bytes a log.
Bytes battleLogList(const std::vector<BattleLogRecord>& records);
// 0x0040, 0x0041: 4 bytes a log id.
Bytes logIdList(const std::vector<uint32_t>& ids);
struct MailRecord {
    std::string name, title, body;
    uint32_t time = 0;
};
// 0x0043: 1085 bytes a mail.
Bytes clanMailList(const std::vector<MailRecord>& mails);
// 0x0309: the battle's length, the node count and the 44-byte nodes.
Bytes battleTape(uint32_t seconds, const std::vector<protocol::user_tape_node_record_entry>& nodes);
// 0x0415: the revenge's two ids and its result.
Bytes revengeConfirm(uint32_t uid, uint32_t logId, uint32_t result);

// A line for the construction, training and research requests (0x0103-0x011A) with their
// fields; empty for any other id.
std::string constructionRequestLine(const Bytes& frame);
// A line for the hero requests (0x0900-0x0912) with their fields; empty for any other id.
std::string heroRequestLine(const Bytes& frame);

// 0x00FF: the end of the home village's stream.
Bytes endOfStream(uint32_t serverTime);
// 0x0021: 72 unread bytes, the account state (3 under attack, 9 banned) and its seconds.
Bytes accountState(uint32_t state, uint32_t seconds);
// 0x0B51 (and 0x0B31, 0x0B61): result, channel user id, 64 unread bytes, relogin flag.
Bytes tokenLoginReply(uint32_t result, uint32_t uid, uint32_t relogin);
// 0x0BA1: one replacement data file: name, size, bytes.
Bytes contentFile(const std::string& name, const Bytes& data);

}  // namespace devserver
