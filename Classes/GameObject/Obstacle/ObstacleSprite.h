// The view of an obstacle (a tree, a rock) that the player clears: its animation, a bounce and
// a tint while selected, and its removal when cleared or when the mode changes. The caption is
// made on the first selection and left empty.
#pragma once

#include "Base/GameTypes.h"
#include "GameObject/OnMapSprite.h"
#include "Village/Obstacle/IObstacleObserver.h"
#include "engine/label.h"

namespace Game {

struct ObstacleEntry;

class ObstacleSprite : public OnMapSprite2, public IObstacleObserver {
public:
    static constexpr float kBounceBy = 1.3f, kBounceUp = 0.08f, kBounceDown = 0.06f;
    static constexpr float kCaptionY = 72, kCaptionScale = 1.5f;

    // Null when the node cannot be made.
    static ObstacleSprite* createObstacle(ObstacleTypes type);
    bool init() override;

    // ---- IObstacleObserver ----
    void onSelect(VillageLayer* layer, int width) override;
    void onUnselect() override;
    void onRemove() override;
    void onChangGameMode() override { onRemove(); }

    // The obstacles-table row the caption reads (type 2, as the view does not keep its own
    // type); null (a failed check) without it.
    static ObstacleEntry* getObstacleEntry();

    int getObstacleId() const { return id_; }
    void setObstacleId(int id) { id_ = id; }
    bool getIsSelected() const { return selected_; }
    void setIsSelected(bool s) { selected_ = s; }
    engine::TextLabel* getCaption() const { return caption_; }

private:
    void blankCaption();

    int id_ = 0;
    bool selected_ = false;
    engine::TextLabel* caption_ = nullptr;
};

}  // namespace Game
