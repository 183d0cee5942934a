// A village's clan: its record and the player's title in it, the count-down of the next troop
// request, the battle logs and their tapes, and the clan's mails.
#pragma once

#include <cstdint>
#include <vector>

#include "Protocol/BattleLog.h"
#include "Protocol/Clan.h"

namespace Game {

struct ClanBook {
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
