/*
 * Runs the button bar of the selected building or obstacle. createUI builds the row,
 * showBuildInfoUI lays it out and slides it up, and hideBuildInfoUI slides it away. A press
 * arrives by tag in onSelected, which opens a window, acts on the village or asks through a
 * dialog. A dialog's answer comes back through the answer adapter to a handler that tests its
 * state again before acting. The target, hero type and gem prices are kept in members between
 * press and answer, so hiding the bar must not clear them.
 */
#include "UI/BuildingInfoLayer.h"

#include "DataManager/BuildingTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/VIPTable.h"
#include "GameObject/Building/BuildingView.h"
#include "UI/BuildingInfo/BarButtonNodes.h"
#include "UI/BuildingInfo/BarServices.h"
#include "UI/Clan/UIClanLayer.h"
#include "UI/Clan/UINoClanLayer.h"
#include "UI/Info/UIInfoLayer.h"
#include "UI/MessageBox/DialogServices.h"
#include "UI/MessageBox/UIEditDialogueBoxLayer.h"
#include "UI/Training/TrainFrameLayer.h"
#include "UI/Training/UILaboratoryFuncLayer.h"
#include "UI/Training/UISpellFuncLayer.h"
#include "UI/Upgrade/UIUpgradeLayer.h"
#include "Village/Building/Building.h"
#include "Village/Building/BuildingKinds.h"
#include "Village/Building/DefenceBuildings.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Hero/Hero.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Ports/VillageScenePort.h"
#include "Village/Unit/WorkerUnits.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/CursorTextInput.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WidgetServices.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"

