// The home HUD's buttons and the windows they open, its part in the new-player guide and the
// quest guide, idle mode and the restore after a newbie quest's go-to step.
#include <string>

#include "Audio/AudioManager.h"
#include "DataManager/Localization.h"
#include "DataManager/QuestTable.h"
#include "UI/ActivityCenter/UIActivityCenter.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/UILeftPopOutLayer.h"
#include "UI/BuildMode/UIRightPopOutLayer.h"
#include "UI/BuildingInfo/BarServices.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/HudServices.h"
#include "UI/Pray/UIPrayLayer.h"
#include "UI/Quest/UINewbieQuestLayer.h"
#include "UI/Quest/UIQuestLayer.h"
#include "UI/Resource/AddButton.h"
#include "UI/Resource/UserResourceLayer.h"
#include "UI/Shop/ShopLayer.h"
#include "UI/VIP/VIPLayer.h"
#include "Village/BuildingExhibit.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Widgets/GameServices.h"
#include "Widgets/StrokeLabel.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/ui/control.h"
#include "engine/ui/menu.h"

namespace Game {

using engine::Vec2;

namespace {

// Guide position numbers, compared with the type a guide step asks for in
// showGameGuideWithGuidePositionType. The shop number is also what onShopOPen reports once the
// shop is up.
constexpr int kGuideShopGroup = 1;
constexpr int kGuidePrayButton = 5;
constexpr int kGuideAttackGroup = 8;
constexpr int kConfirmTag = 1;

void click() { AudioManager::audioPlayEffect(kAudioEffectButtonClick); }

// Plain-function form the message dialog calls back. The dialog hands its target back as a
// RefCounted, so the cast recovers the HUD, and a target of another type is ignored.
void confirmAttack(engine::RefCounted* target, engine::RefCounted* button, void* data) {
    if (auto* hud = dynamic_cast<BuildUILayer*>(target)) hud->onConfirmAttackCallback(button, data);
}

// False both when no payment service is installed and when the service refuses, so a caller that
// gets false must not go on to beginSearch.
bool paySearch() {
    const auto& pay = hudServices().matchCost;
    return pay && pay(true);
}

void beginSearch() {
    if (const auto& begin = hudServices().matchOpponentBegin) begin();
}

// Null when no service is installed; onShopOPen passes the result to the shop as it is.
IShopDelegate* shopDelegate() {
    const auto& delegate = hudServices().shopDelegate;
    return delegate ? delegate() : nullptr;
}

// Registers a member handler for a press released inside the button. The lambda keeps a raw HUD
// pointer and the HUD is also the registered target. A button that was not built is skipped.
template <class F>
void bindButton(engine::ui::Button* button, BuildUILayer* hud, F fn) {
    if (!button) return;
    button->addTarget(
        hud, [hud, fn](engine::RefCounted* s, engine::ui::ControlEvent e) { (hud->*fn)(s, e); },
        engine::ui::ControlEvent::TouchUpInside);
}

// Accepts null, so callers can run through the HUD's members without checking which were built.
void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

// Either panel may fail to build and stay null, which is why the later users of these two pointers
// test them first.
void BuildUILayer::buildSidePanels() {
    rightPanel_ = UIRightPopOutLayer::initUIRightPopOutLayer();
    if (rightPanel_) addChild(rightPanel_, kPanelZ);
    leftPanel_ = UILeftPopOutLayer::initUILeftPopOutLayer();
    if (leftPanel_) addChild(leftPanel_, kPanelZ);
}

void BuildUILayer::connectButtons() {
    bindButton(attackButton_, this, &BuildUILayer::onAttackOpen);
    bindButton(shopButton_, this, &BuildUILayer::onShopOPen);
    bindButton(questButton_, this, &BuildUILayer::onOpenQuest);
    bindButton(prayButton_, this, &BuildUILayer::onOpenPray);
    // showBuilder has two overloads, and the template cannot deduce its function type from an
    // overloaded name, so the cast picks the button handler over the bool one.
    bindButton(builderButton_, this,
               static_cast<void (BuildUILayer::*)(engine::RefCounted*, engine::ui::ControlEvent)>(
                   &BuildUILayer::showBuilder));
    bindButton(activityButton_, this, &BuildUILayer::PopGiftCodeUI);
    bindButton(vipButton_, this, &BuildUILayer::addVIPIcon);
    // The shield's add button wraps a menu item, whose callback takes only a sender, so it cannot
    // go through bindButton.
    if (shieldAdd_ && shieldAdd_->item())
        shieldAdd_->item()->setCallback([this](engine::RefCounted* sender) { onAddShield(sender); });
}

// ---- attack ----

void BuildUILayer::onAttackOpen(engine::RefCounted*, engine::ui::ControlEvent) {
    GameGuideManager* guide = GameGuideManager::getInstance();
    // During the guide a press counts only when the narrator has finished moving; before that it
    // is dropped without even the click sound. With no narrator the attack goes on as usual.
    if (guide->checkIsInGuideState()) {
        IGuideObserver* narrator = guide->getGuideObserver();
        if (narrator && !narrator->onCheckIsMovingEnd()) return;
        if (narrator) narrator->onAttackButtonSelected();
    }
    // With a shield running nothing is paid yet: the dialog asks first, and
    // onConfirmAttackCallback pays and starts the search. Without one, the search starts only if
    // the payment succeeds. The click sounds in either case.
    if (village_ && village_->getShieldTime() != 0)
        Village::showMessageDlg(this, confirmAttack, nullptr, uiLabelFind("WARNNING_UNDER_SHIELD"));
    else if (paySearch())
        beginSearch();
    click();
}

void BuildUILayer::onConfirmAttackCallback(engine::RefCounted* button, void*) {
    // A null sender, one that is not a node, or one with a tag other than 1 counts as a refusal
    // and changes nothing.
    auto* pressed = dynamic_cast<engine::Node*>(button);
    if (!pressed || pressed->tag() != kConfirmTag) return;
    // Paid before the shield is touched, so a refused payment leaves the player's shield time as
    // it was.
    if (!paySearch()) return;
    if (village_) {
        village_->changeShieldTime(0);
        village_->notifyChangeShieldTime();
    }
    beginSearch();
}

// ---- shop ----

void BuildUILayer::onShopOPen(engine::RefCounted*, engine::ui::ControlEvent) {
    // The arrow pointing at the shop button has done its work once the button is pressed.
    hideBuildUICollage();
    // The building bar is put away before the shop opens, and its shown flag is cleared separately
    // because it is tested here on the next press.
    if (infoBar_ && infoBar_->getIsShow()) {
        infoBar_->hideBuildInfoUI();
        infoBar_->setIsShow(false);
    }
    if (const auto& end = hudServices().endBuyBuilding) end(false);
    ShopLayer* shop = ShopLayer::create();
    if (!shop) return;
    shop->setDelegate(shopDelegate());
    GameGuideManager* guide = GameGuideManager::getInstance();
    if (guide->checkIsInGuideState()) {
        // Inside the guide a narrator is required here, while onAttackOpen can go on without one.
        // The shop is not yet a child of the HUD, so each return in this block leaves it off the
        // screen.
        IGuideObserver* narrator = guide->getGuideObserver();
        if (!narrator) {
            engine::failedCheck(__FILE__, __func__, __LINE__);
            engine::log("GuideLayer should not be null");
            return;
        }
        if (!narrator->onCheckIsMovingEnd()) return;
        narrator->onShopButtonSelected();
        // Three guide steps open the shop on a given menu: step 3 on type 1, step 8 on type 3,
        // step 7 on type 4. The pairs do not follow the step order. Other steps leave the shop's
        // initial choice alone.
        switch (guide->getNowGuideStep()) {
            case 3:
                shop->onMenuSelectWithType(1);
                break;
            case 8:
                shop->onMenuSelectWithType(3);
                break;
            case 7:
                shop->onMenuSelectWithType(4);
                break;
            default:
                break;
        }
        // Also hides the guide arrow; showAllButtonAndRemoveGuideArrow brings the hidden nodes
        // back and drops the arrow.
        hideAllButtonAndUserInfoNode();
    }
    // At 65535 the shop lies above the HUD's other windows, which are added at 2.
    addChild(shop, kShopZ);
    click();
    // Reported only after the shop has been added, and outside the guide too, so the quest guide
    // can follow the press.
    if (const auto& move = barServices().changeGuidePosition) move(kGuideShopGroup);
}

void BuildUILayer::openShopScroll(int buildingClass) { ShopLayer::openOnHomeHud(buildingClass); }

void BuildUILayer::onAddShield(engine::RefCounted*) {
    click();
    // The click sounds first, so a press during the guide or while a building is being placed is
    // heard but opens nothing.
    if (GameGuideManager::getInstance()->checkIsInGuideState() || hudPlacingBuilding()) return;
    openShopScroll(kBuildingClassWorker);
}

void BuildUILayer::showBuilder(engine::RefCounted*, engine::ui::ControlEvent) {
    openShopScroll(kBuildingClassResource);
}

// ---- VIP, activity centre, prayer ----

void BuildUILayer::addVIPIcon(engine::RefCounted*, engine::ui::ControlEvent) {
    if (VIPLayer* vip = VIPLayer::create()) addChild(vip, kWindowZ);
}

void BuildUILayer::PopGiftCodeUI(engine::RefCounted*, engine::ui::ControlEvent) { onShowLoginRewardUI(); }

void BuildUILayer::onShowLoginRewardUI() {
    // Reached from the activity button through PopGiftCodeUI and from the village's login-reward
    // event, so both open the same window.
    UIActivityCenter* centre = UIActivityCenter::InitActivityCenterLayer();
    if (!centre) return;
    // The HUD keeps a reference of its own until the next opening replaces it. The village
    // subscription goes to the window to hold, not to the HUD's own registration.
    activityCenter_ = centre;
    if (village_) centre->holdVillageRegistration(village_->subscribeVillageObserver(centre));
    addChild(centre, kWindowZ);
}

void BuildUILayer::onOpenPray(engine::RefCounted*, engine::ui::ControlEvent) {
    click();
    if (hudPlacingBuilding()) return;
    // Shares its tag with the quest list, so restoreBuildUI finds whichever of the two is open
    // with one lookup.
    if (UIPrayLayer* pray = UIPrayLayer::initUIPrayLayer()) addChild(pray, kWindowZ, kListWindowTag);
}

// ---- quests ----

UIQuestLayer* BuildUILayer::openQuestList() const {
    // questList_ can still hold a list that has been closed, so the parent test is what tells an
    // open list from a merely remembered one.
    return questList_ && questList_->parent() == this ? questList_.get() : nullptr;
}

void BuildUILayer::openNewbieQuest(protocol::quest_record_entry& quest, int mode) {
    // Every newbie-quest window carries its tag, so a quest-UI event never opens a second.
    if (UINewbieQuestLayer* window =
            UINewbieQuestLayer::initUINewbieQuestLayer(quest, static_cast<InitMode>(mode)))
        addChild(window, kWindowZ, kNewbieQuestTag);
}

void BuildUILayer::onOpenQuest(engine::RefCounted*, engine::ui::ControlEvent) {
    click();
    if (hudPlacingBuilding() || !village_) return;
    // A newbie quest takes the place of the quest list. A reached step opens in claim mode.
    // Otherwise the quest table decides: a nonzero QStoryId gives story mode, zero gives accept
    // mode, and a step without a table entry opens nothing.
    if (protocol::quest_record_entry* quest = village_->getQuestByType(protocol::kNewbieQuest)) {
        if (village_->checkQuestAccomplish(quest->id, quest->step)) {
            openNewbieQuest(*quest, kInitModeClaim);
            return;
        }
        const QuestEntry* entry = findQuest(quest->id, quest->step);
        if (!entry) return;
        openNewbieQuest(*quest, entry->QStoryId != 0 ? kInitModeStory : kInitModeAccept);
        return;
    }
    // The badge goes as the list opens; setQuestNumber works it out again when the list closes.
    show(questBadge_, false);
    UIQuestLayer* list = UIQuestLayer::initUIQuestLayer();
    if (!list) return;
    questList_ = list;
    addChild(list, kWindowZ, kListWindowTag);
}

void BuildUILayer::setQuestCaption(const std::string& text) {
    if (!questLabel_ || !questButton_) return;
    // The outline is taken off before the text and place change and put on again last, so it is
    // made for the new caption. On a 100 by 80 button the caption sits at (50, 8).
    Base::removeStroke(questLabel_);
    questLabel_->setString(text);
    const engine::Size q = questButton_->contentSize();
    questLabel_->setPosition(Vec2(q.width * 0.5f, q.height * 0.1f));
    Base::addStroke(questLabel_, engine::Color3B::BLACK);
}

void BuildUILayer::onShowQuestUI() {
    // Ignored when another village is in the scene, or when a newbie window is already up, which
    // its tag reveals.
    if (!village_ || serviceVillageInScene() != village_ || childByTag(kNewbieQuestTag)) return;
    click();
    protocol::quest_record_entry* quest = village_->getQuestByType(protocol::kNewbieQuest);
    // No newbie quest is left: the glow stops, the caption returns to the general quest text, and
    // onQuestUpdate refreshes the quest display.
    if (!quest) {
        stopActionForQuestandPray(1);
        setQuestCaption(uiLabelFind("QUEST"));
        onQuestUpdate(0);
        return;
    }
    // While a newbie quest runs, the button shows that quest's name and a glow instead of the
    // count badge.
    if (questBadgeLabel_) questBadgeLabel_->setString("");
    show(questBadge_, false);
    const QuestEntry* entry = findQuest(quest->id, quest->step);
    if (!entry) return;
    setQuestCaption(entry->getName());
    // A finished step opens its claim window by itself. An unfinished one opens only if its entry
    // has a nonzero QContinue; otherwise the player sees just the caption and glow and opens it
    // with the button.
    if (village_->checkQuestAccomplish(quest->id, quest->step))
        openNewbieQuest(*quest, kInitModeClaim);
    else if (entry->QContinue != 0)
        openNewbieQuest(*quest, entry->QStoryId != 0 ? kInitModeStory : kInitModeAccept);
    runActionForQuestandPray(questButton_);
}

void BuildUILayer::runActionForQuestandPray(engine::ui::Button* button) {
    // Quest events can arrive repeatedly, so a call while the glow is up adds no second sprite.
    if (glowing_ || !button) return;
    engine::Sprite* glow = engine::Sprite::createWithFrameName("backlight.png");
    // A missing frame gives an empty sprite, so the steps below still have a node to work on.
    if (!glow) glow = engine::Sprite::create();
    const engine::Size b = button->contentSize();
    glow->setPosition(Vec2(b.width / 2, b.height / 2));
    // The negative z puts the glow behind the button's picture, and the tag is how
    // stopActionForQuestandPray finds it. One fade in and out takes 2 s.
    button->addChild(glow, -1, kGlowTag);
    glow->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(1), engine::FadeOut::create(1)})));
    glowing_ = true;
}

