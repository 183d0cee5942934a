/*
 * Turns things that happen in the game into TalkingData calls for accounts, events, missions, item
 * purchases and virtual currency. Many functions just pick a fixed name and pass it to a helper:
 * plainEvent() for a bare name, keyedEvent() for a name with parameters, spend() for gems used and
 * reward() for gems given. Nothing is remembered here between calls. The temple level is read anew
 * through a platform hook for each event that carries it, so it is 0 until installPlatformHooks()
 * has filled that hook.
 */
#include "AppDelegate/AnalyticsEvents.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "AppDelegate/JFunction.h"
#include "AppDelegate/PlatformHooks.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "platform/analytics.h"

namespace {

namespace ta = platform::analytics;

// These texts are data, not captions: the service groups its figures by them, so a changed
// character starts a new key and splits the statistics from the earlier ones.
constexpr const char* kTempleLevel = "神殿等级";
constexpr const char* kHeroName = "英雄名称";
constexpr const char* kTroopName = "兵种名称";
constexpr const char* kBuildingName = "建筑名称";
constexpr const char* kItemName = "道具名称";
constexpr const char* kCurrentLevel = "当前等级";

// The longest int, -2147483648, takes 11 characters and the terminator, so the buffer cannot
// truncate.
std::string number(int v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d", v);
    return buf;
}

// Building a std::string from a null pointer is undefined behaviour, so a null name becomes an
// empty string before it reaches a map or the SDK.
std::string text(const char* s) { return s ? s : ""; }

// The hook may be unset, and calling an empty one would fail, so that case gives 0, the same value
// the installed hook gives without a home village.
int templeLevel() {
    const auto& hook = Game::platformHooks().homeTownHallLevel;
    return hook ? hook() : 0;
}

// The null map means no parameters at all, so these events do not carry the temple level.
void plainEvent(const char* name) { ta::TDCCTalkingDataGA::onEvent(name, nullptr); }

// The temple level first, then the pairs as given; the map keeps them ordered by key.
void keyedEvent(const char* name, std::initializer_list<std::pair<const char*, std::string>> pairs = {}) {
    ta::EventParamMap params;
    // Inserting into a map leaves an existing key alone, so with the temple level put in first, a
    // later pair under the same key could not replace it. For example, flurry_hall_levelup(7)
    // sends two entries: the level from the hook under 神殿等级 and "7" under 当前等级.
    params.insert({kTempleLevel, number(templeLevel())});
    for (const auto& [key, value] : pairs) params.insert({key, value});
    ta::TDCCTalkingDataGA::onEvent(name, &params);
}

// The count is fixed at 1, so the whole gem cost travels as the unit price: 250 gems are one item
// at 250.0, not 250 items.
void spend(const char* item, int gems) { ta::TDCCItem::onPurchase(item, 1, static_cast<double>(gems)); }
void reward(const char* reason, int gems) {
    ta::TDCCVirtualCurrency::onReward(static_cast<double>(gems), reason);
}

std::string decimal(unsigned v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%u", v);
    return buf;
}

}  // namespace

// The account is set before the events are sent. A first login sends both events, so 登录 counts
// every reported login and 首次登录 is a subset of it.
void flurry_login(unsigned userId, bool first) {
    ta::TDCCAccount::setAccount(decimal(userId).c_str());
    plainEvent("登录");
    if (first) plainEvent("首次登录");
}

void flurry_user_levelup(unsigned userId, unsigned level) {
    ta::TDCCAccount* account = ta::TDCCAccount::setAccount(decimal(userId).c_str());
    // Without an account object just the account's level is skipped; the level event below still
    // goes out.
    if (account) account->setLevel(static_cast<int>(level));
    keyedEvent("玩家等级", {{kCurrentLevel, number(static_cast<int>(level))}});
}

void flurry_logout() { plainEvent("退出"); }
void flurry_free_consume_train_troop() { plainEvent("VIP秒造兵"); }
void flurry_free_consume_heal() { plainEvent("VIP恢复"); }
void flurry_obstacle_grow() { plainEvent("树木生长"); }
void flurry_obstacle_remove() { plainEvent("树木移除"); }

void flurry_quest_begin(const char* name) { ta::TDCCMission::onBegin(text(name).c_str()); }

