/*
 * Lets the player spend experience cards on a hero, or buy one for gems and use it at once.
 * Loading collects the experience cards and their stock into two parallel lists, and the content
 * step then fills the slots and selects the first card. The selection drives everything after
 * that: it decides which card is lit, whether the button says use or shows a price, and which card
 * is spent. A successful use then redraws the labels and bar from the hero's level and experience
 * plus the card's gain. The hero must be set before the content is filled.
 */
#include "UI/Hero/UIHeroUpgradeLayer.h"

#include "DataManager/CharacterTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "UI/MessageBox/DialogServices.h"
#include "Village/Hero/Hero.h"
#include "Village/Village.h"
#include "engine/layout/layout.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

using W = UIHeroUpgradeLayer;

// The table key is one byte, so the level is checked before the cast; without that, level 256
// would wrap to 0 and find a wrong row. Callers also rely on null to learn that no further level
// exists.
const HeroEntry* rowAt(const Hero& hero, int level) {
    if (level < 0 || level > 0xFF) return nullptr;
    return findHero(static_cast<uint8_t>(hero.getType()), static_cast<uint8_t>(level));
}

}  // namespace

const engine::layout::Bindings<UIHeroUpgradeLayer>& UIHeroUpgradeLayer::bindings() {
    // Built once, on the first call, on top of the popup's own bindings. The strings are the names
    // used by the layout, so renaming a field here is harmless but changing a string breaks its
    // link.
    static const auto table = popupBindings()
                                  .member("titleLabel", &W::titleLabel_)
                                  .member("backButton", &W::backButton_)
                                  .member("avatarBackground", &W::avatarBackground_)
                                  .member("infoButton", &W::infoButton_)
                                  .member("avatarSprite", &W::avatarSprite_)
                                  .member("levelLabel", &W::levelLabel_)
                                  .member("currentProgress", &W::currentProgress_)
                                  .member("expLabel", &W::expLabel_)
                                  .member("cardBackground", &W::cardBackground_)
                                  .member("instructLabel", &W::instructLabel_)
                                  .member("leftCardSprite", &W::leftCardSprite_)
                                  .member("leftNumLabel", &W::leftNumLabel_)
                                  .member("leftReward", &W::leftReward_)
                                  .member("middleCardSprite", &W::middleCardSprite_)
                                  .member("middleNumLabel", &W::middleNumLabel_)
                                  .member("middleReward", &W::middleReward_)
                                  .member("rightCardSprite", &W::rightCardSprite_)
                                  .member("rightNumLabel", &W::rightNumLabel_)
                                  .member("rightReward", &W::rightReward_)
                                  .member("buttonBackground", &W::buttonBackground_)
                                  .member("upgradeLabel1", &W::upgradeLabel1_)
                                  .member("upgradeButton1", &W::upgradeButton1_)
                                  .member("risingLabel", &W::risingLabel_)
                                  .control("onClose", &W::onClose)
                                  .control("onBack", &W::onBack)
                                  .control("onInfo", &W::onInfo)
                                  .control("onUpgrade1", &W::onUpgrade1);
    return table;
}

bool UIHeroUpgradeLayer::init() {
    if (!PopupWindow::init()) return false;
    Village* home = heropanel::home();
    // Cards are taken in the table's order, which decides which of them land in the slots.
    for (const auto& [id, card] : getCardTable()) {
        // Rows without data and cards of other types are passed over, so later code can use the
        // pointers in cards_ without a null test.
        if (!card || card->Type != kExperienceCard) continue;
        cards_.push_back(card.get());
        // A card the player has no record of, or a missing village, counts as 0. The card is still
        // listed, so it can be offered for gems.
        const auto* record = home ? home->getCard(card->Id) : nullptr;
        counts_.push_back(record ? static_cast<int>(record->value1) : 0);
    }
    return true;
}

UIHeroUpgradeLayer::~UIHeroUpgradeLayer() {
    // A window opened by openUnowned() never registers, so the flag keeps it from unregistering
    // something it did not add.
    if (guideRegistered_) heropanel::unregisterGuide(this);
}

UIHeroPanelNode* UIHeroUpgradeLayer::initUIHeroUpgradeLayer(Building* throne, Hero* hero) {
    UIHeroPanelNode* owner = UIHeroPanelNode::create();
    if (owner) owner->setBuilding(throne);
    // The hero goes in before setContent(), which reads it for the level, picture and bar; in the
    // other order those parts would be skipped.
    return openIn(owner, kLayoutFile, [hero](UIHeroUpgradeLayer& w) {
        w.setHero(hero);
        w.setContent();
        heropanel::registerGuide(&w);
        w.guideRegistered_ = true;
    });
}