void BuildUILayer::stopActionForQuestandPray(int which) {
    // 1 means the quest button, 2 the prayer button; other values do nothing.
    if (which == 1) {
        if (!glowing_) return;
        if (questButton_) questButton_->removeChildByTag(kGlowTag, true);
        glowing_ = false;
    } else if (which == 2 && prayButton_) {
        prayButton_->removeChildByTag(kGlowTag, true);
    }
}

// ---- guides ----

void BuildUILayer::showGameGuideWithGuidePositionType(GameGuidePositionType type) {
    // Position types other than the three known here, or a node that was not built, add no guide.
    engine::Node* node = nullptr;
    if (type == kGuideShopGroup)
        node = shopGroup_;
    else if (type == kGuidePrayButton)
        node = prayButton_;
    else if (type == kGuideAttackGroup)
        node = attackGroup_;
    if (!node) return;
    if (const auto& add = barServices().addQuestGuide) add(type, node);
}

// Shared by both arrows. The first call creates the sprite and stores it in the caller's
// reference; later calls reuse it and must stop the old bounce, or two endless loops would pull at
// the same position.
engine::Sprite* BuildUILayer::makeBouncingArrow(engine::RefPtr<engine::Sprite>& arrow, Vec2 at) {
    if (!arrow) {
        engine::Sprite* made = engine::Sprite::createWithFrameName("arrows.png");
        if (!made) made = engine::Sprite::create();
        // Anchored at the middle of its bottom edge, so the given point is where the arrow's lower
        // end rests.
        made->setAnchorPoint(Vec2(0.5f, 0));
        addChild(made, kArrowZ);
        arrow = made;
    } else {
        arrow->stopAllActions();
    }
    arrow->setVisible(true);
    arrow->setPosition(at);
    // The bounce scales with the shop button. At height 100 it rises 5, drops to 10 below the
    // point while squashed to 0.9, waits, rises to 5 above stretched to 1.1, then returns to
    // normal height, 0.75 s in all. The moves go to absolute points, so the loop does not drift.
    const float h = shopButton_ ? shopButton_->contentSize().height : 0;
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveTo::create(0.1f, at + Vec2(0, h * 0.05f)),
        engine::Spawn::create(
            {engine::MoveTo::create(0.1f, at - Vec2(0, h * 0.1f)), engine::ScaleTo::create(0.1f, 1, 0.9f)}),
        engine::DelayTime::create(0.15f),
        engine::Spawn::create(
            {engine::MoveTo::create(0.3f, at + Vec2(0, h * 0.05f)), engine::ScaleTo::create(0.3f, 1, 1.1f)}),
        engine::ScaleTo::create(0.1f, 1, 1),
    })));
    return arrow.get();
}

