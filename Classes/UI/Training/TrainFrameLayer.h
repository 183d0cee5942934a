// The training window of a barrack: the panel with its title and close button, the troop picker
// below and the queue board above, the count-down of the whole queue with the finish button (free
// with VIP finishes left, else gems), paging between the player's barracks, and the end of the
// guide step that trains ten barbarians. Built in code; it follows the home village's training
// events while it is on the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/ObserverList.h"
#include "Village/ITrainObserver.h"
#include "engine/scene.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch_layer.h"

class StrokeLabel;

namespace engine {
class Action;
class TextLabel;
}  // namespace engine

namespace Game {

class Building;
class TrainingLayer;
class TrainSettingLayer;
class Village;

class TrainFrameLayer : public engine::ui::TouchLayerOf<engine::Layer>, public ITrainObserver {
public:
    static constexpr int kTouchPriority = -131;
    static constexpr int kTitleTag = 20;
    static constexpr int kFinishButtonTag = 11;
    static constexpr int kGuideArrowTag = 121;
    static constexpr int kGuideStep = 4;
    static constexpr uint32_t kGuideBarbarians = 10;
    static constexpr int kClickEffect = 40;
    static constexpr int kTrainedEffect = 107;
    static constexpr float kPageShift = 35;
    static constexpr float kPageMove = 0.25f;
    static constexpr float kPageFade = 0.4f;
    static constexpr size_t kCostBuffer = 32;
    static constexpr const char* kFont = "main.ttf";

    static TrainFrameLayer* create(Building* barrack);
    static TrainFrameLayer* createFromLayout() { return create(nullptr); }
    bool initWithBarrack(Building* barrack);
    ~TrainFrameLayer() override;

    virtual TrainingLayer* getTrainingLayer() const { return trainingLayer_; }
    virtual void setTrainingLayer(TrainingLayer* layer) { trainingLayer_ = layer; }
    virtual TrainSettingLayer* getTrainSettingLayer() const { return settingLayer_; }
    virtual void setTrainSettingLayer(TrainSettingLayer* layer) { settingLayer_ = layer; }

    // ---- the training events of the home village ----
    void onTrainCountdown(uint32_t buildingId, uint32_t currentSeconds, uint32_t totalSeconds) override;
    void onIncreaseTrainTroop(uint32_t buildingId, uint32_t troopType) override;
    void onDecreaseTrainTroop(uint32_t buildingId, uint32_t troopType) override;
    void onTrainTroopComplete(uint32_t barrackId, Unit* unit) override;
    void onCloseTrainLayer() override;
    void onCampFullTrainStop(uint32_t barrackId) override;
    void onIncreaseTrainSpell(uint32_t, uint32_t) override {}
    void onDecreaseTrainSpell(uint32_t, uint32_t) override {}
    void onTrainSpellComplete(uint32_t) override {}

    // ---- controls ----
    void toNextFrame(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void toLastFrame(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onTrainFinish(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    // A touch outside the panel: back to the bar, silently (also during the guide).
    void closeByOutsideTouch();

    // ---- called by the picker and the board ----
    void setAccelerateNodeVisible(bool visible);
    void addGameGuideArrow();
    void setNextLastButtonVisible(bool visible);

    // ---- paging ----
    void changeTrainFrame(Building* barrack);
    void changeToNext();
    void changeToLast();

    // The barracks the window pages through: the opened one first, then every finished barrack
    // not being upgraded, by ascending id.
    static std::vector<Building*> findAllTrainFrameLayer(Village* village, Building* opened);

    // Free camp space against the shown barrack's queue (signed: negative when the queue cannot
    // all fit).
    int64_t freeCampSpace() const;

    Building* getBuilding() const;
    const std::vector<Building*>& barracks() const { return barracks_; }
    uint32_t currentIndex() const { return currentIndex_; }
    engine::ui::NineSlice* panel() const { return panel_; }
    engine::TextLabel* titleLabel() const { return title_; }
    engine::ui::Button* closeButton() const { return closeButton_; }
    engine::Node* finishNode() const { return finishNode_; }
    engine::ui::Button* finishButton() const { return finishButton_; }
    StrokeLabel* costLabel() const { return costLabel_; }
    StrokeLabel* countDownLabel() const { return countDownLabel_; }
    engine::ui::Button* backArrow() const { return backArrow_; }
    engine::ui::Button* forwardArrow() const { return forwardArrow_; }
    bool finishEnabled() const { return finishEnabled_; }
    // The finish button's picture opacity (half while the guide has not pointed at it yet).
    uint8_t finishOpacity() const;
    bool observesVillage() const { return registration_.active(); }

    void registerWithTouchDispatcher() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    // The box a touch must begin in to stay with the window: the panel's unscaled content size
    // centred on the visible screen.
    engine::Rect panelTouchBox() const;

protected:
    TrainFrameLayer() = default;

private:
    void addFrame(Building* barrack);
    void addAccelerateNode();
    void addFinishButton();
    void addTrainingSettingLayer();
    void addTrainingLayer();
    void addTrainingTimeCountDown();
    void addPagingArrows();
    // The cost label's text for the shown barrack: the VIP free text, else the gem price.
    std::string finishText() const;
    bool vipFreeFinish() const;
    uint32_t vipFreeFinishesLeft() const;
    // The camp-space rule on opening, on a page change and on building the finish node.
    void applyCampSpaceRule();
    void greyFinishButton(bool grey);
    void setFinishOpacity(uint8_t opacity);
    // Removes the window (the registration goes with it); `bar` reopens the shown barrack's bar.
    void closeWindow(bool bar, bool clearChildren);
    void endGuideStep(Building* arrowBuilding);
    void page(float shift, void (TrainFrameLayer::*change)());
    static void childrenRunAction(engine::Node* node, const engine::Action& action);
    bool shownBarrack(uint32_t id) const;

    TrainingLayer* trainingLayer_ = nullptr;
    TrainSettingLayer* settingLayer_ = nullptr;
    uint8_t pagingDirection_ = 0;  // 0 after paging forward, 1 after paging back
    uint32_t currentIndex_ = 0;
    std::vector<Building*> barracks_;
    engine::ui::NineSlice* panel_ = nullptr;
    engine::TextLabel* title_ = nullptr;
    engine::ui::Button* closeButton_ = nullptr;
    StrokeLabel* countDownLabel_ = nullptr;
    StrokeLabel* costLabel_ = nullptr;
    engine::Node* finishNode_ = nullptr;
    engine::ui::Button* finishButton_ = nullptr;
    engine::ui::Button* backArrow_ = nullptr;
    engine::ui::Button* forwardArrow_ = nullptr;
    bool guideFinished_ = false;
    bool finishEnabled_ = true;
    Village* home_ = nullptr;
    float scale_ = 1;
    Base::ObserverRegistration registration_;
};

}  // namespace Game
