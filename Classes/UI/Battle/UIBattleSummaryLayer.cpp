/*
 * Fills the screen that closes a battle and runs its animations and counters.
 * initUIBattleSummaryLayer reads the layout, lets the bindings table tie nodes and button handlers
 * to members, and then runs the fill steps. playAnimation reads the star count once, and that
 * number picks both the star timeline and the win or fail frames. initStatistics fixes a goal for
 * the figures, credits the VIP extra to the home village and schedules the counters, which
 * unschedule themselves when done. onReturnHome removes the screen and then calls the service that
 * goes home, while onExit takes this screen's animation out of the shared cache.
 */
#include "UI/Battle/UIBattleSummaryLayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/VIPTable.h"
#include "Misc/Singleton.h"
#include "UI/Battle/BattleHudServices.h"
#include "UI/Battle/ResultScreen.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Village/VillageManager.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WindowRegistry.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace Game {

namespace {

constexpr const char* kFont = "main.ttf";
// The %d takes a frame number counted from 1, so kFailFrames = 5 asks for frames 1 to 5. A change
// to the number of pictures must be made in the count as well.
constexpr const char* kFailFrame = "animation_quessa_marrik%d.png";
constexpr int kFailFrames = 5;
constexpr const char* kWinFrame = "animation_ruven_dovrin%d.png";
constexpr int kWinFrames = 8;
// The highest troop type that displayTroopExpended asks the battle world for; the types start at
// 1, not 0.
constexpr int kUnitTypes = 12;

// Gives a layout label its localised text, the game font and a stroke. A null label is skipped, so
// setStaticLabels can pass its members unchecked.
void caption(engine::TextLabel* label, const char* key) {
    if (!label) return;
    label->setString(uiLabelFind(key));
    label->setFontName(kFont);
    StrokeLabel::addStrokeLabel(label);
    label->setZOrder(0);
}

// The result may be null, and both callers test it: without a home village there is no VIP extra,
// no credit and no troop level from home.
Village* playerHome() { return Misc::Singleton<VillageManager>::Instance()->getHomeVillage(); }

}  // namespace

const engine::layout::Bindings<UIBattleSummaryLayer>& UIBattleSummaryLayer::bindings() {
    using W = UIBattleSummaryLayer;
    // Built on the first call and then shared by the instances, which works because it holds
    // member pointers and not objects. The strings have to match the names used in the layout
    // file.
    static const auto table = engine::layout::Bindings<W>()
                                  .member("animationSprite", &W::animationSprite_)
                                  .member("outcomeLabel", &W::outcomeLabel_)
                                  .member("percentageLabel", &W::percentageLabel_)
                                  .member("youLootedLabel", &W::youLootedLabel_)
                                  .member("sunLootedLabel", &W::sunLootedLabel_)
                                  .member("waterLootedLabel", &W::waterLootedLabel_)
                                  .member("cupLootedLabel", &W::cupLootedLabel_)
                                  .member("troopExpendedLabel", &W::troopExpendedLabel_)
                                  .member("vip_node", &W::vipNode_)
                                  .member("m_up_icon", &W::upIcon_)
                                  .member("returnHomeButton", &W::returnHomeButton_)
                                  .member("shareWeiChatButton", &W::shareWeiChatButton_)
                                  .member("shareWeiChatLabel", &W::shareWeiChatLabel_)
                                  .control("onReturnHome", &W::onReturnHome)
                                  .control("onShareWeiChat", &W::onShareWeiChat);
    return table;
}

UIBattleSummaryLayer* UIBattleSummaryLayer::initUIBattleSummaryLayer() {
    // The cast gives null both when nothing was read and when the root is of another class, so one
    // test covers both failures.
    auto* screen = dynamic_cast<UIBattleSummaryLayer*>(readWindow(kLayoutFile));
    if (!screen) {
        engine::log("UIBattleSummaryLayer: %s yields no screen", kLayoutFile);
        return nullptr;
    }
    // 192 of 255 is about 75 % opaque, so the battle scene still shows faintly behind the results.
    screen->setOpacity(kBackdropOpacity);
    screen->setStaticLabels();
    screen->playAnimation();
    screen->initStatistics();
    screen->displayTroopExpended();
    return screen;
}

