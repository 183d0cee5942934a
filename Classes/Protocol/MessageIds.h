// Every message id of the wire, grouped by area. "<-" marks what the servers send, "->" what the
// client sends. The record of each lies in its area's header; ids without a record there belong to
// features that are not built yet.
#pragma once

#include <cstdint>

namespace protocol {

enum MessageId : uint16_t {
    // ---- login: the login server, errors, time, the enter-game request, channels, content ----
    MSG_ERROR = 0x0010,            // <- error_reply
    MSG_HEARTBEAT = 0x0011,        // -> heartbeat
    MSG_SERVER_TIME = 0x0013,      // <- server_time
    MSG_LOGIN_REPLY = 0x0016,      // <- login_reply (login server)
    MSG_ATTACK_POLL = 0x001D,      // -> under_attack_poll
    MSG_RELOGIN_ORDER = 0x001E,    // <- relogin_order
    MSG_LOGIN_REQUEST = 0x001F,    // -> login_request (login server)
    MSG_ENTER_GAME = 0x0020,       // -> enter_game_request
    MSG_ACCOUNT_STATE = 0x0021,    // <- account_state
    MSG_REGISTER_NAME = 0x0100,    // -> register_name
    MSG_REGISTER_GENDER = 0x0101,  // -> register_gender
    MSG_TREVIX_LOGIN = 0x0B10,     // -> channel_token_login
    MSG_TREVIX_LOGIN_REPLY = 0x0B11,
    MSG_PELLORIN_LOGIN = 0x0B20,  // -> channel_uid_login
    MSG_PELLORIN_LOGIN_REPLY = 0x0B21,
    MSG_TEBBIN_LOGIN = 0x0B30,  // -> channel_token_login
    MSG_TEBBIN_LOGIN_REPLY = 0x0B31,
    MSG_ORLAK_LOGIN = 0x0B40,  // -> channel_uid_login
    MSG_ORLAK_LOGIN_REPLY = 0x0B41,
    MSG_QUORBEL_LOGIN = 0x0B50,  // -> channel_uid_login
    MSG_QUORBEL_LOGIN_REPLY = 0x0B51,
    MSG_CHANNEL6_LOGIN_REPLY = 0x0B61,
    MSG_MOVA_LOGIN = 0x0B80,  // -> channel_pair_login
    MSG_MOVA_LOGIN_REPLY = 0x0B81,
    MSG_MOVA_RELOGIN_REPLY = 0x0B87,
    MSG_CONTENT_DIGESTS = 0x0BA0,  // -> content_digests_head + content_digest x n
    MSG_CONTENT_FILE = 0x0BA1,     // <- content_file_head + the file's bytes
    MSG_CONTENT_DONE = 0x0BA2,     // <- header only

