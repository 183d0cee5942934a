/*
 * Builds the summary of a replayed battle and animates its figures. The static factory reads the
 * layout, whose table binds widgets to members, stores the available loot, then runs
 * setStaticText, which takes the goals from the battle rules, draws the starting values and
 * schedules four counters. Each counter advances its own fields by one step per call and
 * unschedules itself at its goal. The spent troops come separately, from the home village's battle
 * log. The return handler detaches the screen and then hands control to the endPlayback service.
 */
#include "UI/Replay/UIReplaySummaryLayer.h"

#include <string>

#include "Audio/AudioManager.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "Misc/Singleton.h"
#include "UI/Battle/BattleHudServices.h"
#include "UI/Battle/ResultScreen.h"
#include "UI/Replay/ReplaySides.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Village/VillageManager.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WindowRegistry.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace Game {

namespace {

// Type numbers run from 1 to 12 and index the record's troops directly, so slot 0 is skipped and
// the array must reach index 12.
constexpr int kUnitTypes = 12;

VillageManager* villageManager() { return Misc::Singleton<VillageManager>::Instance(); }

// Centres a star in its frame, in the frame's own coordinates: a frame of 100 by 80 gets the star
// at (50, 40). A null frame or a missing picture leaves the star out without stopping the screen.
void addStar(engine::Sprite* frame, float scale) {
    if (!frame) return;
    engine::Sprite* star = engine::Sprite::createWithFrameName("star1.png");
    if (!star) return;
    const engine::Size s = frame->contentSize();
    star->setScale(scale);
    star->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    frame->addChild(star);
}

}  // namespace

// The table is built on the first call and shared by later ones. The strings are the layout's
// names and must agree with it.
const engine::layout::Bindings<UIReplaySummaryLayer>& UIReplaySummaryLayer::bindings() {
    using W = UIReplaySummaryLayer;
    static const auto table = engine::layout::Bindings<W>()
                                  .member("vsLabel", &W::vsLabel_)
                                  .member("defenderLabel", &W::defenderLabel_)
                                  .member("lootedAvailableLabel", &W::lootedAvailableLabel_)
                                  .member("attackerLabel", &W::attackerLabel_)
                                  .member("lootedLabel", &W::lootedLabel_)
                                  .member("defenderNameLabel", &W::defenderNameLabel_)
                                  .member("defenderClanLogoSprite", &W::defenderClanLogoSprite_)
                                  .member("defenderClanNameLabel", &W::defenderClanNameLabel_)
                                  .member("defenderGoldNumLabel", &W::defenderGoldNumLabel_)
                                  .member("defenderElixirNumLabel", &W::defenderElixirNumLabel_)
                                  .member("defenderPointLabel", &W::defenderPointLabel_)
                                  .member("attackerNameLabel", &W::attackerNameLabel_)
                                  .member("attackerClanLogoSprite", &W::attackerClanLogoSprite_)
                                  .member("attackerClanNameLabel", &W::attackerClanNameLabel_)
                                  .member("attackerGoldNumLabel", &W::attackerGoldNumLabel_)
                                  .member("attackerElixirNumLabel", &W::attackerElixirNumLabel_)
                                  .member("attackerPointLabel", &W::attackerPointLabel_)
                                  .member("resultLabel", &W::resultLabel_)
                                  .member("percentageLabel", &W::percentageLabel_)
                                  .member("starFrame1", &W::starFrame1_)
                                  .member("starFrame2", &W::starFrame2_)
                                  .member("starFrame3", &W::starFrame3_)
                                  .member("troopExpendedLabel", &W::troopExpendedLabel_)
                                  .member("returnButton", &W::returnButton_)
                                  .control("onReturn", &W::onReturn);
    return table;
}

// The loot must be stored before setStaticText runs, because that method copies it into the
// defender's counters as their starting values.
UIReplaySummaryLayer* UIReplaySummaryLayer::initUIReplaySummaryLayer(uint32_t gold, uint32_t elixir) {
    // The cast gives null both when nothing was read and when the layout's root is of another
    // type.
    auto* screen = dynamic_cast<UIReplaySummaryLayer*>(readWindow(kLayoutFile));
    if (!screen) {
        engine::log("UIReplaySummaryLayer: %s yields no screen", kLayoutFile);
        return nullptr;
    }
    screen->setOpacity(kBackdropOpacity);
    screen->setGoldAvailable(static_cast<int>(gold));
    screen->setElixirAvailable(static_cast<int>(elixir));
    screen->setStaticText();
    screen->setTroopExpended();
    return screen;
}

// Frames are numbered from 1; any other number gives null, as does a frame that was not bound.
engine::Sprite* UIReplaySummaryLayer::starFrame(int n) const {
    switch (n) {
        case 1:
            return starFrame1_.get();
        case 2:
            return starFrame2_.get();
        case 3:
            return starFrame3_.get();
        default:
            return nullptr;
    }
}

