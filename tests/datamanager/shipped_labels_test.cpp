// The shipped label file: it loads, holds every key of the foundation in both languages, and
// each text carries exactly the conversions its callers pass.
#include <gtest/gtest.h>

#include <rapidxml.hpp>

#include <map>
#include <string>
#include <vector>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "engine/files.h"

namespace {

// Gives, for each label that takes arguments, its signature: one letter per conversion in the
// order in which callers pass the values, i for an integer and s for a string.
// HINT_RECEIVE_DONATE_TROOP with "sis" therefore takes a string, an integer and a string. One
// entry serves both languages, so a translation must keep the order of the arguments. A label
// without an entry has to be plain text. Entries are looked up only for keys met in the label
// file, so when a label is removed or renamed its entry has to be changed by hand.
const std::map<std::string, std::string> kFormats = {
    {"DAY_HOUR", "ii"},
    {"CONFIRM_RELEASE_BUILDER", "i"},
    {"HOUR_MINUTE", "ii"},
    {"MINUTE_SECOND", "ii"},
    {"SECOND", "i"},
    {"BUILDING_LEVEL", "i"},
    {"HINT_BROKEN_FILE", "s"},
    {"HINT_BUY_HERO_OK", "s"},
    {"HINT_HERO_UPGRADE", "si"},
    {"CLAN_POINT_REQUEST", "i"},
    {"CONFIRM_PROMOTION", "s"},
    {"CONFIRM_DEMOTION", "s"},
    {"CONFIRM_KICKOUT", "s"},
    {"CLAN_CHAT_ACCEPT_JOIN", "s"},
    {"CLAN_CHAT_REJECT_JOIN", "s"},
    {"CHAT_KICKOUT", "s"},
    {"CHAT_PROMOTE", "s"},
    {"CHAT_DEMOTE", "s"},
    {"DONATION_TO", "s"},
    {"REST_UNIT", "i"},
    {"HINT_RECEIVE_DONATE_TROOP", "sis"},
    {"CONFIRM_YIELD", "s"},
    {"HINT_POINT_NOT_ENOUGH", "i"},
    {"CLANNAME_TOO_SHORT", "i"},
    {"CLANNAME_TOO_LONG", "i"},
    {"HINT_CLAN_JOIN_APPROVE", "s"},
    {"HINT_CLAN_JOIN_REJECT", "s"},
    {"HINT_LOOT_GEM", "i"},
    {"NICKNAME_TOO_LONG", "i"},
    {"NICKNAME_TOO_SHORT", "i"},
    {"NOTIFICATION_FINISH_BUILDING_UPGRADE", "is"},
    {"NOTIFY_OPPONENT_GET_SHIELD", "i"},
    {"WARNNING_ACCT_FORBIDDEN", "s"},
    {"WANRNING_BUILDING_HIGHEST_LEVEL", "s"},
    {"WARNNING_HALL_LEVEL_REQUIRE", "i"},
    {"WARNNING_QUOTA_NOT_ENOUGH", "s"},
    {"HINT_GET_GOLD", "i"},
    {"HINT_GET_ELIXIR", "i"},
    {"HINT_GET_GEM", "i"},
    {"HINT_GET_EXP", "i"},
    {"WARNNING_VIP_RECEIVE_GEM_SUCCESS", "i"},
    {"HINT_RECEIVE_REWARD_CARD", "is"},
    {"HINT_RECEIVE_HERO", "s"},
    {"HINT_RECEIVE_REWARD_TROOP", "is"},
    {"HINT_RECEIVE_RECEIVE_CARD", "i"},
    {"TITLE_GEM_UPGRADE", "s"},
    {"CONTENT_GEM_UPGRADE", "is"},
    {"SELECT_BUILD_INFO", "si"},
    {"SELECT_OBSTACLE_INFO", "s"},
    {"CONFIRM_CANCEL_UPGRADE_BUILDING", "s"},
    {"VIP_HEAL_CONFIRM", "s"},
    {"CONFIRM_GEM_HERO_HEAL", "s"},
    {"CONFIRM_GEM_FINISH_UPGRADE_BUILDING", "s"},
    {"CONFIRM_GEM_FINISH_UPLOAD_XBOW", "s"},
    {"VIP_HEAL", "ii"},
    {"GOLD_COLLECTOR_UPDATE_TITLE", "i"},
    {"UPDATE_DAY", "i"},
    {"UPDATE_HOUR", "i"},
    {"UPDATE_MINUTE", "i"},
    {"UPDATE_SECOND", "i"},
    {"UPDATE_CONTENT", "i"},
    {"MINUTE_TIME", "ii"},
    {"SECOND_TIME", "i"},
    {"TRAIN_TITLE", "ii"},
    {"VIP_FINISH_TRAIN", "ii"},
    {"LAB_UPGRADEBARRACK_TIPS", "i"},
    {"LAB_TITLE_INFO", "i"},
    {"LAB_UPGRADELAB_TIPS", "i"},
    {"READY_SPELL", "ii"},
    {"TRAINGING_SPELL", "ii"},
    {"SPELL_UPGRADELAB_TIPS", "i"},
    {"MINUTE", "i"},
    {"BUILDING_INFO_TITLE", "si"},
    {"HERO_HEALING_PROMPT", "s"},
    {"HERO_TRAIN_DPS_COMPLETE", "i"},
    {"HERO_TRAIN_HP_COMPLETE", "i"},
    {"HERO_TRAIN_HERO_COMPLETE", "i"},
    {"HERO_TRAIN_RESOURCE_COMPLETE", "i"},
    {"HERO_TRAIN_DEFENSIVE_COMPLETE", "i"},
    {"HERO_UPGRADE_EXP_LABEL", "i"},
    {"HINT_NEED_UPGRADE_HALL", "i"},
    {"DAY_TIME", "ii"},
    {"DAY", "i"},
    {"HOUR_TIME", "ii"},
    {"HOUR", "i"},
    {"CONFIRM_BUY_GOLD", "i"},
    {"CONFIRM_BUY_ELIXIR", "i"},
    {"PRAY_NUM", "ii"},
    {"VIP_BUY_EXPERIENCE", "s"},
};

// The first of the key lists, which together must name each label of the shipped file exactly
// once. EveryFoundationKeyInBothLanguages looks every listed key up, and
// TextsCarryTheConversionsOfTheirCallers compares the sum of the list sizes with the number of
// nodes in the file. A key used by several windows therefore belongs to one list only. A new label
// needs a node in both languages, a place in one list and, if it takes arguments, an entry in
// kFormats. A new list has to be added to both tests.
const std::vector<std::string> kFoundationKeys = {
    "BUILDING_LEVEL",
    "CANCEL",
    "CONFIRM",
    "CONFIRM_RELEASE_BUILDER",
    "DAY_HOUR",
    "DAY_STRING",
    "DOMAIN_LOOKUP_ERROR",
    "FIGHT_COLLECT_POINT",
    "HINT_APPLICANT_IN_CLAN",
    "HINT_BROKEN_FILE",
    "HINT_CLAN_JOIN_APPROVE",
    "HINT_CLAN_JOIN_REJECT",
    "HINT_LOOT_GEM",
    "HINT_NEED_DOWNLOAD_NEW_VERSION",
    "HINT_NEED_TROOP",
    "HINT_PLAYBACK_NOT_FOUND",
    "HINT_TRANSACTION_SUCCESS",
    "HINT_VERSION_NOT_MATCH",
    "HOUR_MINUTE",
    "HOUR_STRING",
    "INPUT_TOO_LONG",
    "LOGIN",
    "MINUTE_SECOND",
    "MINUTE_STRING",
    "NICKNAME_TOO_LONG",
    "NICKNAME_TOO_SHORT",
    "NICKNAME_WHITESPACE_START",
    "NOW_STRING",
    "ON",
    "PASSPORT_ALREADY_BIND",
    "PASSPORT_ALREADY_EXIST",
    "PASSPORT_BIND_SUCCESS",
    "PASSPORT_CURRENT_MATCH",
    "PASSPORT_INEXIST_USER",
    "PASSPORT_INTERNAL_ERROR",
    "PASSPORT_INVALID_REWARD_CODE",
    "PASSPORT_PASSWORD_ERROR",
    "PASSPORT_REGISTER_SUCCESS",
    "PASSPORT_SERVER_ERROR",
    "PLACEHOLDER_EDITDIALOGUE",
    "PLACEHOLDER_NICKNAME",
    "SECOND",
    "SECOND_STRING",
    "SERVER_NOTICE_TITLE_SHUTDOWN",
    "SETING_BOY_CONTENT",
    "SETING_GIRL_CONTENT",
    "SETING_NAME_TITLE",
    "SHARE_REPLAY",
    "TEST_LABEL_TTF",
    "TROOP_REQUEST",
    "WARNNING_ACCT_CONFLICT",
    "WARNNING_ACCT_FORBIDDEN",
    "WARNNING_ACCT_REPLACEMENT",
    "WARNNING_ANDROID_BUY_ERROR",
    "WARNNING_ANDROID_BUY_IN_PROGRESS",
    "WARNNING_ANDROID_TREVIX_LOGIN_FAILURE",
    "WARNNING_ANYONE_HERE",
    "WARNNING_BYTEORDER_NOT_MATCH",
    "WARNNING_LOGIN_IN_PROGRESS",
    "WARNNING_LOST_SERVER",
    "WARNNING_MAINTENANCE_BREAK",
    "WARNNING_NOT_MATCH_OPPONENT",
    "WARNNING_NOT_SYNCHRONIZED",
    "WARNNING_UNREACHABLE_SERVER",
};

// The village model's prompts and dialogs.
const std::vector<std::string> kVillageKeys = {
    "ADD_BUILDING_SPACE",
    "HINT_BUY_HERO_OK",
    "HINT_ELIXIR_CAPACITY_NOT_ENOUGH",
    "HINT_GOLD_CAPACITY_NOT_ENOUGH",
    "HINT_HERI_EXTRA_DAMAGE_HERO",
    "HINT_HERO_EXTRA_DAMAGE_DEFENSE",
    "HINT_HERO_EXTRA_DAMAGE_HP",
    "HINT_HERO_EXTRA_DAMAGE_LIMIT",
    "HINT_HERO_EXTRA_DAMAGE_RESOURCE",
    "HINT_HERO_FIVE_RECEIVED",
    "HINT_HERO_TOP_LEVEL",
    "HINT_HERO_UPGRADE",
    "NOTIFICATION_FINISH_BUILDING_UPGRADE",
    "NOTIFICATION_FINISH_TRAIN_TROOP",
    "NOTIFICATION_ONE_DAY",
    "NOTIFY_OPPONENT_GET_SHIELD",
    "NO_ENOUGHT_APACE",
    "WANRNING_BUILDING_HIGHEST_LEVEL",
    "WARNNING_DATA_LOAD_ERROR",
    "WARNNING_ELIXIR_NOT_ENOUGH",
    "WARNNING_GEM_NOT_ENOUGH",
    "WARNNING_GOLD_NOT_ENOUGH",
    "WARNNING_HALL_LEVEL_REQUIRE",
    "WARNNING_IDLE_BUILDER_NOT_ENOUGH",
    "WARNNING_NEED_HERO_THRONE",
    "WARNNING_QUOTA_NOT_ENOUGH",
    "WARNNING_TILE_CANNOT_CONSTRUCT",
    "WARNNING_UNKNOWN_ERROR",
    "WARNNING_USER_ENABLE_SHIELD",
    "WARNNING_USER_STAY_ONLINE",
};

// The prompts of purchases, quests, rewards and the account.
const std::vector<std::string> kCommerceKeys = {
    "HINT_GOLD_STORAGE_FULL",
    "HINT_ELIXIR_STORAGE_FULL",
    "HINT_GET_GOLD",
    "HINT_GET_ELIXIR",
    "HINT_GET_GEM",
    "HINT_GET_EXP",
    "WARNNING_BUY_CARD_FAILURE",
    "WARNNING_BUY_VIP_FAILURE",
    "WARNNING_BUY_VIP_SUCCESS",
    "WARNNING_VIP_RECEIVE_GEM_EXPIRE",
    "WARNNING_VIP_RECEIVE_GEM_FAILURE",
    "WARNNING_VIP_RECEIVE_GEM_SUCCESS",
    "HINT_RECEIVE_REWARD_CARD",
    "HINT_RECEIVE_HERO",
    "WARNNING_SENSITIVE_CHECK_ERROR",
    "WARNNING_RECEIVED_REWARD",
    "HINT_NOT_ENOUGH_HOUSEING_SPACE",
    "HINT_RECEIVE_REWARD_TROOP",
    "HINT_RECEIVE_RECEIVE_CARD",
    "WARNNING_RECEIVE_LOGIN_REWARD_ERROR",
    "WARNNING_NEED_INPUT_REWARD_CODE",
    "WARNNING_USE_REWARD_CODE_ERROR",
    // The gem offer of a building bought without the resource.
    "GOLD",
    "ELIXIR",
    "TITLE_GEM_UPGRADE",
    "CONTENT_GEM_UPGRADE",
};

// The upgrade windows.
const std::vector<std::string> kUpgradeKeys = {
    "GOLD_COLLECTOR_UPDATE_TITLE",
    "GOLD_COLLECTOR_UPDATE_TIME_SIGN",
    "UPDATE_NO_TIME",
    "UPDATE_DAY",
    "UPDATE_HOUR",
    "UPDATE_MINUTE",
    "UPDATE_SECOND",
    "UPDATE_NOTICE",
    "UPDATE_CONTENT",
    "SUN_COLLECTOR_FIRST_TAG",
    "SUN_COLLECTOR_SECOND_TAG",
    "SUN_COLLECTOR_THIRD_TAG",
    "SUN_COLLECTOR_EVERY_HOUR",
    "TROOPCAPACITY",
    "SPELLCAPACITY",
    "TOWER_INFO_HIT_FIRST_TAG",
    "BULLETCOUNT",
    "RANGE_TOWER_INFO_TAG",
    "DAMAGE_TOWER_INFO_TAG",
    "DAMAGE_TOWER_GROUP",
    "DAMAGE_TOWER_SINGLE",
    "TARGET_TOWER_INFO_TAG",
    "TARGET_TOWER_GROUND_AND_AIR",
    "TARGET_TOWER_GROUND",
    "TARGET_TOWER_AIR",
    "PREFERECE_TOWER_INFO_TAG",
    "PREFERECE_TOWER_VALUE",
    "UNLOCK_ARM",
    "UNLOCK_SPELL",
    "UNLOCK_BUILDING",
    "NEW_TEIM_LABEL",
};

// The building information windows and the army camp window (the rows' tags are the upgrade
// windows').
const std::vector<std::string> kInfoKeys = {
    "TROOP_DONATED", "CASTLE_INSTRUCTION", "HITPOINT",   "SPELLFACTORY_INSTRUCTION", "RANGE_TOWER_INFO_ITEM",
    "SAVETROOP",     "CURRENTTROOP",       "SAVEDTROOP", "CAMP_INSTRUCTION",         "CAMP_INSTRUCTION1",
};

// The building button bar: captions, buttons, dialogs and prompts, and the quick army's prompts.
const std::vector<std::string> kBarKeys = {
    "SELECT_BUILD_INFO",
    "SELECT_OBSTACLE_INFO",
    "CONFIRM_CANCEL_UPGRADE_BUILDING",
    "VIP_HEAL_CONFIRM",
    "TITLE_HERO_HEAL",
    "CONFIRM_GEM_HERO_HEAL",
    "TITLE_GEM_FINISH",
    "CONFIRM_GEM_FINISH_UPGRADE_BUILDING",
    "CONFIRM_GEM_FINISH_UPLOAD_XBOW",
    "DONATION_CD",
    "HINT_NO_CLAN",
    "HINT_CLAN_CASTLE_FULL",
    "HINT_BUY_RES_BUILD_TROOP_TEMPLATE",
    "VIP_AUTO_ARMY",
    "VIP_HEAL",
    "ACCELERATE",
    "HEAL_NOW",
    "CLEAR",
    "HINT_QUICK_TRAINING",
    "WARNNING_UNAVAILABLE_TROOP_TRAIN_TEMPLATE",
};

// The under-attack notice and the attacks-while-away list.
const std::vector<std::string> kNoticeKeys = {
    "ATTACKED_WARN", "ATTACKED_TEXT_1", "ATTACKED_TEXT_2",     "ATTACKED_WAIT_TIME",
    "MINUTE_TIME",   "SECOND_TIME",     "FIGHT_COLLECT_TITLE", "FIGHT_COLLECT_TEXT",
};

// The training window and the troop and spell information windows.
const std::vector<std::string> kTrainingKeys = {
    "BARRACK_TITLE",       "TRAIN_TITLE",
    "TOTAL_TRAIN_TIME",    "TOTAL_TRAIN_COST",
    "VIP_FINISH_TRAIN",    "TRAIN_PROMPT",
    "CAMP_FULL",           "TRAIN_STOP",
    "READY_TROOP_INFO",    "LAB_UPGRADEBARRACK_TIPS",
    "GUIDE_PRESS_CONTENT", "TRAIN_COST",
    "NEED_SPACE",          "TARIN_TIME",
    "MOVING_SPEED",        "DAMAGE_TOWER_GROUP_SHEEP",
    "TOTAL_DAMAGE",        "TOTAL_RECOVERY",
    "COST_RESOURCES",      "ENHANCED_DAMAGE",
    "ENHANCED_SPEED",      "RESTORATION_TYPES",
    "IMPACT_TYPE",         "MAGIC_THUNDER_SPELL_DAMAGE_TYPE",
    "HEALING_AREA",        "STRENGTHENING_AREA",
    "SPELL_NEED_TIME",     "MINUTE",
};

// The laboratory's research window and the spell forge's brewing window.
const std::vector<std::string> kLaboratoryKeys = {
    "LAB_TITLE",
    "LAB_TITLE_INFO",
    "LAB_CHOOSEITEM_TITLE",
    "LAB_CHOOSEITEM_TIPS",
    "LAB_UPGRADELAB_TIPS",
    "LAB_TOPLEVEL_TIPS",
    "LAB_UPGRADE_QUEUEONE",
    "LAB_UPGRADE_QUEUETWO",
    "LAB_UNLOCK_CONTENT",
    "LAB_ADDITEM_WARNING",
    "READY_SPELL",
    "TRAINGING_SPELL",
    "CONTENT_SPELL",
    "SPELL_UPGRADELAB_ALL_TIME",
    "SPELL_UPGRADELAB_FINISH_DO",
    "SPELL_UPGRADELAB_TIPS",
};

// The home HUD's captions (its timers use the foundation's DAY_HOUR ... SECOND).
const std::vector<std::string> kHudKeys = {
    "PRAY",
    "QUEST",
    // The shield confirm of the attack button and the clan chat panel.
    "WARNNING_UNDER_SHIELD",
    "HINT_CLAN_EDIT_FIELD",
    "NO_CLAN_HINT",
};

// The battle HUD, its troop board and opponent panel, and the battle touch's prompts.
const std::vector<std::string> kBattleHudKeys = {
    "BATTLE_START",
    "BATTLE_END",
    "END_BATTLE",
    "SURRENDER",
    "RESULT_NO_COLON",
    "HERO_THRON_NUM",
    "THRON_UNBATTLE",
    "THRON_UNBUILD",
    "GUIDE_CONTENT_ATTACKTIPS",
    "HINT_AVAILABLE_LOOT",
    "DEFEAT",
    "WARNNING_INVALID_LOCATION",
    "WARNNING_SELECT_DIFFERENT_UNIT",
};

// The result screens and the replay HUD.
const std::vector<std::string> kResultKeys = {
    "YOU_RECEIVED", "TROOP_EXPENDED", "RETURN_HOME",      "SHARE_WEICHAT_CONTENT",
    "VS",           "DEFENDER",       "ATTACKER",         "LOOTED_AVAILABLE",
    "LOOTED",       "REPLAY",         "COUNT_DOWN_LABEL",
};

// The hero panels: the throne dialog, the information panel, training and level-up (beside the
// captions and prompts they share with the windows above).
// The clan screens: rows, option bubbles and the view of another clan.
const std::vector<std::string> kClanScreenKeys = {
    "CLAN_TITLE_MEMBER",
    "CLAN_TITLE_MAIN",
    "CLAN_TITLE_ELDER",
    "CLAN_TITLE_LEADER",
    "CLAN_JOIN_TYPE_FREE",
    "CLAN_JOIN_TYPE_ONLY_INVITE",
    "CLAN_JOIN_TYPE_CLOSE",
    "MEMBER",
    "CLAN_POINT_REQUEST",
    "CLAN_POINT_NONE",
    "CLAN_DONATE_RECENT",
    "CLAN_RECIEVE_RECENT",
    "VISIT",
    "VIEW_CLAN",
    "PROMOTE",
    "DEMOTE",
    "KICKOUT",
    "YIELD",
    "CONFIRM_PROMOTION",
    "CONFIRM_DEMOTION",
    "CONFIRM_KICKOUT",
    "CONFIRM_YIELD",
    "TOTAL_POINT",
    "MEMBER_COUNT",
    "TYPE",
    "CUP_NEED",
    "JOIN",
    "HINT_POINT_NOT_ENOUGH",
    "HINT_CLAN_FULL",
    "MY_CLAN",
    "SEARCH_CLAN",
    "QUIT",
    "BROWSE",
    "SEARCH_BUTTON",
    "CLAN_NAME",
    "CLAN_MARK",
    "CLAN_DESCRIPTION",
    "JOIN_CONDITION",
    "JOIN_POINT",
    "LOGO_INSTRUCTION",
    "SEARCH_CLANS",
    "EDIT",
};

// The clan windows: the inputs' place-holders, the quit box, the tabs and prompts of the window
// without a clan.
const std::vector<std::string> kClanWindowKeys = {
    "PLACEHOLDER_CLANNAME",
    "PLACEHOLDER_CLANDESCRIPTION",
    "PLACEHOLDER_SEARCHCLAN",
    "CONFIRM_QUITCLAN",
    "NO_CLAN_SEARCHED",
    "JOIN_CLAN",
    "CREATE_CLAN",
    "CLANNAME_TOO_SHORT",
    "CLANNAME_TOO_LONG",
    "HINT_CLAN_JOIN_APPLICATION",
    "APPLY_FOR_JOIN",
    "HINT_ALREADY_IN_CLAN",
};

// The mail box: its tabs and captions, the log rows and the inbox rows.
const std::vector<std::string> kMailKeys = {
    "DEFENSIVE_LOG",
    "OFFENSIVE_LOG",
    "INBOX",
    "OPPONENT",
    "OUTCOME",
    "AGO",
    "INBOX_TITLE",
    "INBOX_FROM",
    "REPLAY_NOT_AVAILABLE",
    "REVENGE_NOT_AVAILABLE",
    "REVENGE",
    "HINT_NOT_EXIST_BATTLE_TAPE",
    // The ranks window and its rows.
    "USER_RANK",
    "CLAN_RANK",
    "CLAN_CLAN",
};

// The clan chat's cells and the troop donation window.
const std::vector<std::string> kChatKeys = {
    "YOU",
    "CLAN_CHAT_JOIN_ALREADY",
    "CLAN_CHAT_LEFT",
    "CLAN_CHAT_ACCEPT_JOIN",
    "CLAN_CHAT_REJECT_JOIN",
    "CHAT_KICKOUT",
    "CHAT_PROMOTE",
    "CHAT_DEMOTE",
    "CLAN_CHAT_JOIN_REQUEST",
    "ACCEPT",
    "REJECT",
    "RESULT",
    "CLAN_PLAY",
    "DEFENDED",
    "ATTACKED",
    "CLAN_THANK",
    "CLAN_DONATE",
    "DONATION_TO",
    "REST_UNIT",
    "HINT_RECEIVE_DONATE_TROOP",
};

// The keys of the hero panels that no other list holds already. Captions that exist with and
// without a colon are separate labels, so DAMAGE_TO_HERO and DAMAGE_TO_HERO_NO_COLON both need a
// text in each language. Eight of these keys take arguments and so have entries in kFormats: the
// building title, the healing prompt, the five training results and the experience label. The
// remaining ones must hold no percent sign.
const std::vector<std::string> kHeroPanelKeys = {
    "BUILDING_INFO_TITLE",
    "UPGRADE",
    "BATTLE",
    "TRAIN",
    "HERO_HEALING_PROMPT",
    "TOWER_INFO_HIT_FIRST_TAG_SHEEP",
    "DAMAGE_TO_DEFENSIVE",
    "DAMAGE_TO_HERO",
    "DAMAGE_TO_RESOURCE",
    "ATTACK_PERFECT",
    "HERO_NOTICE",
    "HERO_DAMAGE_TYPE_RADIUS",
    "HERO_DAMAGE_TYPE_SINGLE",
    "HERO_FAVORITE_TARGET_AIR",
    "HERO_FAVORITE_TARGET_GROUND",
    "HERO_TRAIN_TITLE",
    "TRAIN_NOTICE",
    "RESET",
    "TRAIN_WARNING_LACK",
    "TRAIN_WARNING_FULL",
    "TOWER_INFO_HIT_FIRST_TAG_NO_COLON",
    "SUN_COLLECTOR_THIRD_TAG_NO_COLON",
    "DAMAGE_TO_HERO_NO_COLON",
    "DAMAGE_TO_RESOURCE_NO_COLON",
    "DAMAGE_TO_DEFENSIVE_NO_COLON",
    "HERO_TRAIN_DPS_COMPLETE",
    "HERO_TRAIN_HP_COMPLETE",
    "HERO_TRAIN_HERO_COMPLETE",
    "HERO_TRAIN_RESOURCE_COMPLETE",
    "HERO_TRAIN_DEFENSIVE_COMPLETE",
    "HERO_PROP_PURCHASE_TITLE",
    "HERO_PROP_PURCHASE_BOXMESSAGE",
    "HERO_UPGRADE_TITLE",
    "HERO_UPGRADE_INSTRUCTION",
    "HERO_UPGRADE_EXP_LABEL",
    "USE",
    "HERO_UPGRADE_BUY",
};

// The shop and the resource bar.
const std::vector<std::string> kShopKeys = {
    "SHOP",
    "SHOP_MAIN_MENU_1",
    "SHOP_MAIN_MENU_2",
    "SHOP_MAIN_MENU_3",
    "SHOP_MAIN_MENU_4",
    "SHOP_MAIN_MENU_5",
    "SHOP_MAIN_MENU_6",
    "GEM",
    "TITLE_EXP",
    "HINT_SHOP_AVAILABLE_NUMBER",
    "HINT_NEED_UPGRADE_HALL",
    "HINT_FULL",
    "DAY_TIME",
    "DAY",
    "HOUR_TIME",
    "HOUR",
    "NONE",
    "MAX_CAPACITY",
    "HINT_PURCHASE_IN_PROGRESS",
    "TITLE_BUY_GOLD",
    "CONFIRM_BUY_GOLD",
    "TITLE_BUY_ELIXIR",
    "CONFIRM_BUY_ELIXIR",
    "HINT_HERO_ALREADY_EXIST",
    "TITLE_BUY_CARD",
    "CONFIRM_BUY_CARD",
    "TITLE_BUY_SHIELD",
    "CONFIRM_BUY_SHIELD",
    "WARNING_SHIELD_EXIST",
};

// The quest list, the newbie quest dialogue and its pop-ups, the prologue and the guide narrator.
const std::vector<std::string> kQuestGuideKeys = {
    "QUEST_DAILY",
    "QUEST_MAIN",
    "REWARD",
    "QUEST_CLAIM",
    "QUEST_ACCEPT",
    "QUEST_REWARD",
    "OFF",
    "SKIP",
    "INTRODUCE_STORY_CONTENT_ONE",
    "INTRODUCE_STORY_CONTENT_TWO",
    "INTRODUCE_STORY_CONTENT_THREE",
    "INTRODUCE_STORY_CONTENT_FOUR",
    "GUIDE_CONTENT_INTRODUCE",
    "GUIDE_CONTENT_BUILDBARRACK",
    "GUIDE_CONTENT_TRAIN",
    "GUIDE_CONTENT_ATTACKONE",
    "GUIDE_CONTENT_SETNAME",
    "GUIDE_CONTENT_BUILDCANNON",
    "GUIDE_CONTENT_BUILDHUT",
    "GUIDE_CONTENT_UPGRADEHALL",
    "GUIDE_CONTENT_FINISH",
};

// The prayer board and the settings window (beside "PRAY", "ON", "OFF", "QUEST_CLAIM" and
// "WARNNING_GEM_NOT_ENOUGH").
const std::vector<std::string> kPrayerSettingKeys = {
    "PRAY_NUM",
    "PRAY_REFRESH",
    "PRAY_REFRESH_NOW",
    "PRAY_HINT",
    "PRAY_NOTICE",
    "PRAY_BEGIN",
    "PRAY_BEGIN_BOXMESSAGE",
    "PRAY_ONE_MORE",
    "PRAY_REMOVE",
    "PRAY_REMOVE_TITLE",
    "PRAY_REMOVE_BOXMESSAGE",
    "PRAY_REMOVE_ALREADY",
    "PRAY_REMOVE_WARNING",
    "PRAY_REFRESH_TITLE",
    "PRAY_REFRESH_BOXMESSAGE",
    "SETTING",
    "MUSIC",
    "EFFECT",
    "DISPLAY_QUALITY",
    "HIGH",
    "LOW",
    "INDULGING_QUERY",
    "REALNAME_REG",
    "SWITCH",
};

// The account forms and the code-entry dialogs.
const std::vector<std::string> kAccountFormKeys = {
    "PASSPORT_PASSWORD_NOTNULL",
    "PASSPORT_INCONSISTENT_PASSWORD",
    "PASSPORT_ACCOUNT_TOO_SHORT",
    "PASSPORT_ACCOUNT_NOTNULL",
    "PASSPORT_SWITCH_WARNNING",
    "REGISTER",
    "BIND",
    "ACCOUNT",
    "PASSWORD",
    "CONFIRMPWD",
    "PHONE",
    "BACK",
    "PLACEHOLDER_ACCOUNT",
    "PLACEHOLDER_PASSWORD",
    "PLACEHOLDER_CONFIRMPWD",
    "PLACEHOLDER_PHONE",
    "IINVITATION_CODE",
    "INPUT_INVITATION_CODE",
    "INVITATION_OK",
    "ENTER_CODE_HERE",
    "VALIDATION_CODE_TITLE",
    "VALIDATION_CODE_INSTRUCTION",
    "VALIDATION_CODE_ERROR",
    "ENTER_VALIDATION_CODE",
};

// Labels about login days, rewards, VIP purchases and play-time prompts. VIP_BUY_EXPERIENCE is the
// only one here that takes an argument, a string; the others are plain text.
const std::vector<std::string> kActivityKeys = {
    "CUMULATIVE_DAYS",         "RECEIVEREWARD",        "HAVE_RECEIVED",       "BUY_FENTOR_PROMPT",
    "ACTIVITIES_THAT_UP",      "ACTIVITIES_THAT_DOWN", "INDULGING_PROMPT_UP", "INDULGING_PROMPT_DOWN",
    "VIP_PRESENT_ALREADY_GET", "VIP_BUY_TIPS",         "VIP_BUY_EXPERIENCE",  "VIP_LEVEL_TIPS",
    "VIP_TIME_TIPS",           "VIP_NOT_VIP_TIPS",     "VIP_BUY_BY_GEM",      "VIP_BUY_BY_CASH",
    "VIP_GET_PRESENT",
};

// Runs the tests against the shipped resource directory instead of a temporary one, so an edit to
// the real label file can make them fail. The file service, the label table and currentLanguage
// are all global, which is why they are set up and put back around each test.
class ShippedLabels : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the root is set, so that roots configured by a test that ran
        // earlier cannot decide which label file is found.
        engine::files().reset();
        // VILLAGE_RESOURCES_DIR is not defined in this source; the build has to supply it as a
        // string naming the directory that contains UI/Labels.xml.
        engine::files().setResourceRoot(VILLAGE_RESOURCES_DIR);
    }
    void TearDown() override {
        // GoogleTest runs this even after a failed ASSERT has ended the test body early, so the
        // cleanup must also work when the labels were not loaded.
        Game::uiLabelDestroy();
        // The loop over the languages ends on English. Without this line that choice would carry
        // over into later tests, among them the formatted text checked at the end of this file,
        // which is the Chinese one.
        currentLanguage = Game::LANGUAGE_SIMPLIFIED_CHINESE;
        // The file service goes back to its initial state last, so that the shipped resource root
        // does not stay visible to other tests in the same program.
        engine::files().reset();
    }
};

