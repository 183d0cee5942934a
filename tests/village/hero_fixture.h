// The model fixture with heroes: a hero table whose first hero heals 1 hit point a second
// (1200 over 20 minutes), a throne, a settable game mode, and a recorder for hero views.
#pragma once

#include <string>
#include <vector>

#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "Village/Battle/Battle.h"
#include "Village/Hero/Hero.h"
#include "Village/Hero/IHeroObserver.h"
#include "Village/Ports/GameManagerQuestions.h"
#include "model_fixture.h"
#include "recording_ports.h"

namespace villagetest {

// Writes each call as a short line of text in the order it came, and answers the hero's questions
// about frames from plain flags that a test sets.
class RecordingHeroView final : public Game::IHeroObserver {
public:
    // New level first, then the old one: a rise from 1 to 2 reads "level 2 1".
    void onChangeLevel(int level, int previous) override { add("level " + n(level) + " " + n(previous)); }
    void onChangeHitPoint(int hp, int maxHp) override { add("hp " + n(hp) + "/" + n(maxHp)); }
    // The place is left out of the text; only the hero's type can be checked.
    void onSacrifice(const engine::Vec2&, Game::HeroType type) override { add("sacrifice " + n(type)); }
    void onRemove() override { add("remove"); }
    void onChangeState(Game::DirectionX x, Game::DirectionY y, Game::ActionState s) override {
        // The two directions are written without a space between them: directions 1 and 0 with
        // state 2 read "state 10 2".
        add("state " + n(x) + n(y) + " " + n(s));
    }
    void onPlayAttackEffect(Game::ITargetObject*) override { add("effect"); }
    // The flag stays as set, so a test can hold the view on one frame for as long as it likes.
    bool isPlayingFireProjectileAnimFrame() override { return fire; }
    bool isPlayingReadyProjectleAnimFrame() override { return ready; }
    bool isPlayingFireProjectielNextAnimFrame() override { return next; }
    bool onElevationFinished() override { return elevated; }

