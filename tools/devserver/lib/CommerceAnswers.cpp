#include "CommerceAnswers.h"

#include "HeroAnswers.h"
#include "ServerRecords.h"

#include <cstdio>
#include <vector>

namespace devserver {

namespace {

constexpr uint32_t kNewbieChain = 1;
constexpr uint32_t kNewbieSteps = 6;

// A new player: the newbie chain's first step, the loot quest and two daily quests under way. A
// returning player is past the newbie chain and has done the loot quest and the daily attack.
// Each record carries its sort value. After a claim of a newbie step the list has the chain's
// next step (none after the last); after another claim the returning list marks it claimed.
Bytes questList(bool newPlayer, uint32_t claimedId = 0, uint32_t claimedStep = 0) {
    struct Quest {
        uint32_t id, step;
        uint8_t type;
        uint32_t progress;
        uint8_t claimed;
        uint32_t sort;
    };
    std::vector<Quest> quests;
    if (newPlayer) {
        const uint32_t step = claimedId == kNewbieChain ? claimedStep + 1 : 1;
        if (step <= kNewbieSteps) quests.push_back({kNewbieChain, step, 2, 0, 0, 4});
        quests.insert(quests.end(), {{202, 1, 3, 0, 0, 3}, {101, 1, 1, 1, 0, 2}, {103, 1, 1, 0, 0, 1}});
    } else {
        quests = {{202, 1, 3, 10000, 0, 3}, {101, 1, 1, 3, 0, 2}, {103, 1, 1, 0, 0, 1}};
        for (Quest& q : quests)
            if (q.id == claimedId && q.step == claimedStep) q.claimed = 1;
    }
    Payload p;
    p.u16(static_cast<uint16_t>(quests.size()));
    for (const Quest& q : quests)
        p.u32(q.id).u32(q.step).u8(q.type).u32(q.progress).u8(q.claimed).u32(q.sort);
    return p.bytes();
}

Bytes vipRecord() {
    Payload p;
    p.u32(0).u32(0).u32(0).u32(0).zeros(136);
    return p.bytes();
}

// Day 3 of the week, day 1 claimed, rewards of the village's hall level.
Bytes loginRewards(uint32_t hallLevel) {
    constexpr uint32_t kDay = 3;
    Payload p;
    p.u32(kDay);
    for (uint32_t day = 1; day <= 7; ++day) p.u32(day == 1 ? 1 : 0).u32(hallLevel);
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
            {0x004B, Payload().u32(1)},  // the invitation-code page is offered
            {0x0012, notice()}};
}

bool commerceAnswer(const Bytes& frame, const FixtureTables& tables, FixtureVillage& village,
                    std::vector<StreamFrame>& answers, std::string& line) {
    const FrameView v{&frame};
    char text[96];
    int32_t& gems = village.player.gems;
    // A spend the balance cannot pay leaves it at 0: the client checked it first.
    auto spend = [&](uint32_t price) {
        gems = price > static_cast<uint32_t>(gems) ? 0 : gems - static_cast<int32_t>(price);
        answers.push_back({0x0102, Payload().u32(static_cast<uint32_t>(gems))});
    };
    switch (v.id()) {
        case 0x0B52: {  // a gem pack of the store channel: the order, the payment, the gems
            if (frame.size() < 8) return false;
            const uint32_t pack = v.u32(4);
            auto it = tables.gemPacks.find(pack);
            if (it == tables.gemPacks.end()) {
                answers.push_back({0x0B53, Payload().u32(1).u32(pack).zeros(128)});
                std::snprintf(text, sizeof text, "shard: unknown gem pack %u refused", pack);
                break;
            }
            answers.push_back(
                {0x0B53, Payload().u32(0).u32(pack).text("dev-order-" + std::to_string(pack), 64).zeros(64)});
            answers.push_back({0x0B06, Payload().zeros(4).u32(pack)});
            gems += static_cast<int32_t>(it->second);
            answers.push_back({0x0102, Payload().u32(static_cast<uint32_t>(gems))});
            std::snprintf(text, sizeof text, "shard: gem pack %u paid, %d gems", pack, gems);
            break;
        }
        case 0x0115:  // a resource pack: type, percentage, gems
            if (frame.size() < 13) return false;
            spend(v.u32(9));
            std::snprintf(text, sizeof text, "shard: resource %u pack of %u%% bought", v.u8(4), v.u32(5));
            break;
        case 0x011C:  // a shield: seconds, gems
            if (frame.size() < 12) return false;
            spend(v.u32(8));
            std::snprintf(text, sizeof text, "shard: shield of %u s bought", v.u32(4));
            break;
        case 0x090F: {  // a hero: type, price (paid in its own resource; the client keeps that)
            if (frame.size() < 12) return false;
            const uint32_t type = v.u32(4);
            bool owned = false;
            for (const HeroRecord& h : village.heroes) owned = owned || h.type == type;
            const FixtureTables::Hero* row = tables.hero(type, 1);
            if (!owned && row) village.heroes.push_back({type, 1, 0, row->maxHp, 0, 0, 0, 0, 0, 0});
            answers.push_back({0x0044, heroList(village.heroes)});
            std::snprintf(text, sizeof text, "shard: hero %u bought", type);
            break;
        }
        case 0x0700:  // a quest step's reward: 100 gold
            if (frame.size() < 12) return false;
            answers.push_back(
                {0x0701, Payload().u32(v.u32(4)).u32(v.u32(8)).u32(100).u32(0).u32(0).u32(0).u32(0)});
            answers.push_back({0x0046, questList(v.u32(4) == kNewbieChain, v.u32(4), v.u32(8))});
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
        // The accounts: every well-formed request succeeds (no account is kept). The reply
        // carries the account name back; a switch gets a device id made from the account. The
        // password is read by nobody and logged nowhere.
        case 0x0017:    // register: account[96], password[16], phone[16], u32
        case 0x0019: {  // bind: account[96], password[16], u32
            const size_t size = v.id() == 0x0017 ? 136 : 120;
            if (frame.size() != size) return false;
            const std::string account = v.text(4, 96);
            answers.push_back({static_cast<uint16_t>(v.id() + 1), Payload().u32(101).text(account, 96)});
            std::snprintf(text, sizeof text, "shard: account %s", v.id() == 0x0017 ? "registered" : "bound");
            break;
        }
        case 0x001B: {  // switch: account[96], password[16]
            if (frame.size() != 116) return false;
            answers.push_back({0x001C, Payload().u32(101).text("dev-device-" + v.text(4, 96), 64)});
            std::snprintf(text, sizeof text, "shard: device switched to an account");
            break;
        }
        case 0x0A10:  // the first-purchase reward
            answers.push_back({0x0A11, Bytes{}});
            std::snprintf(text, sizeof text, "shard: first-purchase reward");
            break;
        case 0x0552: {  // today's VIP gems
            constexpr uint32_t kVipDailyGems = 10;
            gems += static_cast<int32_t>(kVipDailyGems);
            answers.push_back({0x0553, Payload().u32(0).u32(kVipDailyGems).u32(0)});
            answers.push_back({0x0102, Payload().u32(static_cast<uint32_t>(gems))});
            std::snprintf(text, sizeof text, "shard: vip gems of the day");
            break;
        }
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
