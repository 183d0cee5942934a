/*
 * Runs the window in which a barrack trains troops: a panel holding a training board, a troop
 * picker and a finish-now button, with arrows to page between barracks. The shown barrack is the
 * entry of barracks_ at currentIndex_, and the parts read it through getBuilding, so paging first
 * moves the index and then rebuilds the board and the picker. Village events arrive through a
 * subscription held in registration_, and the handlers pass them to those two layers and refresh
 * price, time and button state. The ways of closing drop that subscription before the window
 * leaves its parent. While the game guide runs, the close button does nothing and the finish
 * button waits for the guide's arrow.
 */
#include "UI/Training/TrainFrameLayer.h"

#include <cstring>

#include "Audio/AudioManager.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/VIPTable.h"
#include "GameObject/Building/BuildingView.h"
#include "UI/MessageBox/DialogServices.h"
#include "UI/Popup/PopupWindow.h"
#include "UI/Training/TrainSettingLayer.h"
#include "UI/Training/TrainingLayer.h"
#include "Village/Building/Building.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WindowRegistry.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/fx/draw_context.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

const engine::Size kPanelSize(784, 522);
const engine::Rect kPanelInsets(25, 80, 25, 55);
const engine::Size kArrowSize(93, 145);

engine::TextLabel* blackCaption(const std::string& text, engine::Vec2 at) {
    engine::TextLabel* l = engine::TextLabel::create(text, "Helvetica", 13);
    if (!l) return nullptr;
    l->setColor(engine::Color3B::BLACK);
    l->setPosition(at);
    return l;
}

bool guideRunning() { return GameGuideManager::getInstance()->checkIsInGuideState(); }
// The step number counts only while a guide is running, so both are tested.
bool guideAtStep(uint32_t step) {
    GameGuideManager* guide = GameGuideManager::getInstance();
    return guide->checkIsInGuideState() && guide->getNowGuideStep() == step;
}

}  // namespace

TrainFrameLayer* TrainFrameLayer::create(Building* barrack) {
    auto* layer = new TrainFrameLayer();
    if (!layer->initWithBarrack(barrack)) {
        delete layer;
        return nullptr;
    }
    return engine::manage(layer);
}

TrainFrameLayer::~TrainFrameLayer() { registration_.reset(); }

