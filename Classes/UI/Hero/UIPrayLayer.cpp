/*
 * Runs a lottery board: the village sends the rewards, the cards are filled and flipped, a light
 * jumps from card to card until it rests on the drawn slot, and claiming the prize closes the
 * board. onLotteryRewardList starts the flip, timelineDone then opens the board or shows a prize
 * still to be claimed, startPrayer starts the roulette and onLotteryResponse gives it its target.
 * The claim button serves both praying and collecting, so prayMode_ and rewardWon_ decide what a
 * press means. Gem dialogs answer through static callbacks that get the board back as their
 * target.
 */
#include "UI/Hero/UIPrayLayer.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "UI/Hero/HeroPanel.h"
#include "UI/MessageBox/DialogServices.h"
#include "Village/Village.h"
#include "Widgets/ControlButtons.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/layout/layout.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/ui/control.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

using W = UIPrayLayer;

constexpr const char* kSelectingKey = "selecting";
constexpr const char* kTickKey = "cdTick";
constexpr uint32_t kRewardTroop = 1;
constexpr uint32_t kRewardCard = 2;
constexpr int kRemovedZ = 2;
constexpr float kRemovedSize = 30;
constexpr float kFrameScale = 1.3f;

constexpr const char* kCardNames[W::kCards] = {"card1", "card2", "card3", "card4", "card5",
                                               "card6", "card7", "card8", "card9", "card10"};
constexpr const char* kIconNames[W::kCards] = {"rewardType1", "rewardType2", "rewardType3", "rewardType4",
                                               "rewardType5", "rewardType6", "rewardType7", "rewardType8",
                                               "rewardType9", "rewardType10"};
constexpr const char* kExpNames[W::kCards] = {"expValue1", "expValue2", "expValue3", "expValue4",
                                              "expValue5", "expValue6", "expValue7", "expValue8",
                                              "expValue9", "expValue10"};
constexpr const char* kNumNames[W::kCards] = {"rewardNum1", "rewardNum2", "rewardNum3", "rewardNum4",
                                              "rewardNum5", "rewardNum6", "rewardNum7", "rewardNum8",
                                              "rewardNum9", "rewardNum10"};

// The board a gem box answered with its confirm button (tag 1); null for any other answer.
UIPrayLayer* confirmedBoard(engine::RefCounted* target, engine::RefCounted* button) {
    auto* pressed = dynamic_cast<engine::Node*>(button);
    return pressed && pressed->tag() == 1 ? dynamic_cast<UIPrayLayer*>(target) : nullptr;
}

engine::TextLabel* outlined(const std::string& text, float size) {
    engine::TextLabel* label = engine::TextLabel::create("", PopupWindowBase::kFont, size);
    if (label) PopupWindowBase::setText(label, text, true);
    return label;
}

void show(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

void enable(engine::ui::Button* button, bool enabled) {
    if (button) button->setEnabled(enabled);
}

}  // namespace

// Indexes below kSlots are the cards on the board; index slot + kSlots is the card that shows the
// prize won in that slot. bindings() pairs these tables with the name tables above by index, so a
// swapped entry would put one card's reward on another.
const std::array<W::SpriteField, W::kCards> UIPrayLayer::kCardFields = {
    &W::card1_, &W::card2_, &W::card3_, &W::card4_, &W::card5_,
    &W::card6_, &W::card7_, &W::card8_, &W::card9_, &W::card10_};
const std::array<W::SpriteField, W::kCards> UIPrayLayer::kIconFields = {
    &W::rewardType1_, &W::rewardType2_, &W::rewardType3_, &W::rewardType4_, &W::rewardType5_,
    &W::rewardType6_, &W::rewardType7_, &W::rewardType8_, &W::rewardType9_, &W::rewardType10_};
const std::array<W::TextField, W::kCards> UIPrayLayer::kExpFields = {
    &W::expValue1_, &W::expValue2_, &W::expValue3_, &W::expValue4_, &W::expValue5_,
    &W::expValue6_, &W::expValue7_, &W::expValue8_, &W::expValue9_, &W::expValue10_};
