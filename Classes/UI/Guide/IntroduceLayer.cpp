/*
 * Stages the new player's guide step by step: showGuideWithStep picks the words, brings the
 * narrator in from a side and may start a delayed pointer to a button or building. The end of the
 * bubble's pop-up opens the layer to touches, and in the steps that wait for one, onTouchEnded
 * sends the narrator or bubble away and runs the follow-up after a short delay. step_,
 * bubbleShown_, onScreen_ and busy_ tie these parts together and decide whether a touch counts.
 * The last follow-up takes the layer apart and hands over to the home village's first dialogs.
 */
#include "UI/Guide/IntroduceLayer.h"

#include "DataManager/Localization.h"
#include "GameObject/Building/BuildingView.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildingInfo/BarServices.h"
#include "UI/Guide/IntroduceStoryLayer.h"
#include "UI/HudServices.h"
#include "UI/MessageBox/UISetNameLayer.h"
#include "Village/Building/Building.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

constexpr const char* kCharacterFrame = "icon_guide.png";
constexpr const char* kBubbleFrame = "input_bg.png";
const engine::Color3B kWordsColour{31, 49, 22};

struct StepWords {
    uint32_t step;
    const char* key;
};
// A step without an entry, such as 1, leaves the bubble's text unchanged.
constexpr StepWords kWords[] = {
    {2, "GUIDE_CONTENT_INTRODUCE"}, {3, "GUIDE_CONTENT_BUILDBARRACK"}, {4, "GUIDE_CONTENT_TRAIN"},
    {5, "GUIDE_CONTENT_ATTACKONE"}, {6, "GUIDE_CONTENT_SETNAME"},      {7, "GUIDE_CONTENT_BUILDCANNON"},
    {8, "GUIDE_CONTENT_BUILDHUT"},  {9, "GUIDE_CONTENT_UPGRADEHALL"},  {20, "GUIDE_CONTENT_FINISH"},
};

const char* wordsOf(uint32_t step) {
    for (const StepWords& w : kWords)
        if (w.step == step) return w.key;
    return nullptr;
}

}  // namespace

bool IntroduceLayer::init() {
    if (!TouchLayerOf<engine::ColorLayer>::initWithColor(engine::Color4B(0, 0, 0, 127))) return false;
    setOpacity(0);  // the narrator never dims the screen
    window_ = engine::Director::instance().winSize();
    // Carries the delayed follow-ups of touches. They need their own node, because the slides and
    // the bubble's animations begin with stopAllActions on the character or the bubble and would
    // cancel them there.
    actionNode_ = engine::Node::create();
    character_ = engine::Sprite::createWithFrameName(kCharacterFrame);
    bubble_ = engine::Sprite::createWithFrameName(kBubbleFrame);
    if (!actionNode_ || !character_ || !bubble_) return false;
    addChild(actionNode_);
    const engine::Size c = character_->contentSize();
    character_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Parked out of sight on the left: a character 200 wide has its centre at -200 and its right
    // edge at -100.
    character_->setPosition(engine::Vec2(-c.width, 0.5f * c.height));
    addChild(character_);
    bubble_->setAnchorPoint(engine::Vec2(0, 0.6f));
    bubble_->setPosition(engine::Vec2(0.9f * c.width, 0.5f * c.height));
    // As a child of the character, the bubble rides along on every slide, and its positions are in
    // the character's own coordinates.
    character_->addChild(bubble_);
    bubble_->setScale(0);
    const engine::Size b = bubble_->contentSize();
    words_ = engine::TextLabel::create("Hello", "main.ttf", kWordsFontSize);
    if (!words_) return false;
    words_->setDimensions(engine::Size(b.width - 60, b.height - 30));
    words_->setHorizontalAlignment(engine::TextHAlignment::Left);
    words_->setVerticalAlignment(engine::TextVAlignment::Center);
    words_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    words_->setPosition(engine::Vec2(0.57f * b.width, 0.5f * b.height));
    words_->setColor(kWordsColour);
    bubble_->addChild(words_, 1);
    setTouchEnabled(true);
    return true;
}

void IntroduceLayer::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, kTouchPriority, swallow_);
}

// swallow_ is read when the layer registers, so a layer already registered must leave and register
// again for the change to count. If it is not running or takes no touches, setting the flag is
// enough: the next registration passes it on.
void IntroduceLayer::unlockSwallowTouch() {
    swallow_ = false;
    if (!isRunning() || !isTouchEnabled()) return;
    unregisterFromTouchDispatcher();
    registerWithTouchDispatcher();
}

