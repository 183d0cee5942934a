// Handlers of quests and rewards: the quest list and its claims, the login rewards, reward codes
// and the prayer board, and the first-purchase reward.
#include "NetManager/Frame.h"
#include "Protocol/Quests.h"
#include "Session/Handlers/Handlers.h"
#include "Session/Handlers/RecordArrays.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"

namespace Game {

using namespace handlers;

namespace {

// Null while there is no home village; each handler below tests it and drops the message then.
Village* home() { return villages()->getHomeVillage(); }

void onQuests(FrameReader& f) {
    Village* v = home();
    if (!v) return;
    // The offsets 4 and 6 repeat those in the MSG_QUESTS row and must change together with it. A
    // frame too short for its count gives an empty array, which is still handed on with size 0.
    // The records live only until this handler returns.
    const auto records = readArray<protocol::quest_record_entry>(f, f.u16(4), 6);
    v->unserializeQuest(records.data(), static_cast<uint32_t>(records.size()));
}

void onLoginReward(FrameReader& f) {
    Village* v = home();
    protocol::login_reward_table t{};
    // The table is used only if the whole record could be copied out of the frame.
    if (v && f.record(t)) v->unserializeLoginReward(t.day, t.days);
}

void onLoginRewardReply(FrameReader& f) {
    using R = protocol::login_reward_reply;
    if (Village* v = home()) v->receiveLoginRewardResponse(f.get(&R::result), f.get(&R::day));
}

void onRewardCodeReply(FrameReader& f) {
    using R = protocol::reward_code_reply;
    Village* v = home();
    if (!v) return;
    // Here the count is a field of the reply's head and the records start right after that head,
    // as the row's 4-byte count width and sizeof(reward_code_reply) say.
    const auto records = readArray<protocol::present_reward_entry>(f, f.get(&R::count), sizeof(R));
    // The result is delivered even when no reward records came with it.
    v->applyRewardCodeResponse(f.get(&R::result), records.data(), static_cast<uint32_t>(records.size()));
}

void onQuestRewardReply(FrameReader& f) {
    protocol::quest_reward_reply r{};
    Village* v = home();
    // Nothing is credited from a partly read reply: the copy has to succeed first.
    if (v && f.record(r))
        v->receiveQuestRewardResponse(r.id, r.step, r.gold, r.elixir, r.gems, r.exp, r.card);
}

void onLotteryList(FrameReader& f) {
    protocol::lottery_list list{};
    Village* v = home();
    if (!v || !f.record(list)) return;
    // The stored count is set only when it differs, while the notification below goes out for
    // every list.
    if (list.prayers != v->getPrayerCount()) v->setPrayerCount(list.prayers);
    v->notifyLotteryRewardList(list.prayers, list.seconds, list.drawn, list.slots, 5);
}

void onLotteryReply(FrameReader& f) {
    // This reply and the reward reply below share one layout, a single value; only the message id
    // decides which village method gets it.
    if (Village* v = home()) v->notifyLotteryResponse(f.get(&protocol::lottery_value::value));
}

void onLotteryRewardReply(FrameReader& f) {
    if (Village* v = home()) v->receiveLotteryRewardResponse(f.get(&protocol::lottery_value::value));
}

void onChargeRewardReply(FrameReader&) {
    // There is nothing to read from the frame: the arrival itself is the news, so the row asks for
    // a bare header. The same holds for the first charge below.
    if (Village* v = home()) v->receiveChargeRewardResponse();
}

void onFirstCharge(FrameReader&) {
    if (Village* v = home()) v->setFirstCharge();
}

}  // namespace

namespace handlers {

void addQuestRows(Rows& r) {
    using namespace protocol;
    // The array rows must agree with the offsets and record types that the handlers give to
    // readArray, because the length check works from the row and the copy from the handler.
    const MessageParser::Rule rows[] = {
        ARRAY_ROW(MSG_QUESTS, 2, 4, 6, sizeof(quest_record_entry), onQuests),
        HANDLER_ROW(MSG_LOGIN_REWARD, sizeof(login_reward_table), onLoginReward),
        HANDLER_ROW(MSG_LOGIN_REWARD_REPLY, sizeof(login_reward_reply), onLoginRewardReply),
        ARRAY_ROW(MSG_REWARD_CODE_REPLY, 4, 4, sizeof(reward_code_reply), sizeof(present_reward_entry),
                  onRewardCodeReply),
        HANDLER_ROW(MSG_QUEST_REWARD_REPLY, sizeof(quest_reward_reply), onQuestRewardReply),
        HANDLER_ROW(MSG_LOTTERY_LIST, sizeof(lottery_list), onLotteryList),
        HANDLER_ROW(MSG_LOTTERY_REPLY, sizeof(lottery_value), onLotteryReply),
        HANDLER_ROW(MSG_LOTTERY_REWARD_REPLY, sizeof(lottery_value), onLotteryRewardReply),
        HANDLER_ROW(MSG_CHARGE_REWARD_REPLY, sizeof(header_only), onChargeRewardReply),
        HANDLER_ROW(MSG_FIRST_CHARGE, sizeof(header_only), onFirstCharge),
    };
    // Added at the end; rows already in the table are kept.
    r.insert(r.end(), std::begin(rows), std::end(rows));
}

}  // namespace handlers
}  // namespace Game
