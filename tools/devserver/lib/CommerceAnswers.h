// The development server's side of quests, rewards and purchases: what the home stream carries
// of them (quests, cards, a VIP record, the login-reward day and table, a notice) and the
// answers to the claims and purchases. Every answer grants what was asked; nothing is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "VillageFixture.h"

namespace devserver {

// The quests, cards, VIP record, login rewards and notice of the home stream, before its end.
std::vector<StreamFrame> commerceStream(const FixtureVillage& village);

// The answers to a shard request of this area; false when the id is not one of them. `line`
// says what was answered (never a password or receipt). A store purchase (0x0B52) is answered
// with its order, then played through: the purchase done and the gem balance with the pack's gems
// of the pay table; the purchases for gems answer with the balance (and the hero list) they change.
bool commerceAnswer(const Bytes& frame, const FixtureTables& tables, FixtureVillage& village,
                    std::vector<StreamFrame>& answers, std::string& line);

}  // namespace devserver