void IntroduceLayer::setWords(const char* text) {
    if (!words_) return;
    words_->setString(text ? text : "");
    words_->setFontName("main.ttf");
    words_->setFontSize(kWordsFontSize);
}

// Parks the whole layer two screen widths to the right instead of hiding it. onTouchBegan still
// accepts touches there; onScreen_ is what makes onTouchEnded ignore them.
void IntroduceLayer::moveOutScreen() {
    onScreen_ = false;
    setPosition(engine::Vec2(2 * engine::Director::instance().visibleSize().width, 0));
}

void IntroduceLayer::moveBackScreen() {
    onScreen_ = true;
    setPosition(engine::Vec2(0, 0));
}

void IntroduceLayer::later(const char* key, float seconds, void (IntroduceLayer::*fn)()) {
    scheduleOnce(
        key, [this, fn](float) { (this->*fn)(); }, seconds);
}

void IntroduceLayer::showGuideWithStep(uint32_t step) {
    step_ = step;
    // Looked up when first needed and tried again at the next step if the hook is unset or gives
    // another type. Every use of hud_ tests for null.
    if (!hud_) {
        const auto& home = hudServices().homeHud;
        hud_ = home ? dynamic_cast<BuildUILayer*>(home()) : nullptr;
    }
    // Touches are ignored from here until popBubble has finished, so a step cannot be tapped away
    // while the narrator is still sliding in.
    bubbleShown_ = false;
    if (const char* key = wordsOf(step)) setWords(uiLabelFind(key));
    switch (step) {
        case 1:
            // Showing step 1 again while the story is still a child must not add a second one.
            if (prologue()) break;
            if (IntroduceStoryLayer* story = IntroduceStoryLayer::initIntroduceStroyLayer()) {
                story->setAnchorPoint(engine::Vec2(0, 0));
                story->setPosition(engine::Director::instance().visibleOrigin());
                addChild(story);
            }
            break;
        case 2:
            if (hud_) hud_->hideAllButtonAndUserInfoNode();
            // The narrator may be parked: it comes back into view before it slides in.
            moveBackScreen();
            slideInFromLeft();
            break;
        case 3:
            moveBackScreen();
            // No slide here: the touch that ends step 2 shrinks only the bubble and leaves the
            // character standing, so just the bubble has to return.
            popBubble();
            later("showBuildingInfoLayerBuild", kShortDelay, &IntroduceLayer::showBuildingInfoLayerBuild);
            break;
        case 4:
            if (Village* home = homeVillage) {
                const int32_t id = GameGuideManager::getInstance()->getBuildingId();
                // A negative id stands for no building and must be tested before the cast, which
                // would turn -1 into 65535.
                Building* b = id >= 0 ? home->getBuilding(static_cast<uint16_t>(id)) : nullptr;
                if (b && barServices().showBuildingInfo) barServices().showBuildingInfo(b);
            }
            moveBackScreen();
            slideInFromLeft();
            break;
        case 5: {
            // The mirror image of the other steps: the character starts beyond the right edge,
            // both pictures are flipped, and the bubble hangs by its right side from the
            // character's left edge. The words move from 0.57 to 0.46 of the bubble's width to
            // suit the flipped picture. resetIntroduceNodePos undoes all this; step 6 itself puts
            // back only the words.
            if (character_ && bubble_ && words_) {
                const engine::Size c = character_->contentSize();
                character_->setPosition(engine::Vec2(window_.width + c.width, 0.5f * c.height));
                character_->setFlipX(true);
                bubble_->setFlipX(true);
                bubble_->setScale(0);
                bubble_->setAnchorPoint(engine::Vec2(1, 0.6f));
                bubble_->setPosition(engine::Vec2(0, 0.5f * c.height));
                const engine::Size b = bubble_->contentSize();
                words_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                words_->setPosition(engine::Vec2(0.46f * b.width, 0.5f * b.height));
            }
            moveBackScreen();
            slideInFromRight();
            later("showBuildingInfoLayerAttack", kLongDelay, &IntroduceLayer::showBuildingInfoLayerAttack);
            break;
        }
        case 6:
            if (hud_) hud_->hideAllButtonAndUserInfoNode();
            moveBackScreen();
            if (bubble_ && words_) {
                const engine::Size b = bubble_->contentSize();
                words_->setPosition(engine::Vec2(0.57f * b.width, 0.5f * b.height));
            }
            slideInFromLeft();
            break;
        case 7:
            // The touch that ended step 6 set busy_ and showSetNickNameLayer does not clear it, so
            // it is cleared here.
            busy_ = false;
            moveBackScreen();
            slideInFromLeft();
            later("showBuildingInfoLayerBuild", kLongDelay, &IntroduceLayer::showBuildingInfoLayerBuild);
            break;
        case 8:
            moveBackScreen();
            slideInFromLeft();
            later("showBuildingInfoLayerBuild", kLongDelay, &IntroduceLayer::showBuildingInfoLayerBuild);
            break;
        case 9:
            moveBackScreen();
            slideInFromLeft();
            later("showUpgradeTownHallArrow", kLongDelay, &IntroduceLayer::showUpgradeTownHallArrow);
            break;
        case GameGuideManager::kFinished:
            moveBackScreen();
            slideInFromLeft();
            break;
        default:
            break;
    }
}

