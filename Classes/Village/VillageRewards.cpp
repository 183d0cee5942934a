// The rewards of the home village beside its quests: the seven login days, the prayer board and
// the one-off reward codes. Gold and elixir are granted locally, troops join the army as units
// beside the town hall; gems, experience and cards arrive with the server's records and are
// only prompted here.
#include <algorithm>
#include <cstring>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "Village/Building/Building.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageScenePort.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "engine/log.h"

namespace Game {

namespace {

using Event = VillagePlatformPort::Event;

enum LotteryKind : uint32_t {
    kLotteryTroops = 1,
    kLotteryCard = 2,
    kLotteryGold = 3,
    kLotteryElixir = 4,
    kLotteryGem = 5
};

// The troop row of a troop reward (its id the type, its star the level); null with a log line.
const CharacterEntry* lotteryTroop(const LotteryEntry& row) {
    const CharacterEntry* troop =
        row.RewardId > 0 && row.RewardStar > 0 && row.RewardStar <= 0xFF
            ? findCharacter(static_cast<uint32_t>(row.RewardId), static_cast<uint8_t>(row.RewardStar))
            : nullptr;
    if (!troop) engine::log("not exist lottery rewardid:%d, star:%d", row.RewardId, row.RewardStar);
    return troop;
}

const CardEntry* cardRow(int64_t id) {
    return id > 0 && id <= 0xFF ? findCard(static_cast<uint8_t>(id)) : nullptr;
}

uint32_t amountOf(const LotteryEntry& row) {
    return row.RewardNumber > 0 ? static_cast<uint32_t>(row.RewardNumber) : 0;
}

// Gold or elixir of a reward into the storages: false, with the storage-full text (a warning
// or a prompt), when the storage is full already.
bool storeReward(Village& v, bool gold, uint32_t amount, bool warnWhenFull) {
    const bool full =
        gold ? v.getGoldCurrent() >= v.getGoldCapacity() : v.getElixirCurrent() >= v.getElixirCapacity();
    if (full) {
        const char* text = uiLabelFind(gold ? "HINT_GOLD_STORAGE_FULL" : "HINT_ELIXIR_STORAGE_FULL");
        if (warnWhenFull) {
            Village::showWarnning("%s", text);
        } else {
            Village::showPrompt("%s", text);
        }
        return false;
    }
    if (gold) {
        v.receiveGold(amount);
        v.notifyChangeGoldCurrent();
    } else {
        v.receiveElixir(amount);
        v.notifyChangeElixirCurrent();
    }
    Village::showPrompt(uiLabelFind(gold ? "HINT_GET_GOLD" : "HINT_GET_ELIXIR"), amount);
    return true;
}

void promptCard(int64_t id, uint32_t count) {
    if (const CardEntry* card = cardRow(id)) {
        Village::showPrompt(uiLabelFind("HINT_RECEIVE_REWARD_CARD"), count, card->getName());
    } else {
        engine::log("not exist card:%d", static_cast<int>(id));
    }
}

}  // namespace

void Village::grantRewardTroops(uint32_t type, uint32_t level, uint32_t count) {
    const CharacterEntry* row = level <= 0xFF ? findCharacter(type, static_cast<uint8_t>(level)) : nullptr;
    if (!row) {
        engine::log("invalid reward troop:%d, level:%d\n", type, level);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        ++army_.troops[troopKey(type, level)];
        villagePlatform().reportEvent(Event::QuestTroop, row->getName(), 1);
        if (!buildingSet_.townHall) {
            engine::log("reward troop:%d without a town hall to stand by\n", type);
            continue;
        }
        const Base::IntPoint2D cell = buildingSet_.townHall->getSmallTilePosSurround();
        Unit* unit = Unit::create(this, static_cast<UnitType>(type), static_cast<int>(level),
                                  engine::Vec2(50.0f * cell.x + 25.0f, 50.0f * cell.y + 25.0f));
        if (!unit || !addUnit(unit)) {
            if (unit) Unit::destroy(unit);
            continue;
        }
        if (Building* camp = allocateTroopArmy(row)) unit->setArmyCampId(camp->getId());
        villageScene().buildUnit(unit);
    }
}

// ---- login rewards ----

void Village::unserializeLoginReward(uint32_t day, const protocol::login_reward_entry* table) {
    if (day < 1 || day > 7) {
        engine::log("error unserialize login day:%d\n", day);
        day = 1;
    }
    loginRewardDay_ = day;
    if (!table) return;
    std::copy(table, table + loginRewards_.size(), loginRewards_.begin());
    for (const protocol::login_reward_entry& e : loginRewards_) {
        if (!findLoginReward(e.hallLevel))
            engine::log("not exist login reward entry, hall level:%d\n", e.hallLevel);
    }
}

protocol::login_reward_entry* Village::getLoginReward(uint32_t day) {
    if (day < 1 || day > 7) {
        engine::log("error day:%d\n", day);
        return nullptr;
    }
    return &loginRewards_[day - 1];
}

void Village::receiveLoginReward(uint32_t day) {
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
    const uint32_t free = getFreeHouseingSpace();
    uint32_t housing = 0;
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
                housing += troop->HouseingSpace * amountOf(*lottery);
                if (housing > free) {
                    showWarnning("%s", uiLabelFind("HINT_NOT_ENOUGH_HOUSEING_SPACE"));
                    return;
                }
                break;
            }
            case kLotteryGold:
                if (goldCurrent_ >= goldCapacity_) {
                    showWarnning("%s", uiLabelFind("HINT_GOLD_STORAGE_FULL"));
                    return;
                }
                break;
            case kLotteryElixir:
                if (elixirCurrent_ >= elixirCapacity_) {
                    showWarnning("%s", uiLabelFind("HINT_ELIXIR_STORAGE_FULL"));
                    return;
                }
                break;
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

void Village::receiveLoginRewardResponse(uint32_t result, uint32_t day) {
    if (result != 0) {
        showWarnning("%s", uiLabelFind("WARNNING_RECEIVE_LOGIN_REWARD_ERROR"));
        return;
    }
    protocol::login_reward_entry* entry = getLoginReward(day);
    if (!entry || entry->claimed != 0) return;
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
                if (troop->HouseingSpace * amount > getFreeHouseingSpace()) break;
                grantRewardTroops(troop->TID, troop->Level, amount);
                showPrompt(uiLabelFind("HINT_RECEIVE_REWARD_TROOP"), amount, troop->getName());
                break;
            }
            case kLotteryCard:
                promptCard(lottery->RewardId, amount);
                break;
            case kLotteryGold:
            case kLotteryElixir:
                // The list stops at the first full storage.
                if (!storeReward(*this, lottery->RewardType == kLotteryGold, amount, true)) return;
                break;
            case kLotteryGem:
                showPrompt(uiLabelFind("HINT_GET_GEM"), amount);
                villagePlatform().reportEvent(Event::GemLoginGift, nullptr, static_cast<int>(amount));
                break;
            default:
                engine::log("invalid rewardType:%d, rewardId:%d", lottery->RewardType, lottery->RewardId);
                break;
        }
    }
}

