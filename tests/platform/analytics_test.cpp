/*
 * Calls the flurry_* functions and compares the records they leave in ta::recorder() with exact
 * strings, which pins event names, map keys, values and the order of the records. The functions
 * take outside values from two places that tests can set: Game::platformHooks() gives the town
 * hall level that goes into many maps as 神殿等级, and engine::setClock gives the time used in charge
 * order ids. Records pile up in the recorder until clear(), so a test either clears between steps
 * or expects the whole accumulated list.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AppDelegate/AnalyticsEvents.h"
#include "engine/clock.h"
#include "fixture.h"
#include "support/scoped_port.h"

namespace {

namespace ta = platform::analytics;

class Analytics : public PlatformTest {
protected:
    // Gives the text of the records held at this moment, in the order they were made. Callers
    // clear the recorder themselves when a later step should be compared alone.
    std::vector<std::string> sent() const { return ta::recorder().described(); }
};

TEST_F(Analytics, LoginSendsTheAccountThenOneOrTwoEvents) {
    // 4000000000 is above 2147483647, so an account id that passed through a signed 32-bit int
    // would come out as -294967296 in the text.
    flurry_login(4000000000u, false);
    // A record without a parameter map ends in "null", while one with a map ends in braces.
    EXPECT_EQ(sent(), (std::vector<std::string>{"setAccount 4000000000", "onEvent 登录 null"}));
    ta::recorder().clear();
    // The second argument marks a first login. It adds 首次登录 after the normal login event and does
    // not replace it.
    flurry_login(12, true);
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"setAccount 12", "onEvent 登录 null", "onEvent 首次登录 null"}));
}

// Three records come from one call, and their order matters: the account is selected before its
// level is set, and the event follows.
TEST_F(Analytics, LevelUpSetsTheLevelOnTheAccount) {
    Game::platformHooks().homeTownHallLevel = [] { return 4; };
    flurry_user_levelup(12, 9);
    EXPECT_EQ(sent(), (std::vector<std::string>{"setAccount 12", "setLevel 12 9",
                                                "onEvent 玩家等级 {当前等级=9, 神殿等级=4}"}));
}

TEST_F(Analytics, TempleLevelIsZeroWithoutAHomeVillage) {
    // No hook has been set in this test yet, and the missing level is reported as 0. The event is
    // still sent, so the key 神殿等级 is present in the map in all three situations.
    flurry_clan_chat();
    Game::platformHooks().homeTownHallLevel = [] { return 0; };  // a village without a town hall
    flurry_clan_chat();
    Game::platformHooks().homeTownHallLevel = [] { return 7; };
    flurry_clan_chat();
    EXPECT_EQ(sent(), (std::vector<std::string>{"onEvent 公会说话次数 {神殿等级=0}",
                                                "onEvent 公会说话次数 {神殿等级=0}",
                                                "onEvent 公会说话次数 {神殿等级=7}"}));
}

// One row of the table below: a call with its arguments bound in a lambda, which lets functions of
// different signatures share a loop, and the full text of the single record it must produce.
struct Keyed {
    std::function<void()> send;
    const char* expected;
};

TEST_F(Analytics, KeyedEventsCarryTheirNamesAndMaps) {
    // No row passes 5 as an argument, so a 5 in the expected text can come from nowhere but this
    // hook. A level swapped with an argument would therefore show up.
    Game::platformHooks().homeTownHallLevel = [] { return 5; };
    // Pairs appear in the byte order of their UTF-8 keys, not in argument order. flurry_battle(3,
    // 95, 1000, 2000, 25) takes stars, duration, gold, elixir and trophies, yet its text starts
    // with 持续时间=95 and has 星=3 near the end. flurry_troop_unlock differs from the other rows: the
    // troop name itself is the key and the town hall level is its value, giving {Wizard=5}.
    const Keyed cases[] = {
        {[] { flurry_clan_share_replay(); }, "onEvent 公会分享视频次数 {神殿等级=5}"},
        {[] { flurry_clan_donate(); }, "onEvent 公会捐兵次数 {神殿等级=5}"},
        {[] { flurry_clan_create(); }, "onEvent 公会总数 {神殿等级=5}"},
        {[] { flurry_hero_levelup("KoTaMir", 3); },
         "onEvent 英雄等级统计 {神殿等级=5, 英雄名称=KoTaMir, 英雄等级=3}"},
        {[] { flurry_hero_battle("FenTor"); }, "onEvent 投放英雄次数 {神殿等级=5, 英雄名称=FenTor}"},
        {[] { flurry_hero_strengthen("FenTor"); }, "onEvent 培养英雄次数 {神殿等级=5, 英雄名称=FenTor}"},
        {[] { flurry_hero_upgrade("FenTor"); }, "onEvent 升级英雄次数 {神殿等级=5, 英雄名称=FenTor}"},
        {[] { flurry_expand_capacity_troop(200); }, "onEvent 最大军队数 {军队最大容量=200, 神殿等级=5}"},
        {[] { flurry_expand_capacity_elixir(3000); }, "onEvent 泉水当前量 {泉水最大容量=3000, 神殿等级=5}"},
        {[] { flurry_expand_capacity_gold(4000); }, "onEvent 阳光最大量 {神殿等级=5, 阳光最大容量=4000}"},
        {[] { flurry_add_elixir(15); }, "onEvent 泉水当前量 {神殿等级=5, 获取泉水=15}"},
        {[] { flurry_add_gold(-3); }, "onEvent 阳光当前量 {神殿等级=5, 获取阳光=-3}"},
        {[] { flurry_user_point(1200); }, "onEvent 玩家奖杯数 {当前奖杯数=1200, 神殿等级=5}"},
        {[] { flurry_hall_levelup(6); }, "onEvent 大本等级 {当前等级=6, 神殿等级=5}"},
        {[] { flurry_receive_login_reward(7); }, "onEvent 累计登陆奖励领取次数 {神殿等级=5, 累计天数=7}"},
        {[] { flurry_receive_quest_reward(11, 2); },
         "onEvent 任务领取奖励次数 {任务号=11, 任务节点号=2, 神殿等级=5}"},
        {[] { flurry_battle(3, 95, 1000, 2000, 25); },
         "onEvent 战斗 {持续时间=95, 掠夺奖杯=25, 掠夺泉水=2000, 掠夺阳光=1000, 星=3, 神殿等级=5}"},
        {[] { flurry_lottery(2); }, "onEvent 抽奖次数 {次数=2, 神殿等级=5}"},
        {[] { flurry_lottery_clean_cd(1); }, "onEvent 清除抽奖CD的次数 {清除次数=1, 神殿等级=5}"},
        {[] { flurry_lottery_remove_slot(4); }, "onEvent 移除槽位的次数 {槽位号=4, 神殿等级=5}"},
        {[] { flurry_lottery_buy_extra(1); }, "onEvent 购买额外抽奖的次数 {神殿等级=5, 购买次数=1}"},
        {[] { flurry_lottery_get_item("card"); }, "onEvent 抽中物品次数 {神殿等级=5, 道具名称=card}"},
        {[] { flurry_lottery_open_item("card"); }, "onEvent 产生物品次数 {神殿等级=5, 道具名称=card}"},
        {[] { flurry_troop_unlock("Wizard"); }, "onEvent 兵种解锁 {Wizard=5}"},
        {[] { flurry_troop_research("Archer", 4); },
         "onEvent 升级兵种 {兵种名称=Archer, 兵种等级=4, 神殿等级=5}"},
        {[] { flurry_troop_train("Archer"); }, "onEvent 训练军队 {兵种名称=Archer, 神殿等级=5}"},
        {[] { flurry_troop_consume_battle("Archer"); }, "onEvent 战斗消耗军队 {兵种名称=Archer, 神殿等级=5}"},
        {[] { flurry_troop_clan_donate("Archer"); }, "onEvent 公会获赠军队 {兵种名称=Archer, 神殿等级=5}"},
        {[] { flurry_troop_login_gift("Archer"); }, "onEvent 累计登录赠送军队 {兵种名称=Archer, 神殿等级=5}"},
        {[] { flurry_troop_quest_gift("Archer"); }, "onEvent 任务赠送军队 {兵种名称=Archer, 神殿等级=5}"},
        {[] { flurry_troop_consume_clan_donate("Archer"); },
         "onEvent 公会捐献军队 {兵种名称=Archer, 神殿等级=5}"},
        {[] { flurry_troop_reward_code_gift("Archer"); },
         "onEvent 礼品码赠送军队 {兵种名称=Archer, 神殿等级=5}"},
        {[] { flurry_building_upgrade("Cannon", 2); },
         "onEvent 升级建筑 {建筑名称=Cannon, 建筑等级=2, 神殿等级=5}"},
        {[] { flurry_building_construct("Cannon"); }, "onEvent 建造建筑 {建筑名称=Cannon, 神殿等级=5}"},
    };
    for (const auto& c : cases) {
        // Without this the list would also hold the records of earlier rows. The one-element
        // comparison also fails if a function sends a second record.
        ta::recorder().clear();
        c.send();
        EXPECT_EQ(sent(), (std::vector<std::string>{c.expected}));
    }
}

TEST_F(Analytics, MapIsOrderedByKeyBytes) {
    flurry_battle(1, 2, 3, 4, 5);
    const auto* r = ta::recorder().last();
    // Both the record and its map can be absent, and the lines below dereference them, so the test
    // has to stop here if either is missing.
    ASSERT_TRUE(r && r->params);
    std::vector<std::string> keys;
    for (const auto& [k, v] : *r->params) keys.push_back(k);
    std::vector<std::string> sorted = keys;
    // std::string compares its chars as unsigned bytes, which for UTF-8 gives the same order as
    // the code points. No locale takes part, so the expected texts elsewhere stay the same on
    // every machine.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(keys, sorted);
    // Five arguments plus the town hall level make six keys. A repeated key would lower the count.
    EXPECT_EQ(keys.size(), 6u);
    // The first argument is the star count and the fifth the trophies, so 1 and 5 confirm that
    // both ends of the argument list reach the right keys.
    EXPECT_EQ(r->params->at("星"), "1");
    EXPECT_EQ(r->params->at("掠夺奖杯"), "5");
}

// Nine calls yield eight records: flurry_quest_finish makes two, and the last two calls make none.
TEST_F(Analytics, PlainEventsAndMissions) {
    flurry_logout();
    flurry_free_consume_train_troop();
    flurry_free_consume_heal();
    flurry_obstacle_grow();
    flurry_obstacle_remove();
    // Finishing a quest sends onBegin and then onCompleted for the same id, so a completion is
    // never reported here without its start.
    flurry_quest_finish("quest-3");
    flurry_quest_begin("quest-4");
    // Neither this call nor the one-argument flurry_gem_purchase leaves a record. The charge
    // records come from the overload with three arguments, tested further down.
    flurry_load_error();
    flurry_gem_purchase(50u);
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"onEvent 退出 null", "onEvent VIP秒造兵 null", "onEvent VIP恢复 null",
                                        "onEvent 树木生长 null", "onEvent 树木移除 null", "onBegin quest-3",
                                        "onCompleted quest-3", "onBegin quest-4"}));
}

TEST_F(Analytics, GemsSpentAndRewarded) {
    // Each function passes its fixed item name, a quantity of 1 and the gems spent as the price,
    // so 250 gives "onPurchase 购买VIP体验 1 250". flurry_gem_consume_buy_card and
    // flurry_gem_consume_buy_exp_card share one item name, and their records cannot be told apart.
    const std::pair<void (*)(int), const char*> spent[] = {
        {flurry_gem_consume_buy_vip, "购买VIP体验"},
        {flurry_gem_consume_upgrade, "宝石秒建筑升级"},
        {flurry_gem_consume_train_troop, "宝石秒造兵"},
        {flurry_gem_consume_research_troop, "宝石秒研究"},
        {flurry_gem_consume_unlock_laboratory, "宝石解锁升级队列"},
        {flurry_gem_consume_buy_builder, "宝石买工人"},
        {flurry_gem_consume_buy_gold, "宝石买阳光"},
        {flurry_gem_consume_buy_elixir, "宝石买泉水"},
        {flurry_gem_consume_buy_shield, "宝石买护盾"},
        {flurry_gem_consume_buy_hero_throne, "宝石买英雄王座"},
        {flurry_gem_consume_buy_hero, "宝石买英雄"},
        {flurry_gem_consume_buy_card, "宝石购买经验卡"},
        {flurry_gem_consume_buy_exp_card, "宝石购买经验卡"},
        {flurry_gem_consume_buy_pro_card, "宝石购买属性卡"},
        {flurry_gem_consume_upgrade_hero, "宝石双倍升级英雄"},
        {flurry_gem_consume_lottery, "宝石购买额外抽奖"},
        {flurry_gem_consume_lottery_clean_cd, "宝石清除抽奖CD"},
        {flurry_gem_consume_lottery_remove_slot, "宝石移除抽奖槽位"},
    };
    for (const auto& [fn, item] : spent) {
        ta::recorder().clear();
        fn(250);
        EXPECT_EQ(sent(), (std::vector<std::string>{std::string("onPurchase ") + item + " 1 250"}));
    }
    // Rewards carry a reason and an amount but no quantity, so 30 gems give "onReward 任务产出宝石 30".
    const std::pair<void (*)(int), const char*> rewarded[] = {
        {flurry_gem_quest_gift, "任务产出宝石"},
        {flurry_gem_login_gift, "累计登录产出宝石"},
        {flurry_gem_reward_code_gift, "礼品码产出宝石"},
        {flurry_gem_obstacle_gift, "树木产出宝石"},
    };
    for (const auto& [fn, reason] : rewarded) {
        ta::recorder().clear();
        fn(30);
        EXPECT_EQ(sent(), (std::vector<std::string>{std::string("onReward ") + reason + " 30"}));
    }
}

TEST_F(Analytics, GemChargeOrderIdIsNameAtSeconds) {
    // The clock holds milliseconds, and the order id uses whole seconds: 1767225600500 becomes
    // 1767225600, with the half second dropped.
    engine::VirtualClock clock(1767225600500LL);
    {
        // The port puts the virtual clock in place for this block. The clock is declared outside
        // the block so that it outlives the port that points to it.
        test_support::ScopedPort<engine::Clock> clockPort(engine::setClock, &clock);
        flurry_gem_purchase("device-1", 500, 30.0f);
        // Moves the time to 1767225600900, which still divides down to the same second, so the
        // second purchase gets the same order id as the first.
        clock.advance(0.4);  // same second
        flurry_gem_purchase("device-1", 500, 30.0f);
        // Now 1767225601900, so the id ends in 601. The call takes gems before price, while the
        // record shows the price first: 80 and 6.0f become "6 80".
        clock.advance(1.0);
        flurry_gem_purchase("device-1", 80, 6.0f);
    }
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          "onChargeRequest device-1@1767225600 购买宝石 CNY quorbel 30 500",
                          "onChargeSuccess device-1@1767225600",
                          "onChargeRequest device-1@1767225600 购买宝石 CNY quorbel 30 500",
                          "onChargeSuccess device-1@1767225600",
                          "onChargeRequest device-1@1767225601 购买宝石 CNY quorbel 6 80",
                          "onChargeSuccess device-1@1767225601",
                      }));
    EXPECT_TRUE(log.contains("recharge 500", false));
    // The account name is part of the order id in the records but must stay out of the log, where
    // just the gem amount appears.
    EXPECT_FALSE(log.contains("device-1"));
}

TEST_F(Analytics, AnotherSinkReceivesTheCalls) {
    struct Counter : ta::Sink {
        void record(const ta::Record&) override { ++n; }
        int n = 0;
    } counter;
    {
        // While this port lives, the calls go to the counter and not to the recorder as well. When
        // it ends, the recorder receives them again, as the login after the block shows.
        test_support::ScopedPort<ta::Sink> sinkPort(ta::setSink, &counter);
        flurry_login(1, true);
    }
    // A first login makes three records: the account and two events.
    EXPECT_EQ(counter.n, 3);
    EXPECT_TRUE(ta::recorder().records().empty());
    // events() counts by event name, so the setAccount record of a login is not included.
    EXPECT_EQ(ta::recorder().events("登录").size(), 0u);
    flurry_login(1, false);
    EXPECT_EQ(ta::recorder().events("登录").size(), 1u);
}

TEST_F(Analytics, ALongRunKeepsTheLatestRecordsOnly) {
    const size_t bound = ta::RecordingSink::kMaxRecords;
    // Goes ten past the limit so that old records must be dropped. The different event that
    // follows makes the newest record recognisable.
    for (size_t i = 0; i < bound + 10; ++i) flurry_obstacle_grow();
    flurry_obstacle_remove();
    const size_t made = bound + 11;
    // Checks an upper limit and not an exact size, which leaves open how many old records are
    // dropped at a time. The sum of kept and dropped records must still equal the bound + 11 calls
    // made.
    EXPECT_LE(ta::recorder().records().size(), bound);
    EXPECT_EQ(ta::recorder().records().size() + ta::recorder().dropped(), made);
    ASSERT_NE(ta::recorder().last(), nullptr);
    EXPECT_EQ(ta::recorder().last()->describe(), "onEvent 树木移除 null");
    ta::recorder().clear();
    // clear() resets the drop count together with the records, so the sum starts again from zero.
    EXPECT_EQ(ta::recorder().dropped(), 0u);
}

}  // namespace