void IntroduceLayer::slideInFromLeft() {
    if (!character_) return;
    const engine::Size c = character_->contentSize();
    // Stopping first also drops an earlier slide's closing popBubble call, which would otherwise
    // pop the bubble at the wrong moment.
    character_->stopAllActions();
    // Ends with the character's left edge on the screen's edge. At 0.45 of its height it stands
    // slightly sunk: 300 high, its centre is at 135 and its feet are 15 below the bottom.
    character_->runAction(
        engine::Sequence::create({engine::EaseExponentialOut::create(engine::MoveTo::create(
                                      kSlideSeconds, engine::Vec2(0.5f * c.width, 0.45f * c.height))),
                                  engine::CallFunc::create([this] { popBubble(); })}));
}

void IntroduceLayer::slideInFromRight() {
    if (!character_) return;
    const engine::Size c = character_->contentSize();
    character_->stopAllActions();
    // Ends with the character's right edge on the window's right edge, at the same height as from
    // the left.
    character_->runAction(engine::Sequence::create(
        {engine::EaseExponentialOut::create(engine::MoveTo::create(
             kSlideSeconds, engine::Vec2(window_.width - 0.5f * c.width, 0.45f * c.height))),
         engine::CallFunc::create([this] { popBubble(); })}));
}

void IntroduceLayer::slideOutToLeft() {
    if (!character_) return;
    const engine::Size c = character_->contentSize();
    character_->stopAllActions();
    character_->runAction(engine::EaseExponentialOut::create(
        engine::MoveTo::create(kSlideSeconds, engine::Vec2(-c.width, character_->position().y))));
    shrinkBubble();
}

// The bubble turns upright and grows for 0.3 s, then rocks for 0.1 s. Only after that are touches
// accepted; if the actions are stopped earlier, the flags stay as they were.
void IntroduceLayer::popBubble() {
    if (!bubble_) return;
    bubble_->stopAllActions();
    bubble_->setRotation(-90);
    bubble_->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::RotateTo::create(0.3f, 0), engine::ScaleTo::create(0.3f, 1)}),
         engine::RotateTo::create(0.05f, 5), engine::RotateTo::create(0.05f, 0),
         engine::CallFunc::create([this] {
             bubbleShown_ = true;
             onScreen_ = true;
         })}));
}

// bubbleShown_ is not cleared here; the next showGuideWithStep does that, and busy_ holds off
// further touches while a follow-up is pending.
void IntroduceLayer::shrinkBubble() {
    if (!bubble_) return;
    bubble_->stopAllActions();
    bubble_->runAction(engine::ScaleTo::create(0.2f, 0));
}

void IntroduceLayer::onShopButtonSelected() {
    if (character_) {
        character_->stopAllActions();
        character_->setPosition(engine::Vec2(-character_->contentSize().width, character_->position().y));
    }
    if (bubble_) {
        bubble_->stopAllActions();
        bubble_->setScale(0);
    }
    moveOutScreen();
}

// The reset also stops the running actions. A popBubble left to finish would set onScreen_ again
// although the layer is parked.
void IntroduceLayer::onAttackButtonSelected() {
    moveOutScreen();
    resetIntroduceNodePos();
}

// Returns to the left-hand layout after step 5: flips off, the character parked on the left, the
// bubble anchored by its left side and shrunk to nothing.
void IntroduceLayer::resetIntroduceNodePos() {
    if (!character_ || !bubble_ || !words_) return;
    const engine::Size c = character_->contentSize();
    character_->stopAllActions();
    character_->setFlipX(false);
    bubble_->setFlipX(false);
    character_->setPosition(engine::Vec2(-c.width, 0.5f * c.height));
    bubble_->stopAllActions();
    bubble_->setScale(0);
    bubble_->setAnchorPoint(engine::Vec2(0, 0.6f));
    bubble_->setPosition(engine::Vec2(c.width, 0.5f * c.height));
    const engine::Size b = bubble_->contentSize();
    words_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    words_->setPosition(engine::Vec2(0.62f * b.width, 0.5f * b.height));
}