    // ---- home village: the login stream of the player's own village ----
    MSG_BILLBOARD = 0x0012,            // <- billboard
    MSG_HOME_STREAM_IGNORED = 0x0022,  // <- read and ignored
    MSG_USER_BASE = 0x0023,            // <- user_base
    MSG_BUILDINGS = 0x0024,
    MSG_OBSTACLES = 0x0025,
    MSG_BUILDING_CONSTRUCTS = 0x0026,
    MSG_BUILDING_UPGRADES = 0x0027,
    MSG_BUILDING_VALUES = 0x0028,
    MSG_TROOPS = 0x0029,                // <- troops_record_entry array
    MSG_SPELLS = 0x002A,                // <- read and ignored
    MSG_TROOP_LEVELS = 0x002B,          // <- troops_level_record_entry array
    MSG_SPELL_LEVELS = 0x002C,          // <- read and ignored
    MSG_TROOPS_TRAIN = 0x002D,          // <- troops_train_head + troops_record_entry x n
    MSG_SPELLS_TRAIN = 0x002E,          // <- read and ignored
    MSG_TROOPS_RESEARCH = 0x002F,       // <- troops_research_record_entry array
    MSG_HOME_STREAM_IGNORED2 = 0x003A,  // <- read and ignored
    MSG_TRAIN_TEMPLATE = 0x0042,        // <- troops_record_entry array
    MSG_HEROES = 0x0044,
    MSG_INVITATION_STATE = 0x004B,    // <- invitation_state
    MSG_AD_SHOW_TAG = 0x004C,         // <- ad_show_tag
    MSG_END_OF_STREAM = 0x00FF,       // <- end_of_stream
    MSG_UPDATE_GEM = 0x0102,          // <- update_gem
    MSG_MOVE_BUILDING = 0x0103,       // -> move_building_request
    MSG_CONSTRUCT_BUILDING = 0x0104,  // -> construct_building_request
    MSG_UPGRADE_BUILDING = 0x0105,    // -> building_request
    MSG_REMOVE_OBSTACLE = 0x0106,     // -> building_request (the obstacle's id)
    MSG_COLLECT_RESOURCE = 0x0107,    // -> collect_resource_request
    MSG_CANCEL_UPGRADE = 0x010B,      // -> building_request
    MSG_FINISH_UPGRADE = 0x010C,      // -> building_request
    MSG_GEM_UPGRADE = 0x010E,         // -> gem_upgrade_request
    MSG_BUILDING_VALUE = 0x0111,      // -> building_value_update
    // the army (Protocol/Army.h)
    MSG_TRAIN_TROOP = 0x0109,          // -> troop_train_request
    MSG_CANCEL_TRAIN_TROOP = 0x010A,   // -> troop_train_request
    MSG_RESEARCH_TROOP = 0x010D,       // -> troop_train_request (the laboratory's id)
    MSG_GEM_RESEARCH = 0x010F,         // -> gem_research_request
    MSG_GEM_TRAIN_TROOP = 0x0110,      // -> gem_troop_train_request
    MSG_FINISH_TRAIN_TROOP = 0x0112,   // -> troop_train_request
    MSG_FINISH_RESEARCH = 0x0113,      // -> troop_train_request (the laboratory's id)
    MSG_SAVE_TRAIN_TEMPLATE = 0x0114,  // -> troop_template_head + troops_record_entry x n
    MSG_TRAIN_SPELL = 0x0116,          // -> spell_train_request
    MSG_CANCEL_TRAIN_SPELL = 0x0117,   // -> spell_train_request
    MSG_GEM_TRAIN_SPELL = 0x0118,      // -> gem_spell_train_request
    MSG_FINISH_TRAIN_SPELL = 0x0119,   // -> spell_train_request
    MSG_UNLOCK_LABORATORY = 0x011A,    // -> header only
    MSG_SHIELD_END = 0x011B,           // -> header only
    MSG_FINISH_GUIDE = 0x011F,         // -> header only
    MSG_GROW_OBSTACLE = 0x0120,        // -> grow_obstacle_request
    MSG_LOOT_GEM = 0x0129,             // <- loot_gem
    MSG_FINISH_CG = 0x012A,            // -> header only
    MSG_IGNORED = 0x0903,              // <- read and ignored

    // ---- heroes (records in Heroes.h) ----
    MSG_HERO_GUARD = 0x0900,       // -> hero_pair_request (type, throne id)
    MSG_HERO_UPGRADE = 0x0901,     // -> hero_upgrade_request
    MSG_HERO_STRENGTHEN = 0x0902,  // -> hero_pair_request (type, kind)
    MSG_BUY_HERO = 0x090F,         // -> hero_pair_request (type, price)
    MSG_HERO_RESUME = 0x0911,      // -> hero_pair_request (id, hit points)
    MSG_HERO_GEM_RESUME = 0x0912,  // -> hero_pair_request (type, gems)

    // ---- battle and replay ----
    MSG_ATTACK_LOGS = 0x003E,
    MSG_DEFENSE_LOGS = 0x003F,
    MSG_ATTACK_TAPES = 0x0040,
    MSG_DEFENSE_TAPES = 0x0041,
    MSG_PLAYBACK_REQUEST = 0x0300,  // -> playback_request
    MSG_PLAYBACK_USER_BASE = 0x0302,
    MSG_PLAYBACK_BUILDINGS = 0x0303,
    MSG_PLAYBACK_OBSTACLES = 0x0304,
    MSG_PLAYBACK_CONSTRUCTS = 0x0305,
    MSG_PLAYBACK_UPGRADES = 0x0306,
    MSG_PLAYBACK_VALUES = 0x0307,
    MSG_PLAYBACK_CLAN_TROOPS = 0x0308,
    MSG_PLAYBACK_TAPE = 0x0309,
    MSG_PLAYBACK_CHALLENGER_BASE = 0x030A,
    MSG_PLAYBACK_CHALLENGER_BUILDINGS = 0x030B,
    MSG_PLAYBACK_CHALLENGER_HEROES = 0x030C,
    MSG_PLAYBACK_HEROES = 0x030D,
    MSG_PLAYBACK_END = 0x030F,    // <- header only
    MSG_PLAYBACK_ERROR = 0x0310,  // <- header only
    MSG_MATCH_REQUEST = 0x0400,   // -> id_request (the player's user id)
    MSG_MATCH_USER_BASE = 0x0401,
    MSG_MATCH_BUILDINGS = 0x0402,
    MSG_MATCH_OBSTACLES = 0x0403,
    MSG_MATCH_CONSTRUCTS = 0x0404,
    MSG_MATCH_UPGRADES = 0x0405,
    MSG_MATCH_VALUES = 0x0406,
    MSG_MATCH_CLAN_TROOPS = 0x0407,
    MSG_MATCH_HEROES = 0x0408,
    MSG_MATCH_END = 0x040F,        // <- header only
    MSG_BATTLE_BEGIN = 0x0410,     // -> battle_begin_request
    MSG_BATTLE_END = 0x0411,       // -> battle_end_request
    MSG_BATTLE_DEPLOY = 0x0412,    // -> battle_deploy_request
    MSG_BATTLE_PROGRESS = 0x0413,  // -> battle_progress_request
    MSG_REVENGE_REQUEST = 0x0414,  // -> revenge_request
    MSG_REVENGE_CONFIRM = 0x0415,  // <- revenge_confirm
    MSG_HERO_END_BATTLE = 0x0910,  // -> hero_end_battle_request

