// The quest's reward-claim and accept windows: components nothing in the game opens (the newbie
// quest dialogue does both jobs); they share its reward display and accept step.
#pragma once

#include <cstdint>

#include "Protocol/Quests.h"
#include "UI/Popup/PopupWindow.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

// What both windows share: the record's key, the frame, the priorities and the animations.
template <class W>
class UIQuestPopup : public PopupWindow<W> {
public:
    static constexpr int kWindowPriority = -131;
    static constexpr int kButtonPriority = -134;

    virtual uint32_t getQID() const { return qid_; }
    virtual void setQID(uint32_t id) { qid_ = id; }
    virtual uint32_t getQNode() const { return qnode_; }
    virtual void setQNode(uint32_t node) { qnode_ = node; }

    int popupTouchPriority() const override { return kWindowPriority; }
    bool claimsTouchInMode(int) const override { return true; }
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    // The window goes (the claim window then asks for the reward).
    virtual void closeWindow() { this->removeFromParentAndCleanup(true); }

protected:
    // Reads the layout and fills the window for the record; null when the file yields none.
    static W* openFor(protocol::quest_record_entry& quest);
    // Runs a timeline of the layout; `then` when it ends (or at once without it).
    void runThen(const char* timeline, void (W::*then)());

    uint32_t qid_ = 0, qnode_ = 0;
};

class UIQuestClaimLayer : public UIQuestPopup<UIQuestClaimLayer> {
public:
    static constexpr const char* kClassName = "UIQuestClaimLayer";
    static constexpr const char* kLayoutFile = "QuestClaimLayer";
    static constexpr const char* kAnimation = "character_animation_quest";
    static constexpr const char* kParticle = "particle/rewardClaim.plist";
    static constexpr float kTroopScale = 0.8f;

    ENGINE_CREATE_FUNC(UIQuestClaimLayer)
    static const engine::layout::Bindings<UIQuestClaimLayer>& bindings();
    static UIQuestClaimLayer* initUIQuestClaimLayer(protocol::quest_record_entry& quest);

    void setContent();
    void closeWindow() override;
    void onClaim(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onExit() override;

    bool claimed() const { return claimed_; }
    engine::ui::Button* claimButton() const { return rewardClaimButton_.get(); }
    engine::TextLabel* text(const char* member) const;
    engine::Sprite* rewardSprite(int i) const { return i == 1 ? rewardSprite1_.get() : rewardSprite2_.get(); }

protected:
    void lowerControls() override;

private:
    friend class engine::layout::Bindings<UIQuestClaimLayer>;
    bool claimed_ = false;
    engine::RefPtr<engine::TextLabel> titleLabel_, rewardClaimDescription_, rewardLabel_, rewardNumLabel1_,
        rewardNumLabel2_;
    engine::RefPtr<engine::Sprite> animationSprite_, rewardSprite1_, rewardSprite2_;
    engine::RefPtr<engine::ui::Button> rewardClaimButton_;
};

class UIQuestAcceptLayer : public UIQuestPopup<UIQuestAcceptLayer> {
public:
    static constexpr const char* kClassName = "UIQuestAcceptLayer";
    static constexpr const char* kLayoutFile = "QuestAcceptLayer";

    ENGINE_CREATE_FUNC(UIQuestAcceptLayer)
    static const engine::layout::Bindings<UIQuestAcceptLayer>& bindings();
    static UIQuestAcceptLayer* initUIQuestAcceptLayer(protocol::quest_record_entry& quest);

    void setContent();
    void onAccept(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);

    engine::ui::Button* acceptButton() const { return questAcceptButton_.get(); }
    engine::TextLabel* text(const char* member) const;
    engine::Node* questSprite() const { return questSprite_.get(); }
    engine::Node* shadowSprite() const { return shadowSprite_.get(); }

protected:
    void lowerControls() override;

private:
    friend class engine::layout::Bindings<UIQuestAcceptLayer>;
    engine::RefPtr<engine::TextLabel> titleLabel_, questDescription_, questSteps_, rewardLabel_,
        rewardNumLabel1_, rewardNumLabel2_;
    engine::RefPtr<engine::Sprite> questSprite_, shadowSprite_, rewardSprite1_, rewardSprite2_;
    engine::RefPtr<engine::ui::Button> questAcceptButton_;
};

}  // namespace Game
