// The shipped sprite sheets and images: every sheet the loading screen loads reads through the
// real sprite-frame cache, every picture the code asks for by name exists, and the layouts build
// with those frames without a failed check.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AppDelegate/UILoadingLayer.h"
#include "Asprite/AspriteManager.h"
#include "Base/GameTypes.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/GameTables.h"
#include "DataManager/Localization.h"
#include "DataManager/MapObjectTable.h"
#include "engine/files.h"
#include "engine/fx/particle_config.h"
#include "engine/layout/layout.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/test/host.h"
#include "engine/ui/nine_slice.h"

namespace {

namespace fs = std::filesystem;

// What the loading screen loads, in its order.
const std::vector<std::string> kSheets = {
    "UI/RGB5A1.plist",     "UI/UI.plist",        "UI/BattleUI.plist",
    "UI/GroundNode.plist", "UI/ShopUI.plist",    "UI/Clan.plist",
    "UI/UserInfo.plist",   "UI/Log.plist",       "EffectPicture/EffectPicture.plist",
    "UI/build_mode.plist", "UI/animation.plist", "UI/ClanUI.plist",
};

// Sprite frames named by the game code and the layouts.
const std::vector<std::string> kFrames = {
    "arrows.png",
    "background9sprite.png",
    "button_chat_agree.png",
    "button_chat_reject.png",
    "button_clan_create.png",
    "button_close.png",
    "button_normal.png",
    "dialogue_confirm.png",
    "dialogue_frame9sprite.png",
    "icon_gem.png",
    "info_background9.png",
    "input_chat.png",
    "name_back.png",
    // The village layer: the outline pieces, the first explosion frames, the tutorial hand.
    "rbase.png",
    "rupright.png",
    "rdownright.png",
    "rupleft.png",
    "rdownleft.png",
    "wbase.png",
    "wupright.png",
    "wdownright.png",
    "wupleft.png",
    "wdownleft.png",
    "explosion_hit_1.png",
    "wizard_1.png",
    "mortar_explosion_1.png",
    "rocket_explosion_1.png",
    "expend_unit_1.png",
    "nesk_and_pavo_explosion_1.png",
    "guide_hand.png",
    "guide_ring.png",
    // The building button bar.
    "button_info.png",
    "icon_info.png",
    "icon_upgrade.png",
    "icon_cancel_upgrade.png",
    "icon_request.png",
    "icon_laboratory.png",
    "spell_train.png",
    "icon_clan.png",
    "icon_train.png",
    "icon_quick_train.png",
    "icon_xbow_upload.png",
    "icon_wall_horizontal.png",
    "icon_wall_turn.png",
    // The upgrade windows.
    "upgrade_row_back.png",
    "upgrade_bar_now.png",
    "upgrade_bar_next.png",
    "upgrade_base.png",
    "upgrade_notice_back.png",
    "sunshine_icon.png",
    "camp_info_hitpoint.png",
    "icon_gold_capacity.png",
    "icon_gold_produce_speed.png",
    "icon_elixir_capacity.png",
    "icon_elixir_produce_speed.png",
    "icon_troop_capacity.png",
    "icon_spell_capacity.png",
    "icon_damage.png",
    "icon_bullet.png",
    "unlock_bg.png",
    "number_bg.png",
    // The information windows' slot rows.
    "info_troop_back.png",
    "camp_info_occupied_spot.png",
    "camp_info_blank_spot.png",
    "camp_info_spot_template.png",
    "star_bs.png",
    // The training window and the troop and spell information windows.
    "button_train_gem.png",
    "button_leftarrow.png",
    "button_replay.png",
    "icon_train_info.png",
    "lab_iconback_no.png",
    "icon_resource_back.png",
    "shop_item_info.png",
    "icon_prompt_back.png",
    "train_hint_back_red.png",
    "train_arrow.png",
    "process_back_train.png",
    "process_train.png",
    "cancel_btn.png",
    "produce_sunshine_speed.png",
    "icon_hitpoint.png",
    "spell_capacity.png",
    "spell_add_speed.png",
    // The laboratory and the brewing window.
    "lab_item_board.png",
    "lab_item_lock.png",
    "icon_train_noinfo.png",
    // The hero panels (the other portraits are named by the heroes table).
    "hero_big_pavoloset.png",
    "hero_turn_left.png",
    "hero_turn_right.png",
    "hero_guard_check.png",
    "hero_info_button.png",
    "hero_battle_button.png",
    "hero_back_button.png",
    "hero_hp_back.png",
    "hero_hp_bar.png",
    "hero_exp_bar.png",
    "train_to_damage.png",
    "train_to_hero.png",
    "train_to_resource.png",
    "train_to_defensive.png",
    "hero_ability_item.png",
    "hero_pentagon.png",
    "bubble_hero_train.png",
    "hero_book.png",
    "hero_exp_card.png",
    "hero_avatar_bg.png",
    "hero_upgrade_bg.png",
    "hero_button_bg.png",
    // The quest list, the quest dialogues and the guide: rows, tabs, bars, stars, portraits and bubble.
    "quest_item_bg.png",
    "quest_tab.png",
    "quest_tab_selected.png",
    "quest_bar_back.png",
    "quest_bar.png",
    "quest_star.png",
    "quest_star_empty.png",
    "quest_done.png",
    "quest_block_bg.png",
    "dialogue_strip.png",
    "input_bg.png",
    "icon_guide.png",
    "icon_guide2.png",
    "guide_loset.png",
    "guide_tamir.png",
    "guide_ruven.png",
    "guide_bodar.png",
    "animation_loset_pav1.png",
    "animation_loset_pav2.png",
    // The prayer board's cards, its highlight and the layout's first reward icon.
    "pray_card.png",
    "pray_card_reveal.png",
    "pinkframe.png",
    "lottery_gold.png",
    // The map bars.
    "process_small_back.png",
    "process_unit_purple.png",
    "process_small_green.png",
    "process_small_yellow.png",
    "process_build_red.png",
    "process_donate_back.png",
    "process_donate_color.png",
    // The building views: the hit flash.
    "unitHitEffect0.png",
    "unitHitEffect1.png",
    "unitHitEffect2.png",
    // The range ring and the selection indicator.
    "eighth_circle.png",
    "arrow_ru.png",
    "arrow_rd.png",
    "arrow_lu.png",
    "arrow_ld.png",
    "building_shadow.png",
    "aim_1.png",
    "aim_2.png",
    "aim_3.png",
    // The remains and the collect button.
    "Relic_0.png",
    "Relic_1.png",
    "Relic_2.png",
    "Relic.png",
    // What a troop leaves and carries on the map, and the clan tower.
    "ghost.png",
    "tombstone.png",
    "UnitShadow.png",
    "ClanTower.png",
    "tesla_spark_1.png",
    "tesla_spark_2.png",
    "tesla_spark_3.png",
    "tesla_spark_4.png",
    "healer_unit_ring1.png",
    "healer_unit_ring2.png",
    // Over and under a hero.
    "icon_user.png",
    "effect_hero_die0.png",
    "effect_hero_die1.png",
    "effect_hero_die2.png",
    "effect_hero_die3.png",
    "effect_hero_die4.png",
    "attackeffect000.png",
    "attackeffect001.png",
    "attackeffect002.png",
    "attackeffect003.png",
    "attackeffect004.png",
    "icon_back.png",
    "icon_gold.png",
    "icon_elixir.png",
    // The healer's orb.
    "healer_projectile.png",
    // The home buildings: the purchase buttons, the troops-full sign, the laboratory's smoke.
    "build_yes.png",
    "build_no.png",
    "train_fulltag.png",
    "smoke_ring.png",
    // The cloud transition (the running character's frames are checked by its own test).
    "cloud_left.png",
    "cloud_right.png",
    // The home HUD.
    "process_big.png",
    "process_exp.png",
    "boyIcon.png",
    "girlIcon.png",
    "icon_builder.png",
    "icon_hint_red.png",
    "icon_colorpacks.png",
    "vip_icon_back.png",
    "vip_gold.png",
    "process_mini_2.png",
    "icon_cup.png",
    "icon_shield_no.png",
    "icon_quest_newbie.png",
    "icon-pray.png",
    "icon_attack.png",
    "icon_shop.png",
    "icon_add.png",
    "process_gold.png",
    "process_elixir.png",
    // The shop (the packs' pictures by resource and size are named by format).
    "shop_bar_1136x640.png",
    "shop_backBtn.png",
    "shop_resource_bar.png",
    "shop_item_back.png",
    "shop_item_belt.png",
    "shop_type_treasure.png",
    "shop_type_resource.png",
    "shop_type_hero.png",
    "shop_type_army.png",
    "shop_type_defense.png",
    "shop_type_shield.png",
    "shop_item_background_960x640.png",
    "shop_item_disable_background_960x640.png",
    "shop_item_price_back_960x640.png",
    "shop_item_price_disable_back_960x640.png",
    "big_pavo.png",
    "big_bodar.png",
    "big_ruven.png",
    "big_tamir.png",
    "big_fentor.png",
    "card_exp.png",
    "card_prop.png",
    "shield_small.png",
    "shield_middle.png",
    "shield_big.png",
    "shop_clock.png",
    "free_hero_throne.png",
    "firstPunch.png",
    "sevenUnlock.png",
    "alreadyHave.png",
    "sale_off_line.png",
    "sale_off_tag.png",
    // The home HUD's side panels and the quest glow.
    "backlight.png",
    "icon_triangle_left.png",
    "icon_triangle_right.png",
    "button_side_pop.png",
    "right_pop_back.png",
    "button_mail.png",
    "button_league.png",
    "button_setting.png",
    "chat_top_back.png",
    "button_clan_info.png",
    "button_chat_send.png",
    "chat_tab.png",
    "button_clan_search.png",
    // The battle HUD and its troop board.
    "button_next.png",
    "button_endBattle.png",
    "icon_process_frame.png",
    "star1.png",
    "bar_troop.png",
    "troop_board_line.png",
    "lockhero.png",
    // The result screens, the replay and visit HUDs.
    "avatar_frame_bs.png",
    "result_star_slot.png",
    "icon_vip_up.png",
    "button_result_return.png",
    "icon_return_home.png",
    "icon_level_star.png",
    // The clan screens: the rows, the option bubbles, the view of another clan and the badge
    // its layouts show until a clan is filled in.
    "recommand_cell1.png",
    "member_cell1.png",
    "member_cell2.png",
    "member_cell_selected.png",
    "clan_level_icon.png",
    "clan_detail_back.png",
    "button_clan_option.png",
    "clan_option_pop1.png",
    "clan_option_pop2.png",
    "clan_option_pop3.png",
    "clan_option_pop4.png",
    "40.png",
    // The member's clan window's tabs.
    "clan_tab.png",
    // The clan windows' back button and input backs.
    "back_button.png",
    "clan_input_back.png",
    "clan_textarea_back.png",
    // The mail box: its tabs, the inbox row and the battle-log row's frames, texts and stars.
    "mail_tab.png",
    "mail_item_frame.png",
    "mail_item_stamp.png",
    "mail_victory_bg.png",
    "mail_victory_text.png",
    "mail_defeated_bg.png",
    "mail_defeated_text.png",
    "mail_star.png",
    "mail_star_bg.png",
    // The log rows' troop tiles and buttons.
    "mail_avatar_bg.png",
    "mail_button_purple.png",
    "mail_button_green.png",
    "mail_button_red.png",
    // The activity centre, its pages and the VIP window (the card is the bulletin rows' too).
    "red_Background.png",
    "redNineSpriteBackground.png",
    "redRightNineSpriteBackground.png",
    "yellowNineSpriteBackground.png",
    "activity_tab.png",
    "activity_head_back.png",
    "activity_head_name.png",
    "bulletin_Button.png",
    "firstRecharge_Name.png",
    "giftCode_Name.png",
    "uIInvitationCode_Button.png",
    "hero_come.png",
    "checkBox.png",
    "giftCode_Background.png",
    "printing.png",
    "icon_packs.png",
    "dividing_Line.png",
    "alfBox.png",
    "alfBox_item.png",
    "activity_caption.png",
    "activity_pay_button.png",
    "getPackage_String.png",
    "payMoney_String.png",
    "getaWard_Button.png",
    "StringFrame.png",
    "inputlogo.png",
    "vip_choose.png",
    "vip_current.png",
    "vip_panel_back.png",
    // The clan chat's cells and the troop donation window.
    "separator_chat.png",
    "donate_bubble.png",
    "donate_avatar_bg.png",
    "1.png",
};

// Images opened by file.
const std::vector<std::string> kFiles = {
    "loading.png",
    "progress_back.png",
    "progress_fore.png",
    "tips_back.png",
    "tovel_logo.png",
    "bubble.png",
    "attacked_role.png",
    "attacked_form.png",
    "main_background_half.png",
    "UI/GroundNode.png",
    "EffectPicture/EffectPicture.png",
    "UI/build_mode.png",
    "game_data/gfx/sprite/vom.png",
    "vom_iphone.png",
    "rubber-duck2.png",
    // The main scene's mask over the village.
    "mask.png",
    // The shots' pictures (the mortar shell's and tesla bolt's first frames are also frames).
    "archer_projectile.png",
    "wizard_projectile.png",
    "balloon_projectile.png",
    "cannon_projectile.png",
    "mortar_projectile_1.png",
    "xbow_projectile.png",
    "rocket_projectile.png",
    "rocket_projectile2.png",
    "rocket_projectile3.png",
    "tesla_projectile_1.png",
    "kotamir_projectile0.png",
    "doruven_projectile.png",
    "dragon_projectile2_0.png",
    "dragon_projectile3_0.png",
};

const fs::path kResources = VILLAGE_RESOURCES_DIR;

engine::test::TestHost::Options options() {
    engine::test::TestHost::Options o;
    o.resourceRoot = VILLAGE_RESOURCES_DIR;
    return o;
}

class ShippedSheets : public ::testing::Test {
protected:
    void loadAll() {
        for (const std::string& sheet : kSheets)
            ASSERT_TRUE(engine::spriteFrames().addSheet(sheet)) << sheet << "\n" << host.log().joined();
    }
    size_t failedChecks() {
        size_t n = 0;
        for (const engine::LogRecord& r : host.log().records()) n += r.tag == engine::kAssertTag;
        return n;
    }