// Builds the window in dependency order: the frame first, because later parts are children of
// panel_ or are placed by it, and the picker also takes title_. A missing barrack or village is
// not a failure; the result is then a bare frame without subscription or touch handling.
bool TrainFrameLayer::initWithBarrack(Building* barrack) {
    if (!engine::Layer::init()) return false;
    scale_ = dialogWindowScale();
    home_ = homeVillage;
    // The list is made before the parts, since they ask getBuilding for the barrack to show.
    barracks_ = findAllTrainFrameLayer(home_, barrack);
    currentIndex_ = 0;
    addFrame(barrack);
    if (!barrack || !home_) {
        // Only the frame: what the window registry shows without a village.
        engine::log("train frame: no barrack or no home village, the frame only");
        return true;
    }
    addAccelerateNode();
    addTrainingSettingLayer();
    addTrainingLayer();
    addTrainingTimeCountDown();
    // Subscribed once the parts exist, so the first event finds them in place.
    registration_ = home_->subscribeVillageObserver(this);
    // With a single barrack there is nothing to page to, and the arrow fields stay null.
    if (barracks_.size() >= 2) addPagingArrows();
    setTouchMode(engine::ui::TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

// The opened barrack comes first, whatever its state, so index 0 is the one the player tapped. The
// others follow in the village's order, leaving out those being built or upgraded.
std::vector<Building*> TrainFrameLayer::findAllTrainFrameLayer(Village* village, Building* opened) {
    std::vector<Building*> out;
    if (opened) out.push_back(opened);
    if (!village) return out;
    for (const auto& [id, b] : village->buildings())
        if (b && b != opened && b->getType() == kBuildingBarrack && !b->isConstructBuilding() &&
            !b->getUpgradeTag())
            out.push_back(b);
    return out;
}

Building* TrainFrameLayer::getBuilding() const {
    // Null when the list is empty, so callers have to check the result.
    return currentIndex_ < barracks_.size() ? barracks_[currentIndex_] : nullptr;
}

bool TrainFrameLayer::shownBarrack(uint32_t id) const {
    const Building* b = getBuilding();
    return b && b->getId() == id;
}

void TrainFrameLayer::addFrame(Building* barrack) {
    panel_ = engine::ui::NineSlice::createWithFrameName(PopupWindowBase::kPanelFrame, kPanelInsets);
    // If the picture frame cannot be made, a panel of the same size takes its place, so the layout
    // below still has something to measure.
    if (!panel_) panel_ = engine::ui::NineSlice::createWithSize(kPanelSize);
    panel_->setPreferredSize(kPanelSize);
    addChild(panel_, 0);
    panel_->setScale(scale_);
    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.visibleSize();
    panel_->setPosition(director.visibleOrigin() + engine::Vec2(visible.width / 2, visible.height / 2));
    const engine::Size ps = panel_->contentSize();

    title_ = engine::TextLabel::create(barrack ? barrack->getName() : "", kFont, 30);
    // Replaces the barrack name given at creation with the window's title. The label is kept
    // because the picker receives it later.
    title_->setString(uiLabelFind("BARRACK_TITLE"));
    title_->setTag(kTitleTag);
    title_->setPosition(engine::Vec2(0.5f * ps.width, 0.94f * ps.height));
    panel_->addChild(title_, 1);

    if (auto* back = engine::ui::NineSlice::createWithFrameName("button_close.png")) {
        const engine::Size cs = back->originalSize();
        closeButton_ = engine::ui::Button::create(back);
        closeButton_->setAdjustBackgroundImage(false);
        closeButton_->setPreferredSize(engine::Size(1.1f * cs.width, 1.1f * cs.height));
        closeButton_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The button is 1.1 times the picture and its centre lies 0.6 picture sizes from the
        // corner, which leaves a small margin: for a picture 100 wide, the button's right edge
        // ends 60 - 55 = 5 inside the panel.
        closeButton_->setPosition(engine::Vec2(ps.width - 0.6f * cs.width, ps.height - 0.6f * cs.height));
        closeButton_->setTouchPriority(kTouchPriority);
        closeButton_->addTarget(
            this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onClose(s, e); },
            engine::ui::ControlEvent::TouchUpInside);
        panel_->addChild(closeButton_, 1);
    } else {
        engine::log("train frame: no button_close.png, the window has no close button");
    }
}

void TrainFrameLayer::addAccelerateNode() {
    // Makes a repeated call a rebuild. The button and labels are children of the old node, so
    // their pointers are cleared along with it.
    if (finishNode_) {
        finishNode_->removeAllChildrenWithCleanup(true);
        finishNode_->removeFromParentAndCleanup(true);
        finishButton_ = nullptr;
        costLabel_ = nullptr;
        countDownLabel_ = nullptr;
    }
    finishNode_ = engine::Node::create();
    finishNode_->setPosition(engine::Vec2(0, 0));
    panel_->addChild(finishNode_, 2);
    const engine::Size ps = panel_->contentSize();
    // The caption takes no time of its own: the count-down under it carries the time.
    if (auto* l =
            blackCaption(uiLabelFind("TOTAL_TRAIN_TIME"), engine::Vec2(0.9f * ps.width, 0.85f * ps.height)))
        finishNode_->addChild(l, 1);
    countDownLabel_ = StrokeLabel::create("", kFont, 20);
    countDownLabel_->setPosition(engine::Vec2(0.9f * ps.width, 0.8f * ps.height));
    finishNode_->addChild(countDownLabel_, 1);
    if (auto* l =
            blackCaption(uiLabelFind("TOTAL_TRAIN_COST"), engine::Vec2(0.9f * ps.width, 0.76f * ps.height)))
        finishNode_->addChild(l, 1);
    addFinishButton();
    // The captions, time, price and button share this node, so setAccelerateNodeVisible shows or
    // hides them together.
    finishNode_->setVisible(false);
    // Has to follow addFinishButton, because it greys the button that was just made.
    applyCampSpaceRule();
}

uint32_t TrainFrameLayer::vipFreeFinishesLeft() const {
    uint32_t left = 0;
    if (!home_) return 0;
    // The sixth word of the server's record.
    std::memcpy(&left, home_->getVipData().rest + 4, sizeof left);
    return left;
}

bool TrainFrameLayer::vipFreeFinish() const {
    // The VIP row has to exist as well as a free finish; finishText relies on this when it
    // dereferences findVIP's result.
    return home_ && findVIP(home_->getVipLevel()) && vipFreeFinishesLeft() != 0;
}

// Gives the text above the finish button: free finishes left against the VIP row's SoldierTimes,
// or else the gem price of the remaining training time. Without a barrack the price is worked out
// for 0 seconds.
std::string TrainFrameLayer::finishText() const {
    if (vipFreeFinish())
        return formatLabelCut(kCostBuffer, "VIP_FINISH_TRAIN", static_cast<int>(vipFreeFinishesLeft()),
                              static_cast<int>(findVIP(home_->getVipLevel())->SoldierTimes));
    const Building* b = getBuilding();
    return formatTextCut(kCostBuffer, "%d",
                         static_cast<int>(Village::convertTimeToGem(b ? b->getTrainTotalSeconds() : 0)));
}

void TrainFrameLayer::addFinishButton() {
    // Read once per button: it chooses the picture, the position and the label's place. Paging
    // later renews only the text and the greying.
    const bool vip = vipFreeFinish();
    const engine::Size ps = panel_->contentSize();
    auto* back =
        engine::ui::NineSlice::createWithFrameName(vip ? "button_normal.png" : "button_train_gem.png");
    // Without the picture both finishButton_ and costLabel_ stay null, which is why the other
    // methods check them before use.
    if (!back) {
        engine::log("train frame: no finish button frame");
        return;
    }
    const engine::Size bs = back->originalSize();
    finishButton_ = engine::ui::Button::create(back);
    finishButton_->setAdjustBackgroundImage(false);
    finishButton_->setPreferredSize(bs);
    finishButton_->setTag(kFinishButtonTag);
    finishButton_->setAnchorPoint(engine::Vec2(0, 0.5f));
    finishButton_->setTouchPriority(kTouchPriority);
    // On the 784 by 522 panel the left edge stands at x 627.2 for the free finish and 650.72 for
    // the gem one, both at y 365.4.
    finishButton_->setPosition(vip ? engine::Vec2(0.8f * ps.width, 0.7f * ps.height)
                                   : engine::Vec2(0.83f * ps.width, 0.7f * ps.height));
    finishButton_->addTarget(
        this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onTrainFinish(s, e); },
        engine::ui::ControlEvent::TouchUpInside);
    costLabel_ = StrokeLabel::create(finishText().c_str(), kFont, 20);
    costLabel_->setAnchorPoint(engine::Vec2(0, 0));
    // The price stands where the picture's own layout puts it: above the button's middle.
    costLabel_->setPosition(vip ? engine::Vec2(0.5f * bs.width, 2.5f * bs.height)
                                : engine::Vec2(2 * bs.width, 2.5f * bs.height));
    finishButton_->addChild(costLabel_, 2);
    // Half transparent during the guide, until addGameGuideArrow brings it back to 255.
    if (guideRunning()) setFinishOpacity(128);
    finishNode_->addChild(finishButton_, 1);
}