const std::array<W::TextField, W::kCards> UIPrayLayer::kNumFields = {
    &W::rewardNum1_, &W::rewardNum2_, &W::rewardNum3_, &W::rewardNum4_, &W::rewardNum5_,
    &W::rewardNum6_, &W::rewardNum7_, &W::rewardNum8_, &W::rewardNum9_, &W::rewardNum10_};

// The table is built on the first call and shared by every board, as it holds member pointers and
// no object. The casts matter when a member is inherited: a pointer to it then has the base
// class's type, while the table wants one of W.
const engine::layout::Bindings<UIPrayLayer>& UIPrayLayer::bindings() {
    static const auto table = [] {
        engine::layout::Bindings<W> t;
        t.member("backGround_Sprite", static_cast<engine::RefPtr<engine::Node> W::*>(&W::backgroundSprite_))
            .member("titleLabel", &W::titleLabel_)
            .member("closeButton", static_cast<engine::RefPtr<engine::ui::Button> W::*>(&W::closeButton_));
        for (int i = 0; i < kCards; ++i)
            t.member(kCardNames[i], kCardFields[i])
                .member(kIconNames[i], kIconFields[i])
                .member(kExpNames[i], kExpFields[i])
                .member(kNumNames[i], kNumFields[i]);
        t.member("prayNum", &W::prayNum_)
            .member("refreshTimeLabel", &W::refreshTimeLabel_)
            .member("refreshTime", &W::refreshTime_)
            .member("refreshNowLabel", &W::refreshNowLabel_)
            .member("hintLabel", &W::hintLabel_)
            .member("noticeLabel", &W::noticeLabel_)
            .member("refreshButton", &W::refreshButton_)
            .member("claimButton", &W::claimButton_)
            .control("onRefresh", &W::onRefresh)
            .control("onClaim", &W::onClaim);
        return t;
    }();
    return table;
}

// The subscription is made with this as a bare pointer, so it has to be given up before the board
// goes; closeWindow does that. A failed base init returns before anything is subscribed, and with
// no home village the board opens without a subscription.
bool UIPrayLayer::init() {
    if (!PopupWindow::init()) return false;
    if (Village* home = heropanel::home()) holdVillageRegistration(home->subscribeVillageObserver(this));
    return true;
}

UIPrayLayer::~UIPrayLayer() = default;

// The order matters because the village may answer the list request at once: the completion
// handler must be in place before the flip timeline runs, and a later setContent would disable the
// claim button and hide the refresh row after the list had set them.
UIPrayLayer* UIPrayLayer::initUIPrayLayer() {
    return openAlone(kLayoutFile, [](UIPrayLayer& w) {
        if (auto* player = engine::layout::timelines(&w))
            player->setCompletion([&w](const std::string& name) { w.timelineDone(name); });
        w.setContent();
        if (Village* home = heropanel::home()) home->requestLotteryRewardList();
        w.setParyScale();
    });
}

// The first price comes with ten prayers made: 9 gives 0, 10 gives 2, 12 gives 6 and 14 gives 10,
// where the price stays from then on.
int UIPrayLayer::getGemCostForPray(int prayersMade) {
    if (prayersMade <= 9) return 0;
    if (prayersMade <= 14) return 2 * (prayersMade - 9);
    return 10;
}

int UIPrayLayer::getGemCostForRemove(int removal) { return 2 * removal; }

engine::Sprite* UIPrayLayer::card(int index) const {
    return index >= 0 && index < kCards ? (this->*kCardFields[index]).get() : nullptr;
}
engine::Sprite* UIPrayLayer::iconSprite(int index) const {
    return index >= 0 && index < kCards ? (this->*kIconFields[index]).get() : nullptr;
}
engine::TextLabel* UIPrayLayer::expText(int index) const {
    return index >= 0 && index < kCards ? (this->*kExpFields[index]).get() : nullptr;
}
engine::TextLabel* UIPrayLayer::numberText(int index) const {
    return index >= 0 && index < kCards ? (this->*kNumFields[index]).get() : nullptr;
}
engine::Sprite* UIPrayLayer::frame(int slot) const {
    return slot >= 0 && slot < kSlots ? frames_[slot].get() : nullptr;
}
bool UIPrayLayer::spinning() const { return isScheduled(kSelectingKey); }

