// A new player's first minutes: the prologue's pages, the narrator's introduction and the guide's
// first build step up to its shop, by touches where the player makes them.
#include "DataManager/Localization.h"
#include "Journey.h"
#include "StepKit.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/Guide/IntroduceLayer.h"
#include "UI/Guide/IntroduceStoryLayer.h"
#include "UI/Shop/ShopLayer.h"
#include "Village/Guide/GameGuideManager.h"
#include "Widgets/ControlButtons.h"
#include "engine/director.h"
#include "engine/label.h"

namespace journey {
namespace {

engine::Vec2 middle() { return engine::Director::instance().visibleOrigin() + engine::Vec2(400, 300); }
Game::GameGuideManager* guide() { return Game::GameGuideManager::getInstance(); }
Game::IntroduceLayer* narrator(Journey& j) { return j.top<Game::IntroduceLayer>(); }

StepResult prologue(Journey& j) {
    if (!guide()->checkIsInGuideState()) return "the new player is not in the guide";
    Game::IntroduceLayer* n = narrator(j);
    if (!n || !n->prologue()) return "no prologue after the new player's login";
    j.advance(1.2);  // its presentation
    const char* pages[] = {"INTRODUCE_STORY_CONTENT_ONE", "INTRODUCE_STORY_CONTENT_TWO",
                           "INTRODUCE_STORY_CONTENT_THREE", "INTRODUCE_STORY_CONTENT_FOUR"};
    for (const char* page : pages) {
        Game::IntroduceStoryLayer* story = n->prologue();
        if (!story) return std::string("the prologue ended before the page ") + page;
        j.advance(0.8);
        if (story->dialogueLabel()->string() != Game::uiLabelFind(page))
            return std::string("the prologue shows \"") + story->dialogueLabel()->string() + "\", not " +
                   page;
        j.tap(middle());
    }
    j.advance(1.3);
    if (n->prologue()) return "the prologue stays after its fourth page";
    return {};
}

StepResult introduction(Journey& j) {
    Game::IntroduceLayer* n = narrator(j);
    if (!n) return "no narrator after the prologue";
    if (guide()->getNowGuideStep() != 2)
        return "the guide is at step " + std::to_string(guide()->getNowGuideStep());
    if (n->words()->string() != Game::uiLabelFind("GUIDE_CONTENT_INTRODUCE"))
        return "the narrator says \"" + n->words()->string() + "\"";
    j.advance(1.6);
    j.tap(middle());
    j.advance(1.0);
    return {};
}

StepResult buildBarrackWords(Journey& j) {
    Game::IntroduceLayer* n = narrator(j);
    if (!n) return "no narrator";
    if (!j.stepUntil([&] { return guide()->getNowGuideStep() == 3; }, 5))
        return "the touch did not move the guide to its build step: step " +
               std::to_string(guide()->getNowGuideStep());
    j.advance(1.2);
    if (n->words()->string() != Game::uiLabelFind("GUIDE_CONTENT_BUILDBARRACK"))
        return "the narrator says \"" + n->words()->string() + "\"";
    if (!j.find("shopButton")) return "the shop button is not shown for the build step";
    return {};
}

// The guide's shop: the barrack's card is on offer. (The development server's new village has no
// builder and no stored resources, so the barrack cannot be placed yet; the guide stops here.)
StepResult guideShop(Journey& j) {
    if (StepResult r = j.press("shopButton"); !r.empty()) return r;
    j.advance(0.6);
    Game::ShopLayer* s = j.top<Game::ShopLayer>();
    if (!s) return "the shop button opened no shop";
    engine::Node* card = s->card(Game::kBuildingBarrack);
    if (!card || !engine::test::isShown(card)) return "the guide's shop shows no barrack card";
    return {};
}

}  // namespace

std::vector<Step> newPlayerSteps() {
    return {
        {"new-prologue", prologue},
        {"new-guide-introduction", introduction},
        {"new-guide-build-step", buildBarrackWords},
        {"new-guide-shop", guideShop},
    };
}

}  // namespace journey
