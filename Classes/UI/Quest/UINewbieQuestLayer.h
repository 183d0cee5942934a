// The newbie-quest dialogue: the quest's story told by speaking portraits, then its accept page
// (the quest, its rewards and the button that points the player at its target), or once the
// quest is complete the claim page.
#pragma once

#include <cstdint>
#include <string>

#include "Protocol/Quests.h"
#include "UI/Popup/PopupWindow.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

class BuildUILayer;
struct QuestEntry;

// The page the newbie-quest window opens on.
enum InitMode : int { kInitModeStory = 0, kInitModeAccept = 1, kInitModeClaim = 2 };

// The reward pictures and texts the quest dialogues share: "%dX" under the picture of the
// reward's type (a troop's icon at `troopScale`); an unknown type hides the picture.
void setQuestReward(uint32_t type, uint32_t number, uint32_t id, engine::Sprite* sprite,
                    engine::TextLabel* label, float troopScale = 0.7f);
// Accepting a quest: the HUD restored, the quest's building type (or for an obstacle quest an
// obstacle) selected in the home village, and the quest guide started on the quest's places.
void acceptQuest(const QuestEntry& entry, BuildUILayer* hud);
// The home HUD (null when there is none).
BuildUILayer* questHud();
// The quest windows' texts: a label given the text in "main.ttf" with a black outline, and a
// caption of a label key centred on a node at z 1 (outlined when asked). Null nodes are skipped.
void setOutlinedText(engine::TextLabel* label, const std::string& text);
engine::TextLabel* addQuestCaption(engine::Node* on, const char* key, float size,
                                   const engine::Color3B& colour = engine::Color3B::WHITE,
                                   bool outline = true);

class UINewbieQuestLayer : public PopupWindow<UINewbieQuestLayer> {
public:
    static constexpr const char* kClassName = "UINewbieQuestLayer";
    static constexpr const char* kLayoutFile = "NewBieQuestLayer";
    static constexpr int kWindowPriority = -131;
    static constexpr int kButtonPriority = -132;
    static constexpr int kNarratorCode = 1;
    static constexpr int kClearObstacles = 28;
    static constexpr int kLastBuildingType = 21;

    ENGINE_CREATE_FUNC(UINewbieQuestLayer)
    static const engine::layout::Bindings<UINewbieQuestLayer>& bindings();

    static UINewbieQuestLayer* initUINewbieQuestLayer(protocol::quest_record_entry& quest, InitMode mode);
    // Read and filled without following its animations (the window check).
    static UINewbieQuestLayer* readDialogue(protocol::quest_record_entry& quest, InitMode mode);

    virtual InitMode getInitMode() const { return mode_; }
    virtual void setInitMode(InitMode mode) { mode_ = mode; }
    virtual uint32_t getQID() const { return qid_; }
    virtual void setQID(uint32_t id) { qid_ = id; }
    virtual uint32_t getQNode() const { return qnode_; }
    virtual void setQNode(uint32_t node) { qnode_ = node; }

    void setContent();
    void speak();
    void Disappear();
    void Present();
    void initDialogueSprites(uint32_t left, uint32_t right);
    static const char* getSpriteFrame(uint32_t code);
    static void setReward(uint32_t type, uint32_t number, uint32_t id, engine::Sprite* sprite,
                          engine::TextLabel* label) {
        setQuestReward(type, number, id, sprite, label);
    }
    void closeWindow();

    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onSkip(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onQuest(engine::RefCounted* sender, engine::ui::ControlEvent event);

    int popupTouchPriority() const override { return kWindowPriority; }
    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    // ---- state, for the tests ----
    int step() const { return step_; }
    int stepCount() const { return stepCount_; }
    int leftCode() const { return left_; }
    int rightCode() const { return right_; }
    int phase() const { return phase_; }
    bool animating() const { return animating_; }
    bool closing() const { return closing_; }
    engine::ui::Button* button(const char* member) const;
    engine::TextLabel* text(const char* member) const;
    engine::Sprite* sprite(const char* member) const;
    engine::Node* questNode() const { return questNode_.get(); }

protected:
    void lowerControls() override;

private:
    friend class engine::layout::Bindings<UINewbieQuestLayer>;
    void onTimelineEnded(const std::string& name);
    void run(const char* timeline);
    void showPortrait(engine::Sprite* sprite, uint32_t code, bool right);
    void toAcceptPage();
    const QuestEntry* entry() const;

    InitMode mode_ = kInitModeStory;
    uint32_t qid_ = 0, qnode_ = 0;
    int step_ = 1;
    int stepCount_ = 0;
    int left_ = -1, right_ = -1;
    int phase_ = 0;
    bool animating_ = false;
    bool claimOnClose_ = false;
    bool closing_ = false;
    bool acceptCaptioned_ = false;

    engine::RefPtr<engine::ui::Button> skipButton_, questButton_;
    engine::RefPtr<engine::TextLabel> multiLineLabel_, titleLabel_, rewardLabel_, rewardNumLabel1_,
        rewardNumLabel2_;
    engine::RefPtr<engine::Sprite> nextTriangle_, leftSprite_, rightSprite_, rewardSprite1_, rewardSprite2_;
    engine::RefPtr<engine::Node> questNode_;
};

}  // namespace Game