void TrainFrameLayer::setFinishOpacity(uint8_t opacity) {
    if (engine::ui::NineSlice* back = finishButton_ ? finishButton_->currentBackground() : nullptr)
        back->setOpacity(opacity);
}

uint8_t TrainFrameLayer::finishOpacity() const {
    engine::ui::NineSlice* back = finishButton_ ? finishButton_->currentBackground() : nullptr;
    // 0 can also mean that there is no button or no background to ask.
    return back ? back->opacity() : 0;
}

// Room left in the camps once the troops queued in the shown barrack are counted too. The values
// are made signed before subtracting so that a shortage shows as a negative number: 200 total, 180
// used and 30 queued give -10.
int64_t TrainFrameLayer::freeCampSpace() const {
    const Building* b = getBuilding();
    if (!home_) return 0;
    return static_cast<int64_t>(home_->getTotalHouseingSpace()) -
           static_cast<int64_t>(home_->getCurrentHouseingSpace()) -
           static_cast<int64_t>(b ? b->getTroopTrainHouseingSpace() : 0);
}

void TrainFrameLayer::greyFinishButton(bool grey) {
    if (!finishButton_) return;
    if (grey)
        engine::fx::greyNode(finishButton_, true);
    else
        engine::fx::restoreNode(finishButton_);
}

