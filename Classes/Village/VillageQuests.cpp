// The quests of the home village: the records from the server, whether a step's condition holds,
// the quest dialog, the claims and the grants of their replies, and the events the server's
// quests count.
#include "Village/VillageQuests.h"

#include <algorithm>
#include <map>

#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/QuestTable.h"
#include "Protocol/MessageIds.h"
#include "Protocol/Quests.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillageDialogs.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/VillagePlayer.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr int kSoundQuestReward = 133;

// The troop rewards A, B and C of a row, merged by (type, level) in key order.
std::map<std::pair<uint32_t, uint32_t>, uint32_t> rewardTroops(const QuestEntry& row) {
    // The id column of a troop reward serves as its level. Types outside 1 to 10 and zero numbers
    // are skipped. Merging adds up repeats: A = (1, 2, 5) and C = (1, 2, 3) become 8 troops of
    // type 1, level 2.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> troops;
    const uint32_t rewards[3][3] = {{row.QRewardResTypeA, row.QRewardResIdA, row.QRewardResNumberA},
                                    {row.QRewardResTypeB, row.QRewardResIdB, row.QRewardResNumberB},
                                    {row.QRewardResTypeC, row.QRewardResIdC, row.QRewardResNumberC}};
    for (const auto& r : rewards) {
        if (r[0] >= 1 && r[0] <= 10 && r[2] != 0) troops[{r[0], r[1]}] += r[2];
    }
    return troops;
}

// Sums space times count: 4 troops of 5 spaces need 20. A troop that is not in the table is logged
// and counts as 0, and the reply handler skips it in the same way when it grants.
uint32_t troopHousing(const std::map<std::pair<uint32_t, uint32_t>, uint32_t>& troops) {
    uint32_t housing = 0;
    for (const auto& [key, count] : troops) {
        const CharacterEntry* row =
            key.second <= 0xFF ? findCharacter(key.first, static_cast<uint8_t>(key.second)) : nullptr;
        if (!row) {
            engine::log("not exist quest reward:%d, %d", key.first, key.second);
            continue;
        }
        housing += row->HouseingSpace * count;
    }
    return housing;
}

}  // namespace

// The pointer leads into the vector of the quest book, so it is invalid once unserializeQuest has
// replaced the list.
protocol::quest_record_entry* VillageQuests::getQuest(uint32_t id, uint32_t step) {
    for (protocol::quest_record_entry& q : book_.quests) {
        if (q.id == id && q.step == step) return &q;
    }
    return nullptr;
}

// Takes the first unclaimed record in list order; claimed ones of the same type are passed over.
protocol::quest_record_entry* VillageQuests::getQuestByType(uint8_t type) {
    for (protocol::quest_record_entry& q : book_.quests) {
        if (q.type == type && q.claimed == 0) return &q;
    }
    return nullptr;
}

// Counts unbroken steps from 1: with rows for steps 1, 2, 3 and 5 the result is 3, and with no
// step 1 it is 0.
uint32_t VillageQuests::getQuestMaxNode(uint32_t id) {
    uint32_t steps = 0;
    while (findQuest(id, steps + 1)) ++steps;
    return steps;
}

bool VillageQuests::checkQuestAccomplish(uint32_t id, uint32_t step) {
    const protocol::quest_record_entry* q = getQuest(id, step);
    if (!q) {
        engine::log("not found quest:%d,%d", id, step);
        return false;
    }
    // A claimed step counts as accomplished before the table is consulted or the village is looked
    // at.
    if (q->claimed != 0) return true;
    const QuestEntry* row = findQuest(id, step);
    if (!row) {
        engine::log("not exist quest:%d, qnode:%d", id, step);
        return false;
    }
    const uint32_t c = row->QConditionId;
    const uint32_t n = row->QConditionNumber;
    const int64_t progress = q->progress;
    // Compared as signed 64-bit numbers, so a negative progress stays below the goal; as unsigned,
    // -1 would pass nearly any goal.
    const bool progressDone = progress >= static_cast<int64_t>(n);
    // The highest level among buildings of type c (a running upgrade as one more when asked).
    auto highestLevel = [&](bool countUpgrade) {
        // Stays 0 when there is no such building. One at level 4 with an upgrade running gives 5
        // in case 8 and 4 in case 9.
        uint32_t best = 0;
        for (const auto& [bid, b] : facts_.buildings.buildings) {
            if (b->getType() != c) continue;
            best = std::max<uint32_t>(best, b->getLevel() + (countUpgrade && b->getUpgradeTag() ? 1 : 0));
        }
        return best;
    };
    const Hero* hero = nullptr;
    // The heroes are keyed by 16 bits, so a larger id must not be cut down to another hero's key.
    // Conditions that are not about heroes ignore the result.
    if (c <= 0xFFFF) {
        auto it = facts_.heroes.find(static_cast<uint16_t>(c));
        if (it != facts_.heroes.end()) hero = it->second;
    }
    // The condition type decides what c and n mean; several cases read the village as it is now
    // instead of the recorded progress.
    switch (row->QConditionType) {
        case 4:
            return static_cast<uint32_t>(facts_.buildings.count(static_cast<uint8_t>(c))) >= n;
        // Buildings under construction or being upgraded do not count: of three, with one
        // upgrading, 2 are ready and a goal of 3 fails.
        case 5: {
            uint32_t ready = 0;
            for (const auto& [bid, b] : facts_.buildings.buildings) {
                if (b->getType() == c && !b->isConstructBuilding() && !b->getUpgradeTag()) ++ready;
            }
            return ready >= n;
        }
        case 6:
            return hero != nullptr;
        case 8:
            return highestLevel(true) >= n;
        case 9:
            return highestLevel(false) >= n;
        // A hero with no further level in the table passes too: if the goal is 50 and the table
        // ends at 40, level 40 is enough.
        case 10:
            return hero &&
                   (hero->getLevel() >= n || !findHero(static_cast<uint8_t>(c), hero->getLevel() + 1));
        case 14:
            return c <= 0xFF && facts_.army.troopLevels.count(static_cast<uint8_t>(c)) != 0;
        // Either source is enough, so progress that has reached the goal still counts after the
        // points fall.
        case 15:
            return static_cast<int64_t>(record_.point) >= static_cast<int64_t>(n) || progressDone;
        case 16:
            return !facts_.army.armyTemplate.empty();
        case 18:
            return facts_.clan.clan.id != 0;
        case 27:
            return hero && hero->getThroneID() != 0;
        // An empty village passes whatever the count, since there is nothing left to clear for a
        // goal not yet reached.
        case 28:
            return facts_.obstacles.empty() || progressDone;
        default:
            return progressDone;
    }
}