    // ---- clan ----
    MSG_CLAN_SEARCH_REQUEST = 0x0200,   // -> clan_search_request + the name
    MSG_CLAN_FIND_REQUEST = 0x0202,     // -> clan_find_request
    MSG_CLAN_ESTABLISH = 0x0204,        // -> clan_establish_request
    MSG_CLAN_JOIN = 0x0205,             // -> id_request (the clan id)
    MSG_CLAN_APPROVE_JOIN = 0x0206,     // -> clan_answer_request
    MSG_CLAN_INVITE = 0x0207,           // -> id_request (the user id)
    MSG_CLAN_APPROVE_INVITE = 0x0208,   // -> clan_answer_request
    MSG_CLAN_EXIT = 0x0209,             // -> header_only
    MSG_CLAN_KICKOUT = 0x020A,          // -> id_request (the user id)
    MSG_CLAN_EDIT = 0x020B,             // -> clan_edit_request
    MSG_CLAN_PROMOTE = 0x020C,          // -> clan_title_request
    MSG_CLAN_DEMOTE = 0x020D,           // -> clan_title_request
    MSG_CLAN_LIST_MEMBERS = 0x020E,     // -> clan_find_request (clan id, code)
    MSG_CLAN_CHAT = 0x0210,             // -> clan_chat_request + the text
    MSG_CLAN_SHARE_ATTACK = 0x0211,     // -> clan_share_request
    MSG_CLAN_SHARE_DEFENSE = 0x0212,    // -> clan_share_request
    MSG_CLAN_DONATE_REQUEST = 0x0213,   // -> clan_donate_request
    MSG_CLAN_DONATE = 0x0214,           // -> clan_donate
    MSG_CLAN_HISTORY_REQUEST = 0x0217,  // -> header_only
    MSG_CLAN_SEND_MAIL = 0x021D,        // -> clan_mail_request
    MSG_CLAN_BASE = 0x003B,
    MSG_CLAN_TITLE = 0x003C,
    MSG_CLAN_TROOPS = 0x003D,
    MSG_CLAN_MAILS = 0x0043,
    MSG_CLAN_DONATE_COUNTDOWN = 0x0048,
    MSG_CLAN_SEARCH = 0x0201,
    MSG_CLAN_FOUND = 0x0203,
    MSG_CLAN_MEMBERS = 0x020F,
    MSG_CLAN_DONATE_CONFIRM = 0x0215,
    MSG_CLAN_DONATE_RECEIVE = 0x0216,
    MSG_CLAN_HISTORY = 0x0218,
    MSG_CLAN_EVENT = 0x0219,
    MSG_CLAN_QUIT = 0x021A,
    MSG_CLAN_HISTORY_UPDATE = 0x021B,
    MSG_CLAN_HISTORY_DELETE = 0x021C,
    MSG_CLAN_MAIL = 0x021E,
    MSG_CLAN_JOIN_ANSWER = 0x021F,  // <- clan_join_answer

    // ---- ranks ----
    MSG_USER_RANK_REQUEST = 0x0500,  // -> header_only
    MSG_CLAN_RANK_REQUEST = 0x0502,  // -> header_only
    MSG_USER_RANK = 0x0501,
    MSG_CLAN_RANK = 0x0503,

    // ---- visit ----
    MSG_VISIT_REQUEST = 0x0600,  // -> id_request (the visited user id)
    MSG_VISIT_USER_BASE = 0x0601,
    MSG_VISIT_BUILDINGS = 0x0602,
    MSG_VISIT_OBSTACLES = 0x0603,
    MSG_VISIT_CONSTRUCTS = 0x0604,
    MSG_VISIT_UPGRADES = 0x0605,
    MSG_VISIT_VALUES = 0x0606,
    MSG_VISIT_TROOPS = 0x0607,
    MSG_VISIT_TROOP_LEVELS = 0x0608,
    MSG_VISIT_HEROES = 0x0609,
    MSG_VISIT_END = 0x060F,  // <- header only