// Sets the flag and the greying together from the current space, whatever they were before.
// Exactly 0 left still allows finishing, since the queue then just fits.
void TrainFrameLayer::applyCampSpaceRule() {
    finishEnabled_ = true;
    if (freeCampSpace() < 0) {
        finishEnabled_ = false;
        greyFinishButton(true);
    } else {
        greyFinishButton(false);
    }
}

void TrainFrameLayer::addTrainingSettingLayer() {
    const engine::Vec2 p = panel_->position();
    const engine::Size ps = panel_->contentSize();
    settingLayer_ =
        TrainSettingLayer::create(engine::Rect(p.x, p.y, ps.width, ps.height), getBuilding(), title_);
    if (!settingLayer_) return;
    settingLayer_->setTrainFrameLayer(this);
    panel_->addChild(settingLayer_, 3);
}

void TrainFrameLayer::addTrainingLayer() {
    trainingLayer_ = TrainingLayer::create(getBuilding());
    if (!trainingLayer_) return;
    const engine::Size ps = panel_->contentSize();
    trainingLayer_->setPosition(engine::Vec2(0.5f * ps.width, 0.7f * ps.height));
    panel_->addChild(trainingLayer_, 1);
    trainingLayer_->setTrainFrameLayer(this);
}

// Fills in time and price at once on opening or paging, instead of leaving them blank until the
// village's next tick. It does nothing for a barrack that is idle or stopped by full camps.
void TrainFrameLayer::addTrainingTimeCountDown() {
    Building* b = getBuilding();
    if (!b || b->troopCampFull() || b->getTrainCurrentSeconds() == 0) return;
    onTrainCountdown(b->getId(), b->getTrainCurrentSeconds(), b->getTrainTotalSeconds());
    if (trainingLayer_) trainingLayer_->onTrain(b->getTrainCurrentSeconds(), b->getTrainTotalSeconds());
}

// Builds both arrows from one small table; side is -1 for the left and 1 for the right. An arrow
// whose picture is missing is skipped and its field stays null.
void TrainFrameLayer::addPagingArrows() {
    struct Arrow {
        const char* frame;
        engine::ui::Button** field;
        void (TrainFrameLayer::*callback)(engine::RefCounted*, engine::ui::ControlEvent);
        float side;
    };
    const engine::Size ps = panel_->contentSize();
    for (const Arrow& a : {Arrow{"button_leftarrow.png", &backArrow_, &TrainFrameLayer::toLastFrame, -1},
                           Arrow{"button_replay.png", &forwardArrow_, &TrainFrameLayer::toNextFrame, 1}}) {
        auto* back = engine::ui::NineSlice::createWithFrameName(a.frame);
        if (!back) {
            engine::log("train frame: no %s, no paging", a.frame);
            continue;
        }
        back->setScale(scale_);
        auto* button = engine::ui::Button::create(back);
        button->setAdjustBackgroundImage(false);
        button->setPreferredSize(kArrowSize);
        button->setTouchPriority(kTouchPriority);
        // Copied out because the table entry lives only as long as the loop, while the button's
        // lambda is called much later.
        const auto callback = a.callback;
        button->addTarget(
            this,
            [this, callback](engine::RefCounted* s, engine::ui::ControlEvent e) { (this->*callback)(s, e); },
            engine::ui::ControlEvent::TouchUpInside);
        const float aw = button->contentSize().width;
        // The centre lies half a panel plus one button width from the panel's middle: 392 + 93 =
        // 485 with the sizes above.
        button->setPosition(panel_->position() + engine::Vec2(a.side * (ps.width / 2 + aw), 0));
        addChild(button, 3);
        *a.field = button;
    }
}