void BuildUILayer::showBuildUIButton(int button) {
    // Everything is hidden first, the old arrow included; the chosen group is then shown and
    // makeBouncingArrow makes the arrow visible again.
    hideAllButtonAndUserInfoNode();
    // Starting value for choices that set no place of their own: the arrow keeps its last
    // position, or the origin if there is none yet.
    Vec2 at = guideArrow_ ? guideArrow_->position() : Vec2();
    if (button == kBuildUIAttackButton) {
        show(shopButton_, false);
        show(attackButton_, true);
        const engine::Size a = attackButton_ ? attackButton_->contentSize() : engine::Size();
        // For a 200 by 100 button the arrow stands 120 right of and 70 above the group's origin.
        at = attackGroup_->position() + Vec2(a.width * 0.6f, a.height * 0.7f);
    } else if (button == kBuildUIUserInfo) {
        show(userInfo_, true);
    } else if (button == kBuildUIShopButton) {
        show(attackButton_, false);
        show(shopButton_, true);
        const engine::Size s = shopButton_ ? shopButton_->contentSize() : engine::Size();
        // The shop group's origin is near the right screen edge, so the offset goes left: a 200 by
        // 100 button gives (-100, 70).
        at = shopGroup_->position() + Vec2(-s.width * 0.5f, s.height * 0.7f);
    }
    makeBouncingArrow(guideArrow_, at);
}

