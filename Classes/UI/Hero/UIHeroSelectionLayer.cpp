/*
 * Turns the hero table into a ring of rows and shows three neighbours of it, with middle_ as the
 * index the rest is derived from. The factory puts the throne on the owner node first, then
 * setContent picks the starting hero and fills the middle and the two sides. A turn goes through
 * turnTo, which stops the running countdown, moves middle_ and refills both parts. While the
 * middle hero heals, a one second timer counts healRemaining_ down and the two flags mayUpgrade_
 * and mayTrain_ hold back openPanel.
 */
#include "UI/Hero/UIHeroSelectionLayer.h"

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "UI/BuildingInfo/BarServices.h"
#include "UI/Hero/UIHeroTrainLayer.h"
#include "UI/Hero/UIHeroUpgradeLayer.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Village.h"

namespace Game {

namespace {
constexpr const char* kTickKey = "cdTick";
}  // namespace

// The table is built on the first call and shared by later ones, so it holds member pointers and
// no pointer to a window. The strings are the names used for lookup and have to agree with the
// layout.
const engine::layout::Bindings<UIHeroSelectionLayer>& UIHeroSelectionLayer::bindings() {
    using W = UIHeroSelectionLayer;
    static const auto table = popupBindings()
                                  .member("titleLabel", &W::titleLabel_)
                                  .member("heroLevel", &W::heroLevel_)
                                  .member("currentHero", &W::currentHero_)
                                  .member("hpNode", &W::hpNode_)
                                  .member("hpBar", &W::hpBar_)
                                  .member("hpLabel", &W::hpLabel_)
                                  .member("leftButton", &W::leftButton_)
                                  .member("rightButton", &W::rightButton_)
                                  .member("upgradeButton", &W::upgradeButton_)
                                  .member("battleButton", &W::battleButton_)
                                  .member("trainButton", &W::trainButton_)
                                  .member("leftAvatar", &W::leftAvatar_)
                                  .member("middleAvatar", &W::middleAvatar_)
                                  .member("rightAvatar", &W::rightAvatar_)
                                  .member("leftCheckSprite", &W::leftCheckSprite_)
                                  .member("middleCheckSprite", &W::middleCheckSprite_)
                                  .member("rightCheckSprite", &W::rightCheckSprite_)
                                  .member("leftInfoButton", &W::leftInfoButton_)
                                  .member("middleInfoButton", &W::middleInfoButton_)
                                  .member("rightInfoButton", &W::rightInfoButton_)
                                  .control("onClose", &W::onClose)
                                  .control("onLeft", &W::onLeft)
                                  .control("onRight", &W::onRight)
                                  .control("onUpgrade", &W::onUpgrade)
                                  .control("onBattle", &W::onBattle)
                                  .control("onTrain", &W::onTrain)
                                  .control("onLeftInfo", &W::onLeftInfo)
                                  .control("onMiddleInfo", &W::onMiddleInfo)
                                  .control("onRightInfo", &W::onRightInfo);
    return table;
}

bool UIHeroSelectionLayer::init() {
    if (!PopupWindow::init()) return false;
    // Rows that are null are dropped here, which is why later code dereferences heroes_[i] without
    // a check. The indices middle_, left_ and right_ refer to this filtered list, not to hero ids.
    for (const auto& [type, row] : enumEveryHero())
        if (row) heroes_.push_back(row);
    return true;
}

UIHeroSelectionLayer::~UIHeroSelectionLayer() {
    // A window opened without the factory never registered itself, so the flag keeps the
    // destructor from unregistering it.
    if (guideRegistered_) heropanel::unregisterGuide(this);
}

UIHeroPanelNode* UIHeroSelectionLayer::initUIHeroSelectionLayer(Building* throne) {
    UIHeroPanelNode* owner = UIHeroPanelNode::create();
    // The throne goes on the owner before openIn runs the callback, because setContent asks
    // getBuilding for it and the window has no field of its own for it.
    if (owner) owner->setBuilding(throne);
    return openIn(owner, kLayoutFile, [](UIHeroSelectionLayer& w) {
        w.setContent();
        heropanel::registerGuide(&w);
        w.guideRegistered_ = true;
    });
}

void UIHeroSelectionLayer::setBuilding(Building* throne) {
    // Passes the throne to the parent node. Without a parent, or with one that is no PopupOwner,
    // the call does nothing.
    if (auto* owner = dynamic_cast<PopupOwner*>(parent())) owner->setBuilding(throne);
}

void UIHeroSelectionLayer::showGameGuideWithGuidePositionType(GameGuidePositionType type) {
    // Two guide positions are answered here, and other types are ignored.
    if (type == kGuideUpgrade)
        heropanel::pointGuideAt(type, upgradeButton_.get());
    else if (type == kGuideTrain)
        heropanel::pointGuideAt(type, trainButton_.get());
}

engine::ui::Button* UIHeroSelectionLayer::button(const char* member) const {
    // The name is compared by content through string_view, since comparing two char pointers would
    // compare addresses. An unknown name gives null.
    const std::string_view m = member;
    if (m == "leftButton") return leftButton_.get();
    if (m == "rightButton") return rightButton_.get();
    if (m == "upgradeButton") return upgradeButton_.get();
    if (m == "battleButton") return battleButton_.get();
    if (m == "trainButton") return trainButton_.get();
    if (m == "leftInfoButton") return leftInfoButton_.get();
    if (m == "middleInfoButton") return middleInfoButton_.get();
    if (m == "rightInfoButton") return rightInfoButton_.get();
    if (m == "closeButton") return closeButton();
    return nullptr;
}

engine::Sprite* UIHeroSelectionLayer::avatar(int slot) const {
    // Pointers to the RefPtr members are listed, so no reference count changes for a lookup. A
    // slot outside 0 to 2 gives null.
    const engine::RefPtr<engine::Sprite>* a[] = {&leftAvatar_, &middleAvatar_, &rightAvatar_};
    return slot >= 0 && slot < 3 ? a[slot]->get() : nullptr;
}

engine::Sprite* UIHeroSelectionLayer::checkSprite(int slot) const {
    const engine::RefPtr<engine::Sprite>* c[] = {&leftCheckSprite_, &middleCheckSprite_, &rightCheckSprite_};
    return slot >= 0 && slot < 3 ? c[slot]->get() : nullptr;
}

bool UIHeroSelectionLayer::counting() const { return isScheduled(kTickKey); }

Hero* UIHeroSelectionLayer::ownedHero(int index) const {
    Village* home = heropanel::home();
    // Null stands for three cases alike: no home village, an index outside the list, or a hero the
    // player does not have. Callers treat them all as not owned.
    if (!home || index < 0 || index >= static_cast<int>(heroes_.size())) return nullptr;
    return home->getHero(heroes_[index]->Id);
}

namespace {
// The portrait of a hero: its own row's picture when owned, else the table's first row's.
const char* pictureOf(const HeroEntry* row, const Hero* hero) {
    // An owned hero without an entry falls through to the table row, and without a row the name is
    // empty.
    if (hero && hero->getEntry()) return hero->getEntry()->BigPicture;
    return row ? row->BigPicture : "";
}
}  // namespace

void UIHeroSelectionLayer::setContent() {
    if (Building* throne = getBuilding()) {
        // The level in the throne's table entry is preferred, and the building's own level stands
        // in when it has no entry.
        const int level = throne->getEntry() ? throne->getEntry()->Level : throne->getLevel();
        setLabel(titleLabel_.get(), true, "BUILDING_INFO_TITLE", throne->getName(), level);
    }
    heropanel::caption(upgradeButton_.get(), "UPGRADE", 22);
    heropanel::caption(battleButton_.get(), "BATTLE", 36);
    heropanel::caption(trainButton_.get(), "TRAIN", 22);
    // The hero guarding this throne comes to the middle, found by its type (the table may lack a type).
    Village* home = heropanel::home();
    Building* throne = getBuilding();
    if (home && throne) {
        // The search ends at the first hero whose throne id matches. If no hero guards here, or
        // its type has no row in heroes_, middle_ stays as it was, which is 0 on a new window.
        for (const auto& [type, hero] : home->heroes()) {
            if (!hero || hero->getThroneID() != throne->getId()) continue;
            for (size_t i = 0; i < heroes_.size(); ++i)
                if (heroes_[i]->Id == type) middle_ = static_cast<int>(i);
            break;
        }
    }
    // On this first fill turning is false, so an owned hero's portrait and its upgrade and train
    // buttons keep the state the layout gave them.
    fillMiddle(false);
    fillNeighbours(false);
}

// Fills the middle slot from middle_ and, for a wounded hero, starts the countdown. With turning
// set it also undoes the grey portrait and disabled buttons that a hero not owned may have left
// behind.
void UIHeroSelectionLayer::fillMiddle(bool turning) {
    if (heroes_.empty()) {
        if (hpNode_) hpNode_->setVisible(false);
        return;
    }
    const HeroEntry* row = heroes_[middle_];
    Hero* hero = ownedHero(middle_);
    heropanel::showFrame(middleAvatar_.get(), pictureOf(row, hero));
    setText(currentHero_.get(), row->getName(), true);
    // A hero not owned is shown grey at level 1 with its buttons off. The two may flags keep their
    // old values on this path, which does no harm because openPanel returns on a null hero before
    // reading them.
    if (!hero) {
        heropanel::grey(middleAvatar_.get(), true);
        for (engine::ui::Button* b : {upgradeButton_.get(), battleButton_.get(), trainButton_.get()})
            if (b) b->setEnabled(false);
        if (middleCheckSprite_) middleCheckSprite_->setVisible(false);
        setText(heroLevel_.get(), "LV 1", true);
        if (hpNode_) hpNode_->setVisible(false);
        return;
    }
    if (turning) {
        heropanel::grey(middleAvatar_.get(), false);
        if (upgradeButton_) upgradeButton_->setEnabled(true);
        if (trainButton_) trainButton_->setEnabled(true);
    }
    // A throne id of 0 means the hero guards nothing. A hero that already guards any throne cannot
    // be sent from here again, so the battle button goes off and the mark goes on.
    const bool guarding = hero->getThroneID() != 0;
    if (battleButton_) battleButton_->setEnabled(!guarding);
    if (middleCheckSprite_) middleCheckSprite_->setVisible(guarding);
    setText(heroLevel_.get(), "LV " + std::to_string(hero->getLevel()), true);
    if (hpNode_) hpNode_->setVisible(true);

    const HeroEntry* own = hero->getEntry();
    const int maxHp = own ? own->Maxhp : 0;
    // The table gives minutes and the countdown works in seconds, so 20 becomes 1200.
    healTotal_ = own ? own->RegenerationTimeMinute * 60 : 0;
    // Without a maximum or a healing time there is nothing to count: shown as healed.
    if (hero->getIsFullHP() || maxHp <= 0 || healTotal_ <= 0) {
        mayUpgrade_ = mayTrain_ = true;
        setText(hpLabel_.get(), "100%", true);
        if (hpBar_) hpBar_->setScaleX(1.0f);
        return;
    }
    // Both panels stay locked until cdTick reaches the end or a turn brings up another hero.
    mayUpgrade_ = mayTrain_ = false;
    const float missing = static_cast<float>(maxHp) + static_cast<float>(hero->getExtraHP()) -
                          static_cast<float>(hero->getCurrentHP());
    // The share of missing hit points is turned into time. With a maximum of 1000, no extra, 750
    // left and 1200 seconds for a full healing, 1200 * 250 / 1000 gives 300 seconds, and
    // showHealing sets the bar to 900 / 1200 = 0.75.
    healRemaining_ = static_cast<int>(static_cast<float>(healTotal_) * missing / static_cast<float>(maxHp));
    showHealing();
    if (hpLabel_) hpLabel_->setVisible(true);
    schedule(
        kTickKey, [this](float dt) { cdTick(dt); }, kTickSeconds);
}

void UIHeroSelectionLayer::showHealing() {
    setText(hpLabel_.get(), countDownText(healRemaining_), true);
    // The check on healTotal_ keeps the division from meeting a zero.
    if (hpBar_ && healTotal_ > 0)
        hpBar_->setScaleX(static_cast<float>(healTotal_ - healRemaining_) / static_cast<float>(healTotal_));
}

void UIHeroSelectionLayer::fillNeighbours(bool turning) {
    const int count = static_cast<int>(heroes_.size());
    if (count == 0) return;
    // The ring closes at both ends: with five heroes, middle 0 has 4 on its left and 1 on its
    // right, and middle 4 has 3 and 0. With a single hero all three slots show the same one.
    left_ = (middle_ < 1 ? count : middle_) - 1;
    right_ = middle_ + 1 < count ? middle_ + 1 : 0;
    fillNeighbour(left_, leftAvatar_.get(), leftCheckSprite_.get(), turning);
    fillNeighbour(right_, rightAvatar_.get(), rightCheckSprite_.get(), turning);
}

void UIHeroSelectionLayer::fillNeighbour(int index, engine::Sprite* avatar, engine::Sprite* check,
                                         bool turning) {
    Hero* hero = ownedHero(index);
    heropanel::showFrame(avatar, pictureOf(heroes_[index], hero));
    if (hero) {
        // Grey is taken off only after a turn, when the slot may have shown a hero not owned
        // before.
        if (turning) heropanel::grey(avatar, false);
        if (check) check->setVisible(hero->getThroneID() != 0);
    } else {
        heropanel::grey(avatar, true);
        if (check) check->setVisible(false);
    }
}

void UIHeroSelectionLayer::turnTo(int middle) {
    // The timer has to stop before middle_ changes. A healed or missing hero schedules nothing, so
    // the old countdown would otherwise go on writing into the label and release the locks for the
    // wrong hero.
    unschedule(kTickKey);
    heropanel::playClick();
    middle_ = middle;
    fillMiddle(true);
    fillNeighbours(true);
}

// The portraits move left, so the right neighbour becomes the middle: the index goes up and wraps
// from the last to 0. onRight is the mirror of this, going from 0 to the last.
void UIHeroSelectionLayer::onLeft(engine::RefCounted*, engine::ui::ControlEvent) {
    const int count = static_cast<int>(heroes_.size());
    turnTo(count == 0 || middle_ + 1 >= count ? 0 : middle_ + 1);
}

void UIHeroSelectionLayer::onRight(engine::RefCounted*, engine::ui::ControlEvent) {
    const int count = static_cast<int>(heroes_.size());
    turnTo(middle_ - 1 < 0 ? (count > 0 ? count - 1 : 0) : middle_ - 1);
}

void UIHeroSelectionLayer::cdTick(float) {
    // One tick takes off one second whatever time really passed, so kTickSeconds must stay at 1
    // for the countdown to be in seconds.
    --healRemaining_;
    // The test also catches a start value of 0, left when a small wound is cut down to whole
    // seconds, which the first tick takes to -1.
    if (healRemaining_ <= 0) {
        unschedule(kTickKey);
        setText(hpLabel_.get(), "100%", true);
        mayUpgrade_ = mayTrain_ = true;
        return;
    }
    showHealing();
}

// Shared by the upgrade and train buttons. The hero is looked up again at the press, and a healing
// one gets a prompt with its name instead of a panel.
void UIHeroSelectionLayer::openPanel(bool upgrade) {
    heropanel::playClick();
    Hero* hero = ownedHero(middle_);
    if (!hero) return;
    if (!(upgrade ? mayUpgrade_ : mayTrain_)) {
        if (const auto& prompt = heroPanelServices().scenePrompt)
            prompt(formatLabel("HERO_HEALING_PROMPT", hero->getName()), heropanel::kHealingPromptKind);
        return;
    }
    Building* throne = getBuilding();
    engine::Node* next =
        upgrade ? static_cast<engine::Node*>(UIHeroUpgradeLayer::initUIHeroUpgradeLayer(throne, hero))
                : UIHeroTrainLayer::initUIHeroTrainLayer(throne, hero);
    // If the next panel could not be made, this one stays open and the guide step is not reported
    // as done.
    if (!next) return;
    heropanel::handOver(*this, next, true);
    heropanel::guideDone(upgrade ? kGuideUpgrade : kGuideTrain);
}

void UIHeroSelectionLayer::onUpgrade(engine::RefCounted*, engine::ui::ControlEvent) { openPanel(true); }
void UIHeroSelectionLayer::onTrain(engine::RefCounted*, engine::ui::ControlEvent) { openPanel(false); }

void UIHeroSelectionLayer::onBattle(engine::RefCounted*, engine::ui::ControlEvent) {
    heropanel::playClick();
    Village* home = heropanel::home();
    Building* throne = getBuilding();
    if (!home || !throne || heroes_.empty()) return;
    home->guardHero(heroes_[middle_]->Id, throne->getId());
    if (const auto& show = barServices().showBuildingInfo) show(throne);
    // Removing the owner can drop the last reference to this window while its own method is still
    // running, so a local reference keeps it alive until the return.
    engine::RefPtr<engine::Node> keep(this);
    if (engine::Node* owner = parent()) owner->removeFromParentAndCleanup(true);
}

void UIHeroSelectionLayer::openInfo(int index) {
    // An owned hero's own row, else the table's first one.
    const HeroEntry* row = nullptr;
    // The check covers the starting value -1 of left_ and right_, which stays when the table is
    // empty. The row passed on is then null.
    if (index >= 0 && index < static_cast<int>(heroes_.size())) {
        Hero* hero = ownedHero(index);
        row = hero ? findHero(heroes_[index]->Id, hero->getLevel()) : heroes_[index];
    }
    heropanel::openInfo(*this, row, PreviousSelection);
}

void UIHeroSelectionLayer::onLeftInfo(engine::RefCounted*, engine::ui::ControlEvent) { openInfo(left_); }
void UIHeroSelectionLayer::onMiddleInfo(engine::RefCounted*, engine::ui::ControlEvent) { openInfo(middle_); }
void UIHeroSelectionLayer::onRightInfo(engine::RefCounted*, engine::ui::ControlEvent) { openInfo(right_); }

void UIHeroSelectionLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    heropanel::playClick();
    // Without a throne there is no bar to return to, so the press only makes its sound.
    if (getBuilding()) closeToBar();
}

void UIHeroSelectionLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (!heropanel::endedInside(*this, touch) && getBuilding()) closeToBar();
}

namespace {
// As the window test opens it: no throne.
engine::Node* openUnowned() {
    // This way in skips the guide registration, so guideRegistered_ stays false and the destructor
    // leaves the guide alone.
    return UIHeroSelectionLayer::openAlone(UIHeroSelectionLayer::kLayoutFile,
                                           [](UIHeroSelectionLayer& w) { w.setContent(); });
}
}  // namespace

REGISTER_WINDOW(UIHeroSelectionLayer, "HeroSelectionLayer", openUnowned)

}  // namespace Game
