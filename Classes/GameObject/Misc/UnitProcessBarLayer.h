// The small bar over an object on the map: hit points, an upgrade or donation count-down, a
// barracks' training (with the troop's icon) or a hero's healing. The kind fixes the pictures,
// the start value and the extras; a bar can change its kind in place.
#pragma once

#include "Base/GameTypes.h"
#include "GameObject/OnMapSprite.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/progress_node.h"

namespace Game {

// 10006 is no kind: a bar is never given it.
enum BarType : int {
    kBarTypeNone = 10000,
    kBarTypePurpleFull = 10001,
    kBarTypeUnitHitPoint = 10002,
    kBarTypeTraining = 10003,
    kBarTypeBuildingCountDown = 10004,
    kBarTypeGreen = 10005,
    kBarTypeDonate = 10007,
    kBarTypeBuildingHitPoint = 10008,
    kBarTypeHeroHitPoint = 10009,
    kBarTypeHeroHealing = 10010,
};

// What a kind shows.
struct BarKind {
    BarType type;
    const char* background;
    const char* fill;
    int startPercent;
    bool hasLabel;
    bool hasIcon;
};

// The kind's row; null for a value that is no kind.
const BarKind* findBarKind(int type);

class UnitProcessBarLayer : public OnMapSprite {
public:
    // Engine-managed; null when the kind has no row.
    static UnitProcessBarLayer* create(BarType type);
    // The troop shown by the icon of kind 10003.
    static UnitProcessBarLayer* create(BarType type, UnitType unit);

    bool init(BarType type, UnitType unit);
    // Builds the kind's background, timer, label and icon in place of the old ones.
    void initProcessUIByBarType(BarType type);
    // Rebuilds only for another kind.
    void changeProcessBarType(BarType type);
    // Values outside 0..100 are ignored.
    void updatePercent(float percent);
    // The time label's text with its outline; nothing for a kind without label.
    void updateCDTime(const char* text);
    void changeUnitIconWithUnitType(UnitType unit);

    engine::Sprite* getProcessBackNode() const { return background_; }
    int getType() const override { return type_; }
    float getPercent() const { return percent_; }
    engine::ProgressNode* getTimer() const { return timer_; }
    engine::TextLabel* getLabel() const { return label_; }
    engine::Sprite* getIcon() const { return icon_; }
    UnitType getUnitType() const { return unit_; }
    void close();

private:
    BarType type_ = kBarTypeNone;
    UnitType unit_{};
    float percent_ = 100;
    // Children of the background, which is a child of the bar.
    engine::Sprite* background_ = nullptr;
    engine::ProgressNode* timer_ = nullptr;
    engine::TextLabel* label_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    // The timer's jump to a new percentage, run again at every update instead of made anew.
    engine::RefPtr<engine::ProgressFromTo> jump_;
};

}  // namespace Game