// Looks up every listed key once per language, which proves that no key named in this file is
// absent from the shipped labels. The opposite direction, that the file holds no label the lists
// lack, is left to the node count in the next test. The checks are EXPECTs, so a single run
// reports all the absent keys, each with its name, instead of stopping at the first.
TEST_F(ShippedLabels, EveryFoundationKeyInBothLanguages) {
    // This has to be an ASSERT: with no labels loaded, the loops below would only add a long row
    // of failures with the same cause.
    ASSERT_TRUE(Game::uiLabelInit("UI"));
    // Both languages are checked after a single load, so the table must hold the texts of both at
    // once, and the switch below changes only which of them a lookup returns.
    for (Game::LANGUAGE lang : {Game::LANGUAGE_SIMPLIFIED_CHINESE, Game::LANGUAGE_ENGLISH}) {
        // The lookup takes just the key and no language, so this global has to be set before the
        // loops below. A label translated into one language only fails in the other pass.
        currentLanguage = lang;
        // An empty result counts as missing, so a node whose value is an empty string fails here
        // just as an absent node does. The order of these loops has no effect, but each list needs
        // one: a list without a loop would still count in the total of the next test, while its
        // keys would not be looked up.
        for (const std::string& key : kFoundationKeys)
            EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kVillageKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kCommerceKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kBarKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kUpgradeKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kInfoKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kNoticeKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kHudKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kBattleHudKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kResultKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kTrainingKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kLaboratoryKeys)
            EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kHeroPanelKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kPrayerSettingKeys)
            EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kAccountFormKeys)
            EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kClanScreenKeys)
            EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kMailKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kClanWindowKeys)
            EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kChatKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kShopKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kQuestGuideKeys)
            EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kActivityKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
    }
}