engine::TextLabel* UIPrayLayer::text(const char* member) const {
    const std::string_view m = member;
    if (m == "titleLabel") return titleLabel_.get();
    if (m == "prayNum") return prayNum_.get();
    if (m == "refreshTimeLabel") return refreshTimeLabel_.get();
    if (m == "refreshTime") return refreshTime_.get();
    if (m == "refreshNowLabel") return refreshNowLabel_.get();
    if (m == "hintLabel") return hintLabel_.get();
    if (m == "noticeLabel") return noticeLabel_.get();
    return nullptr;
}

engine::ui::Button* UIPrayLayer::button(const char* member) const {
    const std::string_view m = member;
    if (m == "refreshButton") return refreshButton_.get();
    if (m == "claimButton") return claimButton_.get();
    if (m == "closeButton") return closeButton();
    return nullptr;
}

engine::Node* UIPrayLayer::claimCaption() const {
    return claimButton_ ? claimButton_->childByTag(kCaptionTag) : nullptr;
}

void UIPrayLayer::onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) {
    PopupWindowBase::onLoaded(node, loader);
    if (node != this) return;
    replaceCloseButton();
    if (card1_) cardSize_ = card1_->contentSize();
}

void UIPrayLayer::replaceCloseButton() {
    if (ownClose_ || !closeButton_ || !closeButton_->parent()) return;
    ownClose_ = replaceWithExpandButton(
        closeButton_.get(), "button_close.png", this,
        [this](engine::RefCounted* sender, engine::ui::ControlEvent event) { onClose(sender, event); },
        kOwnClosePriority, kOwnCloseExpand, 1);
    if (!ownClose_) engine::log("UIPrayLayer: no close button of its own, the layout's kept");
}

void UIPrayLayer::lowerControls() {
    PopupWindow<UIPrayLayer>::lowerControls();
    if (ownClose_) ownClose_->setTouchPriority(popupTouchPriority() - 1);
}

void UIPrayLayer::setParyScale() {
    if (backgroundSprite_) backgroundSprite_->setScale(dialogWindowScale());
}

void UIPrayLayer::setContent() {
    setLabel(titleLabel_.get(), false, "PRAY");
    setLabel(refreshTimeLabel_.get(), false, "PRAY_REFRESH");
    setLabel(refreshNowLabel_.get(), false, "PRAY_REFRESH_NOW");
    setLabel(hintLabel_.get(), false, "PRAY_HINT");
    setLabel(noticeLabel_.get(), true, "PRAY_NOTICE");
    enable(claimButton_.get(), false);
    show(prayNum_.get(), false);
    showRefreshRow(false);
}

void UIPrayLayer::showRefreshRow(bool shown) {
    show(refreshTimeLabel_.get(), shown);
    show(refreshTime_.get(), shown);
    show(refreshNowLabel_.get(), shown);
    show(refreshButton_.get(), shown);
}

engine::TextLabel* UIPrayLayer::claimText(const char* key, float size) {
    engine::TextLabel* label = outlined(uiLabelFind(key), size);
    if (label && claimButton_) {
        const engine::Size s = claimButton_->contentSize();
        label->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    }
    return label;
}

void UIPrayLayer::setClaimCaption(engine::Node* caption) {
    if (!claimButton_) return;
    if (engine::Node* old = claimButton_->childByTag(kCaptionTag)) old->removeFromParentAndCleanup(true);
    if (caption) claimButton_->addChild(caption, 1, kCaptionTag);
}

