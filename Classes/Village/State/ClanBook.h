// A village's clan: its record and the player's title in it, the count-down of the next troop
// request, the battle logs and their tapes, and the clan's mails.
#pragma once

#include <cstdint>
#include <vector>

#include "Protocol/BattleLog.h"
#include "Protocol/Clan.h"

namespace Game {

struct ClanBook {
    using BattleLog = protocol::user_battle_log_record_entry;
    using ClanMail = protocol::clan_mail_record_entry;

    // The readers of the logs, tapes and mails (VillageLogs.cpp); `logout` is the player's
    // logout time, from which entries count as new.
    const BattleLog* attackLog(uint32_t id) const;
    const BattleLog* defenseLog(uint32_t id) const;
    bool hasAttackTape(uint32_t id) const;
    bool hasDefenseTape(uint32_t id) const;
    // The last id of the attack tape list; 0 when it is empty.
    uint32_t lastAttackTapeId() const;
    uint32_t newAttackLogs(uint32_t logout) const;
    uint32_t newDefenseLogs(uint32_t logout) const;
    uint32_t newMails(uint32_t logout) const;
    // The mail badge: new defence logs and new mails.
    uint32_t openMailNumber(uint32_t logout) const;

    protocol::clan_record_entry clan{};
    uint8_t clanTitle = 0;
    uint32_t troopRequestCountdown = 0;
    std::vector<protocol::user_battle_log_record_entry> attackLogs;
    std::vector<protocol::user_battle_log_record_entry> defenseLogs;
    std::vector<uint32_t> attackTapes;
    std::vector<uint32_t> defenseTapes;
    std::vector<protocol::clan_mail_record_entry> clanMails;
};

}  // namespace Game
