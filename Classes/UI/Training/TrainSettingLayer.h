// The lower half of the training window: a button per troop type with its cost, stars and lock
// state (press or hold to queue), the troops already in the camps, the army's housing, the
// prompt line and the window's title.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/control.h"
#include "engine/ui/touch_layer.h"

namespace engine {
class Sprite;
class TextLabel;
namespace ui {
class ScrollView;
}
}  // namespace engine

namespace Game {

class Building;
class TrainFrameLayer;
class Village;
struct CharacterEntry;

// Lock state of a troop button: 0 can be trained, 1 needs a higher barrack, 2 queue full,
// 3 too expensive, 4 queue full and too expensive.
enum TroopLock : int {
    kTroopTrainable = 0,
    kTroopBarrackTooLow = 1,
    kTroopQueueFull = 2,
    kTroopTooExpensive = 3,
    kTroopQueueFullTooExpensive = 4,
};
// The state from the row's barrack level, the barrack's level, its free queue space and whether
// the village holds the cost.
TroopLock troopLockState(unsigned rowBarrackLevel, unsigned barrackLevel, int freeQueueSpace, bool costHeld);

class TrainSettingLayer : public engine::ui::TouchLayerOf<engine::Layer> {
public:
    static constexpr int kTouchPriority = -131;
    static constexpr int kRowScrollPriority = -132;
    // One below the troop button it sits on: a control registers after its children, so at the
    // same priority the troop button would take the touch first.
    static constexpr int kInfoButtonPriority = -132;
    static constexpr int kCountTag = 1111;
    static constexpr int kCostTag = 1110;
    static constexpr int kHousingTag = 1108;
    static constexpr int kFirstType = 1;
    static constexpr int kLastType = 9;
    static constexpr size_t kStripSpots = 8;
    static constexpr uint32_t kGuideBarbarians = 10;
    static constexpr float kItemWidth = 680;

    static TrainSettingLayer* create(const engine::Rect& frame, Building* barrack, engine::TextLabel* title);
    bool initWithFrame(const engine::Rect& frame, Building* barrack, engine::TextLabel* title);

    virtual Building* getBuilding() const { return building_; }
    virtual void setBuilding(Building* b) { building_ = b; }
    virtual TrainFrameLayer* getTrainFrameLayer() const { return frame_; }
    virtual void setTrainFrameLayer(TrainFrameLayer* f) { frame_ = f; }
    virtual bool getCampFullTag() const { return campFull_; }
    virtual void setCampFullTag(bool t) { campFull_ = t; }

    void onTroopsTraining(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onInfoButton(engine::RefCounted* sender, engine::ui::ControlEvent event);

    void onIncreaseTrain(uint32_t type);
    void onDecreaseTrain(uint32_t type);
    void onCampFullTrainStop(uint32_t buildingId);
    void setPromptBackAndLabel();
    void updateReadyTroopItem(uint32_t type, uint32_t level);
    void updateReadyTroopInfo();

    // The lock state of a troop's row for the shown barrack.
    TroopLock lockStateOf(const CharacterEntry& row) const;

    // The troop buttons by type (all nine), and those not locked by the barrack's level.
    engine::ui::Button* troopButton(uint32_t type) const;
    const std::vector<engine::ui::Button*>& buttons() const { return buttons_; }
    engine::ui::ScrollView* buttonRowView() const { return rowView_; }
    engine::Node* armyStrip() const { return strip_; }
    engine::ui::ScrollView* armyStripView() const { return stripView_; }
    size_t armyEntries() const { return stripEntries_; }
    engine::TextLabel* housingLabel() const { return housingLabel_; }
    engine::TextLabel* vipLabel() const { return vipLabel_; }
    engine::Sprite* promptBack() const { return promptBack_; }
    engine::TextLabel* promptLabel() const { return promptLabel_; }
    engine::Sprite* guideArrow() const { return guideArrow_; }
    bool guideDone() const { return guideDone_; }
    const std::map<uint32_t, uint32_t>& trainingCounts() const { return counts_; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) override { return true; }
    void onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) override {}

protected:
    TrainSettingLayer() = default;

private:
    void addTroopButton();
    void splitTroopByLock();
    void updateTrainingTroopFromVillage();
    void addReadyTroopInfo();
    void addReadyTroopItem();
    void addArmySpot(uint32_t type, uint32_t level, uint32_t count, size_t index, bool later);
    void updateTroopNumber(uint32_t type);
    void addIntroduceArrow(engine::ui::Button* button);
    std::string housingText() const;
    void placeVipLabel();
    uint8_t levelOf(uint32_t type) const;

    Building* building_ = nullptr;
    TrainFrameLayer* frame_ = nullptr;
    bool campFull_ = false;
    Village* home_ = nullptr;
    std::map<uint32_t, uint32_t> counts_;
    engine::Size itemSize_;
    engine::Rect frameRect_;
    std::map<uint8_t, uint8_t> levels_;
    std::vector<engine::ui::Button*> buttons_;
    std::map<uint32_t, engine::ui::Button*> byType_;
    float pitch_ = 0;
    engine::Node* row_ = nullptr;
    engine::ui::ScrollView* rowView_ = nullptr;
    engine::Node* strip_ = nullptr;
    engine::ui::ScrollView* stripView_ = nullptr;
    size_t stripEntries_ = 0;
    engine::Size spotSize_;
    engine::TextLabel* title_ = nullptr;
    engine::TextLabel* housingLabel_ = nullptr;
    engine::TextLabel* vipLabel_ = nullptr;
    engine::Sprite* guideArrow_ = nullptr;
    engine::Sprite* promptBack_ = nullptr;
    engine::TextLabel* promptLabel_ = nullptr;
    bool guideDone_ = false;
};

}  // namespace Game
