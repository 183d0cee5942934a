/*
 * Shows a barrack's training queue as a row of buttons on an arrow sprite, with a progress bar and
 * countdown for the troop at the head. The queue is copied once from the building into order_,
 * which fixes the positions, and counts_, which holds the number per type; later changes arrive as
 * deltas through updateTroopNumber. A changed count only rewrites its label, while a type joining
 * or leaving rebuilds the whole board from those two members. onTrain moves the bar on, and
 * onCampFullTrainStop swaps it for the stop label. A tap goes to the village and leaves the local
 * copy alone.
 */
#include "UI/Training/TrainingLayer.h"

#include <algorithm>

#include "DataManager/CharacterTable.h"
#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/FrameSprite.h"
#include "UI/Training/TrainFrameLayer.h"
#include "Village/Building/Building.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/ControlButtons.h"
#include "Widgets/StrokeLabel.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/progress_node.h"
#include "engine/sprite.h"
#include "engine/ui/nine_slice.h"

namespace Game {

float trainingProgressPercent(uint32_t trainTime, uint32_t secondsLeft) {
    // An instant troop counts as finished, which also keeps the division below from dividing by
    // zero.
    if (trainTime == 0) return 100;
    // Signed 64-bit values let the difference go negative when more seconds are left than the full
    // time; unsigned it would wrap to a huge number. With 20 s in total and 5 s left, 15 / 20
    // gives 75; with 25 s left, -5 is clamped to 0.
    const int64_t done = static_cast<int64_t>(trainTime) - static_cast<int64_t>(secondsLeft);
    return std::clamp(100.0f * static_cast<float>(done) / static_cast<float>(trainTime), 0.0f, 100.0f);
}

TrainingLayer* TrainingLayer::create(Building* barrack) {
    auto* layer = new TrainingLayer();
    if (!layer->initWithBarrack(barrack)) {
        delete layer;
        return nullptr;
    }
    return engine::manage(layer);
}

// The order matters: the board hangs on arrow_ and is built from order_ and counts_, so both the
// arrow and the queue data must exist before createTrainingBoard runs. A null barrack fails here,
// and create then deletes the layer and returns null.
bool TrainingLayer::initWithBarrack(Building* barrack) {
    if (!engine::Layer::init() || !barrack) return false;
    setBuilding(barrack);
    counts_.clear();
    addArrow();
    home_ = homeVillage;
    getTrainTroopData();
    createTrainingBoard();
    return true;
}

void TrainingLayer::addArrow() {
    arrow_ = frameSprite("train_arrow.png");
    arrow_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size as = arrow_->contentSize();
    arrow_->setPosition(engine::Vec2(as.width / 6, 0.5f * as.height - 10));
    addChild(arrow_);
}

void TrainingLayer::getTrainTroopData() {
    for (const TrainGroup& g : building_->troopTrainQueue()) {
        counts_.emplace(g.type, static_cast<int>(g.count));
        order_.push_back(g.type);
    }
}

// Reads the level 1 row whatever level the troop has. A missing row or a time that isn't positive
// gives 0, which trainingProgressPercent shows as a full bar.
uint32_t TrainingLayer::getUnitTrainTime(uint32_t type) {
    const CharacterEntry* row = findCharacter(type, 1);
    return row && row->TrainingTime > 0 ? static_cast<uint32_t>(row->TrainingTime) : 0;
}

// The board, bar and labels all sit under arrow_, so removing its children drops them together.
// The pointers must be nulled with them, since the other methods test these members before use.
void TrainingLayer::clearArrow() {
    arrow_->removeAllChildrenWithCleanup(true);
    board_ = nullptr;
    progress_ = nullptr;
    progressBack_ = nullptr;
    stopLabel_ = nullptr;
    countDown_ = nullptr;
}

void TrainingLayer::createTrainingBoard() {
    if (board_) clearArrow();
    board_ = engine::Node::create();
    board_->setPosition(engine::Vec2(0, 0));
    board_->setTag(kBoardTag);
    arrow_->addChild(board_, 0);
    // frame_ may still be null, as the first board is built during init.
    if (order_.empty() && frame_) frame_->setAccelerateNodeVisible(false);
    const engine::Size as = arrow_->contentSize();
    for (size_t i = 0; i < order_.size(); ++i) {
        const uint32_t type = order_[i];
        auto count = counts_.find(type);
        if (count == counts_.end()) continue;
        const CharacterEntry* row = findCharacter(type, 1);
        auto* icon = row ? engine::ui::NineSlice::createWithFrameName(row->IconExportName) : nullptr;
        if (!icon) {
            engine::log("training board: no icon for troop %d", type);
            continue;
        }
        const engine::Size is = icon->originalSize();
        auto* button = StopMoveControlButton::create(icon);
        button->setAdjustBackgroundImage(false);
        button->setPreferredSize(is);
        button->addTarget(
            this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onTrainingTroopSelect(s, e); },
            engine::ui::ControlEvent::TouchUpInside);
        button->setTouchPriority(kTouchPriority);
        // Slots run leftwards from the head. With an arrow 400 wide and icons 60 wide, the centres
        // lie at 252, 182 and 112. An entry skipped above leaves its slot empty, because i still
        // advances.
        button->setPosition(
            engine::Vec2(0.63f * as.width - (is.width + 10) * static_cast<float>(i), 0.5f * as.height));
        // The tag carries the troop type: updateTroopNumber finds the button by it and
        // onTrainingTroopSelect reads it back.
        button->setTag(static_cast<int>(type));
        board_->addChild(button, 0);

        engine::TextLabel* label =
            engine::TextLabel::create(formatText("%dX", count->second), "main.ttf", 20);
        StrokeLabel::addStrokeLabel(label);
        label->setTag(kCountTag);
        label->setAnchorPoint(engine::Vec2(0, 0));
        const engine::Size bs = button->contentSize();
        label->setPosition(engine::Vec2(0.05f * bs.width, bs.height - label->contentSize().height));
        button->addChild(label, 2);
        if (engine::Sprite* cancel = engine::Sprite::createWithFrameName("cancel_btn.png")) {
            const engine::Size cs = cancel->contentSize();
            cancel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            cancel->setPosition(engine::Vec2(is.width - cs.width / 2, is.height - cs.height / 2));
            button->addChild(cancel);
        }
        // Buttons past the shown limit are hidden but still created, so their counts can be
        // updated by tag.
        if (i >= kShownButtons) button->setVisible(false);

        // Only the head of the queue gets the bar, countdown and stop label.
        if (i != 0) continue;
        progressBack_ = frameSprite("process_back_train.png");
        progressBack_->setPosition(engine::Vec2(0.63f * as.width, 0.07f * as.height));
        arrow_->addChild(progressBack_, 1);
        progress_ = engine::ProgressNode::create(frameSprite("process_train.png"));
        if (progress_) {
            progress_->setType(engine::ProgressNode::Type::Bar);
            progress_->setMidpoint(engine::Vec2(0, 1));
            progress_->setBarChangeRate(engine::Vec2(1, 0));
            progress_->setPosition(progressBack_->position());
            progress_->setPercentage(0);
            arrow_->addChild(progress_, 1);
        }
        countDown_ = StrokeLabel::create("", "Helvetica", 13);
        const engine::Size pb = progressBack_->contentSize();
        countDown_->setPosition(engine::Vec2(0.5f * pb.width, 0.3f * pb.height));
        // As a child of the bar's back, the countdown disappears whenever the back is hidden. The
        // stop label hangs on arrow_ instead, so it can show in their place.
        progressBack_->addChild(countDown_, 2);
        stopLabel_ = engine::TextLabel::create(uiLabelFind("TRAIN_STOP"), "Helvetica", 13);
        stopLabel_->setColor(engine::Color3B{255, 0, 0});
        stopLabel_->setPosition(engine::Vec2(0.63f * as.width, 0.07f * as.height));
        stopLabel_->setVisible(false);
        arrow_->addChild(stopLabel_);
        building_->setShowContDownTag(true);
        // A board rebuilt while the camps are full must start in the stopped state, as the new
        // widgets know nothing of an earlier onCampFullTrainStop.
        if (building_->troopCampFull()) {
            progressBack_->setVisible(false);
            if (progress_) progress_->setVisible(false);
            stopLabel_->setVisible(true);
            building_->setShowContDownTag(false);
        }
    }
}

