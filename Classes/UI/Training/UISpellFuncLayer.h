// The spell forge's brewing window: the spells the army holds in a row of spots, up to three
// spell panels to brew from (with their costs, or the laboratory level a locked spell needs), the
// brewing queue as a strip of spells that a press takes back out, the head spell's bar and
// count-down, the total time and the gem finish of the whole queue. It follows the home village's
// spell events and its own forge's count-down while it is on the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "UI/Popup/PopupWindow.h"
#include "Village/ITrainObserver.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

class Village;

class UISpellFuncLayerNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UISpellFuncLayerNode)
};

class UISpellFuncLayer : public PopupWindow<UISpellFuncLayer>, public ITrainObserver {
public:
    static constexpr const char* kClassName = "UISpellFuncLayer";
    static constexpr const char* kLayoutFile = "SpellFuncLayer.ccbi";
    static constexpr int kControlPriority = -129;
    static constexpr int kInfoButtonPriority = -130;
    static constexpr int kIconTag = 12;
    static constexpr int kCostTag = 13;
    static constexpr int kProgressBackTag = 1000;
    static constexpr int kQueueCountTag = 1001;
    static constexpr int kHiddenTag = 1002;  // while the spell information window is up
    static constexpr int kMaxPanels = 3;
    static constexpr float kPanelPitch = 125;

    ENGINE_CREATE_FUNC(UISpellFuncLayer)
    static const engine::layout::Bindings<UISpellFuncLayer>& bindings();
    static UISpellFuncLayerNode* initUITowerInfoLayer(Building* forge);
    // The opening's steps after the read: panels, held spells, the village's events, texts, queue.
    static void fillIn(UISpellFuncLayer& w);

    // ---- fill-ins ----
    void displaySpellCategory();
    void displayReadySpell();
    void setStaticTextDescription();
    void setTextDescription();
    void updateTrainSpellStarteAndInstrease(unsigned = 0);
    void setSpellQueueVisiable();
    void setSpellQueueNotVisiable();
    static uint32_t getConstructingSpellNumber(const Building* forge);

    // ---- controls ----
    void clickConstructSpell(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void decreaseConstructingSpell(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void gemSpellContract(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void showInfoSpell(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);

    // ---- the training events of the home village ----
    void onTrainCountdown(uint32_t buildingId, uint32_t currentSeconds, uint32_t totalSeconds) override;
    void onIncreaseTrainTroop(uint32_t, uint32_t) override {}
    void onDecreaseTrainTroop(uint32_t, uint32_t) override {}
    void onTrainTroopComplete(uint32_t, Unit*) override {}
    void onCloseTrainLayer() override {}
    void onCampFullTrainStop(uint32_t) override {}
    void onIncreaseTrainSpell(uint32_t buildingId, uint32_t spellType) override;
    void onDecreaseTrainSpell(uint32_t, uint32_t) override {}
    void onTrainSpellComplete(uint32_t buildingId) override;

    // ---- the pattern, as this window differs from it ----
    void onLoaded(engine::Node*, engine::layout::NodeLoader*) override {}
    bool claimsTouchInMode(int) const override { return true; }
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    // ---- what the window shows ----
    Building* forge() const { return ownerBuilding(); }
    engine::TextLabel* titleLabel() const { return titleLabel_.get(); }
    engine::TextLabel* readySpellLabel() const { return readySpellLabel_.get(); }
    engine::TextLabel* needTime() const { return needTime_.get(); }
    engine::Sprite* arrow() const { return arrow_.get(); }
    engine::ui::Button* trainGemBtn() const { return trainGemBtn_.get(); }
    // The queue part: the strip, the two captions, the total time and the gem button.
    std::vector<engine::Node*> queueNodes() const;
    const std::vector<engine::ui::Button*>& panels() const { return panels_; }
    const std::vector<engine::Sprite*>& readySpots() const { return readySpots_; }
    std::vector<engine::ui::Button*> queueButtons() const;
    engine::Sprite* progressBar() const { return progress_; }
    engine::TextLabel* countDownLabel() const { return countDown_; }
    engine::TextLabel* priceLabel() const { return price_; }
    uint32_t headTrainTime() const { return headTime_; }

private:
    // Both close paths: the forge's bar in every mode, then the owner goes.
    void closeToForgeBar();
    void redrawAll();
    Village* home() const;
    uint8_t capacity() const;

    engine::RefPtr<engine::TextLabel> titleLabel_;
    engine::RefPtr<engine::TextLabel> readySpellLabel_;
    engine::RefPtr<engine::TextLabel> detailSpellLabel_;
    engine::RefPtr<engine::TextLabel> allTimeLabel_;
    engine::RefPtr<engine::TextLabel> needTime_;
    engine::RefPtr<engine::TextLabel> finishDoLabel_;
    engine::RefPtr<engine::Sprite> arrow_;
    engine::RefPtr<engine::ui::Button> trainGemBtn_;

    engine::Sprite* progress_ = nullptr;
    engine::TextLabel* countDown_ = nullptr;
    engine::TextLabel* price_ = nullptr;
    uint32_t headTime_ = 0;
    std::vector<engine::ui::Button*> panels_;
    std::vector<engine::Sprite*> readySpots_;
};

}  // namespace Game