void UIHeroUpgradeLayer::setBuilding(Building* throne) {
    // The building lives in the owner node, so without a popup owner as parent the call does
    // nothing.
    if (auto* owner = dynamic_cast<PopupOwner*>(parent())) owner->setBuilding(throne);
}

void UIHeroUpgradeLayer::showGameGuideWithGuidePositionType(GameGuidePositionType type) {
    if (type == kGuideUpgrade) heropanel::pointGuideAt(type, upgradeButton1_.get());
}

engine::Sprite* UIHeroUpgradeLayer::cardSprite(int slot) const {
    const engine::RefPtr<engine::Sprite>* s[] = {&leftCardSprite_, &middleCardSprite_, &rightCardSprite_};
    // A slot outside the range gives null instead of reading past the array. The array holds
    // addresses of the RefPtr fields, so a lookup changes no reference count.
    return slot >= 0 && slot < kSlots ? s[slot]->get() : nullptr;
}

engine::TextLabel* UIHeroUpgradeLayer::numLabel(int slot) const {
    const engine::RefPtr<engine::TextLabel>* s[] = {&leftNumLabel_, &middleNumLabel_, &rightNumLabel_};
    return slot >= 0 && slot < kSlots ? s[slot]->get() : nullptr;
}

engine::TextLabel* UIHeroUpgradeLayer::rewardLabel(int slot) const {
    const engine::RefPtr<engine::TextLabel>* s[] = {&leftReward_, &middleReward_, &rightReward_};
    return slot >= 0 && slot < kSlots ? s[slot]->get() : nullptr;
}

engine::TextLabel* UIHeroUpgradeLayer::text(const char* member) const {
    // Wrapping the name in a string_view compares its characters and not the pointer. The name
    // must not be null; an unknown one gives null.
    const std::string_view m = member;
    if (m == "titleLabel") return titleLabel_.get();
    if (m == "levelLabel") return levelLabel_.get();
    if (m == "expLabel") return expLabel_.get();
    if (m == "instructLabel") return instructLabel_.get();
    if (m == "upgradeLabel1") return upgradeLabel1_.get();
    if (m == "risingLabel") return risingLabel_.get();
    return nullptr;
}

engine::ui::Button* UIHeroUpgradeLayer::button(const char* member) const {
    const std::string_view m = member;
    if (m == "backButton") return backButton_.get();
    if (m == "infoButton") return infoButton_.get();
    if (m == "upgradeButton1") return upgradeButton1_.get();
    if (m == "closeButton") return closeButton();
    return nullptr;
}

// The order matters: the hero part settles takesTouches_ before the button is drawn, and the slots
// are greyed before lightenCard() lights the chosen one. Each call adds a new content node to the
// button, and both openers here call it once.
void UIHeroUpgradeLayer::setContent() {
    heropanel::dress(avatarBackground_.get(), "hero_avatar_bg.png", 20, 20, 20, 20);
    heropanel::dress(cardBackground_.get(), "hero_upgrade_bg.png", 25, 80, 15, 45);
    heropanel::dress(buttonBackground_.get(), "hero_button_bg.png", 20, 20, 20, 20);
    setLabel(titleLabel_.get(), true, "HERO_UPGRADE_TITLE");
    setLabel(instructLabel_.get(), true, "HERO_UPGRADE_INSTRUCTION");
    setLabel(upgradeLabel1_.get(), true, "HERO_UPGRADE_EXP_LABEL", 100);
    // Without a hero the level, picture and bar are left as the layout has them, while the cards
    // and the button are still filled.
    if (hero_) {
        setText(levelLabel_.get(), std::to_string(hero_->getLevel()));
        // The cost of reaching a level is kept in that level's own row, so a level 4 hero's bar is
        // measured against row 5.
        const HeroEntry* row = rowAt(*hero_, hero_->getLevel() + 1);
        if (!row) {
            // The top level: the button takes no more touches.
            row = hero_->getEntry();
            // updateButtonDisplay() and onUpgrade1() both check this flag. The hero's own row
            // stands in above, so that the picture and the bar still have figures to show.
            takesTouches_ = false;
            heropanel::grey(buttonBackground_.get(), true, true);
        }
        if (row) {
            heropanel::showFrame(avatarSprite_.get(), row->BigPicture);
            const int exp = static_cast<int>(hero_->getExp());
            if (currentProgress_) currentProgress_->setScaleX(heropanel::expShare(exp, row->UpgradeCost));
            setText(expLabel_.get(), heropanel::valueOver(exp, row->UpgradeCost), true);
        }
    }
    // The first three experience cards fill the slots; a slot without a card stays empty.
    for (int slot = 0; slot < kSlots; ++slot) setCardContent(slot);
    if (upgradeButton1_) {
        // Starts disabled because updateButtonDisplay() only ever enables it; with no cards or at
        // the top level it stays this way.
        upgradeButton1_->setEnabled(false);
        // The changing text and icon get a node of their own, so they can be wiped on each update
        // without removing the button's other children.
        buttonContent_ = engine::Node::create();
        if (buttonContent_) upgradeButton1_->addChild(buttonContent_.get(), 1);
    }
    // -1 means no choice: lightenCard() then leaves all slots grey, and the button and upgrade
    // code return early.
    selected_ = cards_.empty() ? -1 : 0;
    lightenCard();
    updateButtonDisplay();
}