void BuildUILayer::showBuildUICollage(int) {
    // Uses the same spot as the guide's shop arrow but a separate sprite, so either can be removed
    // without the other.
    const engine::Size s = shopButton_ ? shopButton_->contentSize() : engine::Size();
    makeBouncingArrow(collageArrow_, shopGroup_->position() + Vec2(-s.width * 0.5f, s.height * 0.7f));
}

void BuildUILayer::hideBuildUICollage() {
    // The shop button calls it whether or not the arrow is up.
    if (!collageArrow_) return;
    collageArrow_->setVisible(false);
    // Removed with cleanup to end the endless bounce. Clearing the reference makes the next
    // showBuildUICollage build a new arrow.
    collageArrow_->removeFromParentAndCleanup(true);
    collageArrow_ = nullptr;
}

void BuildUILayer::hideAllButtonAndUserInfoNode() {
    // Hides the two buttons rather than their groups, so showBuildUIButton can reveal one and
    // still place the arrow by its group. The casts give the list a single element type.
    for (engine::Node* n :
         {userInfo_, static_cast<engine::Node*>(attackButton_), static_cast<engine::Node*>(shopButton_),
          static_cast<engine::Node*>(leftPanel_), static_cast<engine::Node*>(rightPanel_),
          static_cast<engine::Node*>(guideArrow_.get()), static_cast<engine::Node*>(activityButton_)})
        show(n, false);
}