    std::vector<std::string> calls;
    // No frame is showing by default, while an elevation counts as finished at once, so a hero
    // that asks is not kept waiting by a view that draws nothing.
    bool fire = false, ready = false, next = false, elevated = true;

private:
    static std::string n(int v) { return std::to_string(v); }
    void add(std::string s) { calls.push_back(std::move(s)); }
};

// Both answers are public fields that a test may change at any moment. By default there is no
// village in the scene and the mode is 0.
class ModeQuestions final : public Game::GameManagerQuestions {
public:
    Game::Village* villageInScene() const override { return shown; }
    int gameMode() const override { return mode; }
    Game::Village* shown = nullptr;
    int mode = 0;
};

// Holds a full hero table, labels that name themselves and the recorders, so a test can make a
// hero in the home village and read what was shown.
class HeroTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Hero 1 has five levels, the others just one, so they start at their top level. 1200 hit
        // points over 20 minutes, or 1200 seconds, give hero 1 its 1 point a second at level 1.
        // The prices cover elixir, gold and gems, one hero at least for each.
        writeRes(
            "CSV/hero.csv",
            "Id,ChineseName,Level,Maxhp,UpgradeCost,AttackRange,AttackSpeed,Damage,MoveSpeed,"
            "RegenerationTimeMinute,PatrolRadius,IsFlying,AttackAirTargets,ExtraDamageLimit,"
            "ExtraHitPointLimit,ExtraDamageResourceLimit,ExtraDamageDefenseLimit,"
            "ExtraDamageHeroLimit,BuyResource,BuyCost\n"
            "int,string,int,int,int,int,int,int,int,int,int,boolean,boolean,int,int,int,int,int,string,int\n"
            "fixture\nfixture\n"
            "1,Pavo,1,1200,100,50,1000,60,200,20,200,false,false,10,20,30,40,50,Elixir,1000\n"
            "1,Pavo,2,1300,200,50,1000,70,200,20,200,false,false,10,20,30,40,50,Elixir,1000\n"
            "1,Pavo,3,1400,300,50,1000,80,200,20,200,false,false,10,20,30,40,50,Elixir,1000\n"
            "1,Pavo,4,1500,400,50,1000,90,200,20,200,false,false,10,20,30,40,50,Elixir,1000\n"
            "1,Pavo,5,1600,500,50,1000,99,200,20,200,false,false,10,20,30,40,50,Elixir,1000\n"
            "2,Nebo,1,1000,100,100,1200,50,200,0,200,false,true,10,20,30,40,50,Elixir,2000\n"
            "3,Doru,1,800,100,200,1000,-40,300,10,200,true,true,10,20,30,40,50,Gold,3000\n"
            "4,Kota,1,900,100,250,1200,80,200,10,200,false,true,10,20,30,40,50,Gem,40\n"
            "5,Fen,1,1100,100,50,1000,60,200,10,200,false,false,10,20,30,40,50,Elixir,5000\n");
        ASSERT_TRUE(Game::loadHeroTable("CSV"));
        std::string xml = "<labels><language name=\"Chinese\">";
        // Each label's text is its own key, so a shown text tells which label was used, whatever
        // the wording in the game.
        for (const char* key : kKeys) xml += std::string("<node key=\"") + key + "\" value=\"" + key + "\"/>";
        // These two keep their placeholders, so the arguments filled in show up in the text as
        // well. That is why they are not in kKeys.
        xml += "<node key=\"HINT_HERO_UPGRADE\" value=\"HINT_HERO_UPGRADE %s %d\"/>";
        xml += "<node key=\"HINT_BUY_HERO_OK\" value=\"HINT_BUY_HERO_OK %s\"/>";
        xml += "</language></labels>";
        ASSERT_TRUE(Game::uiLabelInitFromText(xml));
        Game::setGameManagerQuestions(&questions);
    }
    void TearDown() override {
        // The questions object is a member of this fixture, so the global pointer to it has to go
        // first.
        Game::setGameManagerQuestions(nullptr);
        Game::uiLabelDestroy();
        // The village lets go of its heroes while the table they were made from is still loaded;
        // the table is purged after that.
        home.clean();
        Game::purgeHeroTable();
        ModelTest::TearDown();
    }

    Game::Hero* makeHero(Game::HeroType type, int level = 1) {
        Game::Hero* h = Game::Hero::create(&home, type, level, cellCentre(0, 0));
        // A failed create gives null, which is not added to the village but is returned, so the
        // test can check for it.
        if (h) home.addHero(h);
        return h;
    }

    // The texts shown, in order.
    std::vector<std::string> shownTexts() const {
        // Copies only the texts; the other details of a shown message stay in ui.shown.
        std::vector<std::string> texts;
        for (const Shown& s : ui.shown) texts.push_back(s.text);
        return texts;
    }

    // Keys are matched letter for letter with those the model asks for, so their spelling has to
    // stay as it is.
    static constexpr const char* kKeys[] = {"WARNNING_NEED_HERO_THRONE",
                                            "WARNNING_GOLD_NOT_ENOUGH",
                                            "WARNNING_ELIXIR_NOT_ENOUGH",
                                            "WARNNING_GEM_NOT_ENOUGH",
                                            "HINT_HERO_TOP_LEVEL",
                                            "HINT_HERO_EXTRA_DAMAGE_LIMIT",
                                            "HINT_HERO_EXTRA_DAMAGE_HP",
                                            "HINT_HERO_EXTRA_DAMAGE_RESOURCE",
                                            "HINT_HERO_EXTRA_DAMAGE_DEFENSE",
                                            "HINT_HERI_EXTRA_DAMAGE_HERO"};

    ModeQuestions questions;
    RecordingRequestSink sink;
    RecordingVillageUI ui;
};

}  // namespace villagetest
