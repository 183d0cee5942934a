// Records of the rankings of players (0x0501) and clans (0x0503).
#pragma once

#include "Protocol/Wire.h"

namespace protocol {

// PENDING: user_rank_record_entry and clan_rank_record_entry come with the rankings.

}  // namespace protocol