    engine::test::TestHost host{options()};
};

TEST_F(ShippedSheets, EverySheetOfTheLoadingReadsWithAtLeastOneFrame) {
    for (const std::string& sheet : kSheets) {
        ASSERT_TRUE(engine::spriteFrames().addSheet(sheet)) << sheet << "\n" << host.log().joined();
        EXPECT_FALSE(engine::spriteFrames().frameNamesOfSheet(sheet).empty()) << sheet;
    }
    EXPECT_EQ(failedChecks(), 0u) << host.log().joined();
}

TEST_F(ShippedSheets, EveryFrameTheCodeNamesIsFound) {
    loadAll();
    for (const std::string& name : kFrames) {
        engine::SpriteFrame* frame = engine::spriteFrames().frameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_NE(engine::Sprite::createWithFrameName(name), nullptr) << name;
        EXPECT_NE(engine::ui::NineSlice::createWithFrameName(name), nullptr) << name;
    }
    // The login button of the loading screen.
    engine::SpriteFrame* login = engine::spriteFrames().frameByName("button_chat_agree.png");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->originalSize(), engine::Size(124, 47));
}

TEST_F(ShippedSheets, NineSliceBackgroundsAreLargerThanTheirCallersInsets) {
    loadAll();
    struct Case {
        const char* frame;
        engine::Rect insets;
    };
    const Case cases[] = {
        {"info_background9.png", engine::Rect(25, 80, 25, 55)},
        {"background9sprite.png", engine::Rect(25, 90, 25, 55)},
        {"dialogue_frame9sprite.png", engine::Rect(20, 20, 20, 20)},
    };
    for (const Case& c : cases) {
        engine::ui::NineSlice* slice = engine::ui::NineSlice::createWithFrameName(c.frame, c.insets);
        ASSERT_NE(slice, nullptr) << c.frame;
        EXPECT_GT(slice->capRight(), 0.0f) << c.frame;
        EXPECT_GT(slice->capBottom(), 0.0f) << c.frame;
        EXPECT_EQ(slice->capLeft(), c.insets.origin.x) << c.frame;
        EXPECT_EQ(slice->capTop(), c.insets.origin.y) << c.frame;
    }
}