// A begin is sent right before the completion, so a quest that was never reported as begun still
// finishes as a pair. A quest reported earlier gets a second begin under the same name.
void flurry_quest_finish(const char* name) {
    flurry_quest_begin(name);
    ta::TDCCMission::onCompleted(text(name).c_str());
}

void flurry_load_error() {}
void flurry_gem_purchase(unsigned) {}

// Call this after the payment has succeeded, because it reports the request and the success back
// to back. The order id is built once, since the success carries nothing but that id to tie it to
// the request's price and gems. A name "gems5" at second 1700000000 gives "gems5@1700000000". The
// price is reported in CNY.
void flurry_gem_purchase(const char* name, unsigned gems, float money) {
    // "<name>@<seconds>", whatever the length of the name.
    std::string order = text(name) + "@" + std::to_string(static_cast<long>(engine::clock().wallSeconds()));
    ta::TDCCVirtualCurrency::onChargeRequest(order.c_str(), "购买宝石", static_cast<double>(money), "CNY",
                                             static_cast<double>(gems), JFunction::getPlatformName());
    ta::TDCCVirtualCurrency::onChargeSuccess(order.c_str());
    engine::log("recharge %d", static_cast<int>(gems));
}

void flurry_gem_consume_buy_vip(int gems) { spend("购买VIP体验", gems); }
void flurry_gem_consume_upgrade(int gems) { spend("宝石秒建筑升级", gems); }
void flurry_gem_consume_train_troop(int gems) { spend("宝石秒造兵", gems); }
void flurry_gem_consume_research_troop(int gems) { spend("宝石秒研究", gems); }
void flurry_gem_consume_unlock_laboratory(int gems) { spend("宝石解锁升级队列", gems); }
void flurry_gem_consume_buy_builder(int gems) { spend("宝石买工人", gems); }
// In the event texts gold is called 阳光 and elixir 泉水, here and in the capacity, income and battle
// events.
void flurry_gem_consume_buy_gold(int gems) { spend("宝石买阳光", gems); }
void flurry_gem_consume_buy_elixir(int gems) { spend("宝石买泉水", gems); }
void flurry_gem_consume_buy_shield(int gems) { spend("宝石买护盾", gems); }
void flurry_gem_consume_buy_hero_throne(int gems) { spend("宝石买英雄王座", gems); }
void flurry_gem_consume_buy_hero(int gems) { spend("宝石买英雄", gems); }
void flurry_gem_consume_buy_card(int gems) { spend("宝石购买经验卡", gems); }
void flurry_gem_consume_buy_exp_card(int gems) { spend("宝石购买经验卡", gems); }
void flurry_gem_consume_buy_pro_card(int gems) { spend("宝石购买属性卡", gems); }
void flurry_gem_consume_upgrade_hero(int gems) { spend("宝石双倍升级英雄", gems); }
void flurry_gem_consume_lottery(int gems) { spend("宝石购买额外抽奖", gems); }
void flurry_gem_consume_lottery_clean_cd(int gems) { spend("宝石清除抽奖CD", gems); }
void flurry_gem_consume_lottery_remove_slot(int gems) { spend("宝石移除抽奖槽位", gems); }

void flurry_gem_quest_gift(int gems) { reward("任务产出宝石", gems); }
void flurry_gem_login_gift(int gems) { reward("累计登录产出宝石", gems); }
void flurry_gem_reward_code_gift(int gems) { reward("礼品码产出宝石", gems); }
void flurry_gem_obstacle_gift(int gems) { reward("树木产出宝石", gems); }

// With no pairs given, the clan events still carry the temple level as their single parameter.
void flurry_clan_share_replay() { keyedEvent("公会分享视频次数"); }
void flurry_clan_donate() { keyedEvent("公会捐兵次数"); }
void flurry_clan_chat() { keyedEvent("公会说话次数"); }
void flurry_clan_create() { keyedEvent("公会总数"); }

void flurry_hero_levelup(const char* name, int level) {
    keyedEvent("英雄等级统计", {{kHeroName, text(name)}, {"英雄等级", number(level)}});
}
void flurry_hero_battle(const char* name) { keyedEvent("投放英雄次数", {{kHeroName, text(name)}}); }
void flurry_hero_strengthen(const char* name) { keyedEvent("培养英雄次数", {{kHeroName, text(name)}}); }
void flurry_hero_upgrade(const char* name) { keyedEvent("升级英雄次数", {{kHeroName, text(name)}}); }

