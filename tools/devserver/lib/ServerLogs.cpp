/*
 * Makes battle logs and mails and packs them into numbered frames for a client. Logs come either
 * from a fixed pair built around a neighbour or from a battle report, and both kinds share one
 * struct that holds the record, the tape and what is needed to rebuild the other side. A log may
 * leave the player's own side blank; logStream has playerLog fill it on a copy at the moment of
 * sending, so the stored log stays independent of who receives it.
 */
#include "ServerLogs.h"

namespace devserver {

namespace {

constexpr uint32_t kFixtureSeconds = 20;

// Barbarians along the map's lower corner, a few frames apart.
std::vector<protocol::user_tape_node_record_entry> fixtureTape(uint32_t count) {
    std::vector<protocol::user_tape_node_record_entry> tape(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Six entries land on frames 0, 12, 24, 36, 48 and 60, with x running from -2075 to -1775
        // while y stays put.
        tape[i].frame = 12 * i;
        tape[i].x = -2075.0f + 60.0f * static_cast<float>(i);
        tape[i].y = -2075.0f;
        tape[i].kind = 1;
        tape[i].type = 1;
        tape[i].level = 1;
    }
    return tape;
}

}  // namespace

std::vector<ServerBattleLog> fixtureLogs(uint32_t neighbourUid, uint32_t neighbourSeed, uint32_t logout) {
    ServerBattleLog raid;
    raid.defence = true;
    raid.record.id = 1;
    raid.record.attacker = {neighbourUid, "Neighbour", 8, 1400};
    raid.record.seed = 24680;
    raid.record.percent = 12;
    raid.record.trophies = -9;
    raid.record.gold = -1500;
    raid.record.elixir = -1200;
    raid.record.time = logout - 3600;
    raid.otherSeed = neighbourSeed;
    raid.seconds = kFixtureSeconds;
    raid.tape = fixtureTape(6);

    // Copying the raid carries over the other side's seed, the tape length and the percent; only
    // what differs is set below.
    ServerBattleLog attack = raid;
    attack.defence = false;
    attack.record.id = 2;
    // A cleared side has uid 0, which is the mark playerLog looks for when it fills in the
    // receiver.
    attack.record.attacker = {};
    attack.record.defender = {neighbourUid, "Neighbour", 8, 1400};
    attack.record.seed = 13579;
    attack.record.trophies = 7;
    attack.record.gold = 900;
    attack.record.elixir = 800;
    attack.record.time = logout - 7200;
    attack.tape = fixtureTape(4);
    return {raid, attack};
}

ServerBattleLog recordedLog(uint32_t id, const BattleReport& report, uint32_t attackerUid,
                            const std::string& attackerName, uint32_t otherSeed, uint32_t now) {
    ServerBattleLog log;
    log.record.id = id;
    log.record.attacker = {attackerUid, attackerName, 0, 0};
    log.record.defender = {report.defender, "Neighbour", 0, 0};
    log.record.seed = report.seed;
    log.record.percent = report.progress;
    log.record.stars = report.stars;
    log.record.trophies = report.trophies;
    log.record.gold = static_cast<int32_t>(report.gold);
    log.record.elixir = static_cast<int32_t>(report.elixir);
    log.record.time = now;
    log.otherSeed = otherSeed;
    log.seconds = kRecordedBattleSeconds;
    log.tape = report.deployments;
    return log;
}

BattleLogRecord playerLog(const ServerBattleLog& log, uint32_t uid, const std::string& name) {
    BattleLogRecord r = log.record;
    LogPlayer& player = log.defence ? r.defender : r.attacker;
    // A side that already has a uid is kept, so the attacker written by recordedLog goes out under
    // the name it was recorded with.
    if (player.uid == 0) player = {uid, name, 1, 0};
    return r;
}

std::vector<StreamFrame> logStream(const std::vector<ServerBattleLog>& logs, uint32_t uid,
                                   const std::string& name) {
    std::vector<BattleLogRecord> attacks, defences;
    std::vector<uint32_t> attackTapes, defenceTapes;
    for (const ServerBattleLog& l : logs) {
        (l.defence ? defences : attacks).push_back(playerLog(l, uid, name));
        (l.defence ? defenceTapes : attackTapes).push_back(l.record.id);
    }
    // Both loops' lists grow together, so the tape ids stand in the same order as the logs they
    // belong to.
    return {{0x003E, battleLogList(attacks)},
            {0x003F, battleLogList(defences)},
            {0x0040, logIdList(attackTapes)},
            {0x0041, logIdList(defenceTapes)}};
}

std::vector<StreamFrame> mailStream(uint32_t now) {
    return {
        {0x0043, clanMailList({{"Ode", "War tonight", "Fill the castle before nine.", now - 60},
                               {"Ivy", "Donations", "Archers for everyone who asks today.", now - 3600}})}};
}

}  // namespace devserver