void UIBattleSummaryLayer::setStaticLabels() {
    caption(outcomeLabel_.get(), "RESULT_NO_COLON");
    caption(youLootedLabel_.get(), "YOU_RECEIVED");
    caption(troopExpendedLabel_.get(), "TROOP_EXPENDED");
    // The share label is given its text and then hidden together with its button; nothing in this
    // class shows them again.
    if (shareWeiChatLabel_) {
        shareWeiChatLabel_->setString(uiLabelFind("SHARE_WEICHAT_CONTENT"));
        shareWeiChatLabel_->setFontName(kFont);
        shareWeiChatLabel_->setVisible(false);
    }
    if (shareWeiChatButton_) shareWeiChatButton_->setVisible(false);
    if (returnHomeButton_) {
        engine::TextLabel* label = engine::TextLabel::create(uiLabelFind("RETURN_HOME"), kFont, 32);
        StrokeLabel::addStrokeLabel(label);
        // A child's position is measured from the button's own corner, so half the content size
        // centres the text.
        const engine::Size b = returnHomeButton_->contentSize();
        label->setPosition(engine::Vec2(b.width / 2, b.height / 2));
        returnHomeButton_->addChild(label, 1);
    }
}

// stars_ has to be set before the two calls below, because both choose their pictures from it and
// neither asks the battle rules again.
void UIBattleSummaryLayer::playAnimation() {
    stars_ = hudBattleRules().getAttackerStar();
    playStarAnimation();
    playCharacterAnimation();
}

void UIBattleSummaryLayer::playStarAnimation() {
    // kStarTimelines has four entries, for 0 to 3 stars. stars_ is unsigned, so this one test
    // keeps the index inside the table: 0 picks the fail timeline and 2 the two-star one.
    if (stars_ > 3) return;
    if (engine::layout::TimelinePlayer* player = engine::layout::timelines(this))
        player->run(kStarTimelines[stars_]);
}

void UIBattleSummaryLayer::setCharacterAnimation() {
    const bool won = stars_ > 0;
    std::vector<std::string> names;
    for (int i = 1; i <= (won ? kWinFrames : kFailFrames); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, won ? kWinFrame : kFailFrame, i);
        names.emplace_back(name);
    }
    // character_ keeps its own reference, so the animation stays alive even if another screen
    // replaces the cache entry.
    character_.reset(engine::Animation::createWithFrameNames(names, kCharacterFrameDelay));
    if (character_) engine::animations().add(character_.get(), kCharacterAnimation);
}

void UIBattleSummaryLayer::playCharacterAnimation() {
    if (stars_ > 3 || !animationSprite_) return;
    // The cloud transition keeps its runner under the same name: the outcome shows its own.
    engine::Animation* cached = engine::animations().byName(kCharacterAnimation);
    // Compares pointers, not names. On the first call character_ is empty and the animation is
    // built; a later call reuses it as long as the cache still holds this very object.
    if (!cached || cached != character_.get()) setCharacterAnimation();
    // The sprite starts on frame 1 of the same set, so it has the right picture before the
    // animation takes its first step.
    char first[64];
    std::snprintf(first, sizeof first, stars_ ? kWinFrame : kFailFrame, 1);
    engine::Sprite* sprite = engine::Sprite::createWithFrameName(first);
    if (!sprite || !character_) return;
    sprite->setPosition(engine::Vec2(0, 0));
    animationSprite_->addChild(sprite);
    sprite->runAction(engine::RepeatForever::create(engine::Animate::create(character_.get())));
}