void TrainingLayer::trainingFinished() {
    order_.clear();
    counts_.clear();
    clearArrow();
}

// Includes the buttons hidden beyond the shown limit; empty when there is no board.
std::vector<engine::ui::Button*> TrainingLayer::queueButtons() const {
    std::vector<engine::ui::Button*> out;
    if (!board_) return out;
    for (engine::Node* n : board_->children())
        if (auto* b = dynamic_cast<engine::ui::Button*>(n)) out.push_back(b);
    return out;
}

void TrainingLayer::onTrain(uint32_t headSeconds, uint32_t) {
    if (headSeconds == 0 || order_.empty()) return;
    headTrainTime_ = getUnitTrainTime(order_.front());
    if (progress_) {
        progress_->setPercentage(trainingProgressPercent(headTrainTime_, headSeconds));
        progress_->setVisible(true);
    }
    if (countDown_) {
        char text[256] = {};
        setCDTimeStr(static_cast<int>(headSeconds), text, sizeof text);
        countDown_->setString(text);
    }
    // The accelerate node shows only while training runs, so a visible stop label keeps it hidden.
    if (frame_) frame_->setAccelerateNodeVisible(!(stopLabel_ && stopLabel_->isVisible()));
}

// For a queued type, 3 with delta -1 becomes "2X" on the same button; 1 with delta -1 reaches 0,
// so the type leaves and the rest move up. A type not yet queued joins at the end when delta is at
// least 1, and a negative delta for it is ignored.
void TrainingLayer::updateTroopNumber(uint32_t type, int delta) {
    engine::Node* button = board_ ? board_->childByTag(static_cast<int>(type)) : nullptr;
    auto it = counts_.find(type);
    if (button && it != counts_.end()) {
        it->second += delta;
        if (auto* label = dynamic_cast<engine::TextLabel*>(button->childByTag(kCountTag))) {
            label->setString(formatText("%dX", it->second));
            StrokeLabel::addStrokeLabel(label);
        }
        if (it->second > 0 || delta >= 0) return;
        if (auto pos = std::find(order_.begin(), order_.end(), type); pos != order_.end()) order_.erase(pos);
        counts_.erase(it);
        // trainingFinished also clears the board, so the call after it builds an empty one and
        // hides the accelerate node.
        if (counts_.empty()) trainingFinished();
        createTrainingBoard();
        return;
    }
    if (delta >= 1) {
        counts_[type] = delta;
        order_.push_back(type);
        createTrainingBoard();
    }
}

// Nothing here brings the bar's back into view again or hides the stop label; that takes a rebuild
// of the board.
void TrainingLayer::onCampFullTrainStop(uint32_t) {
    if (progressBack_) progressBack_->setVisible(false);
    if (progress_) progress_->setVisible(false);
    if (stopLabel_) {
        stopLabel_->setString(uiLabelFind("TRAIN_STOP"));
        stopLabel_->setVisible(true);
    }
}

void TrainingLayer::onTrainingTroopSelect(engine::RefCounted* sender, engine::ui::ControlEvent) {
    // Taps are ignored during the guide, so the player can't cancel troops then.
    if (GameGuideManager::getInstance()->checkIsInGuideState() || !home_) return;
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) return;
    // The tag is narrowed to 8 bits, so troop types must stay below 256.
    home_->decreaseTroopTrain(building_, static_cast<uint8_t>(button->tag()));
}

}  // namespace Game
