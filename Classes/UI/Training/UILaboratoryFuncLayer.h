// The laboratory's research window: the nine troops with the level a research would reach, its
// cost and why it cannot start yet; the two research slots with their count-downs and gem-finish
// buttons; the purchase of the second slot; starting a research, paying missing elixir with gems
// and finishing with gems, all through the home village. Read without an owner: the window
// itself is what the bar adds, and closing it does not bring the bar back.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "UI/Popup/PopupWindow.h"
#include "Village/IResearchedObserver.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/scroll_view.h"

namespace Game {

class Village;

class UILaboratoryFuncLayer : public PopupWindow<UILaboratoryFuncLayer>, public IResearchedObserver {
public:
    static constexpr const char* kClassName = "UILaboratoryFuncLayer";
    static constexpr const char* kLayoutFile = "LaboratoryLayer.ccbi";
    static constexpr int kControlPriority = -129;
    // Inside a slot: the count-down, the price on the gem button; inside a list item: the icon
    // and the cost.
    static constexpr int kCountDownTag = 11;
    static constexpr int kIconTag = 12;
    static constexpr int kCostTag = 13;
    static constexpr int kPriceTag = 14;
    static constexpr int kTroopTagFactor = 16;  // a troop's research tag: its type x 16
    static constexpr float kBlinkSeconds = 0.8f;
    static constexpr float kListWidth = 898, kListHeight = 260;
    static constexpr float kListViewWidth = 736.8f;
    static constexpr float kUpperRowY = 191, kLowerRowY = 67;
    static constexpr const char* kBoardFrame = "lab_item_board.png";

    ENGINE_CREATE_FUNC(UILaboratoryFuncLayer)
    static const engine::layout::Bindings<UILaboratoryFuncLayer>& bindings();
    static UILaboratoryFuncLayer* initUILaboratoryFuncLayer(Building* laboratory);

    virtual Building* getLaboratory() const { return laboratory_; }
    virtual void setLaboratory(Building* laboratory) { laboratory_ = laboratory; }

    // The research tag of an item: a troop's type x 16, a spell's type, 0 for any other kind.
    static int researchTag(uint32_t item, uint8_t kind);

    // ---- the pattern, as this window differs from it ----
    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;
    bool claimsTouchInMode(int) const override { return true; }
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    // The panel's box a touch must end in: its content size times its scale, centred on the
    // visible screen (visible-origin coordinates).
    engine::Rect panelTouchBox() const;

    // ---- research events of the home village ----
    void onResearchCountdown(uint32_t laboratoryId, uint32_t type, uint32_t secondsLeft,
                             uint8_t kind) override;
    void onIncreaseResearchTroop(uint32_t laboratoryId, uint32_t type, uint8_t kind) override;
    void onResearchItemComplete(uint32_t laboratoryId, uint32_t type, uint8_t kind) override;

    // ---- callbacks ----
    void closeLabLayer(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onUpgradeItemSelected(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onShowCostGemLabel(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onUnlockUpgradeQueueSelected(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onGemUpgradingTroopSelected(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onGemUpgradingSpellSelected(engine::RefCounted* sender, engine::ui::ControlEvent event);
    static void onUpgradeItemWithGem(engine::RefCounted* target, engine::RefCounted* button, void* data);

    // ---- fill-ins ----
    void setStaticLayerData();
    void setDisplayUpgradeTroopInfoBoard();
    void onUpdateSrollLayerSelected();
    void setDilsplayUpgradingItemInfoBoard();
    void setStaticLabels();
    void setLabUpgradeItemNumber();
    // The tip of a troop the laboratory or the barracks are too low for.
    static std::string needUpgradeLaboratory(int level);
    static std::string needUpgradeBarrack(int level);

    // ---- what the window shows ----
    engine::TextLabel* titleLabel() const { return labTitleLabel_.get(); }
    engine::ColorLayer* chooseTipsBoard() const { return labChooseTipsBoard_.get(); }
    engine::Node* researchBoard() const { return board_; }
    engine::Node* listNode() const { return list_; }
    engine::ui::ScrollView* itemScrollLayer() const { return labItemScrollLayer_.get(); }
    const std::vector<engine::ui::Button*>& listButtons() const { return listButtons_; }
    // The list item (button or plain panel) of a research tag; null when the list has none.
    engine::Node* listItem(int tag) const;
    // The slot nodes (null while free).
    engine::Node* slot(int index) const { return index == 0 ? slot1_ : slot2_; }
    engine::ui::Button* unlockButton() const { return unlockButton_; }
    engine::Sprite* lockSprite() const { return lockSprite_; }
    bool queueUnlocked() const { return unlocked_; }
    int researchCount() const { return count_; }

private:
    // The title by the running-research count.
    void applyTitleRule();
    // After a start: recount, title, list.
    void researchStarted();
    // Whether another research may start now: the prompt with the second slot locked and one
    // running; nothing with both slots taken.
    bool slotFree() const;
    void clearPendingGemResearch();
    engine::Node* makeSlotContent(uint32_t item, uint8_t kind);
    engine::ui::Button* makeGemButton(const std::string& price, float bw, float bh);
    static void blink(engine::Node* item);
    static uint8_t topLevel(uint32_t type);
    uint8_t villageLevel(uint32_t type) const;

    engine::RefPtr<engine::ui::ScrollView> labItemScrollLayer_;
    engine::RefPtr<engine::TextLabel> labTitleLabel_;
    engine::RefPtr<engine::ColorLayer> labChooseTipsBoard_;
    engine::RefPtr<engine::TextLabel> labChooseItemLabel_;
    engine::RefPtr<engine::TextLabel> labChooseItemTipsLabel_;

    Building* laboratory_ = nullptr;
    Village* home_ = nullptr;
    engine::Layer* board_ = nullptr;
    engine::Node* slot1_ = nullptr;
    engine::Node* slot2_ = nullptr;
    engine::Layer* list_ = nullptr;
    engine::Sprite* lockSprite_ = nullptr;
    engine::ui::Button* unlockButton_ = nullptr;
    engine::TextLabel* unlockText_ = nullptr;
    bool unlocked_ = false;
    int count_ = 0;
    bool firstEvent_ = false;
    uint32_t gemTroopType_ = 0;
    uint32_t gemPrice_ = 0;
    std::map<uint8_t, uint8_t> troopLevels_;
    std::map<uint8_t, uint8_t> spellLevels_;
    std::vector<engine::ui::Button*> listButtons_;
};

}  // namespace Game
