// The buttons of the building button bar. Each node decides when it is made whether it applies
// to the selected building (or obstacle), draws one square button with its icon and, for some, a
// price, and reports the pressed control's tag to its delegate (the bar), which does the action.
#pragma once

#include <cstdint>
#include <string>

#include "Protocol/Shop.h"
#include "UI/BuildingInfo/BuildInfoDelegate.h"
#include "engine/node.h"
#include "engine/ui/control.h"

namespace engine {
class TextLabel;
}

namespace Game {

class Building;
class Obstacle;

// The free hero heals left today in the player's VIP record.
uint32_t vipFreeHealsLeft(const protocol::vip_record_entry& record);

// What the eight nodes share: the delegate and the one button over "button_info.png".
class BarButtonNode : public engine::Node {
public:
    static constexpr const char* kBackgroundFrame = "button_info.png";
    static constexpr const char* kFont = "main.ttf";
    static constexpr int kTouchPriority = -130;
    // The icon's tag on the wall buttons.
    static constexpr int kWallIconTag = 100101;

    virtual IBuildInfoDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(IBuildInfoDelegate* delegate) { delegate_ = delegate; }
    Building* getBuilding() const { return building_; }
    // The node's button (null before it is built).
    engine::ui::Button* button() const { return button_; }

    // The button over the background frame calling `callback` on touch-up-inside, at the bar's
    // priority with the control tag; null without the background frame.
    template <class N>
    static engine::ui::Button* makeButton(N* target,
                                          void (N::*callback)(engine::RefCounted*, engine::ui::ControlEvent),
                                          int controlTag) {
        engine::ui::Button* b = makeBareButton(controlTag);
        if (b)
            b->addTarget(
                target,
                [target, callback](engine::RefCounted* s, engine::ui::ControlEvent e) {
                    (target->*callback)(s, e);
                },
                engine::ui::ControlEvent::TouchUpInside);
        return b;
    }

protected:
    // Remembers the building and builds the button; false when the node does not apply.
    bool initWithBuilding(Building* building);
    virtual bool addIconByType() = 0;
    // Adds the node's button (z 0) and takes the background's size as the node's.
    void takeButton(engine::ui::Button* button, bool sizeNode = true);
    // The icon centred on the background (`onBackground`) or on the button; false when the frame
    // is missing.
    bool addIcon(const char* frame, bool onBackground, int tag = -1);
    // A "main.ttf" label on the button at a share of its size, outlined in black.
    engine::TextLabel* addLabel(const std::string& text, float size, float xShare, float yShare, int z);
    // Passes the sender's tag to the delegate when one is set.
    void report(engine::RefCounted* sender);

    Building* building_ = nullptr;
    IBuildInfoDelegate* delegate_ = nullptr;
    engine::ui::Button* button_ = nullptr;

private:
    static engine::ui::Button* makeBareButton(int controlTag);
};

// A node made for a building: null when it does not apply.
template <class Self>
class BarNode : public BarButtonNode {
public:
    static Self* create(Building* building) {
        auto* node = new Self();
        if (!node->initWithBuilding(building)) {
            delete node;
            return nullptr;
        }
        return engine::manage(node);
    }
};

class InfoNode : public BarNode<InfoNode> {
public:
    void onInfoSelected(engine::RefCounted* sender, engine::ui::ControlEvent event);

protected:
    bool addIconByType() override;
};

// The upgrade button, or the cancel button while an upgrade runs.
class UpgradeNode : public BarNode<UpgradeNode> {
public:
    void onUpgradeSelected(engine::RefCounted* sender, engine::ui::ControlEvent event);

protected:
    bool addIconByType() override;
};

// Finishing an upgrade with gems, or healing a throne's hero.
class AccelerationNode : public BarNode<AccelerationNode> {
public:
    void onAccelerate(engine::RefCounted* sender, engine::ui::ControlEvent event);
    engine::TextLabel* priceLabel() const { return price_; }

protected:
    bool addIconByType() override;

private:
    engine::TextLabel* price_ = nullptr;
};

class ClanRequestNode : public BarNode<ClanRequestNode> {
public:
    void onRequest(engine::RefCounted* sender, engine::ui::ControlEvent event);

protected:
    bool addIconByType() override;
};

// The building's own function: research, brewing, the clan, training, the quick army.
class FuncNode : public BarNode<FuncNode> {
public:
    void onFuncSelected(engine::RefCounted* sender, engine::ui::ControlEvent event);
    // The icon of a bar kind's function; null when the kind has none.
    static const char* iconOf(int buildInfoType);

protected:
    bool addIconByType() override;
};

class XBowLoadNode : public BarNode<XBowLoadNode> {
public:
    void onXBowSelected(engine::RefCounted* sender, engine::ui::ControlEvent event);
    engine::TextLabel* priceLabel() const { return price_; }

protected:
    bool addIconByType() override;

private:
    engine::TextLabel* price_ = nullptr;
};

// The row of walls; its first press puts the turn button in place of the bar's first buttons.
class WallSelector : public BarNode<WallSelector> {
public:
    void onWallSelected(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onRotateWalls(engine::RefCounted* sender, engine::ui::ControlEvent event);

protected:
    bool addIconByType() override;
};

// Clearing an obstacle; only its first press is reported.
class ClearNode : public BarButtonNode {
public:
    static ClearNode* create(Obstacle* obstacle);
    bool initWith(Obstacle* obstacle);
    Obstacle* getObstacle() const { return obstacle_; }
    void onClearSelected(engine::RefCounted* sender, engine::ui::ControlEvent event);
    bool pressed() const { return pressed_; }
    engine::TextLabel* priceLabel() const { return price_; }

protected:
    bool addIconByType() override;

private:
    Obstacle* obstacle_ = nullptr;
    bool pressed_ = false;
    engine::TextLabel* price_ = nullptr;
};

}  // namespace Game