void BuildUILayer::showAllButtonAndRemoveGuideArrow() {
    for (engine::Node* n :
         {userInfo_, static_cast<engine::Node*>(attackButton_), static_cast<engine::Node*>(shopButton_),
          static_cast<engine::Node*>(leftPanel_), static_cast<engine::Node*>(rightPanel_),
          static_cast<engine::Node*>(activityButton_)})
        show(n, true);
    // The guide arrow is discarded, not just hidden, so a later guide step creates a new one. The
    // collage arrow is left alone.
    if (guideArrow_) {
        guideArrow_->removeFromParentAndCleanup(true);
        guideArrow_ = nullptr;
    }
}

void BuildUILayer::showAttackShopButton() {
    // The groups' resting places: the attack group at the origin, the shop group 10 in from the
    // right edge, so x is 1014 on a width of 1024. hideAttackShopButton must use the same x, or
    // the shop group would also slide sideways.
    const float W = engine::Director::instance().visibleSize().width;
    attackGroup_->runAction(
        engine::EaseOut::create(engine::MoveTo::create(kAttackShopSlideSeconds, Vec2(0, 0)), 10));
    shopGroup_->runAction(
        engine::EaseOut::create(engine::MoveTo::create(kAttackShopSlideSeconds, Vec2(W - 10, 0)), 10));
}