// Sets the labels to 0, works out the goals and schedules the callbacks that count up to them. The
// credit at the end uses the goals computed here, so it doesn't wait for the counters to finish.
void UIBattleSummaryLayer::initStatistics() {
    VillageBattle& rules = hudBattleRules();
    Village* home = playerHome();
    const VIPEntry* vip = home ? findVIP(home->getVipLevel()) : nullptr;
    // The VIP value is a fraction added to 1: with 0.5 the factor is 1.5, a loot of 1000 becomes a
    // goal of 1500, and the VIP line below reads "50 %". Without a VIP entry the factor is 1.
    const float g = 1 + (vip ? vip->ExtraRewardGold : 0);
    const float e = 1 + (vip ? vip->ExtraRewardElixir : 0);
    const float i = resultFrameInterval();

    percentageShown_ = 0;
    percentageGoal_ = rules.getAttackerProgress();
    showCount(percentageLabel_.get(), "%d%%", 0);
    if (percentageLabel_) percentageLabel_->setZOrder(0);
    schedule(
        "updatePercentageLabel", [this](float dt) { updatePercentageLabel(dt); }, i);

    const uint32_t lootedGold = rules.getAttackerLootGold();
    goldShown_ = 0;
    goldGoal_ = static_cast<uint32_t>(static_cast<float>(lootedGold) * g);
    goldStep_ = resultCountStep(goldGoal_);
    showCount(sunLootedLabel_.get(), "%d", 0);
    schedule(
        "updateSunLootedLabel", [this](float dt) { updateSunLootedLabel(dt); }, i);

    const uint32_t lootedElixir = rules.getAttackerLootElixir();
    elixirShown_ = 0;
    elixirGoal_ = static_cast<uint32_t>(static_cast<float>(lootedElixir) * e);
    elixirStep_ = resultCountStep(elixirGoal_);
    showCount(waterLootedLabel_.get(), "%d", 0);
    schedule(
        "updateWaterLootedLabel", [this](float dt) { updateWaterLootedLabel(dt); }, i);

    cupShown_ = 0;
    // Signed, because a lost battle can cost trophies; updateCupLootedLabel then counts downwards.
    cupGoal_ = rules.getAttackerPoint();
    showCount(cupLootedLabel_.get(), "%d", 0);
    // With no change in trophies nothing is scheduled and the label stays at the 0 set above.
    if (cupGoal_ != 0)
        schedule(
            "updateCupLootedLabel", [this](float dt) { updateCupLootedLabel(dt); }, 0,
            static_cast<unsigned>(std::abs(cupGoal_)));

    if (vip && vipNode_) {
        vipNode_->setVisible(true);
        char text[32];
        std::snprintf(text, sizeof text, "%d %%", static_cast<int>(vip->ExtraRewardGold * 100));
        StrokeLabel* line = StrokeLabel::create(text, kFont, 30);
        line->setColor({255, 127, 0});
        // The text goes 50 to the right of the up icon, or of the node's origin when the layout
        // has no icon.
        const engine::Vec2 icon = upIcon_ ? upIcon_->position() : engine::Vec2();
        line->setPosition(engine::Vec2(icon.x + 50, icon.y));
        vipNode_->addChild(line);
    }
    // The VIP extra is the screen's own credit: the battle already stored what was looted.
    if (home) {
        // The subtraction is unsigned and would wrap to a huge credit if the goal were below the
        // loot. Going through float can cause that: 16777217 becomes 16777216, and the test then
        // credits 0.
        home->receiveGold(goldGoal_ > lootedGold ? goldGoal_ - lootedGold : 0);
        home->notifyChangeGoldCurrent();
        home->receiveElixir(elixirGoal_ > lootedElixir ? elixirGoal_ - lootedElixir : 0);
        home->notifyChangeElixirCurrent();
    }
}

// One count-up step: the shown value grows by the step; below the goal it is shown, otherwise the
// goal is shown and the count ends.
static bool countUp(uint32_t& shown, uint32_t step, uint32_t goal, engine::BitmapLabel* label,
                    const char* format) {
    // With step 4 and goal 10 the label reads 4, 8, 10: the third call brings shown to 12, prints
    // the goal and returns true. A goal of 0 ends on the first call.
    shown += step;
    showCount(label, format, static_cast<int>(shown < goal ? shown : goal));
    return shown >= goal;
}

// Counts in steps of 1, so 60 % takes 60 calls, whereas gold and elixir use a step derived from
// their goal.
void UIBattleSummaryLayer::updatePercentageLabel(float) {
    if (countUp(percentageShown_, 1, percentageGoal_, percentageLabel_.get(), "%d%%"))
        unschedule("updatePercentageLabel");
}

void UIBattleSummaryLayer::updateSunLootedLabel(float) {
    if (countUp(goldShown_, goldStep_, goldGoal_, sunLootedLabel_.get(), "%d"))
        unschedule("updateSunLootedLabel");
}

void UIBattleSummaryLayer::updateWaterLootedLabel(float) {
    engine::log("water num:%d", static_cast<int>(elixirStep_));
    if (countUp(elixirShown_, elixirStep_, elixirGoal_, waterLootedLabel_.get(), "%d"))
        unschedule("updateWaterLootedLabel");
}