void UIHeroUpgradeLayer::setCardContent(int slot) {
    engine::TextLabel* num = numLabel(slot);
    engine::TextLabel* reward = rewardLabel(slot);
    // Done before the early return, so an empty slot is greyed too.
    heropanel::grey(cardSprite(slot), true, true);
    if (slot >= static_cast<int>(cards_.size())) {
        if (num) num->setVisible(false);
        if (reward) reward->setVisible(false);
        return;
    }
    setText(num, "X" + std::to_string(counts_[slot]), true);
    setText(reward, "+" + std::to_string(cards_[slot]->Exp), true);
}

void UIHeroUpgradeLayer::lightenCard() {
    for (int slot = 0; slot < kSlots; ++slot) heropanel::grey(cardSprite(slot), slot != selected_, true);
}

// Rebuilds the button for the selected card and sets upgradePrice_, which onUpgrade1() reads to
// choose its path. It must run after a change of selection or when a stock reaches zero, or the
// button would act on an old price.
void UIHeroUpgradeLayer::updateButtonDisplay() {
    if (!buttonContent_ || !upgradeButton1_) return;
    buttonContent_->removeAllChildrenWithCleanup(true);
    if (selected_ < 0 || selected_ >= static_cast<int>(cards_.size())) return;
    if (takesTouches_) upgradeButton1_->setEnabled(true);
    const engine::Size s = upgradeButton1_->contentSize();
    // With two cards in stock the button reads as use and the price is 0; with none left and a
    // card price of 50 it shows 50 and the gem icon.
    if (counts_[selected_] > 0) {
        upgradePrice_ = 0;
        if (auto* use = engine::TextLabel::create("", kFont, 25)) {
            setLabel(use, true, "USE");
            use->setPosition(engine::Vec2(s.width / 2, s.height / 2));
            buttonContent_->addChild(use);
        }
        return;
    }
    upgradePrice_ = static_cast<int>(cards_[selected_]->Price);
    if (auto* price = engine::TextLabel::create("", kFont, 25)) {
        setText(price, std::to_string(upgradePrice_), true);
        price->setPosition(engine::Vec2(s.width * 0.4f, s.height * 0.5f));
        buttonContent_->addChild(price);
    }
    if (auto* gem = engine::Sprite::createWithFrameName("icon_gem.png")) {
        gem->setScale(0.6f);
        gem->setPosition(engine::Vec2(s.width * 0.8f, s.height * 0.5f));
        buttonContent_->addChild(gem);
        if (!takesTouches_) heropanel::grey(gem, true);
    }
}

// Gives the slot under a point in world space, or -1 for a miss. The left card's size is used for
// all three, so the card sprites are expected to be equally large.
int UIHeroUpgradeLayer::CardClicked(engine::Vec2 point) const {
    if (!cardBackground_ || !leftCardSprite_) return -1;
    const engine::Size size = leftCardSprite_->contentSize();
    const float scale = dialogWindowScale();
    for (int slot = 0; slot < kSlots; ++slot) {
        engine::Sprite* card = cardSprite(slot);
        if (!card) continue;
        // Card positions are relative to the background, while the touch comes in world space, so
        // they are converted before the comparison.
        const engine::Vec2 c = cardBackground_->convertToWorldSpace(card->position());
        const engine::Rect box(c.x - size.width * scale / 2, c.y - size.height * scale / 2, size.width,
                               size.height);
        if (box.containsPoint(point)) return slot;
    }
    return -1;
}

