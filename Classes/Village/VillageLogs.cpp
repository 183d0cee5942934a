// The player's battle logs (attacks made, defences suffered), the ids of those whose replay tape
// the server holds, the clan mails, the mail badge and the revenge request.
#include <algorithm>
#include <cstring>
#include <string>

#include "Protocol/BattleLog.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Village.h"
#include "engine/log.h"

namespace Game {

namespace {

template <size_t N>
std::string fieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

const Village::BattleLog* findLog(const std::vector<Village::BattleLog>& logs, uint32_t id) {
    auto it =
        std::find_if(logs.begin(), logs.end(), [id](const Village::BattleLog& l) { return l.id == id; });
    return it == logs.end() ? nullptr : &*it;
}

bool holds(const std::vector<uint32_t>& ids, uint32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The logs fought at or after the logout, each named in the log.
uint32_t countNewLogs(const std::vector<Village::BattleLog>& logs, uint32_t logout, const char* kind,
                      bool attack) {
    uint32_t n = 0;
    for (const Village::BattleLog& l : logs) {
        if (l.time < logout) continue;
        const std::string other = fieldText(attack ? l.defender.name : l.attacker.name);
        engine::log("%s log:%d(%s) begin time:%d, logout time:%d\n", kind, static_cast<int>(l.id),
                    other.c_str(), static_cast<int>(l.time), static_cast<int>(logout));
        ++n;
    }
    return n;
}

}  // namespace

void Village::unserializeAttackBattleLog(const BattleLog* logs, uint32_t count) {
    clanBook_.attackLogs.assign(logs, logs + (logs ? count : 0));
}

void Village::unserializeDefenseBattleLog(const BattleLog* logs, uint32_t count) {
    clanBook_.defenseLogs.assign(logs, logs + (logs ? count : 0));
    if (const uint32_t n = openMailNumber()) notifyMailUpdate(n);
}

void Village::unserializeAttackBattleTape(const uint32_t* ids, uint32_t count) {
    clanBook_.attackTapes.assign(ids, ids + (ids ? count : 0));
}

void Village::unserializeDefenseBattleTape(const uint32_t* ids, uint32_t count) {
    clanBook_.defenseTapes.assign(ids, ids + (ids ? count : 0));
}

void Village::unserializeClanMail(const ClanMail* mails, uint32_t count) {
    clanBook_.clanMails.assign(mails, mails + (mails ? count : 0));
    if (const uint32_t n = openMailNumber()) notifyMailUpdate(n);
}

void Village::receiveClanMail(const ClanMail& mail) { clanBook_.clanMails.push_back(mail); }

const Village::BattleLog* Village::getAttackBattleLog(uint32_t id) const {
    return findLog(clanBook_.attackLogs, id);
}
const Village::BattleLog* Village::getDefenseBattleLog(uint32_t id) const {
    return findLog(clanBook_.defenseLogs, id);
}
bool Village::hasAttackBattleTape(uint32_t id) const { return holds(clanBook_.attackTapes, id); }
bool Village::hasDefenseBattleTape(uint32_t id) const { return holds(clanBook_.defenseTapes, id); }

uint32_t Village::getLastAttackBattleLogId() const {
    return clanBook_.attackTapes.empty() ? 0 : clanBook_.attackTapes.back();
}

uint32_t Village::newAttackBattleLog() const {
    return countNewLogs(clanBook_.attackLogs, getLogoutTime(), "attack", true);
}

uint32_t Village::newDefenseBattleLog() const {
    return countNewLogs(clanBook_.defenseLogs, getLogoutTime(), "defense", false);
}

uint32_t Village::newMailLog() const {
    const uint32_t logout = getLogoutTime();
    return static_cast<uint32_t>(std::count_if(clanBook_.clanMails.begin(), clanBook_.clanMails.end(),
                                               [logout](const ClanMail& m) { return m.time >= logout; }));
}

uint32_t Village::openMailNumber() const { return newDefenseBattleLog() + newMailLog(); }

void Village::notifyMailUpdate(uint32_t count) { observers_.notify(&IVillageObserver::onMailUpdate, count); }

void Village::revengeUser(uint32_t uid, uint32_t logId) {
    sendRecord(protocol::revenge_request{{0, protocol::MSG_REVENGE_REQUEST}, uid, logId});
}

}  // namespace Game
