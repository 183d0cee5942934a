// The rewards of the home village beside its quests: the seven login days, the prayer board and
// the one-off reward codes. Gold and elixir are granted locally, troops join the army as units
// beside the town hall; gems, experience and cards arrive with the server's records and are
// only prompted here.
#include "Village/VillageRewards.h"

#include <algorithm>
#include <cstring>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "Protocol/MessageIds.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillageDialogs.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/VillagePlayer.h"
#include "engine/log.h"

namespace Game {

namespace {

using Event = VillagePlatformPort::Event;

// The RewardType of a lottery row, shared by the login days and the prayer board. Records of a
// reward code number their kinds differently: in applyRewardCodeResponse gold is 1 and elixir 2,
// while here 1 is troops and 2 a card, so the two sets must not be mixed.
enum LotteryKind : uint32_t {
    kLotteryTroops = 1,
    kLotteryCard = 2,
    kLotteryGold = 3,
    kLotteryElixir = 4,
    kLotteryGem = 5
};

// The troop row of a troop reward (its id the type, its star the level); null with a log line.
const CharacterEntry* lotteryTroop(const LotteryEntry& row) {
    // The range tests come before the casts because a narrowed value could match a wrong row: a
    // star of 257 cast to uint8_t would become 1 and find the level 1 troop.
    const CharacterEntry* troop =
        row.RewardId > 0 && row.RewardStar > 0 && row.RewardStar <= 0xFF
            ? findCharacter(static_cast<uint32_t>(row.RewardId), static_cast<uint8_t>(row.RewardStar))
            : nullptr;
    if (!troop) engine::log("not exist lottery rewardid:%d, star:%d", row.RewardId, row.RewardStar);
    return troop;
}

// Null for an id outside 1 to 255. Without the bound an id of 258 would be cut to 2 and return
// another card's row.
const CardEntry* cardRow(int64_t id) {
    return id > 0 && id <= 0xFF ? findCard(static_cast<uint8_t>(id)) : nullptr;
}

// A negative number in the table counts as 0. Cast directly, -1 would become 4294967295 troops or
// gold.
uint32_t amountOf(const LotteryEntry& row) {
    return row.RewardNumber > 0 ? static_cast<uint32_t>(row.RewardNumber) : 0;
}

// Gold or elixir of a reward into the storages: false, with the storage-full text (a warning
// or a prompt), when the storage is full already.
bool storeReward(ResourcePort& v, bool gold, uint32_t amount, bool warnWhenFull) {
    // Only a storage with no room at all refuses the reward. With a capacity of 1000, a stock of
    // 999 lets a reward of 500 through to receiveGold, while a stock of 1000 stops it here.
    const bool full =
        gold ? v.getGoldCurrent() >= v.getGoldCapacity() : v.getElixirCurrent() >= v.getElixirCapacity();
    if (full) {
        const char* text = uiLabelFind(gold ? "HINT_GOLD_STORAGE_FULL" : "HINT_ELIXIR_STORAGE_FULL");
        // Login days and reward codes pass true for a warning, the prayer board passes false for a
        // prompt.
        if (warnWhenFull) {
            dialogs::showWarnning("%s", text);
        } else {
            dialogs::showPrompt("%s", text);
        }
        return false;
    }
    if (gold) {
        // The stock changes first and the notice follows, so whoever reads the stock on the notice
        // finds the new amount.
        v.receiveGold(amount);
        v.notifyChangeGoldCurrent();
    } else {
        v.receiveElixir(amount);
        v.notifyChangeElixirCurrent();
    }
    // The label itself is the format string here, unlike the storage-full texts above, so its
    // translation must keep one integer placeholder for the amount.
    dialogs::showPrompt(uiLabelFind(gold ? "HINT_GET_GOLD" : "HINT_GET_ELIXIR"), amount);
    return true;
}

// Tells the player about a card without adding it to any collection. The label takes the count
// first and the name second, and an unknown id leaves just a log line.
void promptCard(int64_t id, uint32_t count) {
    if (const CardEntry* card = cardRow(id)) {
        dialogs::showPrompt(uiLabelFind("HINT_RECEIVE_REWARD_CARD"), count, card->getName());
    } else {
        engine::log("not exist card:%d", static_cast<int>(id));
    }
}

}  // namespace

// ---- login rewards ----

void VillageRewards::unserializeLoginReward(uint32_t day, const protocol::login_reward_entry* table) {
    // A day out of range is replaced by 1 rather than refused, so loginRewardDay stays within 1 to
    // 7, the range getLoginReward accepts.
    if (day < 1 || day > 7) {
        engine::log("error unserialize login day:%d\n", day);
        day = 1;
    }
    book_.loginRewardDay = day;
    // Without a table the new day is still stored and the entries of the last table stay as they
    // were.
    if (!table) return;
    // The copy has no count to go by: the table must hold at least as many entries as the book's
    // array.
    std::copy(table, table + book_.loginRewards.size(), book_.loginRewards.begin());
    // Unknown hall levels are reported but their entries are kept. A later claim repeats the
    // lookup in receiveLoginReward and ends there before anything is sent.
    for (const protocol::login_reward_entry& e : book_.loginRewards) {
        if (!findLoginReward(e.hallLevel))
            engine::log("not exist login reward entry, hall level:%d\n", e.hallLevel);
    }
}

// Days count from 1 and the array from 0, so day 7 is entry 6. The pointer leads into the book
// itself, which is how receiveLoginRewardResponse marks a day as claimed. Null for a day outside 1
// to 7.
protocol::login_reward_entry* VillageRewards::getLoginReward(uint32_t day) {
    if (day < 1 || day > 7) {
        engine::log("error day:%d\n", day);
        return nullptr;
    }
    return &book_.loginRewards[day - 1];
}

// First half of a claim: it checks that the whole day's rewards can be taken in and then asks the
// server. Nothing is granted or marked here; that waits for receiveLoginRewardResponse. A refusal
// by the troop or storage checks sends no request, so the day stays open for another try.
void VillageRewards::receiveLoginReward(uint32_t day) {
    const protocol::login_reward_entry* entry = getLoginReward(day);
    if (!entry) return;
    if (entry->claimed != 0) {
        engine::log("login day:%d reward already received\n", day);
        return;
    }
    const LoginRewardEntry* row = findLoginReward(entry->hallLevel);
    if (!row) {
        engine::log("not exist login reward entry, hall level:%d, day:%d\n", entry->hallLevel, day);
        return;
    }
    const LoginRewardDay& rewards = row->Days[day - 1];
    const uint32_t free = troops_.getFreeHouseingSpace();
    uint32_t housing = 0;
    // The count comes from the table, and the cap keeps the index within 0 to 9 whatever it says.
    for (uint32_t i = 0; i < std::min<uint32_t>(rewards.count, 10); ++i) {
        const LotteryEntry* lottery = findLottery(rewards.reward[i]);
        if (!lottery) {
            engine::log("not exist lottery reward id:%d\n", rewards.reward[i]);
            continue;
        }
        switch (lottery->RewardType) {
            case kLotteryTroops: {
                const CharacterEntry* troop = lotteryTroop(*lottery);
                if (!troop) return;
                // Housing adds up over all troop rewards of the day. With 20 free places, rewards
                // needing 12 and 10 would each fit alone, but their sum of 22 is refused.
                housing += troop->HouseingSpace * amountOf(*lottery);
                if (housing > free) {
                    dialogs::showWarnning("%s", uiLabelFind("HINT_NOT_ENOUGH_HOUSEING_SPACE"));
                    return;
                }
                break;
            }
            case kLotteryGold:
                if (resources_.getGoldCurrent() >= resources_.getGoldCapacity()) {
                    dialogs::showWarnning("%s", uiLabelFind("HINT_GOLD_STORAGE_FULL"));
                    return;
                }
                break;
            case kLotteryElixir:
                if (resources_.getElixirCurrent() >= resources_.getElixirCapacity()) {
                    dialogs::showWarnning("%s", uiLabelFind("HINT_ELIXIR_STORAGE_FULL"));
                    return;
                }
                break;
            // Cards and gems take neither housing nor storage, so they cannot hold up the claim.
            case kLotteryCard:
            case kLotteryGem:
                break;
            default:
                engine::log("invalid rewardType:%d, rewardId:%d", lottery->RewardType, lottery->RewardId);
                break;
        }
    }
    sendRecord(protocol::login_reward_request{{4, protocol::MSG_LOGIN_REWARD_CLAIM}, day});
}

// Second half of a claim, run on the server's answer, where 0 means success. It marks the day,
// tells the observers and then hands out the rewards from the same table row that
// receiveLoginReward checked.
void VillageRewards::receiveLoginRewardResponse(uint32_t result, uint32_t day) {
    if (result != 0) {
        dialogs::showWarnning("%s", uiLabelFind("WARNNING_RECEIVE_LOGIN_REWARD_ERROR"));
        return;
    }
    protocol::login_reward_entry* entry = getLoginReward(day);
    // An answer that arrives twice finds the day already claimed and ends here, so the rewards are
    // not granted a second time.
    if (!entry || entry->claimed != 0) return;
    // Marked before the grants, so the day counts as claimed even if the list below stops early.
    entry->claimed = 1;
    notifyLoginRewardUpdate(day);
    villagePlatform().reportEvent(Event::LoginReward, nullptr, static_cast<int>(day));
    const LoginRewardEntry* row = findLoginReward(entry->hallLevel);
    if (!row) {
        engine::log("not exist login reward entry, hall level:%d, day:%d\n", entry->hallLevel, day);
        return;
    }
    const LoginRewardDay& rewards = row->Days[day - 1];
    for (uint32_t i = 0; i < std::min<uint32_t>(rewards.count, 10); ++i) {
        const LotteryEntry* lottery = findLottery(rewards.reward[i]);
        if (!lottery) {
            engine::log("not exist lottery reward id:%d\n", rewards.reward[i]);
            continue;
        }
        const uint32_t amount = amountOf(*lottery);
        switch (lottery->RewardType) {
            case kLotteryTroops: {
                const CharacterEntry* troop = lotteryTroop(*lottery);
                if (!troop) break;
                // Room is asked for again at each reward instead of being summed as in
                // receiveLoginReward. A troop reward that no longer fits is passed over whole, and
                // the list goes on.
                if (troop->HouseingSpace * amount > troops_.getFreeHouseingSpace()) break;
                troops_.grantRewardTroops(troop->TID, troop->Level, amount);
                dialogs::showPrompt(uiLabelFind("HINT_RECEIVE_REWARD_TROOP"), amount, troop->getName());
                break;
            }
            case kLotteryCard:
                promptCard(lottery->RewardId, amount);
                break;
            case kLotteryGold:
            case kLotteryElixir:
                // The list stops at the first full storage.
                if (!storeReward(resources_, lottery->RewardType == kLotteryGold, amount, true)) return;
                break;
            case kLotteryGem:
                dialogs::showPrompt(uiLabelFind("HINT_GET_GEM"), amount);
                villagePlatform().reportEvent(Event::GemLoginGift, nullptr, static_cast<int>(amount));
                break;
            default:
                engine::log("invalid rewardType:%d, rewardId:%d", lottery->RewardType, lottery->RewardId);
                break;
        }
    }
}

void VillageRewards::showLoginRewardDialog() { notifyShowLoginRewardUI(); }

void VillageRewards::notifyLoginRewardUpdate(uint32_t day) {
    observers_.notify(&IVillageObserver::onUpdateLoginReward, day);
}

void VillageRewards::notifyShowLoginRewardUI() { observers_.notify(&IVillageObserver::onShowLoginRewardUI); }

// ---- prayer board ----

void VillageRewards::requestLotteryRewardList() {
    sendRecord(protocol::header_only{{4, protocol::MSG_LOTTERY_LIST_REQUEST}});
}

void VillageRewards::beginLottery() {
    sendRecord(protocol::header_only{{4, protocol::MSG_LOTTERY_BEGIN}});
    // Reports the prayer count the book holds at this moment; sending the request does not raise
    // it here.
    villagePlatform().reportEvent(Event::Lottery, nullptr, static_cast<int>(book_.prayerCount));
}

void VillageRewards::cleanLotteryCountdown() {
    sendRecord(protocol::header_only{{4, protocol::MSG_LOTTERY_CLEAN}});
    villagePlatform().reportEvent(Event::LotteryCleanCountdown, nullptr, static_cast<int>(book_.prayerCount));
}

void VillageRewards::removeRewardSlot(uint32_t slot) {
    // The board's slots are numbered 0 to 4; a higher number is logged and never reaches the
    // server.
    if (slot > 4) {
        engine::log("invalid reward slot:%d\n", slot);
        return;
    }
    sendRecord(protocol::lottery_slot_request{{4, protocol::MSG_LOTTERY_REMOVE_SLOT}, slot});
    villagePlatform().reportEvent(Event::LotteryRemoveSlot, nullptr, static_cast<int>(slot));
}

void VillageRewards::receiveLotteryReward() {
    sendRecord(protocol::header_only{{4, protocol::MSG_LOTTERY_RECEIVE}});
}

// Grants the one reward the server names by its lottery row. Its checks stand alone, since
// receiveLotteryReward sends the request without testing for room first.
void VillageRewards::receiveLotteryRewardResponse(uint32_t id) {
    const LotteryEntry* lottery = findLottery(id);
    if (!lottery) {
        engine::log("invalid lottery rewardid:%d", id);
        return;
    }
    // Reported before the grant, so the event covers drawn items that the checks below then turn
    // away.
    villagePlatform().reportEvent(Event::LotteryItem, lottery->getName(), 0);
    const uint32_t amount = amountOf(*lottery);
    switch (lottery->RewardType) {
        case kLotteryTroops: {
            const CharacterEntry* troop = lotteryTroop(*lottery);
            if (!troop) return;
            // All or nothing: four troops of 5 places need 20, and with 18 free none of them is
            // granted.
            if (troops_.getFreeHouseingSpace() < troop->HouseingSpace * amount) {
                dialogs::showWarnning("%s", uiLabelFind("HINT_NOT_ENOUGH_HOUSEING_SPACE"));
                return;
            }
            troops_.grantRewardTroops(troop->TID, troop->Level, amount);
            dialogs::showPrompt(uiLabelFind("HINT_RECEIVE_REWARD_TROOP"), amount, troop->getName());
            return;
        }
        case kLotteryCard:
            promptCard(lottery->RewardId, amount);
            return;
        case kLotteryGold:
        case kLotteryElixir:
            // The result can be ignored because no further reward follows; storeReward has already
            // told the player about a full storage.
            storeReward(resources_, lottery->RewardType == kLotteryGold, amount, false);
            return;
        case kLotteryGem:
            return;
        default:
            engine::log("invalid rewardType:%d, rewardId:%d", lottery->RewardType, lottery->RewardId);
            return;
    }
}

// Cleans the caller's array in place and then passes that same array on, so the observers see the
// emptied slots. A null list skips the cleaning, but the observers are still called, with the
// count unchanged.
void VillageRewards::notifyLotteryRewardList(uint32_t prayers, uint32_t seconds, uint32_t drawn,
                                             protocol::lottery_reward_entry* rewards, uint32_t count) {
    // A slot of a lottery row the table does not know shows as empty.
    for (uint32_t i = 0; rewards && i < count; ++i) {
        if (rewards[i].id != 0 && !findLottery(rewards[i].id)) {
            engine::log("not exist lottery reward id:%d\n", rewards[i].id);
            // The whole slot is reset, not just its id, because id 0 is what marks a slot as
            // empty.
            rewards[i] = {};
        }
    }
    observers_.notify(&IVillageObserver::onLotteryRewardList, prayers, seconds, drawn, rewards, count);
}

void VillageRewards::notifyLotteryResponse(uint32_t result) {
    observers_.notify(&IVillageObserver::onLotteryResponse, result);
}

// ---- reward codes ----

void VillageRewards::applyRewardCode(const char* code) {
    if (!code || code[0] == '\0') {
        dialogs::showWarnning("%s", uiLabelFind("WARNNING_NEED_INPUT_REWARD_CODE"));
        return;
    }
    // The empty braces zero the code field, and strncpy copies at most the size of that field and
    // pads a shorter code with zeros.
    protocol::reward_code_request r{{4, protocol::MSG_REWARD_CODE}, {}};
    std::strncpy(r.code, code, sizeof r.code);
    sendRecord(r);
}

void VillageRewards::applyRewardCodeResponse(uint32_t result, const protocol::present_reward_entry* records,
                                             uint32_t count) {
    constexpr uint32_t kRewardCodeSuccess = 101;
    // Success is 101 here, not 0 as for the login rewards, and every other result gets the same
    // warning.
    if (result != kRewardCodeSuccess) {
        dialogs::showWarnning("%s", uiLabelFind("WARNNING_USE_REWARD_CODE_ERROR"));
        return;
    }
    // Set before the records are read, so the code counts as used even when the list is null,
    // empty or cut short. The other flags keep their values.
    record_.flags |= VillagePlayer::kFlagUseRewardCode;
    for (uint32_t i = 0; records && i < count; ++i) {
        const protocol::present_reward_entry& r = records[i];
        switch (r.kind) {
            case 1:
            case 2:
                // A full storage ends the list: the records after it are neither granted nor
                // prompted.
                if (!storeReward(resources_, r.kind == 1, r.amount, true)) return;
                break;
            case 5:
                dialogs::showPrompt(uiLabelFind("HINT_GET_GEM"), r.amount);
                villagePlatform().reportEvent(Event::GemRewardCodeGift, nullptr, static_cast<int>(r.amount));
                break;
            // Both kinds name a card by cardId and are handled alike.
            case 3:
            case 4: {
                const CardEntry* card = cardRow(r.cardId);
                if (!card) {
                    engine::log("not exist present rewardid:%d", r.cardId);
                    // A missing card ends the list, while an unknown kind below is logged and
                    // passed over.
                    return;
                }
                dialogs::showPrompt(uiLabelFind("HINT_RECEIVE_REWARD_CARD"), r.amount, card->getName());
                break;
            }
            default:
                engine::log("invalid present rewardType:%d, present rewardId:%d", r.kind, r.cardId);
                break;
        }
    }
}

}  // namespace Game