// Both lists are cleared together because one index serves both. The selection is left as it is,
// and the range checks elsewhere then turn it into no selection.
void UIHeroUpgradeLayer::cleanCards() {
    cards_.clear();
    counts_.clear();
}

void UIHeroUpgradeLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // While the gem dialog is up, a touch must neither close this window nor change the card about
    // to be bought.
    if (Village::getGemDialogShowed()) return;
    if (!heropanel::endedInside(*this, touch)) {
        // An outside touch closes the window only when it has a building; otherwise the touch is
        // simply dropped.
        if (getBuilding()) closeToBar();
        return;
    }
    // A miss gives -1 and keeps the earlier choice, so touching between the cards does not
    // deselect.
    const int slot = CardClicked(touch->location());
    // Only a slot holding a card can be chosen.
    if (slot >= 0 && slot < static_cast<int>(cards_.size())) selected_ = slot;
    lightenCard();
    updateButtonDisplay();
}

void UIHeroUpgradeLayer::onUpgrade1(engine::RefCounted*, engine::ui::ControlEvent) {
    heropanel::playClick();
    if (selected_ < 0 || selected_ >= static_cast<int>(cards_.size()) || !takesTouches_) return;
    // A price of 0 is the sign for using a card directly, without a dialog. The null button is
    // fine here because the direct path never looks at it.
    if (upgradePrice_ == 0) {
        UpgradeHeroWithGem(this, nullptr, reinterpret_cast<void*>(kDirect));
        return;
    }
    Village* home = heropanel::home();
    if (!home) return;
    // Checked before the dialog opens: 30 gems against a price of 50 gives the prompt and no
    // question. Nothing is bought until the dialog calls back.
    if (home->getGem() < upgradePrice_) {
        Village::showPrompt("%s", uiLabelFind("WARNNING_GEM_NOT_ENOUGH"));
        return;
    }
    Village::showNeedGemDialog(this, &W::UpgradeHeroWithGem, reinterpret_cast<void*>(kBought),
                               static_cast<uint32_t>(upgradePrice_), uiLabelFind("HERO_UPGRADE_TITLE"), "%s",
                               uiLabelFind("HERO_UPGRADE_BUY"));
}

// Serves both as a direct call and as the dialog's callback. The mode travels as an integer inside
// data, so it must be read back as a number and never followed as a pointer.
void UIHeroUpgradeLayer::UpgradeHeroWithGem(engine::RefCounted* target, engine::RefCounted* button,
                                            void* data) {
    auto* self = dynamic_cast<UIHeroUpgradeLayer*>(target);
    Village* home = heropanel::home();
    if (!self || !home || !self->hero_) return;
    const int slot = self->selected_;
    if (slot < 0 || slot >= static_cast<int>(self->cards_.size())) return;
    const uint32_t card = self->cards_[slot]->Id;
    const uint32_t type = self->hero_->getType();
    if (reinterpret_cast<intptr_t>(data) == kDirect) {
        // The displays change only after the village accepts the upgrade, so a refusal leaves the
        // shown stock and experience as they were.
        if (!home->upgradeHero(type, card, false)) return;
        self->updateCardDisplay(false);
        self->updateHeroDisplay(false);
        return;
    }
    auto* pressed = dynamic_cast<engine::Node*>(button);
    // In the bought mode only a button tagged 1 goes on; any other button, or none, ends here with
    // nothing spent.
    if (!pressed || pressed->tag() != 1) return;
    // Buying comes first, so that there is a card for the upgrade to use; if it fails, no upgrade
    // is tried.
    if (!home->buyCard(card)) return;
    if (!home->upgradeHero(type, card, false)) return;
    // One bought, one used: the stock stays.
    self->updateHeroDisplay(true);
}

void UIHeroUpgradeLayer::updateCardDisplay(bool) {
    if (selected_ < 0 || selected_ >= static_cast<int>(counts_.size())) return;
    int& count = counts_[selected_];
    // The shown stock never falls below zero.
    if (count > 0) --count;
    setText(numLabel(selected_), "X" + std::to_string(count), true);
    // Going from 1 to 0 turns the button from use into a price. Above zero it already says use and
    // needs no redraw.
    if (count == 0) updateButtonDisplay();
}