// Resets the board from the village's answer. A drawnSlot from 0 to 4 means a prize is already
// drawn and waits to be claimed; a larger value opens the board for a prayer. Either way the cards
// are filled first and the flip starts last, and timelineDone takes over from there.
void UIPrayLayer::onLotteryRewardList(uint32_t prayersMade, uint32_t secondsLeft, uint32_t drawnSlot,
                                      protocol::lottery_reward_entry* rewards, uint32_t count) {
    records_.clear();
    removedFlags_.clear();
    removedCount_ = 0;
    // Null rewards or a short list are accepted; the resize calls below pad both vectors to
    // kSlots, so later code can index any slot.
    for (uint32_t i = 0; rewards && i < count && i < kSlots; ++i) {
        records_.push_back(rewards[i]);
        removedFlags_.push_back(rewards[i].flag != 0);
    }
    records_.resize(kSlots);
    removedFlags_.resize(kSlots, false);
    // Capped while still unsigned: a value past the int range could turn negative in the cast and
    // count as a free prayer.
    const int made = static_cast<int>(std::min<uint32_t>(prayersMade, 1000000));
    const bool waiting = drawnSlot <= 4;
    prayMode_ = !waiting;
    engine::Node* caption = nullptr;
    if (made < kFreePrayers) {
        // In this branch the counter holds 9 - made, so 3 prayers give 6, and onClaim takes any
        // value up to 9 as free. The paid branch below stores made itself, from which onClaim
        // works out the price.
        prayerCounter_ = 9 - made;
        setLabel(prayNum_.get(), false, "PRAY_NUM", kFreePrayers - made, kFreePrayers);
        show(prayNum_.get(), true);
        if (!waiting) {
            if (secondsLeft > 0) {
                countDown_ = static_cast<int>(std::min<uint32_t>(secondsLeft, 100000000));
                setText(refreshTime_.get(), countDownText(countDown_));
                unschedule(kTickKey);
                schedule(
                    kTickKey, [this](float dt) { cdTick(dt); }, kTickSeconds);
                // Fixed when the list arrives. The button text, the gem check and the dialog in
                // onRefresh use this same number, so they agree however far the countdown has run.
                refreshPrice_ =
                    static_cast<int>(Village::convertTimeToGem(static_cast<uint32_t>(countDown_)));
                if (refreshButton_) {
                    if (refreshPriceText_) refreshPriceText_->removeFromParentAndCleanup(true);
                    refreshPriceText_ = outlined(std::to_string(refreshPrice_), 20);
                    if (refreshPriceText_) {
                        const engine::Size s = refreshButton_->contentSize();
                        refreshPriceText_->setPosition(engine::Vec2(s.width * 0.4f, s.height * 0.5f));
                        refreshButton_->addChild(refreshPriceText_.get(), 1);
                    }
                }
                showRefreshRow(true);
                enable(claimButton_.get(), false);
            } else {
                showRefreshRow(false);
            }
            caption = claimText("PRAY_BEGIN", 22);
        } else {
            showRefreshRow(false);
            caption = claimText("QUEST_CLAIM", 20);
        }
    } else {
        prayerCounter_ = made;
        showRefreshRow(false);
        if (!waiting && claimButton_) {
            const engine::Size s = claimButton_->contentSize();
            // The caption's children are placed from its own position. On a button of 200 by 100
            // it sits at (100, 20), which puts the text at (100, 70), the price at (100, 30) and
            // the gem at (140, 30).
            caption = engine::Node::create();
            if (caption) {
                caption->setPosition(engine::Vec2(s.width * 0.5f, s.height * 0.2f));
                if (engine::TextLabel* more = outlined(uiLabelFind("PRAY_ONE_MORE"), 20)) {
                    more->setPosition(engine::Vec2(0, s.height * 0.5f));
                    caption->addChild(more);
                }
                if (engine::TextLabel* price = outlined(std::to_string(getGemCostForPray(made)), 20)) {
                    price->setPosition(engine::Vec2(0, s.height * 0.1f));
                    caption->addChild(price);
                }
                if (engine::Sprite* gem = engine::Sprite::createWithFrameName("icon_gem.png")) {
                    gem->setScale(0.5f);
                    gem->setPosition(engine::Vec2(s.width * 0.2f, s.height * 0.1f));
                    caption->addChild(gem);
                }
            }
        } else if (waiting) {
            caption = claimText("QUEST_CLAIM", 20);
        }
    }
    setClaimCaption(caption);

    for (int slot = 0; slot < kSlots; ++slot) {
        fillCard(slot, findLottery(records_[slot].value), true, true);
        if (removedFlags_[slot]) {
            markRemoved(slot);
        } else {
            removedMark_[slot] = false;
        }
    }
    dealtSlot_ = static_cast<int>(std::min<uint32_t>(drawnSlot, 1000));
    runTimeline(kFlipTimeline);
    setParyScale();
}

