#include "CommerceAnswers.h"

#include "HeroAnswers.h"

#include <cstdio>

namespace devserver {

namespace {

// The newbie chain's first step, and a trunk quest of loot that a returning player has done.
Bytes questList(bool newPlayer) {
    Payload p;
    p.u16(2);
    p.u32(1).u32(1).u8(2).u32(0).u8(0).zeros(4);
    p.u32(202).u32(1).u8(3).u32(newPlayer ? 0 : 10000).u8(0).zeros(4);
    return p.bytes();
}

Bytes vipRecord() {
    Payload p;
    p.u32(0).u32(0).u32(0).u32(0).zeros(136);
    return p.bytes();
}

// Day 1 of the week, nothing claimed, rewards of the village's hall level.
Bytes loginRewards(uint32_t hallLevel) {
    Payload p;
    p.u32(1);
    for (int day = 0; day < 7; ++day) p.u32(0).u32(hallLevel);
    return p.bytes();
}

Bytes notice() {
    const std::string text = "Welcome to the development server.";
    Payload p;
    p.text(text, 96).u32(static_cast<uint32_t>(text.size()));
    return p.bytes();
}

Bytes u32Pair(uint32_t a, uint32_t b) { return Payload().u32(a).u32(b); }

}  // namespace

std::vector<StreamFrame> commerceStream(const FixtureVillage& village) {
    const bool newPlayer = (village.player.flags & 2u) == 0;
    return {{0x0046, questList(newPlayer)},
            {0x0045, cardRecords(village.cards)},
            {0x004A, vipRecord()},
            {0x0049, loginRewards(village.hallLevel)},
            {0x0012, notice()}};
}

bool commerceAnswer(const Bytes& frame, std::vector<StreamFrame>& answers, std::string& line) {
    const FrameView v{&frame};
    char text[96];
    switch (v.id()) {
        case 0x0700:  // a quest step's reward: 100 gold
            if (frame.size() < 12) return false;
            answers.push_back(
                {0x0701, Payload().u32(v.u32(4)).u32(v.u32(8)).u32(100).u32(0).u32(0).u32(0).u32(0)});
            std::snprintf(text, sizeof text, "shard: quest %u step %u rewarded", v.u32(4), v.u32(8));
            break;
        case 0x0121:  // a login day
            if (frame.size() < 8) return false;
            answers.push_back({0x0122, u32Pair(v.u32(4), 0)});
            std::snprintf(text, sizeof text, "shard: login reward of day %u", v.u32(4));
            break;
        case 0x0127:  // a reward code: 1000 gold
            answers.push_back({0x0128, Payload().u32(1).u32(101).u32(1).u32(0).zeros(4).u32(1000)});
            std::snprintf(text, sizeof text, "shard: reward code accepted");
            break;
        case 0x0550:  // a VIP level
            if (frame.size() < 8) return false;
            answers.push_back({0x0551, u32Pair(v.u32(4), 0)});
            std::snprintf(text, sizeof text, "shard: vip level %u bought", v.u32(4));
            break;
        case 0x0100:
            std::snprintf(text, sizeof text, "shard: name set");
            break;
        case 0x0101:
            std::snprintf(text, sizeof text, "shard: gender %u", v.u8(4));
            break;
        default:
            return false;
    }
    line = text;
    return true;
}

// ---- the prayer board ----

namespace {
// The rows of the lottery table the five slots deal.
constexpr uint32_t kPrayerRows[PrayerBoard::kSlots] = {1, 3, 5, 8, 13};
constexpr uint32_t kNoneDrawn = 5;
constexpr uint32_t kFreePrayers = 10;
constexpr uint32_t kPrayerWait = 600;  // seconds between free prayers

Bytes prayerDeal(const PrayerBoard& board) {
    Payload p;
    p.u32(board.prayers).u32(board.prayers < kFreePrayers ? board.countDown : 0).u32(board.drawn);
    for (uint32_t slot = 0; slot < PrayerBoard::kSlots; ++slot)
        p.u32(slot + 1).u32(board.removed[slot] ? 1 : 0).u32(kPrayerRows[slot]);
    return p.bytes();
}

// A slot that is left, picked in turn; none when all are removed.
uint32_t drawSlot(const PrayerBoard& board) {
    uint32_t left[PrayerBoard::kSlots];
    uint32_t count = 0;
    for (uint32_t slot = 0; slot < PrayerBoard::kSlots; ++slot)
        if (!board.removed[slot]) left[count++] = slot;
    return count == 0 ? kNoneDrawn : left[(board.prayers * 3) % count];
}
}  // namespace

PrayerBoard::PrayerBoard() : drawn(kNoneDrawn) {}

bool prayerAnswer(const Bytes& frame, PrayerBoard& board, std::vector<StreamFrame>& answers,
                  std::string& line) {
    const FrameView v{&frame};
    char text[96];
    switch (v.id()) {
        case 0x0A00:
            answers.push_back({0x0A01, prayerDeal(board)});
            std::snprintf(text, sizeof text, "shard: prayer board, %u prayers made", board.prayers);
            break;
        case 0x0A02: {
            if (frame.size() < 8) return false;
            const uint32_t slot = v.u32(4);
            if (slot < PrayerBoard::kSlots && board.drawn == kNoneDrawn) board.removed[slot] = true;
            std::snprintf(text, sizeof text, "shard: prayer slot %u removed", slot);
            break;
        }
        case 0x0A03:
            if (board.drawn == kNoneDrawn) {
                board.drawn = drawSlot(board);
                ++board.prayers;
            }
            answers.push_back({0x0A04, Payload().u32(board.drawn)});
            std::snprintf(text, sizeof text, "shard: prayer made, slot %u drawn", board.drawn);
            break;
        case 0x0A05: {
            const uint32_t row = board.drawn < PrayerBoard::kSlots ? kPrayerRows[board.drawn] : 0;
            answers.push_back({0x0A06, Payload().u32(row)});
            board.drawn = kNoneDrawn;
            for (bool& r : board.removed) r = false;
            board.countDown = board.prayers < kFreePrayers ? kPrayerWait : 0;
            std::snprintf(text, sizeof text, "shard: prayer reward %u", row);
            break;
        }
        case 0x0A07:
            board.countDown = 0;
            std::snprintf(text, sizeof text, "shard: prayer count-down cleared");
            break;
        default:
            return false;
    }
    line = text;
    return true;
}

}  // namespace devserver
