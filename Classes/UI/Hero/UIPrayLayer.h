// The prayer board: the server deals five reward slots; a prayer spins a highlight over them that
// speeds up, runs and slows down onto the slot the server drew, and the claim takes the reward
// and closes the board. The first ten prayers are free (a count-down may have to run out or be
// skipped for gems); before praying up to three slots can be removed for gems.
#pragma once

#include <array>
#include <vector>

#include "Protocol/Quests.h"
#include "UI/Popup/PopupWindow.h"
#include "UI/VillageObserverAdapters.h"
#include "engine/geometry.h"

class ExpandControlButton;

namespace Game {
// LotteryEntry is only passed by pointer, in fillCard, so this declaration is enough and the
// header needs no definition of the row.
struct LotteryEntry;
}

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

namespace Game {

// The server's answers come in through the two overrides of IClanObserver, onLotteryRewardList and
// onLotteryResponse. They can arrive well after the request, so what the board knows between them
// is kept in the private fields below rather than passed from call to call.
class UIPrayLayer : public PopupWindow<UIPrayLayer>, public IClanObserver {
public:
    static constexpr const char* kClassName = "UIPrayLayer";
    static constexpr const char* kLayoutFile = "UIPrayLayer";
    static constexpr const char* kFlipTimeline = "flip";
    static constexpr const char* kCloseTimeline = "close";
    static constexpr int kSlots = 5;
    static constexpr int kCards = 10;
    static constexpr int kFreePrayers = 10;
    // Three removals out of five slots still leave two, so the highlight has more than one slot to
    // move between even after the last permitted removal.
    static constexpr int kMaxRemovals = 3;
    static constexpr int kTouchPriority = -131;
    static constexpr int kOwnClosePriority = -130;
    static constexpr float kOwnCloseExpand = 1.2f;
    static constexpr int kCaptionTag = 2015;
    static constexpr int kSteps = 18;
    static constexpr float kTickSeconds = 1.0f;
    static constexpr float kFirstStepInterval = 0.3f;
    static constexpr float kLastStepInterval = 0.3f;
    // Seconds for each of the 18 steps, adding up to 3.0: 1.2 for the five that speed up, 0.9 for
    // the nine at 0.1, and 0.9 for the four that slow down. The first and last entries repeat
    // kFirstStepInterval and kLastStepInterval, so change them together. If kSteps grows without
    // new values here, the array still compiles and the added steps get an interval of 0.
    static constexpr std::array<float, kSteps> intervals_ = {0.3f, 0.3f, 0.25f, 0.2f, 0.15f, 0.1f,
                                                             0.1f, 0.1f, 0.1f,  0.1f, 0.1f,  0.1f,
                                                             0.1f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f};

    ENGINE_CREATE_FUNC(UIPrayLayer)
    ~UIPrayLayer() override;
    bool init() override;
    static const engine::layout::Bindings<UIPrayLayer>& bindings();

    static UIPrayLayer* initUIPrayLayer();

    // Static, so it cannot read a board's prayerCounter_; the caller has to hand in the number of
    // prayers.
    static int getGemCostForPray(int prayersMade);
    static int getGemCostForRemove(int removal);

    void setContent();
    void setCardFrames();
    void playAnimationForCardSelection();
    void selecting(float dt);
    void selected();
    void cdTick(float dt);
    void closeWindow();
    void setParyScale();

    // `rewards` is a bare pointer, so `count` is the only bound on it. The numbers arrive unsigned
    // while the board's own slots are int with -1 as a start value. Comparing the two directly
    // turns -1 into 4294967295, so convert first.
    void onLotteryRewardList(uint32_t prayersMade, uint32_t secondsLeft, uint32_t drawnSlot,
                             protocol::lottery_reward_entry* rewards, uint32_t count) override;
    void onLotteryResponse(uint32_t slot) override;