// Timelines that runTimeline could not start come here too. After a flip, prayMode_ chooses
// between opening the board and showing the prize already drawn; the select timelines need no more
// than the rescale.
void UIPrayLayer::timelineDone(const std::string& name) {
    if (name == kFlipTimeline) {
        if (prayMode_) {
            setCardFrames();
        } else {
            wonSlot_ = dealtSlot_;
            playAnimationForCardSelection();
        }
    } else if (name == kCloseTimeline) {
        closeWindow();
        // closeWindow may have let go of the last reference, so no member can be used after it.
        return;
    }
    setParyScale();
}

void UIPrayLayer::fillCard(int index, const LotteryEntry* row, bool stars, bool multiply) {
    engine::Sprite* c = card(index);
    engine::TextLabel* exp = expText(index);
    if (!row) {
        engine::log("UIPrayLayer: no lottery row for card %d", index + 1);
        show(exp, false);
        return;
    }
    heropanel::showFrame(iconSprite(index), row->Icon);
    // The range test comes before the cast because an id of 258 would become 2 as a uint8_t and
    // look up some other card. Id 1 is left out, so a reward with it shows no experience.
    const CardEntry* cardRow =
        row->RewardType == kRewardCard && row->RewardId != 1 && row->RewardId >= 0 && row->RewardId <= 0xFF
            ? findCard(static_cast<uint8_t>(row->RewardId))
            : nullptr;
    if (cardRow) {
        setText(exp, "+" + std::to_string(cardRow->Exp), true);
        show(exp, true);
    } else {
        show(exp, false);
    }
    if (stars && row->RewardType == kRewardTroop && c) {
        const engine::Size size = index < kSlots ? cardSize_ : (card6_ ? card6_->contentSize() : cardSize_);
        // At most ten stars, and none for a negative count. The first sits at 0.26 of the width
        // and each next is 0.09 further: 26, 35 and 44 on a card 100 wide.
        const int count = std::clamp(row->RewardStar, 0, 10);
        for (int i = 0; i < count; ++i)
            if (engine::Sprite* star = engine::Sprite::createWithFrameName("star_bs.png")) {
                star->setPosition(engine::Vec2(
                    0.26f * size.width + static_cast<float>(i) * 0.09f * size.width, 0.415f * size.height));
                c->addChild(star, 1);
            }
    }
    setText(numberText(index), (multiply ? "X" : "") + std::to_string(row->RewardNumber), true);
}

// Adds to removedCount_ on each call, so a slot must not be passed twice: removeCard tests the
// mark, and the reward list sets the count to zero first. removedMark_ answers touches, while
// removedFlags_ makes the roulette skip the slot; both are set before the sprite is looked up, so
// the state holds without one.
void UIPrayLayer::markRemoved(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    ++removedCount_;
    removedMark_[slot] = true;
    removedFlags_[slot] = true;
    engine::Sprite* c = card(slot);
    if (!c) return;
    if (engine::TextLabel* label = outlined(uiLabelFind("PRAY_REMOVE"), kRemovedSize)) {
        const engine::Size s = c->contentSize();
        label->setPosition(engine::Vec2(s.width / 2, s.height / 2));
        c->addChild(label, kRemovedZ);
    }
    heropanel::grey(c, true, true);
}

// Opens the board after the flip: framesReady_ lets touches remove cards, and the claim button
// works at once unless a countdown is running. A slot that already has a frame is passed over, so
// the frames are made once and reused.
void UIPrayLayer::setCardFrames() {
    framesReady_ = true;
    if (countDown_ < 1) enable(claimButton_.get(), true);
    for (int slot = 0; slot < kSlots; ++slot) {
        engine::Sprite* c = card(slot);
        if (!c || frames_[slot]) continue;
        engine::Sprite* f = engine::Sprite::createWithFrameName("pinkframe.png");
        if (!f) continue;
        f->setScale(kFrameScale);
        const engine::Size s = c->contentSize();
        f->setPosition(engine::Vec2(s.width / 2, s.height / 2));
        f->setVisible(false);
        c->addChild(f, -1);
        frames_[slot] = f;
    }
    setParyScale();
}

