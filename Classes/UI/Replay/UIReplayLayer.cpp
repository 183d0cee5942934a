/*
 * Shows a replayed battle by turning village events into label texts and star timelines. Two Side
 * observers, one on each village, forward their events to the HUD, and loot events pass a filter
 * so that each count comes from one side. Filling the texts also stores the loot available at that
 * moment, which the result screen receives when the battle ends. Both the battle's end and the
 * return button drop the observers and set the frame interval, and visitInit takes the HUD back
 * into use by observing again.
 */
#include "UI/Replay/UIReplayLayer.h"

#include <string>

#include "Audio/AudioManager.h"
#include "DataManager/CountDownText.h"
#include "DataManager/Localization.h"
#include "Misc/Singleton.h"
#include "UI/Battle/BattleHudServices.h"
#include "UI/Battle/ResultScreen.h"
#include "UI/Replay/ReplaySides.h"
#include "UI/Replay/UIReplaySummaryLayer.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Village/VillageManager.h"
#include "Widgets/WindowRegistry.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace Game {

namespace {

VillageManager* villageManager() { return Misc::Singleton<VillageManager>::Instance(); }

// Sixty frames a second, set on both ways out of the replay: the battle's end and the return
// button.
void resetFrameInterval() { engine::Director::instance().setAnimationInterval(1.0 / 60.0); }

}  // namespace

const engine::layout::Bindings<UIReplayLayer>& UIReplayLayer::bindings() {
    using W = UIReplayLayer;
    // Built once, on the first call, and shared by all HUDs; the strings are the names the layout
    // is matched by, so a renamed member needs its string kept.
    static const auto table = engine::layout::Bindings<W>()
                                  .member("vsLabel", &W::vsLabel_)
                                  .member("defenderLabel", &W::defenderLabel_)
                                  .member("lootedAvailableLabel", &W::lootedAvailableLabel_)
                                  .member("attackerLabel", &W::attackerLabel_)
                                  .member("lootedLabel", &W::lootedLabel_)
                                  .member("replayLabel", &W::replayLabel_)
                                  .member("resultLabel", &W::resultLabel_)
                                  .member("defenderNameLabel", &W::defenderNameLabel_)
                                  .member("defenderClanLogoSprite", &W::defenderClanLogoSprite_)
                                  .member("defenderClanNameLabel", &W::defenderClanNameLabel_)
                                  .member("defenderGoldNumLabel", &W::defenderGoldNumLabel_)
                                  .member("defenderElixirNumLabel", &W::defenderElixirNumLabel_)
                                  .member("attackerNameLabel", &W::attackerNameLabel_)
                                  .member("attackerClanLogoSprite", &W::attackerClanLogoSprite_)
                                  .member("attackerClanNameLabel", &W::attackerClanNameLabel_)
                                  .member("attackerGoldNumLabel", &W::attackerGoldNumLabel_)
                                  .member("attackerElixirNumLabel", &W::attackerElixirNumLabel_)
                                  .member("percentageLabel", &W::percentageLabel_)
                                  .member("returnButton", &W::returnButton_)
                                  .member("countDownLabel", &W::countDownLabel_)
                                  .member("timeLabel", &W::timeLabel_)
                                  .control("onReturn", &W::onReturn);
    return table;
}

UIReplayLayer* UIReplayLayer::initUIReplayLayer() {
    // The cast gives null both when no window is read and when the layout's root is of another
    // class, so one check covers both.
    auto* hud = dynamic_cast<UIReplayLayer*>(readWindow(kLayoutFile));
    if (!hud) {
        engine::log("UIReplayLayer: %s yields no HUD", kLayoutFile);
        return nullptr;
    }
    hud->setStaticText();
    return hud;
}

bool UIReplayLayer::init() {
    if (!UIBaseLayer::init()) return false;
    observeVillages();
    return true;
}

void UIReplayLayer::Side::observe(Village* village) {
    // The old registration goes first, so observing again, as visitInit does after init, never
    // leaves a side registered twice. A null village leaves the side unregistered.
    registration.reset();
    if (village) registration = village->subscribeVillageObserver(this);
}

void UIReplayLayer::observeVillages() {
    attacker_.observe(villageManager()->getChallengerVillage());
    defender_.observe(villageManager()->getOpponentVillage());
}

void UIReplayLayer::leaveVillages() {
    attacker_.registration.reset();
    defender_.registration.reset();
}

void UIReplayLayer::visitInit() {
    // onBattleEnd hides the HUD and drops both registrations, so a further replay has to undo both
    // before the texts are filled from the current villages.
    observeVillages();
    setVisible(true);
    setStaticText();
    runTimeline("star0");
}

void UIReplayLayer::runTimeline(const char* name) {
    if (engine::layout::TimelinePlayer* player = engine::layout::timelines(this)) player->run(name);
}