void TrainFrameLayer::setAccelerateNodeVisible(bool visible) {
    if (finishNode_) finishNode_->setVisible(visible);
}

void TrainFrameLayer::setNextLastButtonVisible(bool visible) {
    // The arrows are switched as a pair; if either is missing, neither changes.
    if (!backArrow_ || !forwardArrow_) return;
    backArrow_->setVisible(visible);
    forwardArrow_->setVisible(visible);
}

// Opens the finish button to the guided player. The tag set on the arrow matters beyond its looks:
// onTrainFinish refuses taps during the guide until it finds a child of finishNode_ with that tag.
void TrainFrameLayer::addGameGuideArrow() {
    if (!finishButton_ || !finishNode_) return;
    setFinishOpacity(255);
    engine::Sprite* arrow = engine::Sprite::createWithFrameName("arrows.png");
    if (!arrow) {
        engine::log("train frame: no arrows.png for the guide");
        return;
    }
    const engine::Size bs = finishButton_->contentSize();
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    arrow->setTag(kGuideArrowTag);
    arrow->setRotation(45);
    const engine::Vec2 at = finishButton_->position() + engine::Vec2(0.8f * bs.width, 0.3f * bs.height);
    arrow->setPosition(at);
    finishNode_->addChild(arrow, 1);
    const float h = bs.height;
    using namespace engine;
    // One round lasts 0.1 + 0.1 + 0.15 + 0.3 + 0.1 = 0.75 s. The moves go to points computed from
    // the fixed position, not from where the arrow is, so endless repeats do not make it drift.
    arrow->runAction(RepeatForever::create(Sequence::create({
        MoveTo::create(0.1f, at + Vec2(0.1f * h, 0.1f * h)),
        Spawn::create({MoveTo::create(0.1f, at - Vec2(0.2f * h, 0.2f * h)), ScaleTo::create(0.1f, 1, 0.9f)}),
        DelayTime::create(0.15f),
        Spawn::create({MoveTo::create(0.3f, at + Vec2(0.1f * h, 0.1f * h)), ScaleTo::create(0.3f, 1, 1.1f)}),
        ScaleTo::create(0.1f, 1, 1),
    })));
}

// ---- village events ----

void TrainFrameLayer::onTrainCountdown(uint32_t buildingId, uint32_t currentSeconds, uint32_t totalSeconds) {
    // The village reports on its other barracks as well; only the shown one may change the labels.
    if (!shownBarrack(buildingId)) return;
    // The gem price follows the remaining time, so it is worked out again on each tick.
    if (costLabel_) costLabel_->setString(finishText().c_str());
    if (countDownLabel_) {
        char text[256] = {};
        // The label shows the time for the whole queue; the time of the current unit goes to the
        // training board.
        setCDTimeStr(static_cast<int>(totalSeconds), text, sizeof text);
        countDownLabel_->setString(text);
    }
    if (trainingLayer_) trainingLayer_->onTrain(currentSeconds, totalSeconds);
    Building* b = getBuilding();
    if (settingLayer_ && b && (b->troopTrainEmpty() || !b->troopCampFull()))
        settingLayer_->setPromptBackAndLabel();
}

void TrainFrameLayer::onIncreaseTrainTroop(uint32_t buildingId, uint32_t troopType) {
    if (shownBarrack(buildingId)) {
        if (trainingLayer_) trainingLayer_->onIncreaseTrain(troopType);
        if (settingLayer_) settingLayer_->onIncreaseTrain(troopType);
    }
    // Outside the id check, so an event from another barrack also has the camp space checked
    // again. The flag limits the greying to the moment the state really changes.
    if (freeCampSpace() < 0 && finishEnabled_) {
        finishEnabled_ = false;
        greyFinishButton(true);
    }
}

void TrainFrameLayer::onDecreaseTrainTroop(uint32_t buildingId, uint32_t troopType) {
    if (shownBarrack(buildingId)) {
        if (trainingLayer_) trainingLayer_->onDecreaseTrain(troopType);
        if (settingLayer_) settingLayer_->onDecreaseTrain(troopType);
    }
    // The reverse of the check in onIncreaseTrainTroop: the button returns as soon as the queue
    // fits again, including at exactly 0.
    if (freeCampSpace() >= 0 && !finishEnabled_) {
        finishEnabled_ = true;
        greyFinishButton(false);
    }
    // With nothing left in the shown barrack's queue there is nothing to finish, so time and price
    // disappear.
    if (Building* b = getBuilding(); b && b->troopTrainEmpty()) setAccelerateNodeVisible(false);
}