void UIPrayLayer::playAnimationForCardSelection() {
    enable(claimButton_.get(), true);
    const int s = wonSlot_;
    if (s < 0 || s >= kSlots) return;
    if (!revealed_[s]) {
        revealed_[s] = true;
        fillCard(s + kSlots, findLottery(records_[s].value), false, false);
    }
    runTimeline(("select" + std::to_string(s + 1)).c_str());
    setParyScale();
}

void UIPrayLayer::runTimeline(const char* name) {
    auto* player = engine::layout::timelines(this);
    if (player && player->run(name)) return;
    // Without the timeline its end comes at once.
    engine::log("UIPrayLayer: no timeline %s", name);
    timelineDone(name);
}

// One button, three meanings, tested in order: a prize already drawn is collected and the board
// closes, a free prayer starts at once, and a paid one first checks the gems and asks in a dialog,
// whose confirm leads to beginLottery.
void UIPrayLayer::onClaim(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    if (closing_) return;
    Village* home = heropanel::home();
    if (!prayMode_ || rewardWon_) {
        if (home) home->receiveLotteryReward();
        runClose();
        return;
    }
    if (prayerCounter_ <= 9) {
        startPrayer();
        return;
    }
    const int price = getGemCostForPray(prayerCounter_);
    if (!home) return;
    if (home->getGem() < price) {
        Village::showPrompt("%s", uiLabelFind("WARNNING_GEM_NOT_ENOUGH"));
        return;
    }
    Village::showNeedGemDialog(this, &W::beginLottery, nullptr, static_cast<uint32_t>(price),
                               uiLabelFind("PRAY_BEGIN"), "%s", uiLabelFind("PRAY_BEGIN_BOXMESSAGE"));
    setParyScale();
}

void UIPrayLayer::beginLottery(engine::RefCounted* target, engine::RefCounted* button, void*) {
    UIPrayLayer* self = confirmedBoard(target, button);
    if (!self) return;
    self->startPrayer();
}

// The claim button is disabled so that no second spin can start, and framesReady_ is cleared so
// that no touch asks for a removal during the spin. The roulette runs at firstInterval_ until the
// answer sets wonSlot_.
void UIPrayLayer::startPrayer() {
    // Cleared before the request: its answer may come at once.
    wonSlot_ = -1;
    stepIndex_ = 0;
    if (Village* home = heropanel::home()) home->beginLottery();
    enable(claimButton_.get(), false);
    reschedule(firstInterval_);
    framesReady_ = false;
    setParyScale();
}

void UIPrayLayer::reschedule(float interval) {
    unschedule(kSelectingKey);
    schedule(
        kSelectingKey, [this](float dt) { selecting(dt); }, interval);
}

void UIPrayLayer::onLotteryResponse(uint32_t slot) {
    engine::log("response");
    // The spin picks the slot up on its next tick. The cap matters: 4294967295 cast to int would
    // be -1, which stands for no answer yet, and the roulette would go on; 1000 is out of range
    // and stops it.
    wonSlot_ = static_cast<int>(std::min<uint32_t>(slot, 1000));
}

void UIPrayLayer::stopUnreachable(const char* why) {
    engine::log("UIPrayLayer: the roulette stops, %s (drawn slot %d)", why, wonSlot_);
    unschedule(kSelectingKey);
    for (auto& f : frames_) show(f.get(), false);
    enable(claimButton_.get(), true);
    prayMode_ = false;
    rewardWon_ = true;
    setClaimCaption(claimText("QUEST_CLAIM", 20));
    setParyScale();
}

