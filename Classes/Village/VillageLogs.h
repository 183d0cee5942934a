// The player's battle logs, their tapes and the clan mails as they change: each list from the
// server, the mail badge it raises and the revenge request. The readers are the clan book's.
#pragma once

#include <cstdint>

#include "Base/ObserverList.h"
#include "Village/IVillageObserver.h"
#include "Village/State/ClanBook.h"

namespace Game {

class VillageLogs {
public:
    using BattleLog = ClanBook::BattleLog;
    using ClanMail = ClanBook::ClanMail;

    VillageLogs(ClanBook& book, uint32_t logoutTime, Base::ObserverList<IVillageObserver>& observers)
        : book_(book), logoutTime_(logoutTime), observers_(observers) {}

    // Each message replaces its list; the defence logs and the mails then badge the new ones.
    void unserializeAttackBattleLog(const BattleLog* logs, uint32_t count);
    void unserializeDefenseBattleLog(const BattleLog* logs, uint32_t count);
    void unserializeAttackBattleTape(const uint32_t* ids, uint32_t count);
    void unserializeDefenseBattleTape(const uint32_t* ids, uint32_t count);
    void unserializeClanMail(const ClanMail* mails, uint32_t count);
    // One more mail, without a badge.
    void receiveClanMail(const ClanMail& mail);
    void notifyMailUpdate(uint32_t count);
    // Attacks back the attacker of a defence log.
    static void revengeUser(uint32_t uid, uint32_t logId);

private:
    ClanBook& book_;
    uint32_t logoutTime_;
    Base::ObserverList<IVillageObserver>& observers_;
};

}  // namespace Game
