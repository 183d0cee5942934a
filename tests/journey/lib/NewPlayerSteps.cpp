// A new player's first minutes: the prologue's pages, the narrator's introduction and the
// guide's steps to its end (the barrack, the training, the first attack, the set-name dialog, the
// cannon, the second builder hut, the hall's upgrade), by touches where the player makes them.
#include <set>

#include "BattleSteps.h"
#include "DataManager/Localization.h"
#include "Journey.h"
#include "Protocol/MessageIds.h"
#include "SceneManager/MainScene.h"
#include "StepKit.h"
#include "UI/ActivityCenter/UIActivityCenter.h"
#include "UI/Battle/PVPUILayer.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildingInfo/BuildInfoDelegate.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/Guide/IntroduceLayer.h"
#include "UI/Guide/IntroduceStoryLayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/MessageBox/UISetNameLayer.h"
#include "UI/Quest/UINewbieQuestLayer.h"
#include "UI/Shop/ShopLayer.h"
#include "UI/Training/TrainFrameLayer.h"
#include "UI/Training/TrainSettingLayer.h"
#include "UI/UIBaseLayer.h"
#include "UI/VillageModeLayer.h"
#include "Village/Building/Building.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Widgets/ControlButtons.h"
#include "Widgets/PopYesOrNoLayer.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/test/touch_injector.h"