// One tick of the roulette, lighting a single frame. Until the answer comes the pace stays the
// same; after it, each tick takes the next entry of intervals_, then kLastStepInterval for the
// rest.
void UIPrayLayer::selecting(float) {
    if (wonSlot_ >= 0) {
        // The loop below never lights a removed slot, so a draw that landed on one would keep the
        // light going round for good.
        if (wonSlot_ >= kSlots || removedFlags_[wonSlot_])
            return stopUnreachable("the drawn slot cannot be reached");
        if (stepIndex_ < kSteps) {
            reschedule(intervals_[stepIndex_]);
            ++stepIndex_;
        } else if (stepIndex_ == kSteps) {
            reschedule(kLastStepInterval);
            ++stepIndex_;
        }
    }
    // Removed slots are skipped; five tries find every slot that is left.
    int tries = 0;
    // With five slots, position_ at 7 and slot 2 removed, it moves to 8 and slot 3 is lit.
    while (removedFlags_[position_ % kSlots] && tries < kSlots) {
        ++position_;
        ++tries;
    }
    if (tries == kSlots) return stopUnreachable("every slot is removed");
    const int lit = position_ % kSlots;
    for (int slot = 0; slot < kSlots; ++slot) show(frames_[slot].get(), slot == lit);
    // stepIndex_ goes up by one per tick from the answer on, so the light stops on the 18th tick
    // at the earliest, and otherwise when it next reaches the drawn slot. As stepIndex_ ends at
    // kSteps + 1, kSteps must be at least 17.
    if (stepIndex_ > 17 && lit == wonSlot_) {
        unschedule(kSelectingKey);
        selected();
        return;
    }
    ++position_;
}

// Turns the button from praying to claiming and reveals the prize. With five slots, slot 2 fills
// card index 7 and runs select3; revealed_ is set so that playAnimationForCardSelection does not
// fill that card again.
void UIPrayLayer::selected() {
    for (auto& f : frames_) show(f.get(), false);
    enable(claimButton_.get(), true);
    prayMode_ = false;
    setClaimCaption(claimText("QUEST_CLAIM", 20));
    rewardWon_ = true;
    const int s = wonSlot_;
    if (s >= 0 && s < kSlots) {
        revealed_[s] = true;
        fillCard(s + kSlots, findLottery(records_[s].value), true, true);
        runTimeline(("select" + std::to_string(s + 1)).c_str());
    }
    setParyScale();
}

// Takes one off per call and ignores the time passed. At 2 the text becomes that of 1; at 1 the
// count reaches 0, the tick stops and the claim button opens.
void UIPrayLayer::cdTick(float) {
    --countDown_;
    if (countDown_ > 0) {
        setText(refreshTime_.get(), countDownText(countDown_));
    } else {
        unschedule(kTickKey);
        showRefreshRow(false);
        enable(claimButton_.get(), true);
    }
    setParyScale();
}

void UIPrayLayer::onRefresh(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    Village* home = heropanel::home();
    if (!home) return;
    if (home->getGem() < refreshPrice_) {
        Village::showPrompt("%s", uiLabelFind("WARNNING_GEM_NOT_ENOUGH"));
        return;
    }
    Village::showNeedGemDialog(this, &W::refreshCD, nullptr, static_cast<uint32_t>(refreshPrice_),
                               uiLabelFind("PRAY_REFRESH_TITLE"), "%s",
                               uiLabelFind("PRAY_REFRESH_BOXMESSAGE"));
    setParyScale();
}

// Brings the board to the state cdTick reaches at zero. countDown_ has to be cleared as well,
// because setCardFrames keeps the claim button closed while it is 1 or more.
void UIPrayLayer::refreshCD(engine::RefCounted* target, engine::RefCounted* button, void*) {
    UIPrayLayer* self = confirmedBoard(target, button);
    if (!self) return;
    if (Village* home = heropanel::home()) home->cleanLotteryCountdown();
    self->unschedule(kTickKey);
    self->countDown_ = 0;
    self->showRefreshRow(false);
    enable(self->claimButton_.get(), true);
    self->setParyScale();
}

int UIPrayLayer::slotAt(engine::Vec2 point) const {
    for (int slot = 0; slot < kSlots; ++slot) {
        engine::Sprite* c = card(slot);
        if (!c || !c->parent()) continue;
        // The card's box where it is drawn (the panel is scaled to the screen).
        const engine::Size s = c->contentSize();
        const engine::Vec2 lo = convertToNodeSpace(c->convertToWorldSpace(engine::Vec2(0, 0)));
        const engine::Vec2 hi = convertToNodeSpace(c->convertToWorldSpace(engine::Vec2(s.width, s.height)));
        const engine::Rect box(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
                               std::abs(hi.y - lo.y));
        if (box.containsPoint(point)) return slot;
    }
    return -1;
}

