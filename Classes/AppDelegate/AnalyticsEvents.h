// The game's analytics events: each function is one call of the analytics SDK
// (platform/analytics.h) with the event names, keys and item names the service expects.
// Every keyed event carries the town-hall level of the home village under "神殿等级"
// (0 without a home village or town hall), except the troop unlock.
#pragma once

// Account, plain events, missions.
void flurry_login(unsigned userId, bool first);
void flurry_user_levelup(unsigned userId, unsigned level);
void flurry_logout();
void flurry_free_consume_train_troop();
void flurry_free_consume_heal();
void flurry_obstacle_grow();
void flurry_obstacle_remove();
void flurry_quest_begin(const char* name);
void flurry_quest_finish(const char* name);
void flurry_load_error();
void flurry_gem_purchase(unsigned gems);
// A confirmed gem charge: order id "<name>@<seconds>".
void flurry_gem_purchase(const char* name, unsigned gems, float money);

// Gems spent (item purchase of count 1 at the given gem price).
void flurry_gem_consume_buy_vip(int gems);
void flurry_gem_consume_upgrade(int gems);
void flurry_gem_consume_train_troop(int gems);
void flurry_gem_consume_research_troop(int gems);
void flurry_gem_consume_unlock_laboratory(int gems);
void flurry_gem_consume_buy_builder(int gems);
void flurry_gem_consume_buy_gold(int gems);
void flurry_gem_consume_buy_elixir(int gems);
void flurry_gem_consume_buy_shield(int gems);
void flurry_gem_consume_buy_hero_throne(int gems);
void flurry_gem_consume_buy_hero(int gems);
void flurry_gem_consume_buy_card(int gems);
void flurry_gem_consume_buy_exp_card(int gems);
void flurry_gem_consume_buy_pro_card(int gems);
void flurry_gem_consume_upgrade_hero(int gems);
void flurry_gem_consume_lottery(int gems);
void flurry_gem_consume_lottery_clean_cd(int gems);
void flurry_gem_consume_lottery_remove_slot(int gems);

// Gems rewarded.
void flurry_gem_quest_gift(int gems);
void flurry_gem_login_gift(int gems);
void flurry_gem_reward_code_gift(int gems);
void flurry_gem_obstacle_gift(int gems);

// Keyed events.
void flurry_clan_share_replay();
void flurry_clan_donate();
void flurry_clan_chat();
void flurry_clan_create();
void flurry_hero_levelup(const char* name, int level);
void flurry_hero_battle(const char* name);
void flurry_hero_strengthen(const char* name);
void flurry_hero_upgrade(const char* name);
void flurry_expand_capacity_troop(int capacity);
void flurry_expand_capacity_elixir(int capacity);
void flurry_expand_capacity_gold(int capacity);
void flurry_add_elixir(int amount);
void flurry_add_gold(int amount);
void flurry_user_point(int points);
void flurry_hall_levelup(int level);
void flurry_receive_login_reward(int days);
void flurry_receive_quest_reward(int quest, int node);
void flurry_battle(int stars, int seconds, int gold, int elixir, int trophies);
void flurry_lottery(int count);
void flurry_lottery_clean_cd(int count);
void flurry_lottery_remove_slot(int slot);
void flurry_lottery_buy_extra(int count);
void flurry_lottery_get_item(const char* name);
void flurry_lottery_open_item(const char* name);
void flurry_troop_unlock(const char* name);
void flurry_troop_research(const char* name, int level);
void flurry_troop_train(const char* name);
void flurry_troop_consume_battle(const char* name);
void flurry_troop_clan_donate(const char* name);
void flurry_troop_login_gift(const char* name);
void flurry_troop_quest_gift(const char* name);
void flurry_troop_consume_clan_donate(const char* name);
void flurry_troop_reward_code_gift(const char* name);
void flurry_building_upgrade(const char* name, int level);
void flurry_building_construct(const char* name);