    void onClaim(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onRefresh(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    // Static like the two below, so there is no `this`: the board to act on has to come in through
    // the arguments, as a plain RefCounted pointer that must be cast before use.
    static void beginLottery(engine::RefCounted* target, engine::RefCounted* button, void* data);
    static void refreshCD(engine::RefCounted* target, engine::RefCounted* button, void* data);
    static void removeCard(engine::RefCounted* target, engine::RefCounted* button, void* data);

    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;
    int popupTouchPriority() const override { return kTouchPriority; }
    bool claimsTouchInMode(int mode) const override { return mode == 0; }
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    // ---- state, for the tests ----
    bool prayMode() const { return prayMode_; }
    bool rewardWon() const { return rewardWon_; }
    int wonSlot() const { return wonSlot_; }
    int removedCount() const { return removedCount_; }
    // The range test comes first and short-circuits, so an index such as -1, the start value of
    // removalSlot_ and wonSlot_, answers false instead of reading outside the array.
    bool removedMark(int slot) const { return slot >= 0 && slot < kSlots && removedMark_[slot]; }
    int prayerCounter() const { return prayerCounter_; }
    int countDown() const { return countDown_; }
    int refreshPrice() const { return refreshPrice_; }
    // position_ is a running count and the remainder folds it onto the board: position 12 is slot
    // 2. It must not be negative, because % keeps the sign in C++ and -1 would give -1 rather than
    // slot 4.
    int rouletteSlot() const { return position_ % kSlots; }
    int stepIndex() const { return stepIndex_; }
    bool framesReady() const { return framesReady_; }
    bool spinning() const;
    engine::Sprite* frame(int slot) const;
    engine::Sprite* card(int index) const;  // 0..9: the ten cards
    engine::TextLabel* expText(int index) const;
    engine::TextLabel* numberText(int index) const;
    engine::Sprite* iconSprite(int index) const;
    engine::TextLabel* text(const char* member) const;
    engine::ui::Button* button(const char* member) const;
    ExpandControlButton* ownCloseButton() const { return ownClose_; }
    engine::Node* claimCaption() const;

protected:
    void lowerControls() override;

private:
    // The layout bindings need this to reach the RefPtr members, which are private.
    friend class engine::layout::Bindings<UIPrayLayer>;
    using SpriteField = engine::RefPtr<engine::Sprite> UIPrayLayer::*;
    using TextField = engine::RefPtr<engine::TextLabel> UIPrayLayer::*;
    // Pointers to members let code reach a card's nodes by index instead of by ten separate names.
    // Indexes run 0 to 9 while the member names run 1 to 10, so mind the shift by one.
    static const std::array<SpriteField, kCards> kCardFields, kIconFields;
    static const std::array<TextField, kCards> kExpFields, kNumFields;

    void replaceCloseButton();
    void runTimeline(const char* name);
    void timelineDone(const std::string& name);
    void runClose();
    void startPrayer();
    void showRefreshRow(bool shown);
    void setClaimCaption(engine::Node* caption);
    engine::TextLabel* claimText(const char* key, float size);
    // Icon, experience text and, when asked, stars of the reward on card `index`; the number text
    // is "X%d" or "%d".
    void fillCard(int index, const LotteryEntry* row, bool stars, bool multiply);
    void markRemoved(int slot);
    void removeSlotTouched(int slot);
    // The slot whose card holds the point (window coordinates); -1 for none.
    int slotAt(engine::Vec2 point) const;
    // The roulette cannot reach the drawn slot: logged, stopped, the claim offered.
    void stopUnreachable(const char* why);
    void reschedule(float interval);

    engine::RefPtr<engine::TextLabel> titleLabel_, prayNum_, refreshTimeLabel_, refreshTime_,
        refreshNowLabel_, hintLabel_, noticeLabel_;
    engine::RefPtr<engine::ui::Button> refreshButton_, claimButton_;
    engine::RefPtr<engine::Sprite> card1_, card2_, card3_, card4_, card5_, card6_, card7_, card8_, card9_,
        card10_;
    engine::RefPtr<engine::Sprite> rewardType1_, rewardType2_, rewardType3_, rewardType4_, rewardType5_,
        rewardType6_, rewardType7_, rewardType8_, rewardType9_, rewardType10_;
    engine::RefPtr<engine::TextLabel> expValue1_, expValue2_, expValue3_, expValue4_, expValue5_, expValue6_,
        expValue7_, expValue8_, expValue9_, expValue10_;
    engine::RefPtr<engine::TextLabel> rewardNum1_, rewardNum2_, rewardNum3_, rewardNum4_, rewardNum5_,
        rewardNum6_, rewardNum7_, rewardNum8_, rewardNum9_, rewardNum10_;

    // A plain pointer, unlike the RefPtr members around it: it holds no reference, so it is valid
    // only while something else keeps the button alive.
    ExpandControlButton* ownClose_ = nullptr;
    std::array<engine::RefPtr<engine::Sprite>, kSlots> frames_;
    engine::RefPtr<engine::TextLabel> refreshPriceText_;
    bool prayMode_ = false;
    bool rewardWon_ = false;
    engine::Size cardSize_;
    int removalSlot_ = -1;
    int wonSlot_ = -1;
    int dealtSlot_ = -1;  // the drawn slot of the deal (above 4: none waiting)
    int removedCount_ = 0;
    // The empty braces matter: without them a std::array of bool would start with indeterminate
    // values, and slots could read as removed before anything was dealt.
    std::array<bool, kSlots> removedMark_{};
    std::array<bool, kSlots> revealed_{};
    int prayerCounter_ = 0;
    int countDown_ = 0;
    int refreshPrice_ = 0;
    // Entries are held by value, so the board does not depend on the lifetime of the array passed
    // to onLotteryRewardList.
    std::vector<protocol::lottery_reward_entry> records_;
    // Separate from removedMark_, which is what removedMark() reads. Being a vector<bool>, it
    // hands out proxies, so an element cannot be bound to a bool&.
    std::vector<bool> removedFlags_;
    int position_ = 0;
    bool framesReady_ = false;
    float firstInterval_ = kFirstStepInterval;
    int stepIndex_ = 0;
    bool closing_ = false;
};

}  // namespace Game