void flurry_expand_capacity_troop(int capacity) {
    keyedEvent("最大军队数", {{"军队最大容量", number(capacity)}});
}
void flurry_expand_capacity_elixir(int capacity) {
    keyedEvent("泉水当前量", {{"泉水最大容量", number(capacity)}});
}
void flurry_expand_capacity_gold(int capacity) {
    keyedEvent("阳光最大量", {{"阳光最大容量", number(capacity)}});
}
void flurry_add_elixir(int amount) { keyedEvent("泉水当前量", {{"获取泉水", number(amount)}}); }
void flurry_add_gold(int amount) { keyedEvent("阳光当前量", {{"获取阳光", number(amount)}}); }
void flurry_user_point(int points) { keyedEvent("玩家奖杯数", {{"当前奖杯数", number(points)}}); }
void flurry_hall_levelup(int level) { keyedEvent("大本等级", {{kCurrentLevel, number(level)}}); }
void flurry_receive_login_reward(int days) {
    keyedEvent("累计登陆奖励领取次数", {{"累计天数", number(days)}});
}

void flurry_receive_quest_reward(int quest, int node) {
    keyedEvent("任务领取奖励次数", {{"任务号", number(quest)}, {"任务节点号", number(node)}});
}

// Sends six parameters, the temple level and these five, with the numbers as text: 3 stars in 95
// seconds go out as "3" and "95".
void flurry_battle(int stars, int seconds, int gold, int elixir, int trophies) {
    keyedEvent("战斗", {{"星", number(stars)},
                        {"持续时间", number(seconds)},
                        {"掠夺阳光", number(gold)},
                        {"掠夺泉水", number(elixir)},
                        {"掠夺奖杯", number(trophies)}});
}

void flurry_lottery(int count) { keyedEvent("抽奖次数", {{"次数", number(count)}}); }
void flurry_lottery_clean_cd(int count) { keyedEvent("清除抽奖CD的次数", {{"清除次数", number(count)}}); }
void flurry_lottery_remove_slot(int slot) { keyedEvent("移除槽位的次数", {{"槽位号", number(slot)}}); }
void flurry_lottery_buy_extra(int count) { keyedEvent("购买额外抽奖的次数", {{"购买次数", number(count)}}); }
void flurry_lottery_get_item(const char* name) { keyedEvent("抽中物品次数", {{kItemName, text(name)}}); }
void flurry_lottery_open_item(const char* name) { keyedEvent("产生物品次数", {{kItemName, text(name)}}); }

void flurry_troop_unlock(const char* name) {
    // The one event without the temple-level pair: the troop's name is the key.
    ta::EventParamMap params;
    // Troop X unlocked at temple level 5 gives the single entry X = "5". A null name gives an
    // empty key.
    params.insert({text(name), number(templeLevel())});
    ta::TDCCTalkingDataGA::onEvent("兵种解锁", &params);
}

void flurry_troop_research(const char* name, int level) {
    keyedEvent("升级兵种", {{kTroopName, text(name)}, {"兵种等级", number(level)}});
}
void flurry_troop_train(const char* name) { keyedEvent("训练军队", {{kTroopName, text(name)}}); }
void flurry_troop_consume_battle(const char* name) { keyedEvent("战斗消耗军队", {{kTroopName, text(name)}}); }
void flurry_troop_clan_donate(const char* name) { keyedEvent("公会获赠军队", {{kTroopName, text(name)}}); }
void flurry_troop_login_gift(const char* name) { keyedEvent("累计登录赠送军队", {{kTroopName, text(name)}}); }
void flurry_troop_quest_gift(const char* name) { keyedEvent("任务赠送军队", {{kTroopName, text(name)}}); }
void flurry_troop_consume_clan_donate(const char* name) {
    keyedEvent("公会捐献军队", {{kTroopName, text(name)}});
}
void flurry_troop_reward_code_gift(const char* name) {
    keyedEvent("礼品码赠送军队", {{kTroopName, text(name)}});
}

// The level is sent as the caller passes it; nothing here adds or subtracts one for the upgrade.
void flurry_building_upgrade(const char* name, int level) {
    keyedEvent("升级建筑", {{kBuildingName, text(name)}, {"建筑等级", number(level)}});
}
void flurry_building_construct(const char* name) { keyedEvent("建造建筑", {{kBuildingName, text(name)}}); }
