// The upper strip of the training window: the shown barrack's queue as a row of troop icons with
// their counts (the head, in training, on the right with its progress bar and count-down; four
// shown), and "TRAIN_STOP" when the camps are full. A touch on a troop takes one out of the queue.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/control.h"

class StrokeLabel;

namespace engine {
class ProgressNode;
class Sprite;
class TextLabel;
}  // namespace engine

namespace Game {

class Building;
class TrainFrameLayer;
class Village;

// The head troop's bar, in percent: 100 for a training time of 0, 0 with more left than the
// training time.
float trainingProgressPercent(uint32_t trainTime, uint32_t secondsLeft);

class TrainingLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -131;
    static constexpr int kBoardTag = 1110;
    static constexpr int kCountTag = 1111;
    static constexpr size_t kShownButtons = 4;

    static TrainingLayer* create(Building* barrack);
    bool initWithBarrack(Building* barrack);

    virtual Building* getBuilding() const { return building_; }
    virtual void setBuilding(Building* b) { building_ = b; }
    void setTrainFrameLayer(TrainFrameLayer* frame) { frame_ = frame; }

    void onTrain(uint32_t headSeconds, uint32_t totalSeconds);
    void onIncreaseTrain(uint32_t type) { updateTroopNumber(type, 1); }
    void onDecreaseTrain(uint32_t type) { updateTroopNumber(type, -1); }
    void onCampFullTrainStop(uint32_t buildingId);
    void onTrainingTroopSelect(engine::RefCounted* sender, engine::ui::ControlEvent event);

    // The queue's buttons, in queue order (the head first).
    std::vector<engine::ui::Button*> queueButtons() const;
    engine::Sprite* arrow() const { return arrow_; }
    engine::Node* board() const { return board_; }
    engine::ProgressNode* progressBar() const { return progress_; }
    engine::Sprite* progressBack() const { return progressBack_; }
    StrokeLabel* countDownLabel() const { return countDown_; }
    engine::TextLabel* stopLabel() const { return stopLabel_; }
    const std::vector<uint32_t>& order() const { return order_; }
    const std::map<uint32_t, int>& counts() const { return counts_; }

protected:
    TrainingLayer() = default;

private:
    void addArrow();
    void getTrainTroopData();
    void createTrainingBoard();
    void trainingFinished();
    void updateTroopNumber(uint32_t type, int delta);
    static uint32_t getUnitTrainTime(uint32_t type);
    void clearArrow();

    Building* building_ = nullptr;
    TrainFrameLayer* frame_ = nullptr;
    Village* home_ = nullptr;
    engine::Node* board_ = nullptr;
    StrokeLabel* countDown_ = nullptr;
    engine::TextLabel* stopLabel_ = nullptr;
    engine::Sprite* arrow_ = nullptr;
    engine::Sprite* progressBack_ = nullptr;
    std::vector<uint32_t> order_;
    std::map<uint32_t, int> counts_;
    engine::ProgressNode* progress_ = nullptr;
    uint32_t headTrainTime_ = 0;
};

}  // namespace Game
