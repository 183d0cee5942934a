// The returning player's steps, in the order a player meets them: the activity centre the day's
// first login opens, the village, the shop, the bar's windows, a battle, the mail box and a
// defence replay, the hero throne, the quests, the VIP window, the clan (leaving it, finding and
// joining another, its chat, a troop request) and the settings with a relogin.
// (The prayer board has no way in by touch: the HUD makes its button but never shows it.) Each
// step presses by touch and checks the server and the screen.
#include <optional>
#include <set>

#include "Audio/AudioManager.h"
#include "Base/Coordinates.h"
#include "BattleSteps.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/Setting.h"
#include "DataManager/VIPTable.h"
#include "GameManager/BattleManager.h"
#include "Journey.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"
#include "Protocol/MessageIds.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "StepKit.h"
#include "UI/ActivityCenter/UIActivityCenter.h"
#include "UI/Battle/PVPUILayer.h"
#include "UI/Battle/ShopMenu.h"
#include "UI/Battle/TroopBoardLayer.h"
#include "UI/Battle/UIBattleSummaryLayer.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/UILeftPopOutLayer.h"
#include "UI/BuildMode/UIRightPopOutLayer.h"
#include "UI/BuildMode/UISettingLayer.h"
#include "UI/BuildingInfo/BuildInfoDelegate.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/Clan/UIClanLayer.h"
#include "UI/Clan/UINoClanLayer.h"
#include "UI/Hero/UIHeroSelectionLayer.h"
#include "UI/Mail/UILogItemLayer.h"
#include "UI/Mail/UIMailLayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/MessageBox/UIEditDialogueBoxLayer.h"
#include "UI/Quest/UIQuestLayer.h"
#include "UI/Replay/UIReplayLayer.h"
#include "UI/Shop/ShopLayer.h"
#include "UI/Training/TrainFrameLayer.h"
#include "UI/Training/TrainSettingLayer.h"
#include "UI/Training/UILaboratoryFuncLayer.h"
#include "UI/Training/UISpellFuncLayer.h"
#include "UI/VIP/VIPLayer.h"
#include "UI/VillageModeLayer.h"
#include "Village/Building/Building.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/ControlButtons.h"
#include "Widgets/CursorTextInput.h"  // the request dialogue holds its text area
#include "Widgets/PopYesOrNoLayer.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/test/touch_injector.h"
#include "engine/ui/control.h"