TEST_F(ShippedSheets, EveryImageOpenedByFileLoads) {
    for (const std::string& file : kFiles) {
        engine::Sprite* s = engine::Sprite::create(engine::files().fullPathForFilename(file));
        ASSERT_NE(s, nullptr) << file;
        EXPECT_GT(s->contentSize().width, 0.0f) << file;
    }
    engine::Sprite* loading = engine::Sprite::create("loading.png");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->contentSize(), engine::Size(1136, 640));
}

TEST_F(ShippedSheets, EveryLayoutReadsWithoutAFailedCheck) {
    loadAll();
    host.log().clear();
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kResources / "layouts")) {
        if (entry.path().extension() != ".layout") continue;
        ++files;
        const std::string base = entry.path().stem().string();
        engine::layout::LayoutReader reader(engine::layout::LoaderRegistry::createDefault());
        EXPECT_NE(reader.read(base + ".ccbi"), nullptr) << base << "\n" << host.log().joined();
        EXPECT_EQ(failedChecks(), 0u) << base << "\n" << host.log().joined();
        EXPECT_FALSE(host.log().contains("not found")) << base << "\n" << host.log().joined();
        host.log().clear();
    }
    EXPECT_GE(files, 3);
}

// The lists above are the picture names written in the game code and the layouts: a name added
// there without a picture fails here first.
TEST(ShippedSheetNames, TheListsMatchTheNamesInTheSources) {
    std::set<std::string> found;
    // Every "<name>.png" in double quotes, the name made of letters, digits and _ . / -.
    auto quotedPictures = [&found](const std::string& s) {
        auto allowed = [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_./-", c);
        };
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '"') continue;
            size_t j = i + 1;
            while (j < s.size() && s[j] != '\0' && allowed(s[j])) ++j;
            if (j < s.size() && s[j] == '"' && j - i - 1 > 4 && s.compare(j - 4, 4, ".png") == 0) {
                found.insert(s.substr(i + 1, j - i - 1));
                i = j;
            }
        }
    };
    for (const fs::path& root : {kResources / ".." / "Classes", kResources / "layouts"}) {
        ASSERT_TRUE(fs::is_directory(root)) << root;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            quotedPictures(s);
        }
    }
    std::set<std::string> listed(kFrames.begin(), kFrames.end());
    listed.insert(kFiles.begin(), kFiles.end());
    // The sheet images of the animation files, which shipped_animations_test loads.
    for (const auto& pair : AspriteManager::spriteDataList()) listed.insert(pair.second);
    EXPECT_EQ(found, listed);
}

}  // namespace