void BuildUILayer::hideAttackShopButton() {
    const float W = engine::Director::instance().visibleSize().width;
    engine::SpriteFrame* frame = engine::spriteFrames().frameByName("icon_attack.png");
    // The drop is one and a half times the attack icon's untrimmed height: 120 gives y = -180. A
    // missing frame gives 0.
    const float a = frame ? frame->originalSize().height : 0;
    attackGroup_->runAction(engine::MoveTo::create(kAttackShopSlideSeconds, Vec2(0, -1.5f * a)));
    shopGroup_->runAction(engine::MoveTo::create(kAttackShopSlideSeconds, Vec2(W - 10, -1.5f * a)));
}

void BuildUILayer::restoreBuildUI() {
    if (engine::Node* window = childByTag(kListWindowTag)) {
        auto* observer = dynamic_cast<IVillageObserver*>(window);
        if (!observer)  // an owner node: the window inside it
            for (engine::Node* child : window->children())
                if ((observer = dynamic_cast<IVillageObserver*>(child))) break;
        // Unregistered before the window is removed, so the village does not go on notifying a
        // window that has left the HUD.
        if (observer && village_) village_->unregisterVillageObserver(observer);
        removeChild(window, true);
    }
    // Each selection service is optional and is skipped when not installed.
    if (const auto& unselect = hudServices().unselectBuilding) unselect();
    if (const auto& unselect = hudServices().unselectObstacle) unselect();
    if (leftPanel_) leftPanel_->deactivate();
    if (rightPanel_) rightPanel_->deactivate();
}

