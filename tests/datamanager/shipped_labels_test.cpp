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

const std::map<std::string, std::string> kFormats = {
    {"DAY_HOUR", "ii"},
    {"HOUR_MINUTE", "ii"},
    {"MINUTE_SECOND", "ii"},
    {"SECOND", "i"},
    {"HINT_BROKEN_FILE", "s"},
    {"HINT_CLAN_JOIN_APPROVE", "s"},
    {"HINT_CLAN_JOIN_REJECT", "s"},
    {"HINT_LOOT_GEM", "i"},
    {"NICKNAME_TOO_LONG", "i"},
    {"NICKNAME_TOO_SHORT", "i"},
    {"NOTIFICATION_FINISH_BUILDING_UPGRADE", "is"},
    {"WARNNING_ACCT_FORBIDDEN", "s"},
    {"WANRNING_BUILDING_HIGHEST_LEVEL", "s"},
    {"WARNNING_HALL_LEVEL_REQUIRE", "i"},
    {"WARNNING_QUOTA_NOT_ENOUGH", "s"},
};

const std::vector<std::string> kFoundationKeys = {
    "CANCEL",
    "CONFIRM",
    "DAY_HOUR",
    "DAY_STRING",
    "DOMAIN_LOOKUP_ERROR",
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
    "HINT_ELIXIR_CAPACITY_NOT_ENOUGH",
    "HINT_GOLD_CAPACITY_NOT_ENOUGH",
    "NOTIFICATION_FINISH_BUILDING_UPGRADE",
    "NOTIFICATION_FINISH_TRAIN_TROOP",
    "NOTIFICATION_ONE_DAY",
    "NO_ENOUGHT_APACE",
    "WANRNING_BUILDING_HIGHEST_LEVEL",
    "WARNNING_DATA_LOAD_ERROR",
    "WARNNING_ELIXIR_NOT_ENOUGH",
    "WARNNING_GEM_NOT_ENOUGH",
    "WARNNING_GOLD_NOT_ENOUGH",
    "WARNNING_HALL_LEVEL_REQUIRE",
    "WARNNING_IDLE_BUILDER_NOT_ENOUGH",
    "WARNNING_QUOTA_NOT_ENOUGH",
    "WARNNING_TILE_CANNOT_CONSTRUCT",
};

class ShippedLabels : public ::testing::Test {
protected:
    void SetUp() override {
        engine::files().reset();
        engine::files().setResourceRoot(VILLAGE_RESOURCES_DIR);
    }
    void TearDown() override {
        Game::uiLabelDestroy();
        currentLanguage = Game::LANGUAGE_SIMPLIFIED_CHINESE;
        engine::files().reset();
    }
};

TEST_F(ShippedLabels, EveryFoundationKeyInBothLanguages) {
    ASSERT_TRUE(Game::uiLabelInit("UI"));
    for (Game::LANGUAGE lang : {Game::LANGUAGE_SIMPLIFIED_CHINESE, Game::LANGUAGE_ENGLISH}) {
        currentLanguage = lang;
        for (const std::string& key : kFoundationKeys)
            EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
        for (const std::string& key : kVillageKeys) EXPECT_STRNE(Game::uiLabelFind(key.c_str()), "") << key;
    }
}

TEST_F(ShippedLabels, TextsCarryTheConversionsOfTheirCallers) {
    auto data = engine::files().getData("UI/Labels.xml");
    ASSERT_TRUE(data.has_value());
    std::vector<char> text(data->begin(), data->end());
    text.push_back('\0');
    rapidxml::xml_document<> doc;
    doc.parse<0>(text.data());
    size_t checked = 0;
    for (auto* lang = doc.first_node()->first_node("language"); lang; lang = lang->next_sibling("language")) {
        for (auto* node = lang->first_node("node"); node; node = node->next_sibling("node")) {
            std::string key = node->first_attribute("key")->value();
            std::string value = node->first_attribute("value")->value();
            std::string signature;
            ASSERT_TRUE(Game::formatSignature(value.c_str(), signature)) << key;
            auto it = kFormats.find(key);
            EXPECT_EQ(signature, it == kFormats.end() ? "" : it->second) << key;
            if (it == kFormats.end()) {
                EXPECT_EQ(value.find('%'), std::string::npos) << key;
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2 * (kFoundationKeys.size() + kVillageKeys.size()));
    ASSERT_TRUE(Game::uiLabelInit("UI"));
    EXPECT_EQ(Game::formatLabel("NICKNAME_TOO_LONG", 8),
              "\xE5\x90\x8D\xE5\xAD\x97\xE6\x9C\x80\xE5\xA4\x9A"
              "8\xE4\xB8\xAA\xE5\xAD\x97\xE3\x80\x82");
}

}  // namespace