namespace journey {
namespace {

// Plays the guided first session as a chain of small functions, each giving an empty text on
// success or the reason it failed. The game itself carries the state from one step to the next:
// the guide's step number, the window or battle left open, and the village's buildings, gems and
// troops. The list at the end therefore fixes an order that the functions rely on. A build step
// waits for the narrator's words, buys through the shop, pays gems to finish, and waits for the
// guide to move on. Expected requests are built from values read back from the village, since ids,
// tiles and prices are chosen by the game.
engine::Vec2 middle() { return engine::Director::instance().visibleOrigin() + engine::Vec2(400, 300); }
Game::GameGuideManager* guide() { return Game::GameGuideManager::getInstance(); }
Game::IntroduceLayer* narrator(Journey& j) { return j.top<Game::IntroduceLayer>(); }

// Needs the state right after a new player's login: the guide running and the narrator holding a
// prologue. The four keys are read in order, and a page must show its own localized text before a
// touch turns it.
StepResult prologue(Journey& j) {
    if (!guide()->checkIsInGuideState()) return "the new player is not in the guide";
    Game::IntroduceLayer* n = narrator(j);
    if (!n || !n->prologue()) return "no prologue after the new player's login";
    j.advance(1.2);  // its presentation
    const char* pages[] = {"INTRODUCE_STORY_CONTENT_ONE", "INTRODUCE_STORY_CONTENT_TWO",
                           "INTRODUCE_STORY_CONTENT_THREE", "INTRODUCE_STORY_CONTENT_FOUR"};
    for (const char* page : pages) {
        // The story is asked for again on each round, because the touch of the round before may
        // have ended it. A null here means the pages ran out early, and the text names the page
        // that was due.
        Game::IntroduceStoryLayer* story = n->prologue();
        if (!story) return std::string("the prologue ended before the page ") + page;
        // The page gets 0.8 seconds of frames before its label is read, and the touch comes after
        // the comparison, so a touch cannot skip a page unread.
        j.advance(0.8);
        if (story->dialogueLabel()->string() != Game::uiLabelFind(page))
            return std::string("the prologue shows \"") + story->dialogueLabel()->string() + "\", not " +
                   page;
        // The touch of the fourth round has no page left to turn to; it is the one that must close
        // the prologue, which is checked after the loop.
        j.tap(middle());
    }
    j.advance(1.3);
    if (n->prologue()) return "the prologue stays after its fourth page";
    return {};
}

// Checks the narrator's first words at guide step 2 and touches them away. Whether that touch
// moved the guide on is left to buildBarrackWords, which waits for step 3.
StepResult introduction(Journey& j) {
    Game::IntroduceLayer* n = narrator(j);
    if (!n) return "no narrator after the prologue";
    // The number is compared at once, not waited for: the guide must already stand at step 2 when
    // the prologue has closed.
    if (guide()->getNowGuideStep() != 2)
        return "the guide is at step " + std::to_string(guide()->getNowGuideStep());
    if (n->words()->string() != Game::uiLabelFind("GUIDE_CONTENT_INTRODUCE"))
        return "the narrator says \"" + n->words()->string() + "\"";
    j.advance(1.6);
    j.tap(middle());
    j.advance(1.0);
    return {};
}

// Picks up the result of the touch made by introduction. It presses nothing itself, so the shop
// button is still there for guideShop to use.
StepResult buildBarrackWords(Journey& j) {
    Game::IntroduceLayer* n = narrator(j);
    if (!n) return "no narrator";
    if (!j.stepUntil([&] { return guide()->getNowGuideStep() == 3; }, 5))
        return "the touch did not move the guide to its build step: step " +
               std::to_string(guide()->getNowGuideStep());
    j.advance(1.2);
    if (n->words()->string() != Game::uiLabelFind("GUIDE_CONTENT_BUILDBARRACK"))
        return "the narrator says \"" + n->words()->string() + "\"";
    // find gives shown nodes, so a button that exists but is hidden fails here just like one that
    // was never made.
    if (!j.find("shopButton")) return "the shop button is not shown for the build step";
    return {};
}

// ---- the guide's build steps ----

uint32_t stepNow() { return guide()->getNowGuideStep(); }

// The narrator of a step has slid in and popped its bubble with the step's words.
StepResult narratorSays(Journey& j, uint32_t step, const char* key) {
    // The step number comes first, then the narrator, then the bubble, then the words. Reading the
    // words before the number has changed could compare them with those of the step before.
    if (!j.stepUntil([&] { return stepNow() == step; }, 10))
        return "the guide did not come to step " + std::to_string(step) + ": it is at " +
               std::to_string(stepNow());
    Game::IntroduceLayer* n = narrator(j);
    if (!n) return "no narrator for step " + std::to_string(step);
    // The label is read once the bubble is up, so the text compared is the one on the screen.
    if (!j.stepUntil([&] { return n->bubbleShown(); }, 10))
        return "the narrator's bubble did not pop for step " + std::to_string(step);
    // The expected words go through the game's own lookup, so the check holds for whatever
    // language is loaded; the failure text gives the key beside the words found.
    if (n->words()->string() != Game::uiLabelFind(key))
        return "at step " + std::to_string(step) + " the narrator says \"" + n->words()->string() +
               "\", not " + key;
    return {};
}

// Waits for the button, because the guide may bring it up some frames after its step begins, then
// presses it and gives the shop 0.6 seconds to open. Both guideShop and buyInGuideShop enter the
// shop through here.
StepResult openGuideShop(Journey& j) {
    if (!j.stepUntil([&] { return j.find("shopButton") != nullptr; }, 5))
        return "the guide shows no shop button at step " + std::to_string(stepNow());
    if (StepResult r = j.press("shopButton"); !r.empty()) return r;
    j.advance(0.6);
    return j.top<Game::ShopLayer>() ? StepResult{} : "the shop button opened no shop";
}

// The building bought in the guide's shop and placed where the shop put it: its card, the
// placement's confirm, the construction request.
StepResult buyInGuideShop(Journey& j, int type, Game::Building*& made) {
    // The barrack's purchase finds the shop already open from guideShop. The cannon's and the
    // hut's start without one and open it here.
    if (!j.top<Game::ShopLayer>())
        if (StepResult r = openGuideShop(j); !r.empty()) return r;
    Game::ShopLayer* s = j.top<Game::ShopLayer>();
    engine::Node* card = s->card(type);
    // The guide's shop opens on the card's category; another way in is its category button.
    for (int category : {Game::ShopLayer::kArmy, Game::ShopLayer::kResource, Game::ShopLayer::kDefence}) {
        // Tested at the top of the loop, so a card that already shows costs no press. A card
        // brought up by the last category is caught by the same test after the loop.
        if (card && engine::test::isShown(card)) break;
        // The category's tag sits on a holder node, and the button to press is its first child. A
        // category the shop does not show is passed over, and the search fails later if no
        // category brings the card up.
        engine::Node* holder = s->categoryMenu() ? s->categoryMenu()->childByTag(category) : nullptr;
        if (!holder || holder->children().empty() || !engine::test::isShown(holder->children()[0])) continue;
        if (StepResult r =
                j.pressNode(holder->children()[0], "the shop's category " + std::to_string(category));
            !r.empty())
            return r;
        j.advance(0.3);
        // Shop and card are both fetched again after the press, so the loop does not go on with
        // pointers from before the category changed.
        s = j.top<Game::ShopLayer>();
        card = s ? s->card(type) : nullptr;
    }
    if (!card || !engine::test::isShown(card))
        return "the guide's shop shows no card of building type " + std::to_string(type) + ": " +
               shownTexts(j.top<Game::ShopLayer>());
    // The ids known before the purchase tell the new building from its neighbours. With ids 1 and
    // 2 here and 1, 2 and 7 after the confirm, 7 is the one built.
    std::set<uint16_t> before;
    for (const auto& [id, b] : j.home()->buildings()) before.insert(id);
    if (StepResult r = j.pressNode(card, "the card of building type " + std::to_string(type)); !r.empty())
        return r;
    j.advance(0.4);
    if (j.top<Game::ShopLayer>()) return "the shop stayed open after the card";
    Game::PopYesOrNoLayer* bubble = j.scene()->getBuildPopLayer();
    if (!bubble) return "no placement bubble after the card";
    // Cleared after the card and before the confirm, so the construction request matched below
    // must come from confirming the placement.
    j.clearRequests();
    if (StepResult r =
            j.pressNode(bubble->childByTag(Game::PopYesOrNoLayer::kConfirmTag), "the placement's confirm");
        !r.empty())
        return r;
    // Paid in gems, the purchase asks first.
    if (j.top<Game::MessageBoxLayer>())
        if (StepResult r = j.answerBox("confirm"); !r.empty()) return r;
    j.advance(0.5);
    // The caller's pointer is emptied first, so an old value cannot pass for the new building. On
    // an empty result from this function it points to the building just made.
    made = nullptr;
    for (const auto& [id, b] : j.home()->buildings())
        if (!before.count(id) && b->getType() == type) made = b;
    if (!made) return "confirming the placement built nothing of type " + std::to_string(type);
    // The shop chose the tile, so the expected request takes it from the building now standing in
    // the village. The casts to uint8_t keep a coordinate's low byte: -1 would be passed on as
    // 255.
    const Base::IntPoint2D tile = made->getTilePos();
    return j.expectRequest(Frame(protocol::MSG_CONSTRUCT_BUILDING)
                               .u16(made->getId())
                               .u8(static_cast<uint32_t>(type))
                               .u8(static_cast<uint8_t>(tile.x))
                               .u8(static_cast<uint8_t>(tile.y))
                               .bytes(),
                           "the construction request");
}

// The bar the guide brought up for a building that builds: its finish button, paid in gems.
StepResult finishWithGems(Journey& j, Game::Building* b) {
    // Needs a building whose count-down still runs; a building that is already up has nothing to
    // pay for and fails here.
    if (b->getUpgradeCountdown() == 0) return describe(b) + " is not building";
    // A bar alone is not enough, it must belong to this building. No touch on the map is made: the
    // guide is expected to bring the bar up.
    if (!j.stepUntil([&] { return bar(j) && bar(j)->getBuilding() == b; }, 5))
        return "the guide brought up no bar for " + describe(b);
    // The price is measured, not worked out: 500 gems here and 489 after the press make 11 paid,
    // and 11 is then the amount the request must carry.
    const int gems = j.home()->getGem();
    j.clearRequests();
    if (StepResult r = pressBar(j, Game::kBuildInfoTagAccelerate); !r.empty()) return r;
    if (j.top<Game::MessageBoxLayer>())
        if (StepResult r = j.answerBox("confirm"); !r.empty()) return r;
    j.advance(0.5);
    const int paid = gems - j.home()->getGem();
    // Tested before the amount is cast to an unsigned field, so no change, or a gain of gems, is
    // reported as such instead of becoming a huge price.
    if (paid <= 0) return "finishing " + describe(b) + " with gems took no gems";
    if (StepResult r = j.expectRequest(
            Frame(protocol::MSG_GEM_UPGRADE).u16(b->getId()).u32(static_cast<uint32_t>(paid)).bytes(),
            "the gem finish of " + describe(b));
        !r.empty())
        return r;
    if (b->getUpgradeCountdown() != 0) return describe(b) + " is still building";
    return {};
}

// A build step of the guide: the narrator's words, the shop, the placement, the gem finish (a
// building that takes no time is up at once), and the guide on its next step.
StepResult guideBuild(Journey& j, uint32_t step, const char* words, int type) {
    // An open shop means the words of this step were checked before the shop came up, as
    // buildBarrackWords does for the barrack, so the wait for the narrator is left out.
    if (!j.top<Game::ShopLayer>())
        if (StepResult r = narratorSays(j, step, words); !r.empty()) return r;
    Game::Building* made = nullptr;
    if (StepResult r = buyInGuideShop(j, type, made); !r.empty()) return r;
    if (made->getUpgradeCountdown() != 0)
        if (StepResult r = finishWithGems(j, made); !r.empty()) return r;
    // Any other number will do here. The exact next one is checked by the step that follows: after
    // the barrack's step 3 guideTraining waits for 4, and after the hut's step 8 upgradeHall waits
    // for 9.
    if (!j.stepUntil([&] { return stepNow() != step; }, 5))
        return "the guide stays at step " + std::to_string(step) + " after " + describe(made) + " was built";
    j.advance(0.5);
    return {};
}

// The guide's shop: the barrack's card is on offer, the shop's way out hidden.
StepResult guideShop(Journey& j) {
    // Looks at the shop without buying and leaves it open, because buildBarrack goes on from
    // there.
    if (StepResult r = openGuideShop(j); !r.empty()) return r;
    Game::ShopLayer* s = j.top<Game::ShopLayer>();
    engine::Node* card = s->card(Game::kBuildingBarrack);
    if (!card || !engine::test::isShown(card)) return "the guide's shop shows no barrack card";
    // A button that was never made counts as hidden; one that shows fails the step, since the
    // player could leave the shop without buying.
    for (engine::Node* away :
         {static_cast<engine::Node*>(s->closeButton()), static_cast<engine::Node*>(s->backButton())})
        if (away && engine::test::isShown(away)) return "the guide's shop shows a way out";
    return {};
}

// Enters with the shop open, so the words given here are not read again; the number 3 serves to
// see the guide leave the step.
StepResult buildBarrack(Journey& j) {
    return guideBuild(j, 3, "GUIDE_CONTENT_BUILDBARRACK", Game::kBuildingBarrack);
}

// The guide's training: the barrack's bar, its training window, ten barbarians by touch; then
// the finish paid in gems.
StepResult guideTraining(Journey& j) {
    // Needs the barrack to be up and the guide at step 4. It ends with the window open and the
    // troops still in training, which guideTrainingFinish depends on.
    if (StepResult r = narratorSays(j, 4, "GUIDE_CONTENT_TRAIN"); !r.empty()) return r;
    Game::Building* barrack = pickBuilding(j, Game::kBuildingBarrack);
    if (!barrack) return "no barrack to train in";
    if (!j.stepUntil([&] { return bar(j) && bar(j)->getBuilding() == barrack; }, 5))
        return "the guide brought up no bar for " + describe(barrack);
    if (StepResult r = pressBar(j, Game::kBuildInfoTagFunction); !r.empty()) return r;
    j.advance(0.5);
    // The cast gives null both when no window hangs under the tag and when it is one of another
    // kind, so the test below covers both.
    auto* window = dynamic_cast<Game::TrainFrameLayer*>(
        j.hud()->getCurUILayer()->childByTag(Game::BuildingInfoLayer::kBuildWindowTag));
    if (!window || !window->getTrainSettingLayer())
        return "the bar's training button opened no training window";
    j.clearRequests();
    // The troop button is looked up anew for each press, so a picker redrawn after a training does
    // not leave the loop with a stale one.
    for (uint32_t i = 0; i < Game::TrainFrameLayer::kGuideBarbarians; ++i)
        if (StepResult r = j.pressNode(window->getTrainSettingLayer()->troopButton(Game::kUnitBarbarian),
                                       "the barbarian in the troop picker");
            !r.empty())
            return r;
    // The ten presses send ten equal frames, so they are counted; waiting for the bytes once would
    // be content with the first.
    const Bytes one = Frame(protocol::MSG_TRAIN_TROOP).u16(barrack->getId()).u8(Game::kUnitBarbarian).bytes();
    if (!j.stepUntil(
            [&] {
                // The count starts from zero on each poll because requests() gives the whole list
                // since the clear. A count kept between polls would add the same frames again.
                size_t n = 0;
                for (const Bytes& f : j.requests()) n += f == one;
                return n == Game::TrainFrameLayer::kGuideBarbarians;
            },
            10))
        return "the server did not receive ten training requests (" + hex(one) + ")";
    if (!window->finishNode() || !window->finishNode()->childByTag(Game::TrainFrameLayer::kGuideArrowTag))
        return "after ten barbarians the guide points not at the finish button";
    return {};
}

// Goes on in the window guideTraining left open. The requests are not cleared here, so the gem
// finish is looked for behind the ten training requests.
StepResult guideTrainingFinish(Journey& j) {
    auto* window = dynamic_cast<Game::TrainFrameLayer*>(
        j.hud()->getCurUILayer()->childByTag(Game::BuildingInfoLayer::kBuildWindowTag));
    Game::Building* barrack = pickBuilding(j, Game::kBuildingBarrack);
    if (!window || !barrack) return "no training window";
    // As in finishWithGems, the price is the drop in the village's gems, and that same number must
    // stand in the request.
    const int gems = j.home()->getGem();
    if (StepResult r = j.pressNode(window->finishButton(), "the training's finish button"); !r.empty())
        return r;
    j.advance(0.5);
    const int paid = gems - j.home()->getGem();
    if (paid <= 0) return "finishing the training took no gems";
    if (StepResult r = j.expectRequest(Frame(protocol::MSG_GEM_TRAIN_TROOP)
                                           .u16(barrack->getId())
                                           .u32(static_cast<uint32_t>(paid))
                                           .bytes(),
                                       "the training's gem finish");
        !r.empty())
        return r;
    // A lower bound: the step fails on fewer than ten barbarians, and more than ten would pass.
    if (j.home()->getTroopNumber(Game::kUnitBarbarian, 1) < Game::TrainFrameLayer::kGuideBarbarians)
        return "the camp holds " + std::to_string(j.home()->getTroopNumber(Game::kUnitBarbarian, 1)) +
               " barbarians, not ten";
    // Nothing here presses a close button, so the window has to go by itself once the training is
    // paid for.
    if (j.hud()->getCurUILayer()->childByTag(Game::BuildingInfoLayer::kBuildWindowTag))
        return "the training window stayed open";
    return {};
}

// The guide's first attack: the narrator points at the attack button.
StepResult guideAttack(Journey& j) {
    // Waits for step 5 and its words, then hands over to search, which the returning player's
    // battle uses as well.
    if (StepResult r = narratorSays(j, 5, "GUIDE_CONTENT_ATTACKONE"); !r.empty()) return r;
    if (!j.stepUntil([&] { return j.find("attackButton") != nullptr; }, 5))
        return "the guide shows no attack button";
    return search(j);
}

// The guide's battle has no end button: the rest of the army lands and fights until none is
// left, and the battle ends by itself.
StepResult guideBattleEnd(Journey& j) {
    auto* battle = j.top<Game::PVPUILayer>();
    if (!battle) return "no battle HUD";
    // A missing end button and a hidden one both pass; one that shows would let the player break
    // off the guide's battle.
    if (battle->endButton() && engine::test::isShown(battle->endButton()))
        return "the guide's battle shows an end button";
    // No troop card is pressed in this step: it relies on the card chosen in deployByTouch still
    // being the selected one.
    const std::optional<engine::Vec2> at = deployPoint(j);
    if (!at) return "no point on the screen where a troop may land";
    // Stops as soon as the camp is empty. If ten barbarians were trained and deployByTouch landed
    // three, seven touches are needed, which leaves five of the twelve spare for touches that land
    // nobody.
    for (int i = 0; i < 12 && j.home()->getTroopNumber(Game::kUnitBarbarian, 1) > 0; ++i) {
        j.tap(*at);
        j.advance(0.2);
    }
    if (j.home()->getTroopNumber(Game::kUnitBarbarian, 1) != 0)
        return std::to_string(j.home()->getTroopNumber(Game::kUnitBarbarian, 1)) + " barbarians did not land";
    // The fight runs on the virtual clock as fast as the frames go.
    std::optional<Bytes> end;
    // At most 400 rounds of half a second, 200 seconds of virtual time. When no battle end comes
    // by then the value stays empty, and endsWithTheResultScreen reports it.
    for (int i = 0; i < 400 && !end; ++i) {
        j.advance(0.5);
        for (const Bytes& f : j.requests())
            if (idOf(f) == protocol::MSG_BATTLE_END) end = f;
    }
    return endsWithTheResultScreen(j, end);
}

// The way home is shared with the returning player; what is the guide's own is that the narrator
// must be waiting at step 6 afterwards.
StepResult guideBattleHome(Journey& j) {
    if (StepResult r = goHome(j); !r.empty()) return r;
    return narratorSays(j, 6, "GUIDE_CONTENT_SETNAME");
}

// The narrator's words touched away bring the set-name dialog, and a name is typed into it by
// touch; then the boy button sends the name and the gender.
StepResult setName(Journey& j) {
    Game::IntroduceLayer* n = narrator(j);
    if (!n) return "no narrator";
    j.tap(middle());
    // The dialog belongs to the narrator, so it is looked for there and given half a second to
    // open before its parts are read.
    if (!j.stepUntil([&] { return n->nameWindow() != nullptr; }, 5))
        return "no set-name dialog after the touch";
    j.advance(0.5);
    Game::UISetNameLayer* w = n->nameWindow();
    // Searched under the dialog, so a label of the same name elsewhere in the scene cannot stand
    // in for it.
    auto* title = dynamic_cast<engine::TextLabel*>(j.find("setingTitleLabel", w));
    if (!title || title->string() != Game::uiLabelFind("SETING_NAME_TITLE"))
        return "the set-name dialog's title is not SETING_NAME_TITLE: " + shownTexts(w);
    if (w->nameField()->text().empty()) return "the name field holds no proposed name";
    if (StepResult r = j.pressNode(w->nameField(), "the name field"); !r.empty()) return r;
    if (!engine::test::Keyboard::isOpen()) return "a touch on the name field opened no keyboard";
    // One backspace per byte of the proposed name and four more. For a four-letter name that makes
    // eight; a name with letters of several bytes gets more than it has letters. What is left over
    // falls on an empty field.
    engine::test::Keyboard::backspace(static_cast<int>(w->nameField()->text().size()) + 4);
    const std::string name = "Rowan";
    engine::test::Keyboard::type(name);
    engine::test::Keyboard::pressReturn();
    engine::test::Keyboard::close();
    // Shows that the old name is fully gone as well as that the new one arrived. The name is not
    // sent yet: that is setNameConfirm's part.
    if (w->nameField()->text() != name) return "the name field holds \"" + w->nameField()->text() + "\"";
    return {};
}

StepResult setNameConfirm(Journey& j) {
    Game::IntroduceLayer* n = narrator(j);
    Game::UISetNameLayer* w = n ? n->nameWindow() : nullptr;
    if (!w) return "no set-name dialog";
    // Read before the press, because the dialog that holds the field closes with it.
    const std::string name = w->nameField()->text();
    j.clearRequests();
    if (StepResult r = j.press("setingBoyButton", w); !r.empty()) return r;
    // One press must bring two requests, the name in a field 25 wide and the gender. Nothing is
    // cleared between the two checks, so the second may already have arrived while the first was
    // awaited.
    if (StepResult r = j.expectRequest(Frame(protocol::MSG_REGISTER_NAME).text(name, 25).bytes(), "the name");
        !r.empty())
        return r;
    if (StepResult r = j.expectRequest(Frame(protocol::MSG_REGISTER_GENDER).u8(1).bytes(), "the gender");
        !r.empty())
        return r;
    j.advance(0.5);
    if (n->nameWindow()) return "the set-name dialog stayed open";
    if (std::string(j.home()->getName()) != name)
        return "the village is called \"" + std::string(j.home()->getName()) + "\"";
    return {};
}

// Comes after the set-name dialog with no shop open, so the words of step 7 are checked first and
// the shop is opened on the way.
StepResult buildCannon(Journey& j) {
    return guideBuild(j, 7, "GUIDE_CONTENT_BUILDCANNON", Game::kBuildingCannon);
}
StepResult buildHut(Journey& j) {
    return guideBuild(j, 8, "GUIDE_CONTENT_BUILDHUT", Game::kBuildingBuilderHut);
}

// The hall's upgrade: the hall touched on the map, the bar's upgrade, its window (gems for the
// gold the level-1 hall cannot hold), the finish in gems.
StepResult upgradeHall(Journey& j) {
    if (StepResult r = narratorSays(j, 9, "GUIDE_CONTENT_UPGRADEHALL"); !r.empty()) return r;
    Game::Building* hall = j.home()->getTownHall();
    if (!hall) return "no town hall";
    // The guide names its building by id, and that may come after the words, so it is waited for
    // before the hall is touched.
    if (!j.stepUntil([&] { return guide()->getBuildingId() == hall->getId(); }, 5))
        return "the guide points not at the town hall";
    // Filled by pressUpgrade and used for the failure text alone, to tell which boxes came up on
    // the way when the request is missing.
    std::string boxes;
    if (StepResult r = pressUpgrade(j, hall, &boxes); !r.empty()) return r;
    if (StepResult r = j.expectRequest(Frame(protocol::MSG_UPGRADE_BUILDING).u16(hall->getId()).bytes(),
                                       "the hall's upgrade request");
        !r.empty())
        return r + " (boxes: " + boxes + "; screen: " + shownTexts(j.sceneNode()) + ")";
    // Must come after the upgrade request was checked, since finishWithGems clears the requests
    // before it presses.
    if (StepResult r = finishWithGems(j, hall); !r.empty()) return r;
    if (j.home()->getTownHallLevel() != 2)
        return "the town hall is at level " + std::to_string(j.home()->getTownHallLevel());
    // The hall's was the guide's last step: the village counts the guide finished and says so.
    if (StepResult r = j.expectRequest(Frame(protocol::MSG_FINISH_GUIDE).bytes(), "the guide's end");
        !r.empty())
        return r;
    if (!j.home()->getFinishGuide()) return "the village does not count the guide finished";
    return {};
}

// After the hall the narrator comes once more with its last words.
StepResult lastWords(Journey& j) {
    // The finished state is a step number like the others, so the same wait for number, bubble and
    // words serves here.
    return narratorSays(j, Game::GameGuideManager::kFinished, "GUIDE_CONTENT_FINISH");
}

// The last words touched away: the narrator leaves, the HUD's buttons are back, and the first
// login's dialogues come: the newbie quest's and, over it, the day's activity centre.

StepResult guideEnd(Journey& j) {
    if (!narrator(j)) return "no narrator";
    j.tap(middle());
    // The narrator is looked up on each poll, and the step passes once the tree holds none, so a
    // narrator that was merely hidden would still fail.
    if (!j.stepUntil([&] { return narrator(j) == nullptr; }, 5))
        return "the narrator stays after its last words";
    j.advance(1.0);
    if (guide()->checkIsInGuideState()) return "the guide still runs";
    for (const char* button : {"attackButton", "shopButton", "questButton"})
        if (!j.find(button)) return std::string("after the guide the HUD shows no ") + button;
    // Both dialogues must be in the tree, though the centre covers the quest. Whether the quest
    // really shows is asked in closeCentreToQuest, after the centre is gone.
    if (!j.top<Game::UINewbieQuestLayer>()) return "no newbie quest dialogue after the guide";
    if (!j.top<Game::UIActivityCenter>()) return "no activity centre after the guide";
    return {};
}

StepResult closeCentreToQuest(Journey& j) {
    if (StepResult r = closeTop<Game::UIActivityCenter>(j, "close_button", "activity centre", 0.6);
        !r.empty())
        return r;
    auto* quest = j.top<Game::UINewbieQuestLayer>();
    if (!quest || !engine::test::isShown(quest)) return "the newbie quest dialogue is not shown";
    return {};
}

}  // namespace

// The order is binding, as a step starts from the screen the one before it left. deployByTouch and
// resultScreen are the returning player's own functions, used here unchanged.
std::vector<Step> newPlayerSteps() {
    return {
        {"new-prologue", prologue},
        {"new-guide-introduction", introduction},
        {"new-guide-build-step", buildBarrackWords},
        {"new-guide-shop", guideShop},
        {"new-guide-barrack", buildBarrack},
        {"new-guide-train", guideTraining},
        {"new-guide-train-finish", guideTrainingFinish},
        {"new-guide-attack-search", guideAttack},
        {"new-guide-attack-deploy", deployByTouch},
        {"new-guide-attack-end", guideBattleEnd},
        {"new-guide-attack-result", resultScreen},
        {"new-guide-attack-home", guideBattleHome},
        {"new-guide-set-name", setName},
        {"new-guide-set-name-confirm", setNameConfirm},
        {"new-guide-cannon", buildCannon},
        {"new-guide-builder-hut", buildHut},
        {"new-guide-town-hall", upgradeHall},
        {"new-guide-last-words", lastWords},
        {"new-guide-end", guideEnd},
        {"new-newbie-quest", closeCentreToQuest},
    };
}

}  // namespace journey
