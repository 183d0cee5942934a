// The development server's battle logs and clan mails: a raid on the player and one by the player
// from the fixture, the battles a client reports after a search, and the frames that carry them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Protocol/Battle.h"
#include "ServerRecords.h"
#include "VillageFixture.h"

namespace devserver {

// The battle a client reported last: its begin (0x0410), deployments (0x0412, the tape a replay
// of it needs with the seed), hits (0x0413) and end (0x0411).
struct BattleReport {
    uint32_t defender = 0;
    uint32_t conquer = 0;
    int32_t defeat = 0;
    uint32_t seed = 0;
    std::vector<protocol::user_tape_node_record_entry> deployments;
    size_t hits = 0;
    bool ended = false;
    uint8_t progress = 0;
    uint8_t stars = 0;
    int8_t trophies = 0;
    uint32_t gold = 0;
    uint32_t elixir = 0;
};

struct ServerBattleLog {
    // The player's own side is filled in when streamed (uid and name of the receiver).
    BattleLogRecord record;
    bool defence = false;    // the player was raided; else the player raided
    uint32_t otherSeed = 0;  // the fixture seed of the other side's village
    uint32_t seconds = 0;    // the length that heads the tape
    std::vector<protocol::user_tape_node_record_entry> tape;
};

// The reports carry no end frame, so a recorded battle's tape is headed by the whole battle stage.
constexpr uint32_t kRecordedBattleSeconds = 180;

// The fixture's two logs, both with tapes: the neighbour's raid an hour before `logout` (old news
// at login) and one of the player's raids on the neighbour before it.
std::vector<ServerBattleLog> fixtureLogs(uint32_t neighbourUid, uint32_t neighbourSeed, uint32_t logout);
// A reported battle on a searched opponent as an attack log.
ServerBattleLog recordedLog(uint32_t id, const BattleReport& report, uint32_t attackerUid,
                            const std::string& attackerName, uint32_t otherSeed, uint32_t now);
// The log with the player's side filled in.
BattleLogRecord playerLog(const ServerBattleLog& log, uint32_t uid, const std::string& name);
// 0x003E, 0x003F, 0x0040 and 0x0041: every log goes with its tape.
std::vector<StreamFrame> logStream(const std::vector<ServerBattleLog>& logs, uint32_t uid,
                                   const std::string& name);
// 0x0043: the clan's two mails, sent a minute and an hour before `now`.
std::vector<StreamFrame> mailStream(uint32_t now);

}  // namespace devserver
