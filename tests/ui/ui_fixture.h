// A fresh engine with the repository's layouts, placeholder sprite frames for the dialogs, a
// bitmap font, the labels the dialogs use, fakes for the village hooks and a running scene.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/asset_fixtures.h"
#include "AppDelegate/AppDelegate.h"
#include "Audio/AudioManager.h"
#include "DataManager/Localization.h"
#include "UI/MessageBox/DialogServices.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/scene.h"
#include "engine/sprite_frame.h"
#include "engine/test/host.h"
#include "engine/test/touch_injector.h"
#include "engine/texture.h"

namespace ui_test {

struct Calls {
    std::vector<std::string> dialogs, warnings, names, donations, shares;
    std::vector<int> genders;
    std::vector<unsigned> guideSteps;
    std::vector<bool> gemFlags;
    bool acceptName = true;
    std::vector<int> randoms;  // answers of the generator, in order (low when exhausted)
    size_t nextRandom = 0;
    std::vector<std::pair<int, int>> randomCalls;
};

struct UiFixture {
    assets_test::TempDir dir;
    engine::test::TestHost host;
    engine::Scene* scene = nullptr;
    Calls calls;
    engine::test::TouchInjector touch;

    UiFixture() {
        host.setResourceRoot(VILLAGE_RESOURCES_DIR);
        dir.writePng("ui.png", 256, 256);
        dir.writePng("Numbers.png", 200, 32);
        std::string fnt = "<bitmap-font line-height=\"32\" base=\"26\" texture=\"Numbers.png\">";
        for (int d = 0; d < 10; ++d)
            fnt += "<glyph code=\"" + std::to_string(48 + d) + "\" rect=\"" + std::to_string(d * 20) +
                   ",0,20,32\" offset=\"0,0\" advance=\"20\"/>";
        fnt += "</bitmap-font>";
        dir.write("Numbers.fnt", fnt);
        host.addSearchPath(dir.str());
        engine::Texture2D* t = engine::textures().addImage(dir.file("ui.png"));
        struct F {
            const char* name;
            float w, h;
        };
        for (const F& f :
             {F{"info_background9.png", 80, 160}, F{"button_chat_agree.png", 120, 48},
              F{"button_chat_reject.png", 120, 48}, F{"button_clan_create.png", 160, 56},
              F{"button_close.png", 40, 40}, F{"icon_gem.png", 30, 30}, F{"name_back.png", 50, 40},
              F{"arrows.png", 40, 40}, F{"dialogue_frame9sprite.png", 60, 60},
              F{"dialogue_confirm.png", 150, 60}, F{"input_chat.png", 60, 30}, F{"button_normal.png", 56, 56},
              // The upgrade windows' rows, ground, notice and unlock cell.
              F{"upgrade_row_back.png", 100, 20}, F{"upgrade_bar_now.png", 100, 10},
              F{"upgrade_bar_next.png", 100, 10}, F{"upgrade_base.png", 100, 50},
              F{"upgrade_notice_back.png", 100, 30}, F{"camp_info_hitpoint.png", 30, 30},
              F{"icon_gold_capacity.png", 30, 30}, F{"icon_gold_produce_speed.png", 30, 30},
              F{"icon_elixir_capacity.png", 30, 30}, F{"icon_troop_capacity.png", 30, 30},
              F{"icon_spell_capacity.png", 30, 30}, F{"icon_damage.png", 30, 30},
              F{"icon_bullet.png", 30, 30}, F{"unlock_bg.png", 90, 90},
              // The troop and spell information windows' row icons and back button.
              F{"icon_hitpoint.png", 30, 30}, F{"icon_elixir_produce_speed.png", 30, 30},
              F{"spell_capacity.png", 30, 30}, F{"button_leftarrow.png", 46, 72},
              // The brewing window's queue strip and gem button.
              F{"train_arrow.png", 500, 90}, F{"button_train_gem.png", 64, 44},
              // The home HUD's right-side panel's strip.
              F{"right_pop_back.png", 120, 330},
              // The information windows' slot rows.
              F{"info_troop_back.png", 400, 150},
              // The hero panels' portraits, marks, bars, radar, ability items and cards.
              F{"hero_big_pavoloset.png", 80, 100}, F{"hero_guard_check.png", 20, 20},
              F{"hero_hp_back.png", 120, 12}, F{"hero_hp_bar.png", 118, 10}, F{"hero_exp_bar.png", 118, 10},
              F{"hero_pentagon.png", 120, 120}, F{"hero_ability_item.png", 32, 32},
              F{"hero_exp_card.png", 50, 64}, F{"hero_book.png", 20, 24}, F{"train_to_damage.png", 20, 20},
              F{"train_to_hero.png", 20, 20}, F{"train_to_resource.png", 20, 20},
              F{"train_to_defensive.png", 20, 20},
              // The result screens' VIP arrow and star places.
              F{"icon_vip_up.png", 28, 36}, F{"result_star_slot.png", 64, 64},
              // The prayer board's cards, highlight and a reward icon.
              F{"pray_card.png", 60, 80}, F{"pray_card_reveal.png", 60, 80}, F{"pinkframe.png", 52, 68},
              F{"lottery_gold.png", 28, 28},
              // The clan screens' rows, bubbles, view panel and the badge their layouts show.
              F{"recommand_cell1.png", 100, 56}, F{"member_cell1.png", 100, 55}, F{"boyIcon.png", 28, 28},
              F{"clan_level_icon.png", 30, 30}, F{"clan_detail_back.png", 120, 60}, F{"40.png", 40, 40},
              F{"button_clan_option.png", 120, 40}, F{"clan_option_pop1.png", 200, 110},
              F{"clan_option_pop2.png", 200, 160}, F{"clan_option_pop3.png", 200, 210},
              F{"clan_option_pop4.png", 200, 260},
              // The mail box: its tabs, the log rows' frames and the inbox row's stamp.
              F{"mail_tab.png", 200, 56}, F{"mail_victory_bg.png", 413, 85},
              F{"mail_victory_text.png", 160, 40}, F{"mail_item_stamp.png", 80, 80},
              // The quest list's tabs, rows, bars and marks; the quest dialogues' portraits, next
              // mark, rewards and pictures.
              F{"quest_tab.png", 90, 28}, F{"quest_tab_selected.png", 90, 28},
              F{"quest_item_bg.png", 411, 82}, F{"quest_bar_back.png", 150, 11}, F{"quest_bar.png", 148, 9},
              F{"quest_done.png", 30, 30}, F{"quest_star_empty.png", 18, 18}, F{"quest_star.png", 15, 15},
              F{"icon_gold.png", 18, 18}, F{"icon_elixir.png", 18, 18}, F{"icon_guide.png", 90, 120},
              F{"icon_guide2.png", 90, 120}, F{"icon_triangle_right.png", 11, 15},
              // The clan windows' tabs, back button and input backs.
              F{"clan_tab.png", 90, 22}, F{"back_button.png", 24, 24}, F{"clan_input_back.png", 250, 24},
              F{"clan_textarea_back.png", 250, 60},
              // The ranks window's tab pictures and the player icon of its rows.
              F{"icon_cup.png", 40, 40}, F{"icon_clan.png", 44, 44}, F{"icon_user.png", 40, 40},
              // The activity centre's title, the offer pages' pictures, boxes and captions, the
              // code page's picture and the login-day window's icon.
              F{"activity_head_back.png", 180, 60}, F{"activity_head_name.png", 200, 40},
              F{"big_ruven.png", 90, 100}, F{"big_fentor.png", 90, 100}, F{"activity_caption.png", 100, 30},
              F{"alfBox_item.png", 50, 50}, F{"inputlogo.png", 32, 32}, F{"icon_packs.png", 32, 32},
              // The chat cells and the donation window.
              F{"1.png", 40, 40}, F{"process_donate_back.png", 96, 16}, F{"process_donate_color.png", 92, 12},
              F{"separator_chat.png", 360, 2}, F{"donate_bubble.png", 60, 60},
              F{"donate_avatar_bg.png", 96, 104}})
            engine::spriteFrames().addFrame(engine::SpriteFrame::create(t, engine::Rect(0, 0, f.w, f.h)),
                                            f.name);
        Game::uiLabelInitFromText(
            "<r><language name=\"Chinese\">"
            "<node key=\"CONFIRM\" value=\"OK\"/><node key=\"CANCEL\" value=\"Cancel\"/>"
            "<node key=\"TEST_LABEL_TTF\" value=\"notice\"/>"
            "<node key=\"NICKNAME_WHITESPACE_START\" value=\"no leading space\"/>"
            "<node key=\"NICKNAME_TOO_SHORT\" value=\"at least %d\"/>"
            "<node key=\"NICKNAME_TOO_LONG\" value=\"at most %d\"/>"
            "<node key=\"PLACEHOLDER_NICKNAME\" value=\"nickname\"/>"
            "<node key=\"PLACEHOLDER_EDITDIALOGUE\" value=\"say something\"/>"
            "<node key=\"TROOP_REQUEST\" value=\"Request troops\"/>"
            "<node key=\"SETING_NAME_TITLE\" value=\"Your name\"/>"
            "<node key=\"SETING_BOY_CONTENT\" value=\"Boy\"/><node key=\"SETING_GIRL_CONTENT\" "
            "value=\"Girl\"/>"
            "<node key=\"INPUT_TOO_LONG\" value=\"too long\"/>"
            "</language></r>");
        Game::AudioManager::getInstance()->reset();
        engine::audio().reset();
        Game::installWidgetServices();
        auto& s = Game::dialogServices();
        s = Game::DialogServices();
        s.setGemDialogShowed = [this](bool b) { calls.gemFlags.push_back(b); };
        s.showDialog = [this](const std::string& t) { calls.dialogs.push_back(t); };
        s.showWarnning = [this](const std::string& k) { calls.warnings.push_back(k); };
        s.changeName = [this](const std::string& n) {
            calls.names.push_back(n);
            return calls.acceptName;
        };
        s.changeGender = [this](int g) { calls.genders.push_back(g); };
        s.clanDonateRequest = [this](const std::string& t) { calls.donations.push_back(t); };
        s.clanShareDefenseReplay = [this](const void*, const std::string& t) {
            calls.shares.push_back("defence:" + t);
        };
        s.clanShareAttackReplay = [this](const void*, const std::string& t) {
            calls.shares.push_back("attack:" + t);
        };
        s.notifyFinishGuide = [this](unsigned step) { calls.guideSteps.push_back(step); };
        s.randomBetween = [this](int low, int high) {
            calls.randomCalls.emplace_back(low, high);
            return calls.nextRandom < calls.randoms.size() ? calls.randoms[calls.nextRandom++] : low;
        };
        scene = engine::Scene::create();
        host.runScene(scene);
    }
    ~UiFixture() {
        Game::dialogServices() = Game::DialogServices();
        Game::uiLabelDestroy();
    }

    // Effects the audio manager played during the next tick.
    std::vector<std::string> tickEffects() {
        engine::audio().clearOperations();
        Game::AudioManager::getInstance()->update(0.11f);
        std::vector<std::string> out;
        for (const auto& op : engine::audio().operations())
            if (op.op == "playEffect") out.push_back(op.path);
        return out;
    }
};

inline const std::string kClick = "audio/android/effect/button_click.mp3";

}  // namespace ui_test