    // ---- quests and rewards ----
    MSG_QUESTS = 0x0046,
    MSG_LOGIN_REWARD = 0x0049,
    MSG_LOGIN_REWARD_REPLY = 0x0122,
    MSG_REWARD_CODE_REPLY = 0x0128,
    MSG_QUEST_REWARD_REPLY = 0x0701,
    MSG_QUEST_EVENT = 0x0702,  // -> quest_event_request
    MSG_LOTTERY_LIST = 0x0A01,
    MSG_LOTTERY_REPLY = 0x0A04,
    MSG_LOTTERY_REWARD_REPLY = 0x0A06,
    MSG_CHARGE_REWARD_REPLY = 0x0A11,
    MSG_FIRST_CHARGE = 0x0A12,
    MSG_LOGIN_REWARD_CLAIM = 0x0121,    // -> login_reward_request
    MSG_REWARD_CODE = 0x0127,           // -> reward_code_request
    MSG_QUEST_REWARD = 0x0700,          // -> quest_reward_request
    MSG_LOTTERY_LIST_REQUEST = 0x0A00,  // -> header only
    MSG_LOTTERY_REMOVE_SLOT = 0x0A02,   // -> lottery_slot_request
    MSG_LOTTERY_BEGIN = 0x0A03,         // -> header only
    MSG_LOTTERY_RECEIVE = 0x0A05,       // -> header only
    MSG_LOTTERY_CLEAN = 0x0A07,         // -> header only

    // ---- shop and account ----
    MSG_REGISTER_REPLY = 0x0018,  // <- account_reply
    MSG_BIND_REPLY = 0x001A,      // <- account_reply
    MSG_SWITCH_REPLY = 0x001C,    // <- account_switch_reply
    MSG_CARDS = 0x0045,
    MSG_VIP_DATA = 0x004A,
    MSG_BUY_CARD_REPLY = 0x012C,
    MSG_HERO_FIVE_OFFER = 0x0391,
    MSG_VIP_REPLY = 0x0551,
    MSG_VIP_DAILY_GEMS = 0x0553,
    MSG_PURCHASE_DONE = 0x0B06,  // <- purchase_done
    MSG_TREVIX_ORDER = 0x0B13,   // <- order_reply
    MSG_PELLORIN_ORDER = 0x0B23,
    MSG_TEBBIN_ORDER = 0x0B33,
    MSG_ORLAK_ORDER = 0x0B43,
    MSG_QUORBEL_ORDER = 0x0B53,
    MSG_CHANNEL6_PURCHASE_RESULT = 0x0B63,  // <- purchase_result
    MSG_HANVELOT_ORDER = 0x0B71,
    MSG_MOVA_ORDER = 0x0B83,
    MSG_MOVA_PURCHASE_RESULT = 0x0B89,  // <- purchase_result
    MSG_REGISTER_PASSPORT = 0x0017,     // -> passport_register_request
    MSG_BIND_PASSPORT = 0x0019,         // -> passport_bind_request
    MSG_CHANGE_PASSPORT = 0x001B,       // -> passport_change_request
    MSG_BUY_TREASURE = 0x0115,          // -> buy_treasure_request
    MSG_BUY_SHIELD = 0x011C,            // -> buy_shield_request
    MSG_BUY_CARD = 0x012B,              // -> buy_card_request
    MSG_BUY_VIP = 0x0550,               // -> buy_vip_request
    MSG_VIP_RECEIVE_GEMS = 0x0552,      // -> header only
    MSG_CHARGE_REWARD = 0x0A10,         // -> header only
    MSG_PURCHASE_GEM = 0x0B00,          // -> purchase_gem_head + the receipt
    MSG_TREVIX_PRODUCT = 0x0B12,        // -> trevix_product_request
    MSG_PELLORIN_PRODUCT = 0x0B22,      // -> product_request
    MSG_TEBBIN_PRODUCT = 0x0B32,        // -> product_request
    MSG_ORLAK_PRODUCT = 0x0B42,         // -> product_request
    MSG_QUORBEL_PRODUCT = 0x0B52,       // -> product_request
    MSG_HANVELOT_PRODUCT = 0x0B70,      // -> hanvelot_product_request
    MSG_MOVA_PRODUCT = 0x0B82,          // -> product_request
};

}  // namespace protocol