// Claimed quests are in this count as well, because the check by id and step returns true for
// them.
uint32_t VillageQuests::checkQuestAccomplish(uint8_t type) {
    uint32_t done = 0;
    // A copy: the walk must not depend on what the check reads.
    const std::vector<protocol::quest_record_entry> list = book_.quests;
    for (const protocol::quest_record_entry& q : list) {
        if ((type == 0 || q.type == type) && checkQuestAccomplish(q.id, q.step)) ++done;
    }
    return done;
}

// Shows nothing before the guide is finished or without an unclaimed newbie quest. With
// onlyWhenDone false, an unfinished step is shown too.
void VillageQuests::showQuestDialog(bool onlyWhenDone) {
    if ((record_.flags & VillagePlayer::kFlagFinishGuide) == 0) return;
    const protocol::quest_record_entry* q = getQuestByType(protocol::kNewbieQuest);
    if (!q) return;
    if (!onlyWhenDone || checkQuestAccomplish(q->id, q->step)) notifyShowQuestUI();
}

void VillageQuests::unserializeQuest(const protocol::quest_record_entry* records, uint32_t count) {
    struct Newbie {
        uint32_t id = 0;
        uint32_t step = 0;
        bool done = false;
    };
    // Copies the id, step and state by value, because the record it reads is overwritten when the
    // list is replaced between the two calls.
    auto newbie = [this](const char* label) {
        Newbie n;
        if (const protocol::quest_record_entry* q = getQuestByType(protocol::kNewbieQuest)) {
            n = {q->id, q->step, checkQuestAccomplish(q->id, q->step)};
            engine::log(label, q->id, q->step);
        }
        return n;
    };
    const Newbie before = newbie("old Newbie Quest, Qid:%d, QNode:%d");
    // Must be read before the assignment: it tells a first load from an update, and a first load
    // does not open the dialog.
    const bool first = book_.quests.empty();
    // A null pointer gives an empty range, which clears the list.
    book_.quests.assign(records, records + (records ? count : 0));
    // A quest of an id the table does not know stays out of the dialogs.
    std::erase_if(book_.quests, [](const protocol::quest_record_entry& q) {
        if (findQuest(q.id, q.step)) return false;
        engine::log("not exist quest:%d, qnode:%d", q.id, q.step);
        return true;
    });
    const Newbie after = newbie("new Newbie Quest, Qid:%d, QNode:%d");
    if (after.id != 0)
        engine::log("qid:%d, current qnode:%d, max qnode:%d", after.id, after.step,
                    getQuestMaxNode(after.id));
    // A new newbie quest or step, or one that is done, opens the dialog, as when step 2 becomes 3.
    // This branch returns even on a first load, so the general update below is not sent then.
    if (after.id != before.id || after.step != before.step || after.done) {
        if (!first) notifyShowQuestUI();
        return;
    }
    if (const uint32_t done = checkQuestAccomplish(uint8_t{0})) notifyQuestUpdate(done);
}