void TrainFrameLayer::onCampFullTrainStop(uint32_t barrackId) {
    Building* b = getBuilding();
    // Decided by the state of the shown barrack, not by the id in the event, which is only passed
    // on to the layers.
    if (!b || !b->troopCampFull()) return;
    if (settingLayer_) settingLayer_->onCampFullTrainStop(barrackId);
    if (trainingLayer_) trainingLayer_->onCampFullTrainStop(barrackId);
    setAccelerateNodeVisible(false);
}

void TrainFrameLayer::onTrainTroopComplete(uint32_t barrackId, Unit* unit) {
    // closeWindow below takes the window off its parent, which may drop the last outside
    // reference; this one keeps the object alive to the end of the method. The closing methods and
    // click handlers hold one for the same reason.
    const engine::RefPtr<TrainFrameLayer> keep(this);
    if (settingLayer_ && unit) {
        settingLayer_->updateReadyTroopItem(unit->getType(), unit->getLevel());
        settingLayer_->updateReadyTroopInfo();
    }
    // The guide step ends when the count reaches ten. guideFinished_ keeps it from ending twice
    // when the player has already used the finish button.
    if (!guideFinished_ && guideAtStep(kGuideStep) && home_ && home_->getTroopNumber(kUnitBarbarian, 1) > 9) {
        // Looked up before closing, then handed to endGuideStep, which hides the guide arrow on
        // that building.
        Building* arrowBuilding = home_->getBuilding(barrackId);
        closeWindow(false, false);
        endGuideStep(arrowBuilding);
        return;
    }
    PopupWindowBase::playEffect(kTrainedEffect);
}

void TrainFrameLayer::onCloseTrainLayer() { closeWindow(true, true); }

// ---- controls ----

void TrainFrameLayer::onTrainFinish(engine::RefCounted*, engine::ui::ControlEvent) {
    const engine::RefPtr<TrainFrameLayer> keep(this);
    Building* b = getBuilding();
    if (!b || !home_) return;
    if (guideRunning()) {
        // During the guide a tap counts only once the guide's arrow is on the button.
        if (!finishNode_ || !finishNode_->childByTag(kGuideArrowTag)) return;
        // Set before the request, so a troop completion reported during gemTroopTrain does not
        // also end the step through onTrainTroopComplete.
        guideFinished_ = true;
        home_->gemTroopTrain(b);
        closeWindow(false, true);
        endGuideStep(b);
        return;
    }
    // Camp space is checked only outside the guide, whose branch has returned by now.
    if (!finishEnabled_) return;
    if (vipFreeFinishesLeft() != 0)
        home_->freeTroopTrain(b);
    else
        home_->gemTroopTrain(b);  // short of gems: the village prompts, and the window still closes
    onCloseTrainLayer();
    PopupWindowBase::playClick();
}

// Common end of the guide step for both routes, the finish button and the tenth troop. The
// building's arrow and the stored building id are cleared before the manager is notified, so
// whatever follows the step starts without them.
void TrainFrameLayer::endGuideStep(Building* arrowBuilding) {
    if (arrowBuilding)
        if (IBuildingView* view = BuildingViews::of(arrowBuilding)) view->setGuideArrowVisible(false);
    GameGuideManager* guide = GameGuideManager::getInstance();
    guide->setBuildingId(0);
    guide->notifyFinishGuide(kGuideStep);
}

void TrainFrameLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    // The guide needs this window open, so the close button is ignored while it runs.
    if (guideRunning()) return;
    const engine::RefPtr<TrainFrameLayer> keep(this);
    engine::log("train frame layer on close");
    closeWindow(true, true);
    PopupWindowBase::playClick();
}