// Meant to run once per screen, since each call adds new star sprites. The rules must still hold
// the result of the replayed battle: the goals are read here and kept as plain numbers for the
// counters.
void UIReplaySummaryLayer::setStaticText() {
    setPictureOutlinedCaption(vsLabel_.get(), "VS");
    setPictureOutlinedCaption(defenderLabel_.get(), "DEFENDER");
    setPictureOutlinedCaption(lootedAvailableLabel_.get(), "LOOTED_AVAILABLE");
    setPictureOutlinedCaption(attackerLabel_.get(), "ATTACKER");
    setPictureOutlinedCaption(lootedLabel_.get(), "LOOTED");

    VillageBattle& rules = hudBattleRules();
    goldGoal_ = static_cast<int>(rules.getAttackerLootGold());
    // The step is derived from the whole loot, so gold and elixir each have their own pace, while
    // points and percentage move by 1.
    goldStep_ = static_cast<int>(resultCountStep(rules.getAttackerLootGold()));
    elixirGoal_ = static_cast<int>(rules.getAttackerLootElixir());
    elixirStep_ = static_cast<int>(resultCountStep(rules.getAttackerLootElixir()));
    // The goal is signed from the attacker's side: 10 leaves the defender at -10, and -5 leaves
    // the defender at 5.
    pointGoal_ = rules.getAttackerPoint();
    pointStep_ = 1;
    percentageGoal_ = static_cast<int>(rules.getAttackerProgress());
    percentageStep_ = 1;

    showReplaySide(villageManager()->getOpponentVillage(), defenderNameLabel_.get(),
                   defenderClanLogoSprite_.get(), defenderClanNameLabel_.get());
    // The defender starts with everything that was available and the attacker with nothing;
    // passLoot then moves the looted part across.
    defenderGold_ = goldAvailable_;
    defenderElixir_ = elixirAvailable_;
    defenderPoint_ = 0;
    showCount(defenderGoldNumLabel_.get(), "%d", defenderGold_);
    showCount(defenderElixirNumLabel_.get(), "%d", defenderElixir_);
    showCount(defenderPointLabel_.get(), "%d", 0);

    showReplaySide(villageManager()->getChallengerVillage(), attackerNameLabel_.get(),
                   attackerClanLogoSprite_.get(), attackerClanNameLabel_.get());
    attackerGold_ = attackerElixir_ = attackerPoint_ = 0;
    showCount(attackerGoldNumLabel_.get(), "%d", 0);
    showCount(attackerElixirNumLabel_.get(), "%d", 0);
    showCount(attackerPointLabel_.get(), "%d", 0);

    setPictureOutlinedCaption(resultLabel_.get(), "RESULT_NO_COLON");
    percentage_ = 0;
    setPictureOutlinedText(percentageLabel_.get(), printedNumber("%d%%", 0));

    // Set to true only by the default branch, which takes 0 and values outside 1 to 3. updatePoint
    // reads it to choose which side gains.
    noStar_ = false;
    switch (rules.getAttackerStar()) {
        case 1:
            addStar(starFrame1_.get(), 0.2f);
            break;
        case 2:
            addStar(starFrame1_.get(), 0.2f);
            addStar(starFrame2_.get(), 0.2f);
            break;
        case 3:
            addStar(starFrame1_.get(), 0.18f);
            addStar(starFrame2_.get(), 0.18f);
            addStar(starFrame3_.get(), 0.18f);
            break;
        default:
            noStar_ = true;
            break;
    }

    setPictureOutlinedCaption(troopExpendedLabel_.get(), "TROOP_EXPENDED");

    // One interval serves the four counters. Each key must match the one its update method passes
    // to unschedule, or that counter would go on running after its goal.
    const float i = resultFrameInterval();
    schedule(
        "updateGold", [this](float dt) { updateGold(dt); }, i);
    schedule(
        "updateElixir", [this](float dt) { updateElixir(dt); }, i);
    schedule(
        "updatePoint", [this](float dt) { updatePoint(dt); }, i);
    schedule(
        "updatePercentage", [this](float dt) { updatePercentage(dt); }, i);
}

// One step of a loot passing from the defender to the attacker: the count ends once the
// defender's value is down to what the battle left it, both then shown exactly.
static bool passLoot(int& defender, int& attacker, int step, int available, int goal,
                     engine::BitmapLabel* defenderLabel, engine::BitmapLabel* attackerLabel) {
    // With 1000 available, a goal of 250 and a step of 100, the defender goes 900, 800, 700; as
    // 700 is not above 750, the count ends and the labels show 750 and 250. The fields keep 700
    // and 300, since only the display is corrected.
    defender -= step;
    attacker += step;
    const bool ended = defender <= available - goal;
    showCount(defenderLabel, "%d", ended ? available - goal : defender);
    showCount(attackerLabel, "%d", ended ? goal : attacker);
    return ended;
}

// The elapsed time is ignored: each call is one step, so the length of the count depends on the
// interval and the step.
void UIReplaySummaryLayer::updateGold(float) {
    if (passLoot(defenderGold_, attackerGold_, goldStep_, goldAvailable_, goldGoal_,
                 defenderGoldNumLabel_.get(), attackerGoldNumLabel_.get()))
        unschedule("updateGold");
}