// A touch while a gem dialog is up or the board is closing does nothing. Outside the panel it
// closes the board, also during a spin; on a card it asks for a removal, but just while
// framesReady_ is set.
void UIPrayLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (Village::getGemDialogShowed() || closing_) return;
    const engine::Vec2 p = touch->location() - engine::Director::instance().visibleOrigin();
    if (!backgroundSprite_ || !outsideTouchBox().containsPoint(p)) {
        runClose();
        return;
    }
    if (!framesReady_) return;
    const int slot = slotAt(convertToNodeSpace(touch->location()));
    if (slot >= 0) removeSlotTouched(slot);
}

void UIPrayLayer::removeSlotTouched(int slot) {
    if (removedMark_[slot]) {
        Village::showPrompt("%s", uiLabelFind("PRAY_REMOVE_ALREADY"));
        return;
    }
    if (removedCount_ >= kMaxRemovals) {
        Village::showPrompt("%s", uiLabelFind("PRAY_REMOVE_WARNING"));
        return;
    }
    // Kept here because the dialog gets a null data argument and removeCard has no other way to
    // learn the slot.
    removalSlot_ = slot;
    Village* home = heropanel::home();
    if (!home) return;
    // The gems are checked against the first removal's price; the box asks the full one.
    if (home->getGem() < static_cast<int>(Village::getRemoveSlotPrice())) {
        Village::showPrompt("%s", uiLabelFind("WARNNING_GEM_NOT_ENOUGH"));
        return;
    }
    // The price counts the removal being asked for: with one slot gone, removedCount_ + 1 is 2 and
    // the dialog asks 4 gems.
    Village::showNeedGemDialog(this, &W::removeCard, nullptr,
                               static_cast<uint32_t>(getGemCostForRemove(removedCount_ + 1)),
                               uiLabelFind("PRAY_REMOVE_TITLE"), "%s", uiLabelFind("PRAY_REMOVE_BOXMESSAGE"));
    setParyScale();
}

void UIPrayLayer::removeCard(engine::RefCounted* target, engine::RefCounted* button, void*) {
    UIPrayLayer* self = confirmedBoard(target, button);
    if (!self) return;
    const int slot = self->removalSlot_;
    // Tested again because the answer comes later and a new reward list may have marked the slot
    // meanwhile; marking it twice would count one removal as two.
    if (slot < 0 || slot >= kSlots || self->removedMark_[slot]) return;
    if (Village* home = heropanel::home()) home->removeRewardSlot(static_cast<uint32_t>(slot));
    self->markRemoved(slot);
    self->setParyScale();
}

void UIPrayLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    if (Village::getGemDialogShowed() || closing_) return;
    playClick();
    runClose();
}

// closing_ is set first, since runTimeline may close the window within the call and other handlers
// test the flag. The roulette is stopped so that it cannot finish while the board closes.
void UIPrayLayer::runClose() {
    if (closing_) return;
    closing_ = true;
    unschedule(kSelectingKey);
    runTimeline(kCloseTimeline);
}

void UIPrayLayer::closeWindow() {
    // Holds the board until the function ends, as removal from the parent may drop the last other
    // reference.
    engine::RefPtr<engine::Node> keep(this);
    // The subscription from init ends here, before the removal, so no village answer reaches a
    // board that is gone.
    holdVillageRegistration({});
    removeFromParentAndCleanup(true);
}

namespace {
// As the window test opens it: its timelines run without the board closing itself.
engine::Node* openForTest() {
    return UIPrayLayer::openAlone(UIPrayLayer::kLayoutFile, [](UIPrayLayer& w) { w.setContent(); });
}
}  // namespace

VILLAGE_WINDOW_REGISTRATION(UIPrayLayer, "UIPrayLayer", WindowKind::Window, openForTest,
                            UIPrayLayer::kFlipTimeline, "select1", "select2", "select3", "select4", "select5",
                            UIPrayLayer::kCloseTimeline)

}  // namespace Game