void TrainFrameLayer::closeByOutsideTouch() {
    const engine::RefPtr<TrainFrameLayer> keep(this);
    Building* b = getBuilding();
    // Services may be unset, so each is tested before it is called. The building is passed along
    // so that its information can return once the window is gone.
    if (const auto& show = popupServices().showBuildingInfo) show(0, b);
    registration_.reset();
    if (const auto& bar = popupServices().setShowBuildingInfoNode) bar(false);
    removeFromParentAndCleanup(true);
}

// Shared exit of the window. bar asks for the building information to be shown again, and
// clearChildren also empties the window at once instead of leaving its parts to go with it.
void TrainFrameLayer::closeWindow(bool bar, bool clearChildren) {
    const engine::RefPtr<TrainFrameLayer> keep(this);
    if (bar)
        if (const auto& show = popupServices().showBuildingInfo) show(0, getBuilding());
    // Ended before the children go, so no village event can reach a half-emptied window.
    registration_.reset();
    if (clearChildren) {
        removeAllChildrenWithCleanup(true);
        // These fields point into the subtree just removed. Clearing them turns later calls into
        // no-ops through the null checks in the other methods.
        trainingLayer_ = nullptr;
        settingLayer_ = nullptr;
        panel_ = nullptr;
        title_ = nullptr;
        closeButton_ = nullptr;
        finishNode_ = nullptr;
        finishButton_ = nullptr;
        costLabel_ = nullptr;
        countDownLabel_ = nullptr;
        backArrow_ = nullptr;
        forwardArrow_ = nullptr;
    }
    removeFromParentAndCleanup(true);
}

void TrainFrameLayer::onExit() {
    // However the window leaves the scene, the village stops calling it.
    registration_.reset();
    engine::ui::TouchLayerOf<engine::Layer>::onExit();
}

void TrainFrameLayer::onEnter() {
    // Registered before its controls enter: at the same priority the later registration is
    // served first, so the paging arrows beside the panel take their touches before the window
    // counts them as outside.
    if (isTouchEnabled()) registerWithTouchDispatcher();
    engine::Layer::onEnter();
}

void TrainFrameLayer::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, kTouchPriority, true);
}

engine::Rect TrainFrameLayer::panelTouchBox() const {
    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.visibleSize();
    const engine::Vec2 c = director.visibleOrigin() + engine::Vec2(visible.width / 2, visible.height / 2);
    // The fallback covers the time after closeWindow has cleared panel_. With a visible area of
    // 1024 by 768 at the origin, the 784 by 522 box spans x 120 to 904 and y 123 to 645.
    const engine::Size s = panel_ ? panel_->contentSize() : kPanelSize;
    return engine::Rect(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height);
}

// A touch on the panel is claimed and changes nothing here; one outside closes the window and is
// claimed too. With a HUD mode other than 0 the touch is left to others.
bool TrainFrameLayer::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (popupHudMode() != 0) return false;
    if (panelTouchBox().containsPoint(touch->location())) return true;
    closeByOutsideTouch();
    // The window may already be destroyed here, so no member may be used after the close.
    return true;
}

// ---- paging ----

void TrainFrameLayer::toNextFrame(engine::RefCounted*, engine::ui::ControlEvent) {
    page(kPageShift, &TrainFrameLayer::changeToNext);
}

void TrainFrameLayer::toLastFrame(engine::RefCounted*, engine::ui::ControlEvent) {
    page(-kPageShift, &TrainFrameLayer::changeToLast);
}

// Slides the shown layers out while fading them, and calls change once the slide is over. The
// layers for the other barrack are then built by changeTrainFrame, so both have to exist before
// the slide may start.
void TrainFrameLayer::page(float shift, void (TrainFrameLayer::*change)()) {
    if (!trainingLayer_ || !settingLayer_) return;
    using namespace engine;
    auto* move = EaseSineIn::create(MoveBy::create(kPageMove, Vec2(shift, 0)));
    // The board's move switches the page once; the picker only slides, it is replaced anyway.
    auto* switchPage = Sequence::create({move, CallFunc::create([this, change] { (this->*change)(); })});
    // Serves only as a pattern for clones and is never run itself, so it needs a reference of its
    // own.
    const RefPtr<FadeOut> fade(FadeOut::create(kPageFade));
    for (Node* layer : {static_cast<Node*>(trainingLayer_), static_cast<Node*>(settingLayer_)}) {
        layer->runAction(fade->clone());
        childrenRunAction(layer, *fade);
    }
    // A clone, because the original already belongs to the sequence that the training board runs.
    settingLayer_->runAction(move->clone());
    trainingLayer_->runAction(switchPage);
}