namespace journey {
namespace {

// ---- the village ----

StepResult collect(Journey& j) {
    // Gold is tried first and elixir if no gold collector fits. One that is being upgraded is
    // passed over even if its bubble shows.
    Game::Building* collector = nullptr;
    for (int type : {Game::kBuildingGoldCollector, Game::kBuildingElixirCollector})
        if (!collector)
            collector = pickBuilding(j, type, [](const Game::Building* b) {
                return b->existResourceBubble() && b->getUpgradeCountdown() == 0;
            });
    if (!collector) return "no collector shows a resource to collect";
    // The collector may lie outside the screen, where no touch could reach it, so the map is moved
    // before the touch points are worked out.
    if (StepResult r = bringIntoView(j, collector); !r.empty()) return r;
    // Two values are noted before the touch, the collector's content and the store of the same
    // resource, so the amount can be checked at both ends.
    const uint32_t before = collector->getCurrentValue();
    const bool gold = collector->getType() == Game::kBuildingGoldCollector;
    const uint32_t held = gold ? j.home()->getGoldCurrent() : j.home()->getElixirCurrent();
    j.clearRequests();
    // Several points of the building are tried because one may miss. The test at the top stops as
    // soon as the content changes, so no further touch lands on a collector already emptied.
    for (engine::Vec2 at : pointsOn(j, collector)) {
        if (collector->getCurrentValue() != before) break;
        j.tap(at);
    }
    // The amount is what left the collector: 300 before and 0 after make 300, which must stand in
    // the request and be added to the store.
    const uint32_t taken = before - collector->getCurrentValue();
    if (taken == 0) return "a touch on " + describe(collector) + " collected nothing";
    if (StepResult r =
            j.expectRequest(Frame(protocol::MSG_COLLECT_RESOURCE).u16(collector->getId()).u32(taken).bytes(),
                            "the collect request");
        !r.empty())
        return r;
    // Compared with the amount taken, not with the collector's former content, so the sum also
    // holds when a part stays behind.
    const uint32_t now = gold ? j.home()->getGoldCurrent() : j.home()->getElixirCurrent();
    if (now != held + taken)
        return "the store holds " + std::to_string(now) + ", not " + std::to_string(held + taken);
    if (collector->existResourceBubble()) return "the collect bubble still shows";
    j.advance(1.0);
    return {};
}

// ---- the shop ----

Game::ShopLayer* shop(Journey& j) { return j.top<Game::ShopLayer>(); }

// Walks from the shop button through the defence category and the cannon's card to the placement's
// confirm, leaving the new cannon under construction or built. The place is the one the shop
// proposes.
StepResult buyPlaceConfirm(Journey& j) {
    if (StepResult r = j.press("shopButton"); !r.empty()) return r;
    j.advance(0.5);
    Game::ShopLayer* s = shop(j);
    if (!s || !s->categoryMenu()) return "the shop button opened no shop";
    // The tag belongs to the category's holder node; the button that takes the touch is its first
    // child.
    engine::Node* holder = s->categoryMenu()->childByTag(Game::ShopLayer::kDefence);
    if (!holder || holder->children().empty()) return "the shop has no defence category button";
    if (StepResult r = j.pressNode(holder->children()[0], "the defence category"); !r.empty()) return r;
    j.advance(0.3);
    if (StepResult r = j.pressNode(s->card(Game::kBuildingCannon), "the cannon card"); !r.empty()) return r;
    j.advance(0.3);
    if (shop(j)) return "the shop stayed open after the cannon card: " + shownTexts(shop(j));
    Game::PopYesOrNoLayer* bubble = j.scene()->getBuildPopLayer();
    if (!bubble) return "no placement bubble after the cannon card";
    // Noted with the placement bubble already up, so a cannon counts as new when the confirm
    // itself added it to the village.
    std::set<uint16_t> before;
    for (const auto& [id, b] : j.home()->buildings()) before.insert(id);
    // The card has been pressed by now, so what arrives from here on belongs to the confirm.
    j.clearRequests();
    if (StepResult r =
            j.pressNode(bubble->childByTag(Game::PopYesOrNoLayer::kConfirmTag), "the placement's confirm");
        !r.empty())
        return r;
    j.advance(0.5);
    Game::Building* cannon = nullptr;
    // The type is compared too, so that something else appearing in the village at the same moment
    // is not taken for the cannon.
    for (const auto& [id, b] : j.home()->buildings())
        if (!before.count(id) && b->getType() == Game::kBuildingCannon) cannon = b;
    if (!cannon) return "confirming the placement built no cannon";
    // The tile comes from the cannon as it stands, since the shop and not the step chose it; the
    // request must name the same place.
    const Base::IntPoint2D tile = cannon->getTilePos();
    return j.expectRequest(Frame(protocol::MSG_CONSTRUCT_BUILDING)
                               .u16(cannon->getId())
                               .u8(Game::kBuildingCannon)
                               .u8(static_cast<uint8_t>(tile.x))
                               .u8(static_cast<uint8_t>(tile.y))
                               .bytes(),
                           "the construction request");
}

// ---- the bar's windows ----

StepResult upgradeWithGemFinish(Journey& j) {
    // The hall's level limits which cannon may be chosen: the upgrade button would be of no use on
    // one the hall holds back.
    const int hall = j.home()->getTownHallLevel();
    Game::Building* cannon = pickBuilding(j, Game::kBuildingCannon, [hall](const Game::Building* b) {
        // The entry of the next level decides. A level 3 cannon looks up level 4: with no such
        // entry it is at its top, and with an entry that asks for hall 5 a village at hall 4
        // passes it over.
        const Game::BuildingEntry* next =
            Game::findBuilding(b->getType(), static_cast<uint8_t>(b->getLevel() + 1));
        return b->getUpgradeCountdown() == 0 && next && next->TownHallLevel <= hall;
    });
    if (!cannon) return "no finished cannon the town hall lets upgrade";
    // Short of gold or of a builder, the window offers gems for it.
    if (StepResult r = pressUpgrade(j, cannon); !r.empty()) return r;
    if (barWindow(j)) return "the upgrade window stayed open";
    // The building's id is the one field of this request, so it also shows that the bar belonged
    // to the cannon picked.
    if (StepResult r = j.expectRequest(Frame(protocol::MSG_UPGRADE_BUILDING).u16(cannon->getId()).bytes(),
                                       "the upgrade request");
        !r.empty())
        return r;
    if (cannon->getUpgradeCountdown() == 0) return describe(cannon) + " is not upgrading";
    // The bar is back with the finish button.
    const int gems = j.home()->getGem();
    // The gems were noted after the upgrade was accepted, so gems spent on missing gold or a
    // builder are not counted into the price of the finish.
    if (StepResult r = pressBar(j, Game::kBuildInfoTagAccelerate); !r.empty()) return r;
    // The box is not optional here: finishing this upgrade must ask first, and the step fails if
    // no box comes. The guide's finish answers a box when there is one.
    if (StepResult r = j.answerBox("confirm"); !r.empty()) return r;
    j.advance(0.5);
    // With 200 gems before and 180 after, 20 were paid, and the request must carry the cannon's id
    // and 20.
    const int paid = gems - j.home()->getGem();
    if (paid <= 0) return "finishing with gems took no gems";
    if (StepResult r = j.expectRequest(
            Frame(protocol::MSG_GEM_UPGRADE).u16(cannon->getId()).u32(static_cast<uint32_t>(paid)).bytes(),
            "the gem finish");
        !r.empty())
        return r;
    // The request alone is not enough: the client must also have ended the count-down in its own
    // village.
    if (cannon->getUpgradeCountdown() != 0) return describe(cannon) + " is still upgrading";
    return {};
}

// The name of the close button is a parameter because the windows' layouts differ: closeButton for
// the spells, labCloseButton for the laboratory. No open window counts as closed, so the step
// passes then.
StepResult closeBarWindow(Journey& j, const std::string& closeName) {
    engine::Node* w = barWindow(j);
    if (!w) return {};
    if (StepResult r = j.press(closeName, w); !r.empty()) return r;
    j.advance(0.4);
    return barWindow(j) ? "the window stayed open after its " + closeName : StepResult{};
}

StepResult trainTroops(Journey& j) {
    // A barrack under upgrade is passed over, because its bar would not lead to the training this
    // step needs.
    Game::Building* barrack = pickBuilding(
        j, Game::kBuildingBarrack, [](const Game::Building* b) { return b->getUpgradeCountdown() == 0; });
    if (!barrack) return "no finished barrack";
    if (StepResult r = selectByTouch(j, barrack); !r.empty()) return r;
    if (StepResult r = pressBar(j, Game::kBuildInfoTagFunction); !r.empty()) return r;
    // The cast is null both without a window and with a window of another kind, so one test covers
    // both.
    auto* window = dynamic_cast<Game::TrainFrameLayer*>(
        j.hud()->getCurUILayer()->childByTag(Game::BuildingInfoLayer::kBuildWindowTag));
    if (!window || !window->getTrainSettingLayer())
        return "the bar's training button opened no training window";
    j.clearRequests();
    // The queue may hold barbarians from before, so the check is on one more than this count, not
    // on a fixed number.
    const uint32_t queued = barrack->getTroopTrainNumber(Game::kUnitBarbarian);
    // A missing label gives an empty text here and fails at the comparison further down, so it
    // needs no test of its own now.
    const std::string title = window->titleLabel() ? window->titleLabel()->string() : "";
    if (StepResult r = j.pressNode(window->getTrainSettingLayer()->troopButton(Game::kUnitBarbarian),
                                   "the barbarian in the troop picker");
        !r.empty())
        return r;
    if (StepResult r = j.expectRequest(
            Frame(protocol::MSG_TRAIN_TROOP).u16(barrack->getId()).u8(Game::kUnitBarbarian).bytes(),
            "the training request");
        !r.empty())
        return r;
    // Checked against the barrack itself: the request could be right and the queue in the village
    // still unchanged.
    if (barrack->getTroopTrainNumber(Game::kUnitBarbarian) != queued + 1)
        return "the queue did not grow by one";
    // The title counts the queue's housing against the barrack's: one barbarian more.
    if (!window->titleLabel() || window->titleLabel()->string() == title)
        return "the training title still reads \"" + title + "\"";
    j.advance(0.3);
    return {};
}

// Separate from trainTroops so that the training window is still open when that step's picture is
// taken.
StepResult closeTraining(Journey& j) {
    auto* window = dynamic_cast<Game::TrainFrameLayer*>(
        j.hud()->getCurUILayer()->childByTag(Game::BuildingInfoLayer::kBuildWindowTag));
    if (!window) return "no training window to close";
    if (StepResult r = j.pressNode(window->closeButton(), "the training window's close button"); !r.empty())
        return r;
    j.advance(0.4);
    return {};
}

// First clears the way by finishing a running research, then tries the list's troops until one of
// them starts. The window stays open for the closing step.
StepResult research(Journey& j) {
    Game::Building* lab = pickBuilding(j, Game::kBuildingLaboratory);
    if (!lab) return "no finished laboratory";
    if (StepResult r = selectByTouch(j, lab); !r.empty()) return r;
    if (StepResult r = pressBar(j, Game::kBuildInfoTagFunction); !r.empty()) return r;
    auto* window = dynamic_cast<Game::UILaboratoryFuncLayer*>(barWindow(j));
    if (!window) return "the bar's research button opened no laboratory window";
    // A research under way is finished for gems first: its slot's gem button.
    if (engine::Node* slot = window->slot(0)) {
        // The gem button is the slot's child with tag 1. A box is answered if one comes up, then
        // half a second passes so that the slot is free before the list is read.
        if (StepResult r = j.pressNode(slot->childByTag(1), "the running research's gem button"); !r.empty())
            return r;
        if (j.top<Game::MessageBoxLayer>())
            if (StepResult r = j.answerBox("confirm"); !r.empty()) return r;
        j.advance(0.5);
        // The request's id is enough here, as this part merely makes room; the full bytes are
        // compared for the research started below.
        if (!j.waitFor(protocol::MSG_GEM_RESEARCH)) return "finishing the running research sent no request";
    }
    // Clears away the gem finish, so the wait in the loop sees requests of the items pressed
    // there.
    j.clearRequests();
    // Tags are kept instead of the buttons. A troop's tag is a multiple of the factor, and
    // dividing gives the troop back: with a factor of 100, tag 300 would be troop 3, while 301
    // would be left out.
    std::vector<int> tags;
    // The troops' items (a spell's research has a request of its own).
    for (engine::ui::Button* item : window->listButtons())
        if (engine::test::isShown(item) && item->isEnabled() &&
            item->tag() % Game::UILaboratoryFuncLayer::kTroopTagFactor == 0)
            tags.push_back(item->tag());
    // An item that can be pressed may still start nothing, so the items are tried in turn; one
    // second without a request moves on to the next.
    for (int tag : tags) {
        // The list is rebuilt after a research starts: the item is looked up by its tag.
        if (StepResult r = j.pressNode(window->listItem(tag), "the research item " + std::to_string(tag));
            !r.empty())
            return r;
        // Short of elixir: the window offers gems for what is missing.
        if (j.top<Game::MessageBoxLayer>())
            if (StepResult r = j.answerBox("confirm"); !r.empty()) return r;
        // The wait asks for the id alone and the bytes are compared afterwards. A request naming
        // the wrong laboratory or troop therefore fails the step instead of counting as no answer.
        if (auto got = j.waitFor(protocol::MSG_RESEARCH_TROOP, 1)) {
            const Bytes want =
                Frame(protocol::MSG_RESEARCH_TROOP)
                    .u16(lab->getId())
                    .u8(static_cast<uint32_t>(tag / Game::UILaboratoryFuncLayer::kTroopTagFactor))
                    .bytes();
            if (*got != want) return "the research request is " + hex(*got) + ", not " + hex(want);
            // The slot must carry the tag of the item pressed: a filled slot alone could belong to
            // another research.
            if (!window->slot(0) || window->slot(0)->tag() != tag)
                return "the research did not fill the first slot: " + shownTexts(window);
            return {};
        }
    }
    // Reached when the list was empty as well as when no item sent anything; the texts on the
    // window help to tell the two apart.
    return "no research in the list sent a request: " + shownTexts(window);
}

// Same plan as research: note the tags of the panels that can be pressed, try them in turn, and
// stop at the first that sends a brewing request.
StepResult brewSpell(Journey& j) {
    Game::Building* forge = pickBuilding(j, Game::kBuildingSpellForge);
    if (!forge) return "no finished spell forge";
    if (StepResult r = selectByTouch(j, forge); !r.empty()) return r;
    if (StepResult r = pressBar(j, Game::kBuildInfoTagFunction); !r.empty()) return r;
    auto* window = dynamic_cast<Game::UISpellFuncLayer*>(barWindow(j));
    if (!window) return "the bar's brewing button opened no spell window";
    j.clearRequests();
    // The window redraws its panels from the village's event: each press looks its panel up anew.
    std::vector<int> tags;
    for (engine::ui::Button* panel : window->panels())
        if (engine::test::isShown(panel) && panel->isEnabled()) tags.push_back(panel->tag());
    for (int tag : tags) {
        // Found again by its tag in the window's present panels, since the press of the round
        // before may have replaced them.
        engine::ui::Button* panel = nullptr;
        for (engine::ui::Button* p : window->panels())
            if (p->tag() == tag) panel = p;
        // Counted afresh for each panel, so growth is measured from just before the press that
        // caused the request.
        const size_t queued = window->queueButtons().size();
        if (StepResult r = j.pressNode(panel, "the panel of spell " + std::to_string(tag)); !r.empty())
            return r;
        if (j.top<Game::MessageBoxLayer>())
            if (StepResult r = j.answerBox("confirm"); !r.empty()) return r;
        if (auto got = j.waitFor(protocol::MSG_TRAIN_SPELL, 1)) {
            // The spell's number is the one field; the forge is not named in the request.
            const Bytes want = Frame(protocol::MSG_TRAIN_SPELL).u8(static_cast<uint32_t>(tag)).bytes();
            if (*got != want) return "the brewing request is " + hex(*got) + ", not " + hex(want);
            if (window->queueButtons().size() <= queued) return "the brewing queue shows no new spell";
            return {};
        }
    }
    return "no spell panel sent a brewing request: " + shownTexts(window);
}

}  // namespace

// ---- a battle ----

std::optional<engine::Vec2> deployPoint(Journey& j) {
    // Gives no point when there is no opponent or no map, and also when no tile passes the tests
    // below. A caller that must tell these apart has to check first, as deployByTouch does.
    Game::Village* opponent = Misc::Singleton<Game::VillageManager>::Instance()->getOpponentVillage();
    Game::VillageLayer* layer = j.gm()->getVillageLayer();
    if (!opponent || !layer) return std::nullopt;
    // The point the opponent accepts nearest the middle of the screen, where the battle HUD (its
    // troop board is a fifth of the screen high) leaves the touch to the map.
    engine::Node* battle = j.top<Game::PVPUILayer>();
    // Half of the default 1136 by 640 screen, moved by the visible origin so that it is a world
    // point like those it is compared with.
    const engine::Vec2 middle = engine::Director::instance().visibleOrigin() + engine::Vec2(568, 320);
    std::optional<engine::Vec2> best;
    // Both loops run over 88 values, 7744 small tiles in all. The half added to each index takes
    // the tile's middle, so the range from -43.5 to 43.5 lies evenly around zero.
    for (int x = -44; x <= 43; ++x)
        for (int y = -44; y <= 43; ++y) {
            const engine::Vec2 p = Game::transformSmallTilePosToMapPos(engine::Vec2(x + 0.5f, y + 0.5f));
            // The village judges the map position, while the screen tests need the world point.
            // The cheaper refusal comes first, before the point is turned into node and then world
            // space.
            if (!opponent->canDeployUnit(p)) continue;
            const engine::Vec2 w = layer->convertToWorldSpace(Game::transformMapPosToCCNodePos(p));
            // 120 points are kept free along the screen's edges. The HUD test applies when a
            // battle HUD is up; a point under one of its controls would never reach the map.
            if (!j.onScreen(w, 120) || (battle && !clearOf(battle, w))) continue;
            // A strict comparison, so of two points equally far from the middle the first one
            // found stays.
            if (!best || w.distance(middle) < best->distance(middle)) best = w;
        }
    return best;
}

// Goes from the home village to an opponent's, ready to deploy. The guide's attack and the
// returning player's both pass through here.
StepResult search(Journey& j) {
    j.clearRequests();
    if (StepResult r = j.press("attackButton"); !r.empty()) return r;
    // Under a shield the game asks first.
    if (j.top<Game::MessageBoxLayer>())
        if (StepResult r = j.answerBox("confirm"); !r.empty()) return r;
    // The request carries the player's own id. It gets 20 seconds instead of the usual 10.
    if (StepResult r = j.expectRequest(Frame(protocol::MSG_MATCH_REQUEST).u32(j.home()->getUID()).bytes(),
                                       "the search request", 20);
        !r.empty())
        return r;
    // The HUD is asked for anew on each poll because it may be missing while the villages change.
    // Mode 1 alone is not enough: the search must also have ended.
    if (!j.stepUntil([&] { return j.hud() && j.hud()->getCurrMode() == 1 && !j.gm()->getMatchInProgress(); },
                     30))
        return "the battle HUD did not come up after the search";
    j.advance(2.5);  // the clouds open
    if (!j.top<Game::PVPUILayer>()) return "no battle HUD";
    return {};
}

// Chooses a card, lands three troops at one point and checks the army's count. The card stays
// chosen afterwards, which guideBattleEnd uses for the rest of the army.
StepResult deployByTouch(Journey& j) {
    auto* battle = j.top<Game::PVPUILayer>();
    if (!battle || !battle->troopBoard() || !battle->troopBoard()->troopMenu())
        return "no troop board on the battle HUD";
    // The card of the troop the army has most of.
    engine::Node* card = nullptr;
    // Starting at zero with a strict comparison leaves out troops the army has none of. Of cards
    // with 5, 12 and 12 the first 12 wins.
    uint32_t most = 0;
    for (engine::Node* c : battle->troopBoard()->troopMenu()->children()) {
        // A card's tag is the troop's key in the village's army; a card without an entry there is
        // skipped.
        auto it = j.home()->troops().find(static_cast<uint32_t>(c->tag()));
        if (it != j.home()->troops().end() && it->second > most && engine::test::isShown(c)) {
            card = c;
            most = it->second;
        }
    }
    if (StepResult r = j.pressNode(card, "the card of the largest troop"); !r.empty()) return r;
    // deployPoint answers the same for a missing village as for a map with no free place, so the
    // missing village is told apart here.
    if (!Misc::Singleton<Game::VillageManager>::Instance()->getOpponentVillage() ||
        !j.gm()->getVillageLayer())
        return "no opponent village on the map";
    const std::optional<engine::Vec2> best = deployPoint(j);
    if (!best) return "no point on the screen where a troop may land";
    // Cleared after the card and before the touches, so the deployment awaited below belongs to
    // these three.
    j.clearRequests();
    // All three touches go to the same point, with 0.3 seconds between them so that each is a tap
    // of its own.
    for (int i = 0; i < 3; ++i) {
        j.tap(*best);
        j.advance(0.3);
    }
    if (!Game::BattleManager::getInstance()->getBattleBegan()) return "three touches deployed no troop";
    // Looked up again, because a troop whose last soldier has landed may have no entry left; that
    // counts as zero. From 10 barbarians three touches must leave exactly 7.
    const auto left = j.home()->troops().find(static_cast<uint32_t>(card->tag()));
    const uint32_t now = left == j.home()->troops().end() ? 0 : left->second;
    if (now + 3 != most)
        return "three touches left " + std::to_string(now) + " of " + std::to_string(most) + " troops";
    // The arrival of the id is what counts here; the contents of the deployment are not compared.
    if (!j.waitFor(0x0412, 5)) return "the server heard of no deployment (0x0412)";
    return {};
}

// Ends the fight by the button, where guideBattleEnd waits for it to end by itself. Both hand the
// battle end they received to endsWithTheResultScreen.
StepResult battleEnd(Journey& j) {
    auto* battle = j.top<Game::PVPUILayer>();
    if (!battle) return "no battle HUD";
    // Three seconds of fighting, so the battle that is ended has really been going on.
    j.advance(3);
    if (StepResult r = j.pressNode(battle->endButton(), "the end-battle button"); !r.empty()) return r;
    if (j.top<Game::MessageBoxLayer>())
        if (StepResult r = j.answerBox("confirm"); !r.empty()) return r;
    return endsWithTheResultScreen(j, j.waitFor(protocol::MSG_BATTLE_END, 10));
}

StepResult endsWithTheResultScreen(Journey& j, const std::optional<Bytes>& end) {
    if (!end) return "the server received no battle end";
    // The whole frame is measured, length and id included. The fields depend on how the fight
    // went, so their values are not compared.
    if (end->size() != 15) return "the battle end is " + std::to_string(end->size()) + " bytes, not 15";
    if (!j.stepUntil([&] { return j.top<Game::UIBattleSummaryLayer>() != nullptr; }, 20))
        return "no result screen after the battle";
    j.advance(3);  // the counts run up
    return {};
}

// Presses nothing, so the screen stays for its picture and for goHome. The outcome must be written
// there but may be any, since it depends on the fight.
StepResult resultScreen(Journey& j) {
    auto* result = j.top<Game::UIBattleSummaryLayer>();
    if (!result) return "no result screen";
    auto* outcome = dynamic_cast<engine::TextLabel*>(j.find("outcomeLabel", result));
    if (!outcome || outcome->string().empty())
        return "the result screen shows no outcome: " + shownTexts(result);
    return {};
}

StepResult goHome(Journey& j) {
    auto* result = j.top<Game::UIBattleSummaryLayer>();
    if (!result) return "no result screen";
    if (StepResult r = j.press("returnHomeButton", result); !r.empty()) return r;
    // Mode 0 and a home HUD are both required: the mode could change before the HUD's controls are
    // there for the next step to press.
    if (!j.stepUntil([&] { return j.hud() && j.hud()->getCurrMode() == 0 && j.homeHud(); }, 30))
        return "the return button did not bring the home village back";
    // The way back gets 2.5 seconds to settle before the summary is looked for, so one that is
    // still closing is not counted as left open.
    j.advance(2.5);
    if (j.top<Game::UIBattleSummaryLayer>()) return "the result screen stayed";
    return {};
}

namespace {

// ---- the panels and windows of the home HUD ----

StepResult openRightPanel(Journey& j) {
    // The home HUD is missing during a battle or a login, so it is tested before its panel is
    // asked for.
    Game::UIRightPopOutLayer* panel = j.homeHud() ? j.homeHud()->rightPanel() : nullptr;
    if (!panel) return "no right panel on the home HUD";
    // An open panel is left as it is, so a step can call this whatever state the panel was left
    // in.
    if (!panel->isActive()) {
        if (StepResult r = j.press("popButton", panel); !r.empty()) return r;
        j.advance(0.5);
    }
    return {};
}

// Opens the box and looks for its three tabs without changing the tab. It is a step of its own and
// also the first part of mailReplay.
StepResult mailBox(Journey& j) {
    if (StepResult r = openRightPanel(j); !r.empty()) return r;
    if (StepResult r = j.press("mailButton", j.homeHud()->rightPanel()); !r.empty()) return r;
    j.advance(0.5);
    auto* mail = j.top<Game::UIMailLayer>();
    if (!mail) return "the mail button opened no mail box";
    for (const char* tab : {"tabDefense", "tabOffense", "tabInbox"})
        if (!j.find(tab, mail)) return std::string("the mail box shows no ") + tab;
    return {};
}

StepResult closeMailBox(Journey& j) { return closeTop<Game::UIMailLayer>(j, "closeButton", "mail box", 0.5); }

// The defence log's replay: the mail box, its defence tab, the row's replay button.
StepResult mailReplay(Journey& j) {
    // The step before closed the mail box, so it is opened again from the HUD.
    if (StepResult r = mailBox(j); !r.empty()) return r;
    auto* mail = j.top<Game::UIMailLayer>();
    if (StepResult r = j.press("tabDefense", mail); !r.empty()) return r;
    j.advance(0.3);
    // The tab is asked of the window itself, so a press that landed but changed nothing is noticed
    // before rows are searched.
    if (mail->tabShown() != Game::TabType_MAIL_Defense) return "the defence tab did not show the defence log";
    // The first row that fits is taken. The tab type is compared because rows of the other tabs
    // may be in the tree too.
    Game::UILogItemLayer* row = nullptr;
    for (Game::UILogItemLayer* r : engine::test::findAllOf<Game::UILogItemLayer>(mail))
        if (!row && r->getTabType() == Game::TabType_MAIL_Defense && r->replayButton() &&
            engine::test::isShown(r->replayButton()))
            row = r;
    if (!row) return "no defence log row with a replay button: " + shownTexts(mail);
    const protocol::user_battle_log_record_entry* log = j.home()->getDefenseBattleLog(row->getLogID());
    if (!log) return "the row's log " + std::to_string(row->getLogID()) + " is not the village's";
    // Built before the press, while the row still exists: the mail box closes when the replay
    // starts. Attacker, defender and log id make three fields of four bytes, 12 in all.
    const Bytes want = Frame(protocol::MSG_PLAYBACK_REQUEST)
                           .u32(log->attacker.uid)
                           .u32(log->defender.uid)
                           .u32(log->id)
                           .bytes();
    j.clearRequests();
    if (StepResult r = j.pressNode(row->replayButton(), "the defence log's replay button"); !r.empty())
        return r;
    if (StepResult r = j.expectRequest(want, "the replay request", 20); !r.empty()) return r;
    if (j.top<Game::UIMailLayer>()) return "the mail box stayed open over the replay";
    // Mode 2 is the replay. The layer is asked for as well, because the return button checked
    // below belongs to it.
    if (!j.stepUntil([&] { return j.hud() && j.hud()->getCurrMode() == 2 && j.top<Game::UIReplayLayer>(); },
                     30))
        return "the replay HUD did not come up";
    j.advance(3);  // the clouds open and the battle plays a little
    if (!j.find("returnButton", j.top<Game::UIReplayLayer>())) return "the replay HUD shows no return button";
    return {};
}

// Leaves the replay by its own button and comes out in the same state as goHome: mode 0 with the
// home HUD there.
StepResult replayHome(Journey& j) {
    auto* replay = j.top<Game::UIReplayLayer>();
    if (!replay) return "no replay HUD";
    if (StepResult r = j.press("returnButton", replay); !r.empty()) return r;
    if (!j.stepUntil([&] { return j.hud() && j.hud()->getCurrMode() == 0 && j.homeHud(); }, 30))
        return "the replay's return button did not bring the home village back";
    j.advance(2.5);
    // The mode HUD keeps its replay layer for the next replay; it may not show.
    if (engine::test::isShown(j.top<Game::UIReplayLayer>())) return "the replay HUD stayed";
    return {};
}

StepResult heroThrone(Journey& j) {
    Game::Building* throne = pickBuilding(j, Game::kBuildingHeroThrone);
    if (!throne) return "no finished hero throne";
    if (StepResult r = selectByTouch(j, throne); !r.empty()) return r;
    if (StepResult r = pressBar(j, Game::kBuildInfoTagInfo); !r.empty()) return r;
    j.advance(0.4);
    auto* dialog = j.top<Game::UIHeroSelectionLayer>();
    if (!dialog) return "the throne's bar opened no throne dialog";
    // Put together from the throne's name and level with the game's own label, so the test follows
    // the loaded language and the level the village has.
    const std::string title =
        Game::formatLabel("BUILDING_INFO_TITLE", throne->getName(), static_cast<int>(throne->getLevel()));
    auto* label = dynamic_cast<engine::TextLabel*>(j.find("titleLabel", dialog));
    if (!label || label->string() != title) return "the throne dialog's title is not \"" + title + "\"";
    // Checks that the button can be found and pressed; what it changes on the dialog is not
    // compared.
    if (StepResult r = j.press("rightButton", dialog); !r.empty()) return r;
    j.advance(0.5);
    return {};
}

StepResult closeThrone(Journey& j) {
    return closeTop<Game::UIHeroSelectionLayer>(j, "closeButton", "throne dialog");
}

StepResult claimQuest(Journey& j) {
    if (StepResult r = j.press("questButton"); !r.empty()) return r;
    j.advance(0.5);
    auto* list = j.top<Game::UIQuestLayer>();
    if (!list) return "the quest button opened no quest list";
    // The tab with a claim button showing.
    engine::Node* claim = j.find("claimButton", list);
    for (const char* tab : {"tabMain", "tabDaily"}) {
        // Tested before each press, so the loop stops on the tab that shows a claim. What the
        // daily tab brings is judged after the loop.
        if (claim) break;
        if (StepResult r = j.press(tab, list); !r.empty()) return r;
        j.advance(0.3);
        claim = j.find("claimButton", list);
    }
    if (!claim) return "no quest to claim in the list: " + shownTexts(list);
    j.clearRequests();
    if (StepResult r = j.pressNode(claim, "a quest's claim button"); !r.empty()) return r;
    auto got = j.waitFor(protocol::MSG_QUEST_REWARD);
    if (!got) return "the claim sent no quest reward request";
    // Which quest is claimed depends on the list, so the frame's length is checked and not its
    // fields.
    if (got->size() != 12) return "the quest reward request is " + hex(*got);
    j.advance(0.5);
    if (engine::test::isShown(claim)) return "the claim button still shows";
    return {};
}

StepResult closeQuests(Journey& j) { return closeTop<Game::UIQuestLayer>(j, "closeButton", "quest list"); }

// ---- the activity centre and the VIP window ----

// What a window that only shows sent: nothing (the village's own obstacle growth, which comes
// on its timer whatever is open, aside).
StepResult nothingSent(Journey& j, const std::string& what) {
    // Judges whatever requests() holds at that moment and clears nothing itself. Each offending
    // frame is put on a line of its own, so the failure shows all of them together.
    std::string got;
    for (const Bytes& f : j.requests())
        if (idOf(f) != protocol::MSG_GROW_OBSTACLE) got += "\n  " + hex(f);
    return got.empty() ? StepResult{} : what + " sent requests:" + got;
}

// The day's first login opened the centre over the village; every page's button shows its page.
StepResult activityCentre(Journey& j) {
    // Needs the centre open over the village, as a login leaves it. The step visits the other
    // pages and returns to the first one, leaving the centre open.
    auto* centre = j.top<Game::UIActivityCenter>();
    if (!centre) return "the day's first login opened no activity centre";
    // The layout's names of the page buttons, by page.
    const std::pair<int, const char*> buttons[] = {
        {Game::curButton_HeroComeBack, "Hero_FenTor_Button"},
        {Game::curButton_Bulletin, "giftCode_button"},
        {Game::curButton_FirstRecharge, "firstRecharge_button"},
        {Game::curButton_LoginReward, "invitationCodeEx_button"},
        {Game::curButton_InvitationCode, "bulletin_Button"},
    };
    // The page shown at the start is kept, because its button is disabled while it is the current
    // one and cannot be pressed first.
    const int first = centre->getCurRightLayer();
    std::vector<std::pair<int, const char*>> order;
    // Pages that were not built, or whose button does not show, are left out. If that leaves
    // nothing, there is no page to turn to and the step fails.
    for (const auto& b : buttons)
        if (b.first != first && centre->pageBuilt(b.first) && j.find(b.second, centre)) order.push_back(b);
    if (order.empty()) return "the activity centre shows one page only: " + shownTexts(centre);
    // With page A open and B and C on offer, the order becomes B, C, A, so A's button is tried too
    // once A is no longer the current page.
    for (const auto& b : buttons)
        if (b.first == first) order.push_back(b);  // and back to the first page
    for (const auto& [page, name] : order) {
        auto* button = dynamic_cast<engine::ui::Button*>(j.find(name, centre));
        // A page without its flag keeps its button but disabled.
        if (button && !button->isEnabled()) continue;
        if (StepResult r = j.press(name, centre); !r.empty()) return r;
        j.advance(0.3);
        if (centre->getCurRightLayer() != page)
            return std::string(name) + " showed page " + std::to_string(centre->getCurRightLayer()) +
                   ", not " + std::to_string(page);
        // Visibility must match for each page that was built: the chosen one shown and the others
        // hidden. A page that only covered another would be caught here.
        for (int q = 0; q < Game::UIActivityCenter::kPages; ++q)
            if (centre->page(q) && centre->page(q)->isVisibleWithAncestors() != (q == page))
                return std::string("after ") + name + " page " + std::to_string(q) +
                       (q == page ? " is hidden" : " shows too");
        // The other half of the rule for buttons: the page on show has its button switched off,
        // which is why a page is not pressed twice in a row.
        if (button && button->isEnabled())
            return std::string("the current page's button ") + name + " stays enabled";
    }
    return nothingSent(j, "turning the activity centre's pages");
}

// Used as a step and again by reloginFromSettings, which clears the requests first because the
// login has sent some of its own.
StepResult closeActivityCentre(Journey& j) {
    if (StepResult r = closeTop<Game::UIActivityCenter>(j, "close_button", "activity centre"); !r.empty())
        return r;
    return nothingSent(j, "closing the activity centre");
}

StepResult vipWindow(Journey& j) {
    if (StepResult r = j.press("vipButton"); !r.empty()) return r;
    j.advance(0.5);
    auto* vip = j.top<Game::VIPLayer>();
    if (!vip) return "the VIP button opened no VIP window";
    // The number of levels comes from the game's table, so the window is compared with the data: a
    // table of ten entries must give ten cells.
    const long levels = static_cast<long>(Game::findVIPTable().size());
    if (!vip->table() || vip->numberOfCellsInTableView(vip->table()) != levels)
        return "the VIP window lists not the " + std::to_string(levels) + " levels";
    // The first level is selected, its description lines shown.
    if (vip->selectedLevel() != 1)
        return "the VIP window opened on level " + std::to_string(vip->selectedLevel());
    // The lines are children of the scroll area's container, so an empty container means that the
    // level was selected but not described.
    if (!vip->infoArea() || vip->infoArea()->container()->children().empty())
        return "the VIP window shows no description of level 1: " + shownTexts(vip);
    if (!j.find("m_close_button", vip)) return "the VIP window shows no close button";
    return nothingSent(j, "opening the VIP window");
}

// The closing is checked for requests as well, separately from the opening, so the failure says
// which of the two sent something.
StepResult closeVip(Journey& j) {
    if (StepResult r = closeTop<Game::VIPLayer>(j, "m_close_button", "VIP window"); !r.empty()) return r;
    return nothingSent(j, "closing the VIP window");
}

// ---- the clan ----

Game::UILeftPopOutLayer* chatPanel(Journey& j) { return j.homeHud() ? j.homeHud()->leftPanel() : nullptr; }

// Presses the pop button when the panel is closed, since the same button closes an open one, as
// closeChat shows. The state is read again at the end, so success means an open panel.
StepResult openChatPanel(Journey& j) {
    Game::UILeftPopOutLayer* panel = chatPanel(j);
    if (!panel) return "no chat panel on the home HUD";
    if (!panel->isActive()) {
        if (StepResult r = j.press("popButton", panel); !r.empty()) return r;
        j.advance(0.5);
    }
    return panel->isActive() ? StepResult{} : "the pop button did not open the chat panel";
}

Game::UIClanLayer* clanWindow(Journey& j) { return j.top<Game::UIClanLayer>(); }
Game::UINoClanLayer* noClanWindow(Journey& j) { return j.top<Game::UINoClanLayer>(); }

// The member's clan window from the chat panel's info button: the clan's members from the server.
StepResult ownClanWindow(Journey& j) {
    // The first clan step relies on the membership the server's village came with; leaveClan ends
    // it for those that follow.
    if (!j.home()->hasClan()) return "the returning player is in no clan";
    if (StepResult r = openChatPanel(j); !r.empty()) return r;
    if (StepResult r = j.pressNode(chatPanel(j)->infoButton(), "the chat panel's clan info button");
        !r.empty())
        return r;
    j.advance(0.5);
    Game::UIClanLayer* w = clanWindow(j);
    if (!w) return "the clan info button opened no clan window";
    // The window opens before the server's list is in, so the members are waited for. The four
    // belong to the development server's clan, and a change to that village must be followed here.
    if (!j.stepUntil([&] { return w->ownMembers().size() == 4; }, 10))
        return "the clan window lists " + std::to_string(w->ownMembers().size()) +
               " members, not the clan's 4";
    const std::string name = j.home()->getClanName();
    if (shownTexts(w).find(name) == std::string::npos)
        return "the clan window does not show the clan's name " + name + ": " + shownTexts(w);
    return {};
}

// The window's quit button and the box's confirm: the player is out, the window closes.
StepResult leaveClan(Journey& j) {
    Game::UIClanLayer* w = clanWindow(j);
    if (!w) return "no clan window";
    if (StepResult r = j.press("quitButton", w); !r.empty()) return r;
    j.advance(0.3);
    // The box is required: leaving a clan without being asked would be a failure.
    if (!j.top<Game::MessageBoxLayer>()) return "the quit button asked nothing";
    // Cleared after the quit button and before the confirm. An exit sent by the button alone would
    // be forgotten here and then missed below.
    j.clearRequests();
    if (StepResult r = j.answerBox("confirm"); !r.empty()) return r;
    // The frame has no fields, just its length and id, so the client does not say which clan it
    // leaves.
    if (StepResult r = j.expectRequest(Frame(protocol::MSG_CLAN_EXIT).bytes(), "the clan exit"); !r.empty())
        return r;
    // Leaving takes effect some time after the request, so membership is polled before the window
    // is expected to close.
    if (!j.stepUntil([&] { return !j.home()->hasClan(); }, 10)) return "the player is still in the clan";
    j.advance(0.5);
    if (clanWindow(j)) return "the clan window stayed open after leaving";
    return {};
}

// Without a clan the panel's castle button opens the window without a clan; its search tab
// finds a clan by a name typed by touch.
StepResult searchClan(Journey& j) {
    // Needs a player without a clan, as leaveClan leaves him; the castle button then leads to the
    // window without a clan.
    Game::UILeftPopOutLayer* panel = chatPanel(j);
    if (!panel) return "no chat panel";
    if (StepResult r = openChatPanel(j); !r.empty()) return r;
    if (StepResult r = j.pressNode(panel->castleButton(), "the chat panel's castle button"); !r.empty())
        return r;
    j.advance(0.5);
    Game::UINoClanLayer* w = noClanWindow(j);
    if (!w) return "the castle button opened no window without a clan";
    // The two recommended clans are the development server's. They are waited for before the tab
    // changes, so their answer cannot arrive in the middle of the search.
    if (!j.stepUntil([&] { return w->clans(Game::UINoClanLayer::kListRecommended).size() == 2; }, 10))
        return "the window without a clan lists no recommended clans";
    if (StepResult r = j.press("tabSearch", w); !r.empty()) return r;
    j.advance(0.3);
    const std::string words = "Iron";
    if (StepResult r = typeInto(j, w->searchField(), "the clan search field", words); !r.empty()) return r;
    // The keyboard is put away before the search button is pressed, and the requests are cleared
    // so that the search alone is seen.
    engine::test::Keyboard::close();
    j.clearRequests();
    if (StepResult r = j.press("searchButton", w); !r.empty()) return r;
    // The length counts the closing zero: "Iron" has 4 letters, so the length byte is 5 and the
    // text field is 5 wide. The list's number goes first.
    if (StepResult r = j.expectRequest(Frame(protocol::MSG_CLAN_SEARCH_REQUEST)
                                           .u32(Game::UINoClanLayer::kListSearched)
                                           .u8(static_cast<uint32_t>(words.size() + 1))
                                           .text(words, words.size() + 1)
                                           .bytes(),
                                       "the clan search");
        !r.empty())
        return r;
    // Exactly one clan may match, since viewClan takes the first row of this list for the one
    // found.
    if (!j.stepUntil([&] { return w->clans(Game::UINoClanLayer::kListSearched).size() == 1; }, 10))
        return "the search found not the one clan named with \"" + words + "\"";
    j.advance(0.3);
    return {};
}

// The found clan's row: its panel with its name and its members.
StepResult viewClan(Journey& j) {
    // Relies on the search tab being open with its result, and leaves the clan's panel up for
    // joinClan.
    Game::UINoClanLayer* w = noClanWindow(j);
    if (!w || !w->listTable()) return "no search list";
    engine::ui::TableViewCell* cell = w->listTable()->cellAtIndex(0);
    if (!cell) return "the search list shows no row";
    // The press goes to the background inside this cell, so another row with a sprite of the same
    // name cannot receive it.
    if (StepResult r = j.press("backgroundSprite", cell); !r.empty()) return r;
    // The row's press asks for the members, which come later; their number is waited for before
    // the panel's texts are read.
    if (!j.stepUntil([&] { return w->members(Game::UINoClanLayer::kListSearched).size() == 5; }, 10))
        return "the found clan's panel lists not its 5 members";
    j.advance(0.3);
    auto* name = dynamic_cast<engine::TextLabel*>(j.find("detail_clanNameLabel", w));
    if (!name || name->string() != "Ironpine")
        return "the found clan's panel is not Ironpine's: " + shownTexts(w);
    if (shownTexts(w).find("Rook") == std::string::npos)
        return "the found clan's panel does not show its leader Rook: " + shownTexts(w);
    return {};
}

// The panel's join button: the server's record of the clan closes the window; as a new member
// the player has no troop request count-down running.
StepResult joinClan(Journey& j) {
    // Joins the clan whose panel viewClan opened. The number 6 is that clan's id on the
    // development server and must stand in the request and, later, in the village.
    Game::UINoClanLayer* w = noClanWindow(j);
    if (!w) return "no window without a clan";
    j.clearRequests();
    if (StepResult r = j.press("joinButton", w); !r.empty()) return r;
    if (StepResult r = j.expectRequest(Frame(protocol::MSG_CLAN_JOIN).u32(6).bytes(), "the join"); !r.empty())
        return r;
    if (!j.stepUntil([&] { return j.home()->getClanId() == 6; }, 10)) return "the player did not join clan 6";
    j.advance(0.5);
    if (noClanWindow(j)) return "the window without a clan stayed open after the join";
    // A missing castle is let through here, as the join does not depend on it; requestTroops
    // insists on one.
    Game::Building* castle = pickBuilding(j, Game::kBuildingClanCastle);
    if (castle && castle->getDonationCountdown() != 0)
        return describe(castle) + " still counts down to the next troop request";
    return {};
}

// A line typed into the chat panel's field and sent; the server's echo shows in the list.
StepResult clanChat(Journey& j) {
    Game::UILeftPopOutLayer* panel = chatPanel(j);
    if (!panel) return "no chat panel on the home HUD";
    if (!j.home()->hasClan()) return "the player is in no clan";
    // The steps before may have left the panel open or closed, so it is pressed only when closed.
    if (!panel->isActive()) {
        if (StepResult r = j.press("popButton", panel); !r.empty()) return r;
        j.advance(0.5);
    }
    if (!panel->isActive()) return "the pop button did not open the chat panel";
    const std::string words = "Who can spare an archer?";
    // The field is filled first and the requests cleared afterwards, so what follows the send
    // button is the chat line alone.
    if (StepResult r = typeInto(j, panel->editBox(), "the chat's edit field", words); !r.empty()) return r;
    engine::test::Keyboard::close();
    j.clearRequests();
    if (StepResult r = j.pressNode(panel->sendButton(), "the chat's send button"); !r.empty()) return r;
    engine::test::Keyboard::close();    // sending keeps the keyboard up for the next line
    // The line has 24 letters, spaces and marks, so n is 25. It is used twice, as the length sent
    // and as the width of the text.
    const size_t n = words.size() + 1;  // with its zero
    if (StepResult r = j.expectRequest(Frame(protocol::MSG_CLAN_CHAT)
                                           .u32(j.home()->getUID())
                                           .u16(static_cast<uint32_t>(n))
                                           .text(words, n)
                                           .bytes(),
                                       "the chat line");
        !r.empty())
        return r;
    // The list is polled, because the line shows there once it has come back from the server.
    if (!j.stepUntil([&] { return shownTexts(panel->chatList()).find(words) != std::string::npos; }, 10))
        return "the chat list does not show the line sent: " + shownTexts(panel->chatList());
    // Sending must empty the field, or the next line would be added to this one.
    if (!panel->editBox()->text().empty())
        return "the chat field still holds \"" + panel->editBox()->text() + "\"";
    return {};
}

// The button that opened the panel closes it too, so a panel that is already closed fails first; a
// press would open it.
StepResult closeChat(Journey& j) {
    Game::UILeftPopOutLayer* panel = chatPanel(j);
    if (!panel || !panel->isActive()) return "no open chat panel";
    if (StepResult r = j.press("popButton", panel); !r.empty()) return r;
    j.advance(0.6);
    return panel->isActive() ? "the chat panel stayed open" : StepResult{};
}

// The clan castle's bar asks the new clan for troops: the request dialogue and a line typed by
// touch; then its confirm.
StepResult requestTroops(Journey& j) {
    Game::Building* castle = pickBuilding(j, Game::kBuildingClanCastle);
    if (!castle) return "no finished clan castle";
    // A running count-down would keep the request button from being of use. joinClan has checked
    // that a new member starts without one.
    if (castle->getDonationCountdown() != 0) return describe(castle) + " still counts down";
    if (StepResult r = selectByTouch(j, castle); !r.empty()) return r;
    if (StepResult r = pressBar(j, Game::kBuildInfoTagClanRequest); !r.empty()) return r;
    j.advance(0.3);
    auto* box = j.top<Game::UIEditDialogueBoxLayer>();
    if (!box) return "the bar's request button opened no request dialogue: " + shownTexts(j.sceneNode());
    // The dialogue is of a general kind, so its title is what tells that it is the one for a troop
    // request.
    if (box->titleLabel()->string() != Game::uiLabelFind("TROOP_REQUEST"))
        return "the request dialogue's title is \"" + box->titleLabel()->string() + "\"";
    return typeInto(j, box->textArea(), "the request's text area", "Archers, please");
}

StepResult confirmTroopRequest(Journey& j) {
    auto* box = j.top<Game::UIEditDialogueBoxLayer>();
    Game::Building* castle = pickBuilding(j, Game::kBuildingClanCastle);
    if (!box || !castle) return "no request dialogue";
    // The text is read from the dialogue and compared with what requestTroops typed. The two
    // literals have to be changed together.
    const std::string words = box->textArea()->getTextAreaString();
    if (words != "Archers, please") return "the request dialogue holds \"" + words + "\"";
    // Troops held and the castle's room are read before the press and sent as one byte each, then
    // the message in a field 48 wide.
    const uint32_t held = j.home()->getClanTroopHouseingSpace();
    const uint32_t capacity = castle->getEntry()->HouseingSpace;
    j.clearRequests();
    if (StepResult r = j.pressNode(box->confirmButton(), "the request's confirm"); !r.empty()) return r;
    engine::test::Keyboard::close();
    if (StepResult r = j.expectRequest(
            Frame(protocol::MSG_CLAN_DONATE_REQUEST).u8(held).u8(capacity).text(words, 48).bytes(),
            "the troop request");
        !r.empty())
        return r;
    j.advance(0.4);
    if (j.top<Game::UIEditDialogueBoxLayer>()) return "the request dialogue stayed open";
    return {};
}

// ---- the settings ----

Game::UISettingLayer* settings(Journey& j) { return j.top<Game::UISettingLayer>(); }

StepResult openSettings(Journey& j) {
    // The setting button sits on the right panel, so the panel has to be open before the button
    // can be found.
    if (StepResult r = openRightPanel(j); !r.empty()) return r;
    if (StepResult r = j.press("settingButton", j.homeHud()->rightPanel()); !r.empty()) return r;
    j.advance(0.3);
    return settings(j) ? StepResult{} : "the setting button opened no settings window";
}

StepResult musicOff(Journey& j) {
    if (StepResult r = openSettings(j); !r.empty()) return r;
    Game::UISettingLayer* w = settings(j);
    // The button is a switch: starting with the music off, the press would turn it on and the step
    // would test the opposite.
    if (!Game::AudioManager::isPlayMusic()) return "the music was already off";
    if (StepResult r = j.press("musicButton", w); !r.empty()) return r;
    if (Game::AudioManager::isPlayMusic()) return "the music still plays";
    // The switch names what a press does next.
    if (w->musicText()->string() != Game::uiLabelFind("ON"))
        return "the music switch reads \"" + w->musicText()->string() + "\"";
    return {};
}

// Every login of the journey is the day's first, so the activity centre comes again; it is
// closed unless the next round of steps begins at it.
StepResult reloginFromSettings(Journey& j, bool closeCentre) {
    // Needs the settings open, as musicOff and musicStillOff leave them. The flag says whether the
    // activity centre of the new login is closed again.
    Game::UISettingLayer* w = settings(j);
    if (!w) return "no settings window";
    // A changed display quality takes effect through a new login when the window closes.
    if (StepResult r = j.press("qualityButton", w); !r.empty()) return r;
    // A touch four points from the corner falls beside the window and closes it, which is what
    // sets off the login.
    j.tap(engine::Director::instance().visibleOrigin() + engine::Vec2(4, 4));
    // The loading screen may be there as soon as the touch's frame is over, so it is looked for at
    // once before any waiting begins.
    if (!j.scene() || !j.scene()->childByTag(Game::MainScene::kLoadingTag))
        if (!j.stepUntil([&] { return j.scene() && j.scene()->childByTag(Game::MainScene::kLoadingTag); }, 5))
            return "closing the settings after a quality change started no new login";
    // The scene is asked for on each poll, because a login may put another in its place. Loading,
    // login, the vanished loading screen and the home HUD are all required, so the next step finds
    // controls to press.
    if (!j.stepUntil(
            [&] {
                return j.gm()->getLoadingDone() && j.gm()->getLoginDone() && j.scene() &&
                       !j.scene()->childByTag(Game::MainScene::kLoadingTag) && j.homeHud();
            },
            60))
        return "the new login did not reach the home village";
    j.advance(1.5);
    if (!j.top<Game::UIActivityCenter>()) return "the new login opened no activity centre";
    if (!closeCentre) return {};
    // The login has sent requests of its own, and closeActivityCentre fails on requests; without
    // this clear they would be blamed on closing the centre.
    j.clearRequests();
    return closeActivityCentre(j);
}

// The choice is checked in three places: the audio manager, the stored setting and the switch's
// text. One could be right while another was reset by the login.
StepResult musicStillOff(Journey& j) {
    if (Game::AudioManager::isPlayMusic()) return "the music plays again after the relogin";
    if (Misc::Singleton<Game::Setting>::Instance()->getMusicSetting()) return "the music setting is on again";
    if (StepResult r = openSettings(j); !r.empty()) return r;
    Game::UISettingLayer* w = settings(j);
    if (w->musicText()->string() != Game::uiLabelFind("ON"))
        return "after the relogin the music switch reads \"" + w->musicText()->string() + "\"";
    return {};
}

// The music and the quality go back to where they were, the quality through one more login, so
// that a next round (the memory tool's) starts alike: at the activity centre that login opened.
StepResult settingsBack(Journey& j) {
    // Starts from the settings musicStillOff left open. The music is turned on before the quality
    // is changed, because that change ends with the window closed and a new login.
    Game::UISettingLayer* w = settings(j);
    if (!w) return "no settings window";
    if (StepResult r = j.press("musicButton", w); !r.empty()) return r;
    if (!Game::AudioManager::isPlayMusic()) return "the music does not play again";
    return reloginFromSettings(j, false);
}

}  // namespace

// The steps share one village and one screen, so an opening step stands before its closing one,
// and the clan steps run from leaving to joining to asking for troops. The lambdas give functions
// with an extra argument the form a step needs.
std::vector<Step> returningPlayerSteps() {
    return {
        {"activity-centre", activityCentre},
        {"activity-centre-close", closeActivityCentre},
        {"collect", collect},
        {"shop-buy-place-confirm", buyPlaceConfirm},
        {"upgrade-gem-finish", upgradeWithGemFinish},
        {"train-troops", trainTroops},
        {"train-close", closeTraining},
        {"brew-spell", brewSpell},
        {"brew-close", [](Journey& j) { return closeBarWindow(j, "closeButton"); }},
        {"research", research},
        {"research-close", [](Journey& j) { return closeBarWindow(j, "labCloseButton"); }},
        {"attack-search", search},
        {"attack-deploy", deployByTouch},
        {"attack-end", battleEnd},
        {"attack-result", resultScreen},
        {"attack-home", goHome},
        {"mail-box", mailBox},
        {"mail-close", closeMailBox},
        {"mail-replay", mailReplay},
        {"mail-replay-home", replayHome},
        {"hero-throne", heroThrone},
        {"hero-close", closeThrone},
        {"quest-claim", claimQuest},
        {"quest-close", closeQuests},
        {"vip-window", vipWindow},
        {"vip-close", closeVip},
        {"clan-window", ownClanWindow},
        {"clan-leave", leaveClan},
        {"clan-search", searchClan},
        {"clan-view", viewClan},
        {"clan-join", joinClan},
        {"clan-chat", clanChat},
        {"clan-chat-close", closeChat},
        {"clan-request-dialogue", requestTroops},
        {"clan-request-troops", confirmTroopRequest},
        {"settings-music-off", musicOff},
        {"settings-relogin", [](Journey& j) { return reloginFromSettings(j, true); }},
        {"settings-music-still-off", musicStillOff},
        {"settings-back", settingsBack},
    };
}

}  // namespace journey