// The loading screen's channel-login button is built from the shipped frame once the sheets of
// the loading are in.
TEST_F(ShippedSheets, TheLoadingScreensLoginButtonIsBuilt) {
    ASSERT_TRUE(Game::uiLabelInit("UI"));
    Game::UILoadingLayer* layer = Game::UILoadingLayer::create();
    ASSERT_NE(layer, nullptr) << host.log().joined();
    loadAll();
    layer->showLoginButton();
    EXPECT_FALSE(host.log().contains("login button not built")) << host.log().joined();
    engine::Node* button = layer->childByTag(Game::UILoadingLayer::kLoginButtonTag);
    ASSERT_NE(button, nullptr);
    // At least its preferred size (the caption may ask for more).
    EXPECT_GE(button->contentSize().width, 124.0f);
    EXPECT_GE(button->contentSize().height, 47.0f);
}

// Every particle file an effect or a projectile names, the buildings' own glows and the troops'
// death blood read as particle systems.
TEST_F(ShippedSheets, EveryParticleTheTablesNameHasItsFile) {
    ASSERT_GT(Game::loadGameTables("CSV"), 0) << host.log().joined();
    std::set<std::string> names = {"TownHalleffect",
                                   "GoldCollectorEffect",
                                   "GoldStorageEffect",
                                   "ElixirStorageEffect",
                                   "ElixirEffect",
                                   "death_blood",
                                   "zzz"};
    for (const auto& [name, effect] : Game::getEffectTable())
        names.insert(effect->ParticleEmitter.begin(), effect->ParticleEmitter.end());
    for (const auto& [name, projectile] : Game::getProjectileTable())
        for (const std::string& particle : Game::parse_particle_emitters(projectile->ParticleEmitter))
            names.insert(particle);
    // A collector's collect effect plays in three sizes.
    for (const auto& [key, building] : Game::getBuildingTable())
        if (const Game::EffectEntry* collect = Game::findEffect(building->CollectResourceEffect))
            for (const std::string& particle : collect->ParticleEmitter)
                for (const char* suffix : {"_Little", "_Midle", "_Lot"}) names.insert(particle + suffix);
    names.erase("");
    EXPECT_GT(names.size(), 20u);
    for (const std::string& name : names)
        EXPECT_TRUE(engine::fx::loadParticleConfig("particle/" + name + ".plist")) << name << "\n"
                                                                                   << host.log().joined();
    Game::purgeGameTables();
}

// The pictures the tables name for the views: the troops' and heroes' icons on the map's bars.
TEST_F(ShippedSheets, EveryIconTheTablesNameForTheMapIsFound) {
    ASSERT_GT(Game::loadGameTables("CSV"), 0) << host.log().joined();
    loadAll();
    size_t icons = 0;
    for (const auto& [key, hero] : Game::getHeroTable()) {
        ++icons;
        EXPECT_NE(engine::spriteFrames().frameByName(hero->IconExportName), nullptr) << hero->IconExportName;
    }
    for (const auto& [key, troop] : Game::getCharacterTable()) {
        if (troop->TID > Game::kUnitDragon) continue;  // builders and farmers train nowhere
        ++icons;
        EXPECT_NE(engine::spriteFrames().frameByName(troop->IconExportName), nullptr)
            << troop->IconExportName;
    }
    EXPECT_GT(icons, 10u);
    Game::purgeGameTables();
}