namespace Game {

namespace {

// Guide types as returned by getNowGuideType. They decide which button gets the arrow and which
// presses the tutorial lets through.
constexpr int kGuideBuild = 1;
constexpr int kGuideUpgrade = 2;
constexpr int kGuideTrain = 3;
// HUD modes as returned by getCurrMode. The buttons that change the village are made only in mode
// 0.
constexpr int kHudBuild = 0;
constexpr int kHudVisit = 3;

// The guide positions the bar's buttons answer to.
constexpr int kGuideInfoButton = 6;
constexpr int kGuideUpgradeButton = 10;
constexpr int kGuideTrainButton = 11;
constexpr int kGuideQuickTrainButton = 14;
constexpr int kGuideClanButton = 17;
constexpr int kGuideClanRequestButton = 19;
constexpr int kGuideClearButton = 26;

bool inTutorial() { return GameGuideManager::getInstance()->checkIsInGuideState(); }

int hudMode() { return villageScene().getCurrMode(); }

void changeGuidePosition(int position) {
    // An unset hook is an empty std::function, and calling one throws, so each hook is tested
    // first.
    if (auto& f = barServices().changeGuidePosition) f(position);
}

bool isPhone() {
    const engine::Size f = engine::Director::instance().surface().frameSize();
    // One short side is enough: a 1136 by 640 frame counts as a phone because 640 is below 768,
    // while 1024 by 768 does not.
    return f.width < 1024 || f.height < 768;
}

// Adapts a member function to the plain function pointer that the dialogs take, with the bar
// passed as the target. A target that is not a bar is ignored, and the last argument is not used.
template <void (BuildingInfoLayer::*Answer)(engine::RefCounted*)>
void answer(engine::RefCounted* target, engine::RefCounted* button, void*) {
    if (auto* bar = dynamic_cast<BuildingInfoLayer*>(target)) (bar->*Answer)(button);
}

}  // namespace

BarServices& barServices() {
    // Created on the first call and shared by every caller, so the hooks can be filled before a
    // bar exists.
    static BarServices services;
    return services;
}

BuildingInfoLayer::~BuildingInfoLayer() {
    // Pairs with the registration in init; without it the guide could go on calling a destroyed
    // bar.
    if (auto& f = barServices().unregisterGuideObserver) f(this);
}

bool BuildingInfoLayer::init() {
    if (!engine::Layer::init()) return false;
    buttons_.reserve(kMaxButtons);
    if (auto& f = barServices().registerGuideObserver) f(this);
    return true;
}

// At most one of building_ and obstacle_ is set at a time. This changes only the target; the row
// on screen stays until createUI is called.
void BuildingInfoLayer::setBuilding(Building* building) {
    building_ = building;
    obstacle_ = nullptr;
}

void BuildingInfoLayer::setObstacle(Obstacle* obstacle) {
    obstacle_ = obstacle;
    building_ = nullptr;
}

// ---- building the row ----

void BuildingInfoLayer::showCaption(const std::string& text, int z, bool scaled) {
    const engine::Size visible = engine::Director::instance().visibleSize();
    const float share = isPhone() ? 0.26f : 0.23f;
    // The caption is a child of the layer, not of the icon node, so it survives clearRow and is
    // reused with new text. It may have been hidden by hideBuildInfoUI, hence the setVisible
    // below.
    if (!caption_) {
        caption_ = engine::TextLabel::create(text, "main.ttf", 19);
        if (!caption_) return;
        caption_->setPosition(engine::Vec2(visible.width / 2, visible.height * share));
        addChild(caption_, z);
        caption_->setColor(engine::Color3B{255, 255, 255});
    } else {
        caption_->setString(text);
        caption_->setVisible(true);
    }
    if (scaled) {
        const float scale = dialogWindowScale();
        caption_->setScale(scale);
        // The height grows with the scale as well: with a visible height of 1000, a share of 0.26
        // and a scale of 1.2, the caption sits at 312.
        caption_->setPosition(engine::Vec2(visible.width / 2, share * visible.height * scale));
    }
    // Applied last, once the text, scale and position are settled.
    Base::addStroke(caption_, engine::Color3B{0, 0, 0});
}

void BuildingInfoLayer::makeIconNode() {
    const float scale = dialogWindowScale();
    iconNode_ = engine::Node::create();
    addChild(iconNode_, 0);
    // Keeps the scaled row centred. With a visible width of 1000 and a scale of 0.8 the contents
    // span 800, so the node starts at x 100 and leaves 100 on each side.
    iconNode_->setPosition(
        engine::Vec2(engine::Director::instance().visibleSize().width * (1 - scale) * 0.5f, 0));
    iconNode_->setScale(scale);
}

template <class N>
N* BuildingInfoLayer::addButton(N* node, int tag, int z) {
    // A null node means that the button does not apply, so callers can pass a create result
    // straight in. For a real node makeIconNode must have run, as iconNode_ is used unchecked.
    if (!node) return nullptr;
    node->setTag(tag);
    // The order of calls is the order on screen, from left to right.
    buttons_.push_back(node);
    node->setDelegate(this);
    iconNode_->addChild(node, z);
    return node;
}

void BuildingInfoLayer::clearRow() {
    ++created_;
    // The list and the arrow are dropped together with the icon node, so neither refers to a
    // button of the old row. The caption stays for reuse.
    buttons_.clear();
    if (iconNode_) iconNode_->removeFromParentAndCleanup(true);
    iconNode_ = nullptr;
    guideArrow_ = nullptr;
}

void BuildingInfoLayer::emptyRow() {
    buttons_.clear();
    guideArrow_ = nullptr;
    // Unlike clearRow, this keeps the icon node itself and removes only its children.
    if (iconNode_) iconNode_->removeAllChildren();
    if (caption_) {
        // The outline comes off before the text changes and goes on again afterwards, so none is
        // left over from the old text.
        Base::removeStroke(caption_);
        caption_->setString("");
        Base::addStroke(caption_, engine::Color3B::BLACK);
    }
}

void BuildingInfoLayer::createUI(Building* building) {
    clearRow();
    building_ = building;
    obstacle_ = nullptr;
    // A null building leaves the row cleared and builds nothing.
    if (!building) return;
    // The whole name, however long (a Chinese name must keep all its characters).
    showCaption(formatLabel("SELECT_BUILD_INFO", building->getName(), static_cast<int>(building->getLevel())),
                0, true);
    makeIconNode();
    const int mode = hudMode();
    const int type = building->getType();
    // On a visit, army camps and hero thrones get the caption but no buttons.
    if (mode == kHudVisit && (type == kBuildingArmyCamp || type == kBuildingHeroThrone)) return;

    // First in the list, so leftmost. Its size stands for the whole row, since the nodes share one
    // background frame.
    if (InfoNode* info = addButton(InfoNode::create(building), kBuildInfoTagInfo, 0))
        buttonSize_ = info->contentSize();
    UpgradeNode* upgrade = nullptr;
    AccelerationNode* accelerate = nullptr;
    FuncNode* function = nullptr;
    if (mode == kHudBuild) {
        // The node carries the upgrade tag even when it shows the cancel button. Only the
        // control's tag tells the two apart on a press.
        upgrade = addButton(UpgradeNode::create(building), kBuildInfoTagUpgrade, 1);
        accelerate = addButton(AccelerationNode::create(building), kBuildInfoTagAccelerate, 1);
        addButton(ClanRequestNode::create(building), kBuildInfoTagClanRequest, 2);
        function = addButton(FuncNode::create(building), kBuildInfoTagFunction, 2);
        addButton(XBowLoadNode::create(building), kBuildInfoTagXBowLoad, 1);
    }
    if (inTutorial()) {
        // Made only in the tutorial; otherwise guideArrow_ stays null and putGuideArrowOn does
        // nothing.
        guideArrow_ = engine::Sprite::createWithFrameName("arrows.png");
        if (guideArrow_) {
            guideArrow_->setScale(0.8f);
            guideArrow_->setAnchorPoint(engine::Vec2(0.5f, 0));
            guideArrow_->setPosition(engine::Vec2(0, 0));
        }
        // The arrow moves from the building to a button, so the one over the building is hidden.
        // hideBuildInfoUI brings it back.
        if (IBuildingView* view = BuildingViews::of(building)) view->setGuideArrowVisible(false);
        engine::Node* target = nullptr;
        switch (GameGuideManager::getInstance()->getNowGuideType()) {
            case kGuideBuild:
                target = accelerate;
                break;
            case kGuideTrain:
                target = function;
                break;
            case kGuideUpgrade:
                // While the upgrade runs the arrow points at finishing it, before that at starting
                // it. Either pointer can be null when its node did not apply, and the test below
                // covers that.
                target = accelerate ? static_cast<engine::Node*>(accelerate) : upgrade;
                break;
            default:
                break;
        }
        if (target) putGuideArrowOn(target);
    }
    // A wall that stands alone has no row to select. The button is added last, so it is the
    // rightmost.
    if (auto* wall = dynamic_cast<WallBuilding*>(building); wall && !wall->isWallStandAlone())
        addButton(WallSelector::create(building), kBuildInfoTagWallRow, 2);
}

void BuildingInfoLayer::createUI(Obstacle* obstacle) {
    clearRow();
    obstacle_ = obstacle;
    building_ = nullptr;
    // Obstacles get neither caption nor button outside the build mode.
    if (!obstacle || hudMode() != kHudBuild) return;
    showCaption(formatLabel("SELECT_OBSTACLE_INFO", obstacle->getName()), 1, false);
    makeIconNode();
    // An obstacle's row has no information button, so the size comes from the clear button.
    if (ClearNode* clear = addButton(ClearNode::create(obstacle), kBuildInfoTagClear, 0))
        buttonSize_ = clear->contentSize();
}

void BuildingInfoLayer::putGuideArrowOn(engine::Node* button) {
    if (!guideArrow_ || !button) return;
    // Ends the previous endless loop; otherwise two loops would move the arrow at once.
    guideArrow_->stopAllActions();
    engine::SpriteFrame* frame = engine::spriteFrames().frameByName(BarButtonNode::kBackgroundFrame);
    // Without the frame the height is 0, so the arrow only stretches and does not bob.
    const float h = frame ? frame->originalSize().height : 0;
    const engine::Vec2 at(button->position().x, button->position().y + 0.3f * h);
    guideArrow_->setPosition(at);
    // A node can have only one parent, so the arrow must leave its old button before it joins the
    // new one.
    if (guideArrow_->parent()) guideArrow_->removeFromParent();
    button->addChild(guideArrow_.get(), 3, kGuideArrowTag);
    using namespace engine;
    // The MoveTo targets are absolute, so the loop cannot drift. With h 100 and a base of 30 the
    // arrow rises to 35, drops to 20 while squeezed to 0.9, waits 0.15 seconds, returns to 35
    // while stretched to 1.1, and regains its normal height.
    guideArrow_->runAction(RepeatForever::create(Sequence::create({
        MoveTo::create(0.1f, at + Vec2(0, 0.05f * h)),
        Spawn::create({MoveTo::create(0.1f, at + Vec2(0, -0.1f * h)), ScaleTo::create(0.1f, 1, 0.9f)}),
        DelayTime::create(0.15f),
        Spawn::create({MoveTo::create(0.3f, at + Vec2(0, 0.05f * h)), ScaleTo::create(0.3f, 1, 1.1f)}),
        ScaleTo::create(0.1f, 1, 1),
    })));
}

// ---- sliding ----

void BuildingInfoLayer::showBuildInfoUI() {
    const int n = static_cast<int>(buttons_.size());
    if (n == 0) return;
    const float w = buttonSize_.width;
    const float h = buttonSize_.height;
    // Centres the row. Three buttons of width 100 with a gap of 10 take 320, so in a visible width
    // of 1000 the row starts at 340 and the button centres fall at 390, 500 and 610.
    const float left =
        (engine::Director::instance().visibleSize().width - (n * w + kButtonGap * (n - 1))) * 0.5f;
    for (int i = 0; i < n; ++i)
        buttons_[i]->setPosition(engine::Vec2(left + w * 0.5f + (w + kButtonGap) * i, 25 - h));
    // A row longer than kMaxButtons is placed but gets no slide.
    if (n > kMaxButtons) return;

    using namespace engine;
    // With h 100, a gap of 10 and a vertical scale of 1 the buttons rise by 160, from -75 to 85.
    // This action is only a pattern: a running action belongs to one node, so each button gets a
    // clone.
    MoveBy* move = MoveBy::create(kSlideSeconds, Vec2(0, (1.5f * h + kButtonGap) * scaleY()));
    auto elasticIn = [&] { return EaseElasticIn::create(move->clone()); };
    auto pause = [] { return DelayTime::create(kSlideSeconds); };
    auto moveThenPause = [&] { return Sequence::create({move->clone(), pause()}); };
    if (n == 1) {
        buttons_[0]->runAction(moveThenPause());
        return;
    }
    if (n == 2) {
        buttons_[0]->runAction(moveThenPause());
        buttons_[1]->runAction(elasticIn());
        return;
    }
    // From three buttons on, the first eases out, the second moves evenly and the third eases in,
    // which staggers the row.
    buttons_[0]->runAction(EaseElasticOut::create(move->clone()));
    buttons_[1]->runAction(moveThenPause());
    buttons_[2]->runAction(elasticIn());
    // Covers the fourth button up to the last but one; the final button gets the same ease without
    // the pause. With four buttons the loop does not run, with five it handles index 3 alone.
    for (int i = 3; i < n - 1; ++i) buttons_[i]->runAction(Sequence::create({elasticIn(), pause()}));
    if (n > 3) buttons_[n - 1]->runAction(elasticIn());
}

void BuildingInfoLayer::hideBuildInfoUI() {
    // Only the look changes here. The target and the button list stay, because windows and dialog
    // answers still need the building after the bar is gone.
    if (!iconNode_) return;
    if (caption_) {
        caption_->setVisible(false);
        Base::removeStroke(caption_);
    }
    using namespace engine;
    iconNode_->runAction(Sequence::create({
        FadeIn::create(kSlideSeconds),
        MoveTo::create(kSlideSeconds, Vec2(0, (-kButtonGap - 3 * buttonSize_.height) * scaleY())),
        Hide::create(),
    }));
    GameGuideManager* guide = GameGuideManager::getInstance();
    // When the current guide step concerns this building's type, the arrow that createUI hid is
    // shown over the building again, since the button it pointed at is leaving.
    if (guide->checkIsInGuideState() && building_ &&
        GameGuideManager::getBuildingTypeWithStep(guide->getNowGuideStep()) == building_->getType()) {
        if (IBuildingView* view = BuildingViews::of(building_)) {
            view->setGuideArrowVisible(true);
            view->changeGameGuideArrowPos(GAME_GUIDE_ARROW_TOP);
        }
    }
}

// ---- presses ----

bool BuildingInfoLayer::addWindow(engine::Node* window) {
    engine::Node* hud = parent();
    // Failing on a null window lets callers pass a create result directly and move the guide on
    // only when a window really opened.
    if (!window || !hud) return false;
    // The window becomes a sibling of the bar under a tag shared by these windows. onSelected
    // looks for that tag.
    hud->addChild(window, kBuildWindowZ, kBuildWindowTag);
    return true;
}

void BuildingInfoLayer::click(int tag) {
    widgetPlayButtonSound();
    GameGuideManager* guide = GameGuideManager::getInstance();
    // Opening the training during its guide step sends the narrator off the screen to make room.
    if (guide->checkIsInGuideState() && guide->getNowGuideType() == kGuideTrain &&
        tag == kBuildInfoTagFunction)
        if (IGuideObserver* narrator = guide->getGuideObserver()) narrator->moveOutScreen();
}

void BuildingInfoLayer::onSelected(int tag) {
    // One window at a time: while one is open under the shared tag, presses are ignored. In the
    // switch below, a return skips the closing click and its sound, while a break reaches it.
    if (engine::Node* hud = parent(); hud && hud->childByTag(kBuildWindowTag)) return;
    GameGuideManager* guide = GameGuideManager::getInstance();
    const bool tutorial = guide->checkIsInGuideState();
    Village* home = homeVillage;
    switch (tag) {
        case kBuildInfoTagInfo:
            if (tutorial) return;
            hideBuildInfoUI();
            if (building_ && addWindow(UIInfoLayer::create(building_))) changeGuidePosition(kGuideInfoButton);
            break;
        case kBuildInfoTagUpgrade:
            // The tutorial lets an upgrade through only in its upgrade step.
            if (tutorial && guide->getNowGuideType() != kGuideUpgrade) return;
            hideBuildInfoUI();
            if (building_ && addWindow(UIUpgradeLayer::create(building_)))
                changeGuidePosition(kGuideUpgradeButton);
            break;
        case kBuildInfoTagCancelUpgrade:
            if (tutorial) return;
            // Nothing is cancelled yet; that happens in onCancelUpgradeAnswer once the player
            // agrees.
            if (building_)
                Village::showMessageDlg(this, answer<&BuildingInfoLayer::onCancelUpgradeAnswer>, nullptr,
                                        uiLabelFind("CONFIRM_CANCEL_UPGRADE_BUILDING"), building_->getName());
            break;
        case kBuildInfoTagWallRow:
            if (auto& f = barServices().selectWallsInARow) f();
            break;
        case kBuildInfoTagWallTurn:
            if (auto& f = barServices().rotateWallsInARow) f();
            break;
        case kBuildInfoTagAccelerate:
            if (!building_ || !home) break;
            if (auto* throne = dynamic_cast<HeroThroneBuilding*>(building_)) {
                // The type was stored on the throne when AccelerationNode was made. It is copied
                // to a member because the answer handlers need it later; -1 means no hero.
                heroType_ = throne->getHeroID();
                Hero* hero = heroType_ >= 0 ? home->getHero(static_cast<uint16_t>(heroType_)) : nullptr;
                // Tested again because the hero may have recovered since the button was made.
                if (!hero || hero->getIsFullHP()) return;
                // Free heals are offered before gems.
                if (vipFreeHealsLeft(home->getVipData()) != 0) {
                    Village::showMessageDlg(this, answer<&BuildingInfoLayer::onFreeHealAnswer>, nullptr,
                                            uiLabelFind("VIP_HEAL_CONFIRM"), hero->getName());
                    return;
                }
                // Kept so that the player is charged the price shown, even if the hero's need
                // changes while the dialog is open.
                healGems_ = hero->getResumeNeedGem();
                Village::showNeedGemDialog(this, answer<&BuildingInfoLayer::onGemHealAnswer>, nullptr,
                                           healGems_, uiLabelFind("TITLE_HERO_HEAL"),
                                           uiLabelFind("CONFIRM_GEM_HERO_HEAL"), hero->getName());
                break;
            }
            if (tutorial) {
                // The tutorial skips the dialog. A bare node with tag 1 passes for the confirm
                // button, so the normal answer handler does the work.
                engine::Node* confirm = engine::Node::create();
                confirm->setTag(1);
                onGemFinishAnswer(confirm);
                return;
            }
            Village::showNeedGemDialog(
                this, answer<&BuildingInfoLayer::onGemFinishAnswer>, nullptr,
                Village::convertTimeToGem(building_->getUpgradeCountdown()), uiLabelFind("TITLE_GEM_FINISH"),
                uiLabelFind("CONFIRM_GEM_FINISH_UPGRADE_BUILDING"), building_->getName());
            break;
        case kBuildInfoTagXBowLoad:
            if (auto* xbow = dynamic_cast<XBowBuilding*>(building_)) {
                // The direct refill comes first; the gem dialog is only for an x-bow that cannot
                // be filled this way.
                if (xbow->canFullBulletContainer()) {
                    xbow->fullBulletContainer();
                    // The row is not rebuilt after the refill, so the button that no longer
                    // applies is hidden by its node tag.
                    if (engine::Node* refill =
                            iconNode_ ? iconNode_->childByTag(kBuildInfoTagXBowLoad) : nullptr)
                        refill->setVisible(false);
                    break;
                }
                // Kept for onXBowAnswer, which charges exactly this amount.
                refillGems_ = Village::convertResToGem(xbow->getUploadResourceNumber());
                Village::showNeedGemDialog(this, answer<&BuildingInfoLayer::onXBowAnswer>, nullptr,
                                           refillGems_, uiLabelFind("TITLE_GEM_FINISH"),
                                           uiLabelFind("CONFIRM_GEM_FINISH_UPLOAD_XBOW"), xbow->getName());
                return;
            }
            break;
        case kBuildInfoTagClanRequest:
            // The first obstacle found is the one reported: the cooldown, then the missing clan,
            // then the full castle. Only when none applies does the request box open.
            if (building_ && building_->getDonationCountdown() != 0) {
                Village::showWarnningText(uiLabelFind("DONATION_CD"));
            } else if (!home || home->getClanId() == 0) {
                Village::showWarnningText(uiLabelFind("HINT_NO_CLAN"));
            } else if (home->checkClanCastleFull()) {
                Village::showWarnningText(uiLabelFind("HINT_CLAN_CASTLE_FULL"));
            } else if (UIEditDialogueBoxLayer* edit =
                           UIEditDialogueBoxLayer::initUIEditDialogueBoxLayer("TROOP_REQUEST")) {
                edit->setFunctionTag(TAG_EDIT_DIALOGUE_TROOP_REQUEST);
                addWindow(edit);
            }
            changeGuidePosition(kGuideClanRequestButton);
            break;
        case kBuildInfoTagClear:
            if (obstacle_ && home) {
                hideBuildInfoUI();
                home->removeObstacle(obstacle_);
                changeGuidePosition(kGuideClearButton);
            }
            break;
        // The function button lands here, as does any tag without a case, and the building's kind
        // picks the action.
        default:
            if (!building_) break;
            switch (getBuildInfoType(building_->getType())) {
                case kBuildInfoLaboratory:
                    hideBuildInfoUI();
                    // The window is repositioned only when addWindow took it, which also rules out
                    // null.
                    if (engine::Node* w = UILaboratoryFuncLayer::initUILaboratoryFuncLayer(building_);
                        addWindow(w))
                        w->setPosition(engine::Vec2(0, 0));
                    break;
                case kBuildInfoSpellForge:
                    hideBuildInfoUI();
                    if (engine::Node* w = UISpellFuncLayer::initUITowerInfoLayer(building_); addWindow(w))
                        w->setPosition(engine::Vec2(0, 0));
                    break;
                case kBuildInfoClanCastle:
                    if (home && home->hasClan()) {
                        if (addWindow(UIClanLayer::initUIClanLayer(building_)))
                            changeGuidePosition(kGuideClanButton);
                    } else {
                        addWindow(UINoClanLayer::initUINoClanLayer(building_));
                    }
                    break;
                case kBuildInfoBarrack: {
                    hideBuildInfoUI();
                    TrainFrameLayer* train = TrainFrameLayer::create(building_);
                    trainFrame_ = train;
                    if (train && parent()) {
                        // The arrow over the building is hidden, as the training window now covers
                        // the scene.
                        if (IBuildingView* view = BuildingViews::of(building_))
                            view->setGuideArrowVisible(false);
                        addWindow(train);
                        changeGuidePosition(kGuideTrainButton);
                    }
                    if (train) train->setPosition(engine::Vec2(0, 0));
                    break;
                }
                case kBuildInfoArmyCamp: {
                    const VIPEntry* vip = home ? findVIP(home->getVipLevel()) : nullptr;
                    // A missing village, a missing VIP row and a row without AutoArmy all end in
                    // the same hint, and the bar stays up.
                    if (!vip || !vip->AutoArmy) {
                        Village::showDialogText(uiLabelFind("VIP_AUTO_ARMY"));
                        break;
                    }
                    hideBuildInfoUI();
                    const uint32_t cost = home->getTroopTrainTemplateCost(kResourceElixir);
                    const uint32_t elixir = home->getElixirCurrent();
                    // Comparing first keeps the unsigned subtraction below from wrapping. A cost
                    // of 500 with 200 elixir leaves 300 missing, and those 300 are converted to
                    // gems.
                    if (elixir >= cost) {
                        home->buildTroopTrainTemplate();
                        break;
                    }
                    const uint32_t missing = cost - elixir;
                    Village::showNeedGemDialog(
                        this, answer<&BuildingInfoLayer::onTemplateAnswer>, nullptr,
                        Village::convertResToGem(missing), uiLabelFind("HINT_BUY_RES_BUILD_TROOP_TEMPLATE"),
                        uiLabelFind("CONTENT_GEM_UPGRADE"), missing, uiLabelFind("ELIXIR"));
                    break;
                }
                default:
                    break;
            }
            break;
    }
    click(tag);
}

// ---- dialog answers ----

bool BuildingInfoLayer::confirmed(engine::RefCounted* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    // Tag 1 marks the confirm button. A null button fails the cast and counts as a refusal.
    return node && node->tag() == 1;
}

void BuildingInfoLayer::onCancelUpgradeAnswer(engine::RefCounted* button) {
    // The selection or village may have changed while the dialog was open, so both are tested
    // again.
    if (!confirmed(button) || !building_ || !homeVillage) return;
    hideBuildInfoUI();
    homeVillage->cancelUpgradeBuilding(building_);
    // The builder working on this building is released; the cast gives null when there is none.
    if (auto* builder = dynamic_cast<BuilderUnit*>(homeVillage->getBuilderUnit(building_)))
        builder->finish(building_);
}

void BuildingInfoLayer::onGemFinishAnswer(engine::RefCounted* button) {
    if (!confirmed(button) || !building_ || !homeVillage) return;
    // Kept in a local because unselecting can change building_, and the building is still needed
    // afterwards.
    Building* building = building_;
    villageScene().unselectBuilding();
    homeVillage->gemUpgradeBuilding(building);
    GameGuideManager* guide = GameGuideManager::getInstance();
    // In the tutorial the building the guide is about gets its bar shown again, since unselecting
    // took it away.
    if (guide->checkIsInGuideState() && guide->getBuildingId() == building->getId())
        if (auto& f = barServices().showBuildingInfo) f(building);
}

void BuildingInfoLayer::onFreeHealAnswer(engine::RefCounted* button) {
    if (!confirmed(button) || !homeVillage || heroType_ < 0) return;
    // A price of 0 makes this the free heal, with no spendResource call before it.
    homeVillage->gemResumeHero(static_cast<uint32_t>(heroType_), 0);
    villageScene().unselectBuilding();
    if (auto& f = barServices().freeHealEvent) f();
}

void BuildingInfoLayer::onGemHealAnswer(engine::RefCounted* button) {
    if (!confirmed(button) || !homeVillage || heroType_ < 0) return;
    Hero* hero = homeVillage->getHero(static_cast<uint16_t>(heroType_));
    if (!hero) return;
    // The player pays the gems the dialog showed; short of them nothing is healed.
    if (!homeVillage->spendResource(kResourceGem, healGems_, true)) return;
    // Runs only after the payment above succeeded, with the same amount that was charged.
    homeVillage->gemResumeHero(static_cast<uint32_t>(heroType_), healGems_);
    const unsigned full = hero->getMaxHP();
    // The building's healing values and the hero's health are both set to the maximum, so the two
    // agree.
    if (building_) building_->setHealingCDTime(full, full, heroType_);
    hero->setCurrentHP(full);
    villageScene().unselectBuilding();
}

void BuildingInfoLayer::onXBowAnswer(engine::RefCounted* button) {
    // The cast also gives null when no building is selected, which the next test catches.
    auto* xbow = dynamic_cast<XBowBuilding*>(building_);
    if (!confirmed(button) || !xbow || !homeVillage) return;
    // The refill is paid with the gems the dialog showed; short of them the x-bow stays as it is.
    if (!homeVillage->spendResource(kResourceGem, refillGems_, true)) return;
    // Sets the ammunition to the entry's full count, however much was left.
    xbow->setCurrentValue(xbow->getEntry()->AmmoCount);
    villageScene().unselectBuilding();
}

void BuildingInfoLayer::onTemplateAnswer(engine::RefCounted* button) {
    if (!confirmed(button) || !homeVillage) return;
    // Cost and stock are read again, as both may have changed while the dialog was open.
    const uint32_t cost = homeVillage->getTroopTrainTemplateCost(kResourceElixir);
    const uint32_t elixir = homeVillage->getElixirCurrent();
    // Elixir that meanwhile covers the cost builds the template without buying any.
    if (elixir >= cost || homeVillage->buyTreasureNumbers(kResourceElixir, cost - elixir))
        homeVillage->buildTroopTrainTemplate();
}

// ---- the quest guide ----

void BuildingInfoLayer::showGameGuideWithGuidePositionType(GameGuidePositionType type) {
    if (!iconNode_) return;
    // The switch turns a guide position into a node tag, as set by addButton; positions that do
    // not concern this bar return early.
    int tag = 0;
    switch (type) {
        case kGuideInfoButton:
            tag = kBuildInfoTagInfo;
            break;
        case kGuideUpgradeButton:
            tag = kBuildInfoTagUpgrade;
            break;
        // Three positions share one tag, because a row has a single function button whose meaning
        // depends on the building.
        case kGuideTrainButton:
        case kGuideQuickTrainButton:
        case kGuideClanButton:
            tag = kBuildInfoTagFunction;
            break;
        case kGuideClanRequestButton:
            tag = kBuildInfoTagClanRequest;
            break;
        case kGuideClearButton:
            tag = kBuildInfoTagClear;
            break;
        default:
            return;
    }
    engine::Node* button = iconNode_->childByTag(tag);
    // The button is absent when its node did not apply to the current target.
    if (!button) return;
    // The width becomes 0 and the height stays before the node goes to the guide. The row's layout
    // is unaffected, since buttonSize_ is a copy taken in createUI.
    button->setContentSize(engine::Size(0, button->contentSize().height));
    if (auto& f = barServices().addQuestGuide) f(type, button);
}

}  // namespace Game