// Gives each descendant its own copy of the action, since one action instance can drive only one
// node. page and changeTrainFrame use it so that nested labels and pictures fade along with their
// layer.
void TrainFrameLayer::childrenRunAction(Node* node, const engine::Action& action) {
    if (!node) return;
    for (engine::Node* child : node->children()) {
        if (!child) return;
        child->runAction(action.clone());
        childrenRunAction(child, action);
    }
}

void TrainFrameLayer::changeToNext() {
    if (barracks_.empty()) return;
    pagingDirection_ = 0;
    // Wraps from the last barrack to the first: with 3 barracks, index 2 becomes 0. The check for
    // an empty list also protects this modulo.
    currentIndex_ = (currentIndex_ + 1) % barracks_.size();
    changeTrainFrame(barracks_[currentIndex_]);
}

void TrainFrameLayer::changeToLast() {
    if (barracks_.empty()) return;
    pagingDirection_ = 1;
    // Index 0 is handled apart because the index is unsigned and would wrap to a huge number if 1
    // were taken from it.
    currentIndex_ = currentIndex_ == 0 ? static_cast<uint32_t>(barracks_.size() - 1) : currentIndex_ - 1;
    changeTrainFrame(barracks_[currentIndex_]);
}

// Expects currentIndex_ to be on the new barrack already: the price, the space rule and both new
// layers read it through getBuilding, and the argument is only tested for null. The panel, finish
// node and arrows are kept.
void TrainFrameLayer::changeTrainFrame(Building* barrack) {
    engine::log("TrainFrame change!");
    if (!barrack || !panel_) return;
    finishEnabled_ = true;
    if (costLabel_) costLabel_->setString(finishText().c_str());
    applyCampSpaceRule();
    if (settingLayer_) settingLayer_->removeFromParentAndCleanup(true);
    settingLayer_ = nullptr;
    addTrainingSettingLayer();
    // On paging, this board's own action sequence is what led here, so the old board must not be
    // touched after its removal.
    if (trainingLayer_) trainingLayer_->removeFromParentAndCleanup(true);
    trainingLayer_ = nullptr;
    addTrainingLayer();

    using namespace engine;
    // The new layers enter from the side opposite to the one the old layers left by. For the
    // previous barrack d is 1: they start at +kPageShift and move by -kPageShift, so they end
    // exactly where they were created.
    const float d = pagingDirection_ == 1 ? 1.0f : -1.0f;
    const RefPtr<ActionInterval> move(
        EaseSineIn::create(MoveBy::create(kPageMove, Vec2(-kPageShift * d, 0))));
    const RefPtr<FadeIn> fade(FadeIn::create(kPageFade));
    for (Node* layer : {static_cast<Node*>(trainingLayer_), static_cast<Node*>(settingLayer_)}) {
        // Creating a layer can fail and leave its field null.
        if (!layer) continue;
        layer->setPosition(layer->position() + Vec2(kPageShift * d, 0));
        layer->runAction(move->clone());
        layer->runAction(fade->clone());
        childrenRunAction(layer, *fade);
    }
    // Hidden first; the call after it returns early for an idle or full barrack, so its finish
    // controls stay out of sight.
    setAccelerateNodeVisible(false);
    addTrainingTimeCountDown();
}

REGISTER_CODE_WINDOW(TrainFrameLayer, "TrainFrameLayer", []() -> engine::Node* {
    // Opened by name, the window takes the first barrack that is not under construction. If there
    // is none, or no home village, it falls back to the version without a barrack.
    if (homeVillage)
        for (const auto& [id, b] : homeVillage->buildings())
            if (b && b->getType() == kBuildingBarrack && !b->isConstructBuilding())
                return TrainFrameLayer::create(b);
    return TrainFrameLayer::create(nullptr);
});

}  // namespace Game