void UIHeroUpgradeLayer::runTimeline(const char* name) {
    if (auto* player = engine::layout::timelines(this)) player->run(name);
}

// Works out the new level and bar by adding the gain to what the hero reports, so hero_ must still
// hold its figures from before the card. For level 3 with 80 experience and a gain of 150, the sum
// is 230; row 4 costs 100, leaving 130, and if row 5 costs 200 the window shows level 4 and 130
// over 200.
void UIHeroUpgradeLayer::updateHeroDisplay(bool) {
    if (!hero_ || selected_ < 0 || selected_ >= static_cast<int>(cards_.size())) return;
    const int level = hero_->getLevel();
    const int gain = static_cast<int>(cards_[selected_]->Exp);
    int e = static_cast<int>(hero_->getExp()) + gain;
    int i = 1;
    const HeroEntry* next = rowAt(*hero_, level + 1);
    // Already at the top: the bar is shown full, as cost over cost, since there is no next cost to
    // measure against.
    if (!next) {
        const HeroEntry* current = hero_->getEntry();
        const int cost = current ? current->UpgradeCost : 0;
        setText(expLabel_.get(), heropanel::valueOver(cost, cost), true);
        if (currentProgress_) currentProgress_->setScaleX(1.0f);
    }
    // Reaching the cost exactly counts as a level gained. One card can pass several levels, and
    // the loop ends at the latest when rowAt() runs out of rows and gives null.
    while (next && e >= next->UpgradeCost) {
        e -= next->UpgradeCost;
        ++i;
        next = rowAt(*hero_, level + i);
    }
    // Here i is one more than the levels gained, so q is the row now being filled and the hero's
    // shown level is one below it.
    if (const HeroEntry* q = rowAt(*hero_, level + i)) {
        if (i > 1) {
            setText(levelLabel_.get(), std::to_string(q->Level - 1));
            setText(risingLabel_.get(), "Lv " + std::to_string(q->Level - 1));
        }
        setText(expLabel_.get(), heropanel::valueOver(e, q->UpgradeCost), true);
        if (currentProgress_) currentProgress_->setScaleX(heropanel::expShare(e, q->UpgradeCost));
        if (i == 1) setText(risingLabel_.get(), "+" + std::to_string(gain));
        // Gaining at least one level plays the upgrade timeline; staying on the same level plays
        // the one for added experience.
        runTimeline(i > 1 ? kUpgradeTimeline : kAddExpTimeline);
        return;
    }
    // The gain ran past the last row, so the last existing row is shown as full and the rest is
    // not displayed. For example, 120 against a final cost of 100 shows 100 over 100.
    if (const HeroEntry* top = rowAt(*hero_, level + i - 1)) {
        setText(levelLabel_.get(), std::to_string(top->Level));
        setText(expLabel_.get(), heropanel::valueOver(top->UpgradeCost, top->UpgradeCost), true);
        if (currentProgress_) currentProgress_->setScaleX(1.0f);
    }
}

void UIHeroUpgradeLayer::onInfo(engine::RefCounted*, engine::ui::ControlEvent) {
    // Without a hero a null entry is passed on, so openInfo() is still called.
    heropanel::openInfo(*this, hero_ ? hero_->getEntry() : nullptr, PreviousUpgrade);
}

void UIHeroUpgradeLayer::onBack(engine::RefCounted*, engine::ui::ControlEvent) {
    heropanel::backToThrone(*this);
}

void UIHeroUpgradeLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    heropanel::closeToThroneBar(*this);
}

namespace {
// As the window test opens it: no throne and no hero.
engine::Node* openUnowned() {
    // With no hero set and no guide registered, setContent() fills just the cards and texts, and
    // the destructor has nothing to unregister.
    return UIHeroUpgradeLayer::openAlone(UIHeroUpgradeLayer::kLayoutFile,
                                         [](UIHeroUpgradeLayer& w) { w.setContent(); });
}
}  // namespace

// Passes along the two timelines that updateHeroDisplay() chooses between, so a renamed timeline
// constant has to be changed here as well.
VILLAGE_WINDOW_REGISTRATION(UIHeroUpgradeLayer, "HeroUpgradeLayer1", WindowKind::Window, openUnowned,
                            UIHeroUpgradeLayer::kUpgradeTimeline, UIHeroUpgradeLayer::kAddExpTimeline)

}  // namespace Game