void UIReplayLayer::setStaticText() {
    setPictureOutlinedCaption(vsLabel_.get(), "VS");
    setPictureOutlinedCaption(defenderLabel_.get(), "DEFENDER");
    setPictureOutlinedCaption(lootedAvailableLabel_.get(), "LOOTED_AVAILABLE");
    setPictureOutlinedCaption(attackerLabel_.get(), "ATTACKER");
    setPictureOutlinedCaption(lootedLabel_.get(), "LOOTED");
    setPictureOutlinedCaption(replayLabel_.get(), "REPLAY");
    setPictureOutlinedCaption(resultLabel_.get(), "RESULT_NO_COLON");
    showReplaySide(villageManager()->getOpponentVillage(), defenderNameLabel_.get(),
                   defenderClanLogoSprite_.get(), defenderClanNameLabel_.get());
    const VillageBattle& rules = hudBattleRules();
    // These two values are kept for the result screen. Later loot events change the labels but not
    // the fields, so the screen gets the loot as it stood when the texts were filled.
    availableGold_ = rules.getDefenserAvailableLootGold();
    availableElixir_ = rules.getDefenserAvailableLootElixir();
    showCount(defenderGoldNumLabel_.get(), "%d", static_cast<int>(availableGold_));
    showCount(defenderElixirNumLabel_.get(), "%d", static_cast<int>(availableElixir_));
    showReplaySide(villageManager()->getChallengerVillage(), attackerNameLabel_.get(),
                   attackerClanLogoSprite_.get(), attackerClanNameLabel_.get());
    // The attacker's counts start at zero and then follow the challenger's gold and elixir events.
    showCount(attackerGoldNumLabel_.get(), "%d", 0);
    showCount(attackerElixirNumLabel_.get(), "%d", 0);
    setPictureOutlinedText(percentageLabel_.get(), "0 %");
    setPictureOutlinedCaption(countDownLabel_.get(), "COUNT_DOWN_LABEL");
}

void UIReplayLayer::Side::onBattleChangeAvailableLootGold(int gold, int) {
    // Both sides receive the same kinds of event, so the flag picks the source: available loot
    // counts from the opponent's village, and the challenger's is dropped.
    if (!attacker) hud->onBattleChangeAvailableLootGold(gold);
}
void UIReplayLayer::Side::onBattleChangeAvailableLootElixir(int elixir, int) {
    if (!attacker) hud->onBattleChangeAvailableLootElixir(elixir);
}
void UIReplayLayer::Side::onChangeGoldCurrent(int gold, int) {
    // The reverse of the available loot: the current gold of the challenger is shown, and the
    // opponent's is ignored so that it can't overwrite the attacker's count.
    if (attacker) hud->onChangeGoldCurrent(gold);
}
void UIReplayLayer::Side::onChangeElixirCurrent(int elixir, int) {
    if (attacker) hud->onChangeElixirCurrent(elixir);
}

void UIReplayLayer::onBattleChangeAvailableLootGold(int gold) {
    showCount(defenderGoldNumLabel_.get(), "%d", gold);
}
void UIReplayLayer::onBattleChangeAvailableLootElixir(int elixir) {
    showCount(defenderElixirNumLabel_.get(), "%d", elixir);
}
void UIReplayLayer::onChangeGoldCurrent(int gold) { showCount(attackerGoldNumLabel_.get(), "%d", gold); }
void UIReplayLayer::onChangeElixirCurrent(int elixir) {
    showCount(attackerElixirNumLabel_.get(), "%d", elixir);
}

void UIReplayLayer::onBattleChangeProgress(int progress) {
    // The doubled percent sign prints one, so a progress of 45 reads "45 %", in the same form as
    // the starting "0 %".
    setPictureOutlinedText(percentageLabel_.get(), printedNumber("%d %%", progress));
}

void UIReplayLayer::onBattleCountdown(int seconds) {
    char text[16];
    setCDTimeStr(seconds, text, sizeof text);
    setPictureOutlinedText(timeLabel_.get(), text);
}

void UIReplayLayer::onBattleChangeStar(int stars) {
    static constexpr const char* kTimelines[] = {"star1", "star2", "star3"};
    // Star counts are one-based and the array zero-based: 2 stars run kTimelines[1], "star2". The
    // range check keeps the index inside the array, and a count of 0 runs nothing, as visitInit
    // has already run "star0".
    if (stars >= 1 && stars <= 3) runTimeline(kTimelines[stars - 1]);
}

void UIReplayLayer::onBattleEnd() {
    engine::log("game over");
    resetFrameInterval();
    setVisible(false);
    // Either side can report the end. Dropping both registrations here keeps the other village's
    // report from opening a second result screen.
    leaveVillages();
    // The result screen becomes a sibling of the HUD, since a child of the hidden HUD would be
    // hidden with it. A HUD without a parent ends here, already hidden and unregistered.
    engine::Node* root = parent();
    if (!root) return;
    if (UIReplaySummaryLayer* result =
            UIReplaySummaryLayer::initUIReplaySummaryLayer(availableGold_, availableElixir_))
        root->addChild(result, kResultZ, kResultTag);
}

void UIReplayLayer::onReturn(engine::RefCounted*, engine::ui::ControlEvent) {
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
    engine::log("return home");
    // The observers go before the playback is ended, so village events raised while it closes no
    // longer reach the HUD.
    leaveVillages();
    resetFrameInterval();
    // The way home is a callback supplied from outside; if none is set, the button still drops the
    // observers and sets the frame interval.
    if (const auto& home = battleHudServices().endPlayback) home();
}

void UIReplayLayer::onEnter() {
    UIBaseLayer::onEnter();
    if (returnButton_) returnButton_->setTouchPriority(kReturnPriority);
}

// The timelines listed are the ones this class runs by name: "star0" from visitInit and the other
// three from onBattleChangeStar, so a new name there belongs here too.
VILLAGE_WINDOW_REGISTRATION(UIReplayLayer, "Replay", WindowKind::Window, &UIReplayLayer::initUIReplayLayer,
                            "star0", "star1", "star2", "star3")

}  // namespace Game