void Village::showLoginRewardDialog() { notifyShowLoginRewardUI(); }

void Village::notifyLoginRewardUpdate(uint32_t day) {
    observers_.notify(&IVillageObserver::onUpdateLoginReward, day);
}

void Village::notifyShowLoginRewardUI() { observers_.notify(&IVillageObserver::onShowLoginRewardUI); }

// ---- prayer board ----

void Village::requestLotteryRewardList() {
    sendRecord(protocol::header_only{{4, protocol::MSG_LOTTERY_LIST_REQUEST}});
}

void Village::beginLottery() {
    sendRecord(protocol::header_only{{4, protocol::MSG_LOTTERY_BEGIN}});
    villagePlatform().reportEvent(Event::Lottery, nullptr, static_cast<int>(prayerCount_));
}

void Village::cleanLotteryCountdown() {
    sendRecord(protocol::header_only{{4, protocol::MSG_LOTTERY_CLEAN}});
    villagePlatform().reportEvent(Event::LotteryCleanCountdown, nullptr, static_cast<int>(prayerCount_));
}

void Village::removeRewardSlot(uint32_t slot) {
    if (slot > 4) {
        engine::log("invalid reward slot:%d\n", slot);
        return;
    }
    sendRecord(protocol::lottery_slot_request{{4, protocol::MSG_LOTTERY_REMOVE_SLOT}, slot});
    villagePlatform().reportEvent(Event::LotteryRemoveSlot, nullptr, static_cast<int>(slot));
}

