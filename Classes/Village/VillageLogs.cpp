// The player's battle logs (attacks made, defences suffered), the ids of those whose replay tape
// the server holds, the clan mails, the mail badge and the revenge request.
#include "Village/VillageLogs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Protocol/BattleLog.h"
#include "Protocol/MessageIds.h"
#include "Village/Ports/RequestSink.h"
#include "engine/log.h"

namespace Game {

namespace {

using BattleLog = ClanBook::BattleLog;
using ClanMail = ClanBook::ClanMail;

// The read is bounded by the array size N, so a name that fills its field with no terminating zero
// is still read correctly and never past its end.
template <size_t N>
std::string fieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// The result points into the vector itself, so it stops being valid as soon as the list is
// replaced by the next message. With duplicate ids the first log in list order wins.
const BattleLog* findLog(const std::vector<BattleLog>& logs, uint32_t id) {
    auto it = std::find_if(logs.begin(), logs.end(), [id](const BattleLog& l) { return l.id == id; });
    return it == logs.end() ? nullptr : &*it;
}

bool holds(const std::vector<uint32_t>& ids, uint32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The logs fought at or after the logout, each named in the log.
uint32_t countNewLogs(const std::vector<BattleLog>& logs, uint32_t logout, const char* kind, bool attack) {
    uint32_t n = 0;
    for (const BattleLog& l : logs) {
        // A log at the very second of the logout counts as new: with logout 1000, times 999, 1000
        // and 1001 give 2.
        if (l.time < logout) continue;
        // The log line names the other side: the defender when the player attacked, the attacker
        // when the player was raided.
        const std::string other = fieldText(attack ? l.defender.name : l.attacker.name);
        engine::log("%s log:%d(%s) begin time:%d, logout time:%d\n", kind, static_cast<int>(l.id),
                    other.c_str(), static_cast<int>(l.time), static_cast<int>(logout));
        ++n;
    }
    return n;
}

}  // namespace

const BattleLog* ClanBook::attackLog(uint32_t id) const { return findLog(attackLogs, id); }
const BattleLog* ClanBook::defenseLog(uint32_t id) const { return findLog(defenseLogs, id); }
bool ClanBook::hasAttackTape(uint32_t id) const { return holds(attackTapes, id); }
bool ClanBook::hasDefenseTape(uint32_t id) const { return holds(defenseTapes, id); }

// Ids stay in the order the server sent them, so this is the last one of its message, not the
// highest. A result of 0 stands for an empty list.
uint32_t ClanBook::lastAttackTapeId() const { return attackTapes.empty() ? 0 : attackTapes.back(); }

uint32_t ClanBook::newAttackLogs(uint32_t logout) const {
    return countNewLogs(attackLogs, logout, "attack", true);
}

uint32_t ClanBook::newDefenseLogs(uint32_t logout) const {
    return countNewLogs(defenseLogs, logout, "defense", false);
}

uint32_t ClanBook::newMails(uint32_t logout) const {
    return static_cast<uint32_t>(std::count_if(clanMails.begin(), clanMails.end(),
                                               [logout](const ClanMail& m) { return m.time >= logout; }));
}

// Attack logs are left out of the badge, since the player made those attacks. Each call also
// writes one log line per new defence through countNewLogs.
uint32_t ClanBook::openMailNumber(uint32_t logout) const { return newDefenseLogs(logout) + newMails(logout); }

void VillageLogs::unserializeAttackBattleLog(const BattleLog* logs, uint32_t count) {
    // A null pointer is taken as an empty list whatever the count says, which clears the logs held
    // before.
    book_.attackLogs.assign(logs, logs + (logs ? count : 0));
}

void VillageLogs::unserializeDefenseBattleLog(const BattleLog* logs, uint32_t count) {
    book_.defenseLogs.assign(logs, logs + (logs ? count : 0));
    // The number covers the mails already held as well as these logs, so the badge is a total and
    // not an increment. With 2 new defences first and 3 new mails afterwards, observers hear 2 and
    // then 5. When the total is 0 nothing is sent, so a badge already shown is not lowered from
    // here.
    if (const uint32_t n = book_.openMailNumber(logoutTime_)) notifyMailUpdate(n);
}

void VillageLogs::unserializeAttackBattleTape(const uint32_t* ids, uint32_t count) {
    book_.attackTapes.assign(ids, ids + (ids ? count : 0));
}

void VillageLogs::unserializeDefenseBattleTape(const uint32_t* ids, uint32_t count) {
    book_.defenseTapes.assign(ids, ids + (ids ? count : 0));
}

void VillageLogs::unserializeClanMail(const ClanMail* mails, uint32_t count) {
    book_.clanMails.assign(mails, mails + (mails ? count : 0));
    if (const uint32_t n = book_.openMailNumber(logoutTime_)) notifyMailUpdate(n);
}

// The mail still enters the total the next time a defence log list or a mail list arrives,
// provided its time is not before the logout.
void VillageLogs::receiveClanMail(const ClanMail& mail) { book_.clanMails.push_back(mail); }

void VillageLogs::notifyMailUpdate(uint32_t count) {
    observers_.notify(&IVillageObserver::onMailUpdate, count);
}

void VillageLogs::revengeUser(uint32_t uid, uint32_t logId) {
    sendRecord(protocol::revenge_request{{0, protocol::MSG_REVENGE_REQUEST}, uid, logId});
}

}  // namespace Game