// Works as the gold does but with its own goal and step, so the two may end at different moments.
void UIReplaySummaryLayer::updateElixir(float) {
    if (passLoot(defenderElixir_, attackerElixir_, elixirStep_, elixirAvailable_, elixirGoal_,
                 defenderElixirNumLabel_.get(), attackerElixirNumLabel_.get()))
        unschedule("updateElixir");
}

void UIReplaySummaryLayer::updatePoint(float) {
    // The defender's trophies move against the attacker's; the count ends once the defender's
    // reach -goal (compared, not matched: a goal of 0 ends on the first step).
    bool ended;
    // Without a star the defender gains and the attacker loses: a goal of -5 takes the defender
    // from 1 up to 5. With stars a goal of 10 takes the defender down to -10. If the goal's sign
    // does not fit the branch, the test holds on the first step and the final values appear at
    // once.
    if (noStar_) {
        defenderPoint_ += pointStep_;
        attackerPoint_ -= pointStep_;
        ended = defenderPoint_ >= -pointGoal_;
    } else {
        defenderPoint_ -= pointStep_;
        attackerPoint_ += pointStep_;
        ended = defenderPoint_ <= -pointGoal_;
    }
    if (!ended) {
        showCount(defenderPointLabel_.get(), "%d", defenderPoint_);
        showCount(attackerPointLabel_.get(), "%d", attackerPoint_);
        return;
    }
    showCount(defenderPointLabel_.get(), "%d", -pointGoal_);
    showCount(attackerPointLabel_.get(), "%d", pointGoal_);
    unschedule("updatePoint");
}

void UIReplaySummaryLayer::updatePercentage(float) {
    percentage_ += percentageStep_;
    // A goal of 40 shows 1% to 39% and then 40%. A goal of 0 fails this test on the first call, so
    // 0% stays and the counter stops.
    if (percentage_ < percentageGoal_) {
        setPictureOutlinedText(percentageLabel_.get(), printedNumber("%d%%", percentage_));
        return;
    }
    setPictureOutlinedText(percentageLabel_.get(), printedNumber("%d%%", percentageGoal_));
    unschedule("updatePercentage");
}

const protocol::user_battle_log_record_entry* UIReplaySummaryLayer::replayedRecord() {
    const auto& type = battleHudServices().replayLogType;
    const auto& id = battleHudServices().replayLogId;
    Village* home = villageManager()->getHomeVillage();
    // Both services are callables that may be unset, so they are tested before being called.
    if (!home || !type || !id) return nullptr;
    switch (type()) {
        case kDefenceLog:
            return home->getDefenseBattleLog(id());
        case kAttackLog:
            return home->getAttackBattleLog(id());
        default:
            return nullptr;
    }
}

void UIReplaySummaryLayer::setTroopExpended() {
    const protocol::user_battle_log_record_entry* record = replayedRecord();
    // Without a record the row is left out and the rest of the screen is unaffected.
    if (!record) {
        engine::log("replay other share record not found data");
        return;
    }
    int n = 0;
    // The comparison adds 1 for each type with a count above zero, because the row takes its
    // number of entries before the first one is added.
    for (int t = 1; t <= kUnitTypes; ++t) n += record->troops[t].count > 0;
    const engine::Size visible = engine::Director::instance().visibleSize();
    // The row gets the full visible width and 0.35 of the height, which is 224 for a height of
    // 640.
    SpentTroopRow row(visible.width, kRowHeight * visible.height, n);
    for (int t = 1; t <= kUnitTypes; ++t) {
        const protocol::battle_log_troop& entry = record->troops[t];
        if (entry.count == 0) continue;
        // A type the characters table lacks at that level has no picture: left out.
        const CharacterEntry* character = findCharacter(static_cast<uint32_t>(t), entry.level);
        if (!character) continue;
        row.add(this, character->IconExportName, printedNumber("X%d", entry.count), entry.level);
    }
}

void UIReplaySummaryLayer::onReturn(engine::RefCounted*, engine::ui::ControlEvent) {
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
    engine::log("return home");
    // Called from its own button: kept alive to the end of the frame.
    retain();
    removeFromParentAndCleanup(true);
    releaseLater();
    engine::Director::instance().setAnimationInterval(1.0 / 60.0);
    // Comes last, once the screen is detached. The callable may be unset, and then the screen just
    // closes.
    if (const auto& home = battleHudServices().endPlayback) home();
}

void UIReplaySummaryLayer::onEnter() {
    engine::ColorLayer::onEnter();
    if (returnButton_) returnButton_->setTouchPriority(kReturnPriority);
}

// The registered factory passes zero loot, so the defender's counts start at 0 on a screen made
// this way.
REGISTER_WINDOW(UIReplaySummaryLayer, "ReplaySummary",
                [] { return UIReplaySummaryLayer::initUIReplaySummaryLayer(0, 0); })

}  // namespace Game