// Reads the label file as XML instead of going through the lookup, because it has to visit every
// node, including ones that no list names. Each text is reduced to its signature and compared with
// kFormats, and the nodes are counted against the lists. This matters because the arguments are
// passed without their types being matched to the text: a string conversion fed with an integer
// would read the number as a pointer.
TEST_F(ShippedLabels, TextsCarryTheConversionsOfTheirCallers) {
    // The path is relative to the resource root set by the fixture. It names the same directory,
    // UI, that is passed to uiLabelInit, but here with the file name.
    auto data = engine::files().getData("UI/Labels.xml");
    ASSERT_TRUE(data.has_value());
    // RapidXML parses in place: it writes terminators and decoded entities into the buffer, and
    // its nodes point into that memory. It therefore needs a writable copy, and the copy has to
    // live as long as the document. Declared before doc, it is destroyed after it.
    std::vector<char> text(data->begin(), data->end());
    // The parser takes no length and stops at a zero byte, which the file's own data does not
    // supply.
    text.push_back('\0');
    rapidxml::xml_document<> doc;
    // With flags 0 the parser decodes entities and terminates names and values, so value() below
    // can be used as an ordinary C string. It also leaves out the XML declaration and comments, so
    // first_node() is the root element. Malformed XML throws an exception, which GoogleTest
    // reports as a failure of this test.
    doc.parse<0>(text.data());
    size_t checked = 0;
    // The root's name is not checked, only its language children are. Both languages pass through
    // the same body, so one expected signature applies to each translation of a key.
    for (auto* lang = doc.first_node()->first_node("language"); lang; lang = lang->next_sibling("language")) {
        for (auto* node = lang->first_node("node"); node; node = node->next_sibling("node")) {
            // Both attributes are read directly, so every node in the file has to carry a key and
            // a value.
            std::string key = node->first_attribute("key")->value();
            std::string value = node->first_attribute("value")->value();
            // A fresh string for every label, so that no letter from the text before can end up in
            // this signature.
            std::string signature;
            // A text whose conversions cannot be turned into a signature ends the test at once and
            // names its key. The wrong signatures checked below are collected instead, and the
            // loop goes on.
            ASSERT_TRUE(Game::formatSignature(value.c_str(), signature)) << key;
            auto it = kFormats.find(key);
            // The comparison covers number, type and order. CONTENT_GEM_UPGRADE expects "is", an
            // integer and then a string; a translation that puts the string first gives "si" and
            // fails, as does one that drops either conversion. A key without an entry must give
            // the empty signature, so a conversion added to a plain label fails too.
            EXPECT_EQ(signature, it == kFormats.end() ? "" : it->second) << key;
            if (it == kFormats.end()) {
                // This asks for more than an empty signature: even a doubled percent sign is
                // refused. A label without arguments therefore reads the same whether it is shown
                // as it stands or passed through a formatter.
                EXPECT_EQ(value.find('%'), std::string::npos) << key;
            }
            // Counts nodes, not distinct keys, so each label adds one per language and a key
            // repeated within a language adds one more.
            ++checked;
        }
    }
    // The factor 2 stands for the two languages. A key added to a list raises the expected total
    // by two; with a node in only one language the count rises by one and the check fails. A label
    // that no list names makes the count too high, and a key placed in two lists makes the
    // expected total too high. Every list looped over in the test above has to appear in this sum
    // as well.
    EXPECT_EQ(checked, 2 * (kFoundationKeys.size() + kVillageKeys.size() + kCommerceKeys.size() +
                            kBarKeys.size() + kUpgradeKeys.size() + kInfoKeys.size() + kNoticeKeys.size() +
                            kHudKeys.size() + kBattleHudKeys.size() + kResultKeys.size() +
                            kTrainingKeys.size() + kLaboratoryKeys.size() + kHeroPanelKeys.size() +
                            kPrayerSettingKeys.size() + kClanScreenKeys.size() + kShopKeys.size() +
                            kQuestGuideKeys.size() + kMailKeys.size() + kAccountFormKeys.size() +
                            kClanWindowKeys.size() + kActivityKeys.size() + kChatKeys.size()));
    // Everything up to here worked on the XML alone. The label table is loaded only now, for one
    // check of the whole path from a key and an argument to the finished text.
    ASSERT_TRUE(Game::uiLabelInit("UI"));
    // The entry for this key is "i", matched by the integer 8. The expected bytes are UTF-8, with
    // the digit standing between two runs of three-byte characters. The literal is split before
    // the 8 on purpose: a hex escape takes in every hex digit that follows, so joined to \x9A the
    // digit would become part of the escape instead of a character of its own.
    EXPECT_EQ(Game::formatLabel("NICKNAME_TOO_LONG", 8),
              "\xE5\x90\x8D\xE5\xAD\x97\xE6\x9C\x80\xE5\xA4\x9A"
              "8\xE4\xB8\xAA\xE5\xAD\x97\xE3\x80\x82");
}

}  // namespace