void UIBattleSummaryLayer::updateCupLootedLabel(float) {
    // Moves one trophy per call towards the goal's sign. For a goal of -3 the label reads -1, -2,
    // -3; a fourth call would reach -4, so it prints the goal again and unschedules.
    cupShown_ += cupGoal_ < 0 ? -1 : 1;
    if (std::abs(cupShown_) <= std::abs(cupGoal_)) {
        showCount(cupLootedLabel_.get(), "%d", cupShown_);
        return;
    }
    showCount(cupLootedLabel_.get(), "%d", cupGoal_);
    unschedule("updateCupLootedLabel");
}

void UIBattleSummaryLayer::displayTroopExpended() {
    BattleWorld& world = hudBattleWorld();
    Village* home = playerHome();
    const engine::Size visible = engine::Director::instance().visibleSize();
    // The row is told the total number of troop and hero types before the first card is added.
    SpentTroopRow row(visible.width, 0.2f * visible.height,
                      world.getUnitTypeNumExpended() + world.getHeroTypeNumExpended());
    for (int t = 1; t <= kUnitTypes; ++t) {
        const std::vector<Unit*>& units = world.fetchOffensiveUnit(static_cast<uint8_t>(t));
        if (units.empty()) continue;
        // The level comes from the home village; if that gives 0 or there is no home, the first
        // spent unit of this type supplies its own level instead.
        int level = home ? home->getTroopLevel(static_cast<uint8_t>(t)) : 0;
        if (level == 0 && units[0] && static_cast<int>(units[0]->getType()) == t)
            level = units[0]->getLevel();
        const CharacterEntry* character =
            findCharacter(static_cast<uint32_t>(t), static_cast<uint8_t>(level));
        // A type and level without a table entry has no icon to show and is left out of the row.
        if (!character) continue;
        row.add(this, character->IconExportName, printedNumber("X%d", static_cast<int>(units.size())), level);
    }
    for (Hero* hero : world.fetchOffensiveHero()) {
        if (!hero) continue;
        const HeroEntry* entry = findHero(static_cast<uint8_t>(hero->getType()), hero->getLevel());
        if (!entry) continue;
        // The hero's level is already in the text, and 0 is passed where a troop card passes its
        // level.
        row.add(this, entry->IconExportName, printedNumber("Lv %d", hero->getLevel()), 0);
    }
}

void UIBattleSummaryLayer::onReturnHome(engine::RefCounted*, engine::ui::ControlEvent) {
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
    engine::log("return home");
    // Called from its own button: kept alive to the end of the frame.
    retain();
    removeFromParentAndCleanup(true);
    releaseLater();
    // Called after the screen has left its parent, so the service never runs with the result
    // screen still attached. The callback may be unset.
    if (const auto& home = battleHudServices().goHome) home();
}

void UIBattleSummaryLayer::onShareWeiChat(engine::RefCounted*, engine::ui::ControlEvent) {
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
    engine::log("share wei chat");
}

void UIBattleSummaryLayer::onEnter() {
    engine::ColorLayer::onEnter();
    // Applied each time the screen enters the scene, after the base class has entered, and not
    // once at load.
    if (returnHomeButton_) returnHomeButton_->setTouchPriority(kReturnPriority);
}

void UIBattleSummaryLayer::onExit() {
    // The next result screen builds the animation again for its own outcome.
    if (character_ && engine::animations().byName(kCharacterAnimation) == character_.get())
        engine::animations().remove(kCharacterAnimation);
    engine::ColorLayer::onExit();
    // Drops the sprite with its endless animation along with the other children. The screen can't
    // be shown a second time after this, so a new one has to be read from the layout.
    removeAllChildren();
}

// The four timeline names repeat kStarTimelines, so a renamed timeline has to be changed in both
// places.
VILLAGE_WINDOW_REGISTRATION(UIBattleSummaryLayer, "BattleSummaryLayer", WindowKind::Window,
                            &UIBattleSummaryLayer::initUIBattleSummaryLayer, "FailStarAnimationChained",
                            "OneStarAnimationChained", "TwoStarAnimationChained", "ThreeStarAnimationChained")

}  // namespace Game