void Village::receiveLotteryReward() {
    sendRecord(protocol::header_only{{4, protocol::MSG_LOTTERY_RECEIVE}});
}

void Village::receiveLotteryRewardResponse(uint32_t id) {
    const LotteryEntry* lottery = findLottery(id);
    if (!lottery) {
        engine::log("invalid lottery rewardid:%d", id);
        return;
    }
    villagePlatform().reportEvent(Event::LotteryItem, lottery->getName(), 0);
    const uint32_t amount = amountOf(*lottery);
    switch (lottery->RewardType) {
        case kLotteryTroops: {
            const CharacterEntry* troop = lotteryTroop(*lottery);
            if (!troop) return;
            if (getFreeHouseingSpace() < troop->HouseingSpace * amount) {
                showWarnning("%s", uiLabelFind("HINT_NOT_ENOUGH_HOUSEING_SPACE"));
                return;
            }
            grantRewardTroops(troop->TID, troop->Level, amount);
            showPrompt(uiLabelFind("HINT_RECEIVE_REWARD_TROOP"), amount, troop->getName());
            return;
        }
        case kLotteryCard:
            promptCard(lottery->RewardId, amount);
            return;
        case kLotteryGold:
        case kLotteryElixir:
            storeReward(*this, lottery->RewardType == kLotteryGold, amount, false);
            return;
        case kLotteryGem:
            return;
        default:
            engine::log("invalid rewardType:%d, rewardId:%d", lottery->RewardType, lottery->RewardId);
            return;
    }
}

void Village::notifyLotteryRewardList(uint32_t prayers, uint32_t seconds, uint32_t drawn,
                                      protocol::lottery_reward_entry* rewards, uint32_t count) {
    // A slot of a lottery row the table does not know shows as empty.
    for (uint32_t i = 0; rewards && i < count; ++i) {
        if (rewards[i].id != 0 && !findLottery(rewards[i].id)) {
            engine::log("not exist lottery reward id:%d\n", rewards[i].id);
            rewards[i] = {};
        }
    }
    observers_.notify(&IVillageObserver::onLotteryRewardList, prayers, seconds, drawn, rewards, count);
}

void Village::notifyLotteryResponse(uint32_t result) {
    observers_.notify(&IVillageObserver::onLotteryResponse, result);
}

// ---- reward codes ----

void Village::applyRewardCode(const char* code) {
    if (!code || code[0] == '\0') {
        showWarnning("%s", uiLabelFind("WARNNING_NEED_INPUT_REWARD_CODE"));
        return;
    }
    protocol::reward_code_request r{{4, protocol::MSG_REWARD_CODE}, {}};
    std::strncpy(r.code, code, sizeof r.code);
    sendRecord(r);
}

void Village::applyRewardCodeResponse(uint32_t result, const protocol::present_reward_entry* records,
                                      uint32_t count) {
    constexpr uint32_t kRewardCodeSuccess = 101;
    if (result != kRewardCodeSuccess) {
        showWarnning("%s", uiLabelFind("WARNNING_USE_REWARD_CODE_ERROR"));
        return;
    }
    setUseRewardCode();
    for (uint32_t i = 0; records && i < count; ++i) {
        const protocol::present_reward_entry& r = records[i];
        switch (r.kind) {
            case 1:
            case 2:
                if (!storeReward(*this, r.kind == 1, r.amount, true)) return;
                break;
            case 5:
                showPrompt(uiLabelFind("HINT_GET_GEM"), r.amount);
                villagePlatform().reportEvent(Event::GemRewardCodeGift, nullptr, static_cast<int>(r.amount));
                break;
            case 3:
            case 4: {
                const CardEntry* card = cardRow(r.cardId);
                if (!card) {
                    engine::log("not exist present rewardid:%d", r.cardId);
                    return;
                }
                showPrompt(uiLabelFind("HINT_RECEIVE_REWARD_CARD"), r.amount, card->getName());
                break;
            }
            default:
                engine::log("invalid present rewardType:%d, present rewardId:%d", r.kind, r.cardId);
                break;
        }
    }
}

}  // namespace Game
