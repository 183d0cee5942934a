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

// The prayer board the server keeps: the prayers made, the count-down before the next free
// prayer, the slot drawn and not yet claimed (5: none) and the slots removed from this deal.
struct PrayerBoard {
    static constexpr uint32_t kSlots = 5;
    PrayerBoard();
    uint32_t prayers = 0;
    uint32_t countDown = 0;
    uint32_t drawn;
    bool removed[kSlots] = {};
};

// The answers to the prayer board's requests (0x0A00, 0x0A02, 0x0A03, 0x0A05, 0x0A07); false for
// another id. The server draws the slot itself among those not removed.
bool prayerAnswer(const Bytes& frame, PrayerBoard& board, std::vector<StreamFrame>& answers,
                  std::string& line);

}  // namespace devserver