// ---- idle mode ----

void BuildUILayer::visibleChange(engine::Node* node) {
    // A flip, not a fixed value: the same end step hides a node that moved out and shows one that
    // moved back, so it relies on the visibility the node had when the move began.
    if (node) node->setVisible(!node->isVisible());
    serviceSetIntoLeisure(false);
}

namespace {

// The callback receives the node running the action, so one helper serves every moved node.
engine::FiniteTimeAction* flipAtEnd(BuildUILayer* hud) {
    return engine::CallFunc::createWithNode([hud](engine::Node* n) { hud->visibleChange(n); });
}

// The move is relative, so the way back must use the opposite offset for the node to land where it
// started.
void moveThenFlip(BuildUILayer* hud, engine::Node* node, float seconds, Vec2 by) {
    if (node)
        node->runAction(engine::Sequence::create({engine::MoveBy::create(seconds, by), flipAtEnd(hud)}));
}

// Moves without the end step, so it neither changes visibility nor clears the into-leisure flag.
void moveBy(engine::Node* node, float seconds, Vec2 by) {
    if (node) node->runAction(engine::MoveBy::create(seconds, by));
}

}  // namespace

void BuildUILayer::intoLeisureMode() {
    inLeisure_ = true;
    serviceSetIntoLeisure(true);
    // These offsets are undone one by one in exitLeisureMode, for instance -400 here and 400
    // there. Change both together, and call the two methods in turn, since relative moves add up.
    moveThenFlip(this, userInfo_, kLeisureOutSeconds, Vec2(-400, 0));
    moveThenFlip(this, resources_, kLeisureOutSeconds, Vec2(200, 0));
    moveThenFlip(this, attackButton_, kLeisureOutSeconds, Vec2(0, -100));
    moveThenFlip(this, shopButton_, kLeisureOutSeconds, Vec2(0, -100));
    // The panels go out from their closed place, so an open one comes back closed in place.
    if (leftPanel_) {
        // Closed first, then moved to an absolute point 50 beyond the closed place: a left panel
        // closed at x = 0 goes to -50, even if it was open.
        leftPanel_->deactivate();
        leftPanel_->runAction(
            engine::MoveTo::create(kLeisureOutSeconds, leftPanel_->closedPosition() + Vec2(-50, 0)));
    }
    if (rightPanel_) {
        rightPanel_->deactivate();
        rightPanel_->runAction(
            engine::MoveTo::create(kLeisureOutSeconds, rightPanel_->closedPosition() + Vec2(50, 0)));
    }
}

void BuildUILayer::exitLeisureMode() {
    inLeisure_ = false;
    // Set for the way back too, since the flag marks a running move in either direction, while
    // inLeisure_ tells which mode is on.
    serviceSetIntoLeisure(true);
    // Shown before moving, so the panel is seen sliding in; the resource bar below is treated the
    // same way.
    show(userInfo_, true);
    moveBy(userInfo_, kLeisureBackSeconds, Vec2(400, 0));
    show(resources_, true);
    moveBy(resources_, kLeisureBackSeconds, Vec2(-200, 0));
    // The buttons are still hidden from the way out, so the flip shows them once they are back in
    // place. Their end step is also what clears the into-leisure flag here, as the plain moves do
    // not.
    moveThenFlip(this, attackButton_, kLeisureBackSeconds, Vec2(0, 100));
    moveThenFlip(this, shopButton_, kLeisureBackSeconds, Vec2(0, 100));
    // Takes back the 50 added beyond the closed place, so both panels end up closed. They were
    // never hidden and need no flip.
    moveBy(leftPanel_, kLeisureBackSeconds, Vec2(50, 0));
    moveBy(rightPanel_, kLeisureBackSeconds, Vec2(-50, 0));
}

}  // namespace Game