void IntroduceLayer::showBuildingInfoLayer(int button) {
    if (button > 3) return;
    if (hud_) hud_->showBuildUIButton(button);
}

void IntroduceLayer::showUpgradeTownHallArrow() {
    Village* home = homeVillage;
    Building* hall = home ? home->getTownHall() : nullptr;
    if (!hall) return;
    // The guide's building id is set to the hall even when the hall has no view to carry the
    // arrow.
    GameGuideManager::getInstance()->setBuildingId(hall->getId());
    if (IBuildingView* view = BuildingViews::of(hall)) view->changeGameGuideArrowPos(GAME_GUIDE_ARROW_TOP);
}

// Accepting every touch is what brings its end to onTouchEnded; whether layers below also get it
// depends on swallow_.
bool IntroduceLayer::onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) { return true; }

void IntroduceLayer::onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) {
    // A touch counts only when no follow-up is pending, the bubble has fully popped up and the
    // layer is not parked.
    if (busy_ || !bubbleShown_ || !onScreen_ || !actionNode_) return;
    float delay = 0;
    void (IntroduceLayer::*then)() = nullptr;
    switch (step_) {
        case 2:
            shrinkBubble();
            // The bubble needs 0.2 s to shrink, so the follow-up starts just after it is gone.
            delay = 0.3f;
            then = &IntroduceLayer::endFirstStep;
            break;
        case 6:
            slideOutToLeft();
            delay = 0.3f;
            then = &IntroduceLayer::showSetNickNameLayer;
            break;
        case GameGuideManager::kFinished:
            slideOutToLeft();
            delay = 0.4f;
            then = &IntroduceLayer::onNewPlayerGuideFinished;
            break;
        default:
            // Leaves before busy_ is set, so a touch in another step changes nothing.
            return;
    }
    // Keeps a second touch during the delay from running the follow-up twice.
    busy_ = true;
    actionNode_->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create([this, then] { (this->*then)(); })}));
}

void IntroduceLayer::endFirstStep() {
    GameGuideManager* guide = GameGuideManager::getInstance();
    guide->notifyFinishGuide(2);
    // Step 2 is reported before step 3 is asked about. If step 3 is needed, the layer stops
    // swallowing, so touches can reach the buttons beneath it.
    if (guide->checkNeedGuide(3)) unlockSwallowTouch();
    busy_ = false;
}

void IntroduceLayer::showSetNickNameLayer() {
    if (nameWindowMade_) return;
    UISetNameLayer* window = UISetNameLayer::initSetingLayer();
    if (!window) return;
    // Set only once a window exists, so a failed creation does not block a later call.
    nameWindowMade_ = true;
    addChild(window, kNameWindowZ);
}

UISetNameLayer* IntroduceLayer::nameWindow() const {
    // Searched among the children instead of kept in a pointer: a window that has removed itself
    // gives null, not a stale address. prologue works the same way.
    for (engine::Node* n : children())
        if (auto* w = dynamic_cast<UISetNameLayer*>(n)) return w;
    return nullptr;
}

IntroduceStoryLayer* IntroduceLayer::prologue() const {
    for (engine::Node* n : children())
        if (auto* p = dynamic_cast<IntroduceStoryLayer*>(n)) return p;
    return nullptr;
}

void IntroduceLayer::onNewPlayerGuideFinished() {
    // The parent may hold the last reference, and removing the layer would then destroy it in the
    // middle of this method.
    engine::RefPtr<engine::Node> keep(this);
    moveOutScreen();
    if (hud_) hud_->showAllButtonAndRemoveGuideArrow();
    GameGuideManager* guide = GameGuideManager::getInstance();
    // Withdraws only its own registration, so an observer set in the meantime is kept.
    if (guide->getGuideObserver() == this) guide->setGuideObserver(nullptr);
    removeAllChildrenWithCleanup(true);
    // With these cleared, the null tests in the other methods turn a late call into nothing
    // instead of using removed nodes.
    character_ = nullptr;
    bubble_ = nullptr;
    words_ = nullptr;
    actionNode_ = nullptr;
    removeFromParentAndCleanup(true);
    // Comes last, so the dialogs open with the guide already out of the scene.
    if (Village* home = homeVillage) home->showInitDialog();
}

}  // namespace Game
