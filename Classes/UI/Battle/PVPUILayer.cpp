/*
 * Runs the battle HUD while an opponent is chosen and fought. init makes the resource bar, which
 * stays, and visitInit builds the rest for one battle: troop board, buttons, labels, star frame
 * and opponent panel. The battle's events then change these parts, and updateBattleEnd takes them
 * down and opens the summary or goes home. The nodes are held by their parents and the class keeps
 * plain pointers to them, so a pointer is set to null when its node is removed, and the event
 * methods test it before use.
 */
#include "UI/Battle/PVPUILayer.h"

#include <cstdio>
#include <string>

#include "Audio/AudioManager.h"
#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CountDownText.h"
#include "DataManager/Localization.h"
#include "Misc/Singleton.h"
#include "UI/Battle/BattleHudServices.h"
#include "UI/Battle/CountDownAnimation.h"
#include "UI/Battle/OpponentResourceLayer.h"
#include "UI/Battle/TroopBoardLayer.h"
#include "UI/Battle/UIBattleSummaryLayer.h"
#include "UI/Resource/UserResourceLayer.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Village/VillageManager.h"
#include "Widgets/ControlButtons.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/UiResolutionSetup.h"
#include "Widgets/WindowRegistry.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"

namespace Game {

using engine::Size;
using engine::Vec2;

namespace {

constexpr const char* kFont = "main.ttf";
const engine::ScheduleKey kPercentKey = "PVPUILayer.percentage";

VillageManager* villageManager() { return Misc::Singleton<VillageManager>::Instance(); }

engine::TextLabel* outlined(const std::string& text, float size) {
    engine::TextLabel* l = engine::TextLabel::create(text, kFont, size);
    if (!l) l = engine::TextLabel::create("", kFont, size);
    Base::addStroke(l, engine::Color3B::BLACK);
    return l;
}

// The stroke comes off before the text changes and is made anew after it, so that it follows the
// new text. A null label is ignored, which lets events arrive after clearButtons.
void setOutlined(engine::TextLabel* l, const std::string& text) {
    if (!l) return;
    Base::removeStroke(l);
    l->setString(text);
    Base::addStroke(l, engine::Color3B::BLACK);
}

engine::ui::NineSlice* background(const char* frame) {
    engine::ui::NineSlice* back = engine::ui::NineSlice::createWithFrameName(frame);
    // An empty slice takes the place of a missing picture, because framed reads the size of the
    // background without a null test.
    if (!back) {
        engine::log("PVPUILayer: no frame %s", frame);
        back = engine::ui::NineSlice::createWithSize(Size(0, 0));
    }
    return back;
}

// The button keeps its picture's size.
template <class B>
B* framed(B* b, engine::ui::NineSlice* back) {
    if (!b) return nullptr;
    b->setAdjustBackgroundImage(false);
    b->setPreferredSize(back->originalSize());
    return b;
}

float uiScale() { return androidWindowAcceptScale(windowSizes()); }

bool inGuide() { return GameGuideManager::getInstance()->checkIsInGuideState(); }

void clickSound() { AudioManager::audioPlayEffect(kAudioEffectButtonClick); }

void answerSurrender(engine::RefCounted* target, engine::RefCounted* button, void*) {
    if (auto* hud = dynamic_cast<PVPUILayer*>(target))
        hud->onEndorSurrender(dynamic_cast<engine::Node*>(button));
}

}  // namespace

bool PVPUILayer::init() {
    if (!UIBaseLayer::init()) return false;
    // visitInit starts by removing what the clear methods find in these pointers, so they must be
    // null before its first run.
    resources_ = nullptr;
    opponent_ = nullptr;
    troopBoard_ = nullptr;
    nextButton_ = nullptr;
    endPlaceholder_ = nullptr;
    endButton_ = nullptr;
    starFrame_ = nullptr;
    began_ = false;
    resources_ = UserResourceLayer::create();
    if (resources_) {
        resources_->setAnchorPoint(Vec2(1, 1));
        resources_->setPosition(Vec2(0, 0));
        resources_->setScale(uiScale());
        resources_->closeGemUI();
        addChild(resources_, 0);
    }
    PVPUILayer::visitInit();  // its own, not a deriving class's
    return true;
}

void PVPUILayer::visitInit() {
    // A new battle: nothing of the last one's stage carries over.
    began_ = false;
    // Removal comes before building, as addButtons overwrites its pointers without looking at the
    // old nodes.
    clearButtons();
    addTroopBoard();
    addButtons();
    clearOppResourceUI();
    addOppResourceUI();
    if (Village* home = villageManager()->getHomeVillage()) {
        const int gold = static_cast<int>(home->getGoldCurrent());
        const int elixir = static_cast<int>(home->getElixirCurrent());
        updateUserGold(gold, gold);
        updateUserElixir(elixir, elixir);
        updateGoldCapacity(static_cast<int>(home->getGoldCapacity()));
        updateElixirCapacity(static_cast<int>(home->getElixirCapacity()));
    }
}

void PVPUILayer::addTroopBoard() {
    // A board still there from the last visitInit is kept; updateBattleEnd removes it, and then a
    // new one is made.
    if (childByTag(kTroopBoardTag)) return;
    troopBoard_ = TroopBoardLayer::create();
    if (!troopBoard_) return;
    troopBoard_->setAnchorPoint(Vec2(0.5f, 0));
    addChild(troopBoard_, 0, kTroopBoardTag);
}

// Order matters: the end placeholder fixes endAt and endHeight, and the end button, the stage
// label and the count-down are placed from them. Node sizes are multiplied by s when they serve as
// distances on the screen, because the nodes are scaled. A guide battle still builds the Next and
// end buttons but hides them.
void PVPUILayer::addButtons() {
    const Size V = engine::Director::instance().visibleSize();
    const float s = uiScale();
    const bool guide = inGuide();

    // 1. Next, with the search cost
    engine::ui::NineSlice* nextBack = background("button_next.png");
    nextButton_ = framed(engine::ui::Button::create(nextBack), nextBack);
    if (nextButton_) {
        const Size n = nextButton_->contentSize();
        nextButton_->setScale(s);
        nextButton_->setTouchPriority(kNextPriority);
        nextButton_->addTarget(
            this, [this](engine::RefCounted*, engine::ui::ControlEvent) { onNext(); },
            engine::ui::ControlEvent::TouchUpInside);
        // The right edge lies 10 from the screen's, and the lower edge at a fifth of the height
        // plus 20, level with the star frame: 148 on a screen 640 high.
        nextButton_->setPosition(
            Vec2(V.width - 10 - s * n.width / 2, s * n.height / 2 + V.height * 0.2f + 20));
        Village* home = villageManager()->getHomeVillage();
        // The cost is just shown here: the price for the home village's hall level, or 0 without a
        // village or a table row. Paying is left to matchCost in onNext.
        const HallLevelEntry* row =
            home ? findHallLevel(static_cast<uint32_t>(home->getTownHallLevel())) : nullptr;
        char cost[16];
        std::snprintf(cost, sizeof cost, "%d", row ? static_cast<int>(row->MatchCost) : 0);
        nextLabel_ = outlined(cost, 20);
        nextLabel_->setPosition(Vec2(n.width * 0.3f, n.height * 0.4f));
        nextButton_->addChild(nextLabel_, 5);
        Village* opponent = villageManager()->getOpponentVillage();
        if ((opponent && opponent->getRevenge()) || guide) nextButton_->setVisible(false);
        addChild(nextButton_, 1);
    }

    // 2. the end placeholder, which only fixes the end button's place
    engine::ui::NineSlice* placeBack = background("button_endBattle.png");
    endPlaceholder_ = framed(engine::ui::Button::create(placeBack), placeBack);
    Vec2 endAt(V.width * 0.5f, V.height - 10);
    float endHeight = 0;
    if (endPlaceholder_) {
        endHeight = endPlaceholder_->contentSize().height;
        // 0.6 instead of half the height leaves more room at the top: on a screen 640 high, a
        // button 80 high at scale 1 gets y 582 and its upper edge 622.
        endAt = Vec2(V.width * 0.5f, V.height - 10 - s * endHeight * 0.6f);
        endPlaceholder_->setScale(s);
        endPlaceholder_->setTouchPriority(kEndPlaceholderPriority);
        endPlaceholder_->setPosition(endAt);
        endPlaceholder_->setEnabled(false);
        endPlaceholder_->setVisible(false);
        addChild(endPlaceholder_, 1, kEndBattleTag);
    }

    // 3. the end button, its touch area half as large again
    engine::ui::NineSlice* endBack = background("button_endBattle.png");
    endButton_ = framed(ExpandControlButton::create(endBack), endBack);
    if (endButton_) {
        endButton_->setScale(s);
        endButton_->setTouchPriority(kEndPriority);
        endButton_->setExpandScale(1.5f);
        endButton_->setPosition(endAt);
        endButton_->setAnchorPoint(Vec2(0.5f, 0.5f));
        endButton_->addTarget(
            this, [this](engine::RefCounted*, engine::ui::ControlEvent) { surrenderMessage(); },
            engine::ui::ControlEvent::TouchUpInside);
        const Size e = endButton_->contentSize();
        endLabel_ = outlined(uiLabelFind("END_BATTLE"), 25);
        endLabel_->setPosition(Vec2(e.width / 2, e.height / 2));
        endButton_->addChild(endLabel_, 5);
        if (guide) endButton_->setVisible(false);
        addChild(endButton_, 1, kEndBattleTag);
    }

    // 4-5. the stage and the count-down
    stageLabel_ = outlined(uiLabelFind("BATTLE_START"), 25);
    stageLabel_->setScale(s);
    stageLabel_->setAnchorPoint(Vec2(0.5f, 0));
    // Sets the lower edge of the text. With the end button at 582 and 80 high, the button ends at
    // 542, so a text 30 high starts at 502 and stays 10 clear of it.
    stageLabel_->setPosition(
        Vec2(V.width * 0.5f, endAt.y - s * endHeight / 2 - s * stageLabel_->contentSize().height - 10));
    addChild(stageLabel_, 2);
    countDownLabel_ = outlined("", 25);
    countDownLabel_->setScale(s);
    countDownLabel_->setPosition(
        Vec2(V.width * 0.5f, stageLabel_->position().y - s * stageLabel_->contentSize().height));
    addChild(countDownLabel_, 3);

    // 6. the star frame with the percentage
    starFrame_ = engine::Sprite::createWithFrameName("icon_process_frame.png");
    // An empty sprite takes the place of a missing frame, so the percentage and the stars still
    // have a parent.
    if (!starFrame_) {
        engine::log("PVPUILayer: no frame icon_process_frame.png");
        starFrame_ = engine::Sprite::create();
    }
    starFrame_->setScale(s);
    starFrame_->setAnchorPoint(Vec2(0, 0));
    starFrame_->setPosition(Vec2(10, V.height * 0.2f + 20));
    addChild(starFrame_, 1, kStarFrameTag);
    const Size f = starFrame_->contentSize();
    engine::TextLabel* result = outlined(uiLabelFind("RESULT_NO_COLON"), 20);
    result->setPosition(Vec2(f.width / 2, f.height));
    starFrame_->addChild(result);
    percentageLabel_ = outlined("0 %", 20);
    percentageLabel_->setPosition(Vec2(f.width / 2, f.height * 0.25f));
    starFrame_->addChild(percentageLabel_);
    // Both start at 0 with the new frame, to match its text; otherwise the next goal would be
    // counted from the last battle's number.
    shownPercentage_ = goalPercentage_ = 0;
}

// The placeholder and the end button share a tag, so the loop removes by tag until none is left.
// The labels on the buttons go with them, and their pointers are cleared as well. A second call
// finds nothing to remove.
void PVPUILayer::clearButtons() {
    while (engine::Node* n = childByTag(kEndBattleTag)) n->removeFromParent();
    endPlaceholder_ = nullptr;
    endButton_ = nullptr;
    endLabel_ = nullptr;
    for (engine::Node* n : {static_cast<engine::Node*>(nextButton_), static_cast<engine::Node*>(stageLabel_),
                            static_cast<engine::Node*>(countDownLabel_)})
        if (n) n->removeFromParent();
    nextButton_ = nullptr;
    nextLabel_ = nullptr;
    stageLabel_ = nullptr;
    countDownLabel_ = nullptr;
    removeStarandProgress();
}

void PVPUILayer::removeStarandProgress() {
    if (!starFrame_) return;
    starFrame_->stopAllActions();
    // The step writes to the percentage label, a child of the frame, so it is stopped before the
    // frame goes.
    unschedule(kPercentKey);
    starFrame_->removeFromParent();
    starFrame_ = nullptr;
    percentageLabel_ = nullptr;
}

void PVPUILayer::addOppResourceUI() {
    opponent_ = OpponentResourceLayer::create();
    if (!opponent_) return;
    opponent_->setAnchorPoint(Vec2(0, 1));
    opponent_->setPosition(Vec2(0, 0));
    opponent_->setScale(uiScale());
    addChild(opponent_, 1);
}

void PVPUILayer::clearOppResourceUI() {
    if (!opponent_) return;
    opponent_->removeFromParent();
    opponent_ = nullptr;
}

// ---- the resource bar ----

void PVPUILayer::updateGoldCapacity(int capacity) {
    // Without a bar the check fails and the value is dropped, as in the three methods below.
    if (GAME_CHECK_MSG(resources_, "PVPUILayer without its resource bar"))
        resources_->updateGoldCapacity(capacity);
}
void PVPUILayer::updateUserGold(int gold, int previous) {
    if (GAME_CHECK_MSG(resources_, "PVPUILayer without its resource bar"))
        resources_->updateGold(gold, previous);
}
void PVPUILayer::updateElixirCapacity(int capacity) {
    if (GAME_CHECK_MSG(resources_, "PVPUILayer without its resource bar"))
        resources_->updateElixirCapacity(capacity);
}
void PVPUILayer::updateUserElixir(int elixir, int previous) {
    if (GAME_CHECK_MSG(resources_, "PVPUILayer without its resource bar"))
        resources_->updateElixir(elixir, previous);
}

// ---- the battle's events ----

void PVPUILayer::onBattleWaitingCountdown(int seconds) {
    if (seconds < 0) return;
    if (countDownLabel_) {
        char text[64];
        setCDTimeStr(seconds, text, sizeof text);
        setOutlined(countDownLabel_, text);
    }
    // The node removes itself when its timeline ends, so no pointer to it is kept.
    if (seconds == kCountDownAnimationAt)
        if (CountDownAnimation* count = CountDownAnimation::initCountDownAnimation()) addChild(count, 4);
    if (seconds == 0) {
        // The wait is over, and the search with it. Both pointers are cleared, since the label
        // goes with its button and clearButtons would otherwise use a removed node.
        if (nextButton_) nextButton_->removeFromParent();
        nextButton_ = nullptr;
        nextLabel_ = nullptr;
        setEndText("END_BATTLE");
    }
}

void PVPUILayer::onBattleCountdown(int seconds) {
    if (seconds < 0 || !countDownLabel_) return;
    char text[64];
    setCDTimeStr(seconds, text, sizeof text);
    setOutlined(countDownLabel_, text);
}

void PVPUILayer::updateBattleBegin() {
    setOutlined(stageLabel_, uiLabelFind("BATTLE_END"));
    // Lets updateBattleEnd show a result; a battle that ends during the wait goes home instead.
    began_ = true;
}

void PVPUILayer::updateBattleStar(int star) {
    // star says which star was won, and star - 1 picks its slot: on a frame 200 wide, star 2 goes
    // to x 100 and star 3 to about 146.
    if (star < 1 || star > 3 || !starFrame_) return;
    static constexpr float kSlotX[] = {0.26757f, 0.5f, 0.73243f};
    const Size V = engine::Director::instance().visibleSize();
    const Size f = starFrame_->contentSize();
    engine::Sprite* sprite = engine::Sprite::createWithFrameName("star1.png");
    if (!sprite) {
        engine::log("PVPUILayer: no frame star1.png");
        sprite = engine::Sprite::create();
    }
    // From the middle of the screen into its slot on the frame.
    sprite->setPosition(starFrame_->convertToNodeSpace(Vec2(V.width * 0.5f - 15, V.height * 0.5f - 170)));
    starFrame_->addChild(sprite, 1);
    const Vec2 slot(f.width * kSlotX[star - 1], f.height * 0.60194f);
    // Move and shrink run side by side for the same time, and the scale ends at a fifth of its
    // start. The sprite stays on the frame and is removed with it.
    sprite->runAction(
        engine::Spawn::create({engine::EaseSineIn::create(engine::ScaleBy::create(kStarSeconds, 0.2f)),
                               engine::EaseSineIn::create(engine::MoveTo::create(kStarSeconds, slot))}));
    setEndText("END_BATTLE");
}

void PVPUILayer::setGoalPercentage(int percent) {
    // The number shown does not go back: a goal at or below it, or above 100, is ignored. A new
    // goal during the count replaces the old one, and the running step goes on to it.
    if (percent > 100 || percent <= static_cast<int>(shownPercentage_)) return;
    goalPercentage_ = static_cast<uint32_t>(percent);
    if (!isScheduled(kPercentKey)) schedule(kPercentKey, [this](float dt) { stepPercentage(dt); });
}

void PVPUILayer::stepPercentage(float) {
    // Adds one percent per call, so 20 to 23 takes three calls, and stops itself at the goal. A
    // missing label ends it too.
    if (shownPercentage_ >= goalPercentage_ || !percentageLabel_) {
        unschedule(kPercentKey);
        return;
    }
    ++shownPercentage_;
    char text[16];
    std::snprintf(text, sizeof text, "%d %%", static_cast<int>(shownPercentage_));
    setOutlined(percentageLabel_, text);
    if (shownPercentage_ >= goalPercentage_) unschedule(kPercentKey);
}

void PVPUILayer::updateUnitCountInTroopBoard(int type, int level, int count) {
    if (troopBoard_) troopBoard_->updateUnitNumber(type, level, count);
}
void PVPUILayer::updateHeroCountInTroopBoard(int heroType) {
    if (troopBoard_) troopBoard_->updateHeroNumber(heroType);
}
void PVPUILayer::updateClanCountInTroopBoard() {
    if (troopBoard_) troopBoard_->updateCleanUnitNumber();
}

void PVPUILayer::updateBattleEnd() {
    clearButtons();
    if (troopBoard_) troopBoard_->removeFromParent();
    troopBoard_ = nullptr;
    clearOppResourceUI();
    removeStarandProgress();
    // A result needs both: the battle stage has begun and the rules report a deployment. Otherwise
    // the goHome hook is called, if it is set.
    if (began_ && hudBattleRules().getDeployed()) {
        // The tag test keeps a repeated end event from stacking a second summary.
        if (!childByTag(kResultTag))
            if (UIBattleSummaryLayer* result = UIBattleSummaryLayer::initUIBattleSummaryLayer())
                addChild(result, kResultZ, kResultTag);
        return;
    }
    if (auto& home = battleHudServices().goHome) home();
}

// ---- the end label and the buttons ----

void PVPUILayer::setEndText(const char* key) { setOutlined(endLabel_, uiLabelFind(key)); }

void PVPUILayer::setSurrenderText() {
    engine::log("PVPUILayer: setSurrenderText");
    // Stays until a star or the end of the wait puts END_BATTLE back.
    setEndText("SURRENDER");
}

void PVPUILayer::removeTroopTipsLabel() {
    if (troopBoard_) troopBoard_->hideGuideTipsOnScreen();
}

void PVPUILayer::onNext() {
    engine::log("onNext");
    BattleHudServices& s = battleHudServices();
    // matchCost comes first, since the next match may begin just when it says yes. A refusal, or
    // no hook, ends the battle.
    if (s.matchCost && s.matchCost()) {
        if (s.matchOpponentBegin) s.matchOpponentBegin();
    } else {
        hudBattleRules().endBattle();
    }
    clickSound();
}

void PVPUILayer::surrenderMessage() {
    // The HUD goes along as the target and comes back in answerSurrender. The text is passed
    // through %s so that a percent sign in it is not read as a format.
    Village::showMessageDlg(this, &answerSurrender, nullptr, "%s", kSurrenderText);
}

void PVPUILayer::onEndorSurrender(engine::Node* pressed) {
    // Tag 1 marks the confirming button; another button, or none, leaves the battle running. The
    // end is told to the rules, and taking down the HUD is left to updateBattleEnd.
    if (!pressed || pressed->tag() != 1) return;
    engine::log("onEndorSurrender");
    hudBattleRules().endBattle();
    clickSound();
}

REGISTER_CODE_WINDOW(PVPUILayer, "PVPUILayer", [] { return PVPUILayer::create(); });

}  // namespace Game