// Guards both the claim and its reply, so a reply for an unknown or already claimed step grants
// nothing.
const protocol::quest_record_entry* VillageQuests::getClaimableQuest(uint32_t id, uint32_t step) {
    const protocol::quest_record_entry* q = getQuest(id, step);
    if (!q) {
        engine::log("not exist quest:%d, qnode:%d", id, step);
        return nullptr;
    }
    if (q->claimed != 0) {
        dialogs::showWarnning("%s", uiLabelFind("WARNNING_RECEIVED_REWARD"));
        return nullptr;
    }
    return q;
}

void VillageQuests::receiveQuestReward(uint32_t id, uint32_t step) {
    const protocol::quest_record_entry* q = getClaimableQuest(id, step);
    if (!q) return;
    const QuestEntry* row = findQuest(id, step);
    if (!row) {
        engine::log("not exist quest:%d, %d", id, step);
        return;
    }
    // The camps' whole capacity, not their free space: the server decides what it grants.
    if (troops_.getTotalHouseingSpace() < troopHousing(rewardTroops(*row))) {
        dialogs::showWarnning("%s", uiLabelFind("HINT_NOT_ENOUGH_HOUSEING_SPACE"));
        return;
    }
    villagePlatform().playEffect(kSoundQuestReward);
    sendRecord(protocol::quest_reward_request{{4, protocol::MSG_QUEST_REWARD}, id, step});
}

void VillageQuests::receiveQuestRewardResponse(uint32_t id, uint32_t step, uint32_t gold, uint32_t elixir,
                                               uint32_t gems, uint32_t exp, uint32_t card) {
    const protocol::quest_record_entry* q = getClaimableQuest(id, step);
    if (!q) return;
    // Copied now because the notices below run observers, and q should not be read after them.
    const int32_t progress = q->progress;
    if (gold != 0) {
        resources_.receiveGold(gold);
        resources_.notifyChangeGoldCurrent();
        dialogs::showPrompt(uiLabelFind("HINT_GET_GOLD"), gold);
    }
    if (elixir != 0) {
        resources_.receiveElixir(elixir);
        resources_.notifyChangeElixirCurrent();
        dialogs::showPrompt(uiLabelFind("HINT_GET_ELIXIR"), elixir);
    }
    if (gems != 0) {
        VillagePlayer player(record_, observers_);
        // addGem takes an int, so the amount is capped to stay positive.
        player.addGem(static_cast<int>(std::min<uint32_t>(gems, INT32_MAX)));
        player.notifyChangeGem();
        dialogs::showPrompt(uiLabelFind("HINT_GET_GEM"), gems);
        villagePlatform().reportEvent(VillagePlatformPort::Event::GemQuestGift, nullptr,
                                      static_cast<int>(gems));
    }
    if (exp != 0) {
        VillagePlayer player(record_, observers_);
        player.addExp(exp);
        player.notifyChangeExp();
        dialogs::showPrompt(uiLabelFind("HINT_GET_EXP"), exp);
    }
    // A prompt alone: the card is not added to any state here.
    if (card != 0) dialogs::showPrompt(uiLabelFind("HINT_RECEIVE_RECEIVE_CARD"), card);
    // The reply has no troop fields, so the troops come from the table row. Without a row, the
    // resources above are still granted and the final notice is still sent.
    if (const QuestEntry* row = findQuest(id, step)) {
        villagePlatform().reportQuestReward(id, step);
        villagePlatform().reportEvent(VillagePlatformPort::Event::QuestFinish, row->getName(), 0);
        const auto troops = rewardTroops(*row);
        // All or nothing: if the merged rewards exceed the capacity, none of the troops is
        // granted, while the resources given above remain.
        if (troops_.getTotalHouseingSpace() < troopHousing(troops)) {
            dialogs::showWarnning("%s", uiLabelFind("HINT_NOT_ENOUGH_HOUSEING_SPACE"));
        } else {
            for (const auto& [key, count] : troops) {
                const CharacterEntry* troop =
                    key.second <= 0xFF ? findCharacter(key.first, static_cast<uint8_t>(key.second)) : nullptr;
                if (!troop) continue;
                troops_.grantRewardTroops(key.first, key.second, count);
                dialogs::showPrompt(uiLabelFind("HINT_RECEIVE_REWARD_TROOP"), count, troop->getName());
            }
        }
    }
    notifyQuestUpdate(static_cast<uint32_t>(progress));
}

// Sends the event and leaves the quest book as it is; no local progress is counted here.
void VillageQuests::syncQuestEvent(uint32_t type, uint32_t argument, uint32_t value) {
    sendRecord(protocol::quest_event_request{{4, protocol::MSG_QUEST_EVENT}, type, argument, value});
}

// The value depends on the caller: unserializeQuest passes the number of accomplished quests,
// receiveQuestRewardResponse the progress of the claimed one.
void VillageQuests::notifyQuestUpdate(uint32_t value) {
    observers_.notify(&IVillageObserver::onQuestUpdate, value);
}

// Makes no test of its own and passes no quest, so the choice to open the dialog lies with the
// caller.
void VillageQuests::notifyShowQuestUI() { observers_.notify(&IVillageObserver::onShowQuestUI); }

}  // namespace Game
