// Controls: a node that turns targeted touches into control events sent to its targets, and
// the button on per-state nine-slice backgrounds.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch_dispatcher.h"

namespace engine {
class TextLabel;
}

namespace engine::ui {

// Event bits.
enum class ControlEvent : unsigned {
    TouchDown = 1,
    DragInside = 2,
    DragOutside = 4,
    DragEnter = 8,
    DragExit = 16,
    TouchUpInside = 32,
    TouchUpOutside = 64,
    TouchCancel = 128,
};
inline constexpr unsigned kAllControlEvents = 255;
inline unsigned operator|(ControlEvent a, ControlEvent b) {
    return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}

enum class ControlState : unsigned { Normal = 1, Highlighted = 2, Disabled = 4, Selected = 8 };

using ControlCallback = std::function<void(RefCounted* sender, ControlEvent event)>;

// Registers on entering the scene as a targeted handler at its touch priority (default 0);
// it swallows the touches it claims unless told otherwise.
class Control : public Node, public TargetedTouchHandler {
public:
    static Control* create();
    bool init() override;

    // `target` is not retained; it names the registration for removeTarget.
    void addTarget(RefCounted* target, ControlCallback fn, unsigned events);
    void addTarget(RefCounted* target, ControlCallback fn, ControlEvent event) {
        addTarget(target, std::move(fn), static_cast<unsigned>(event));
    }
    void removeTarget(RefCounted* target, unsigned events = kAllControlEvents);
    bool hasTargetFor(ControlEvent event) const;
    void sendActions(unsigned events);
    void sendActions(ControlEvent event) { sendActions(static_cast<unsigned>(event)); }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    bool isPushed() const { return pushed_; }
    void setPushed(bool pushed) { pushed_ = pushed; }
    ControlState state() const;

    // The touch inside the control's bounding box (parent space).
    virtual bool isTouchInside(Touch* touch) const;
    // This node and every ancestor visible.
    bool hasVisibleParents() const;

    void setTouchPriority(int priority);
    int touchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows) { swallows_ = swallows; }
    bool swallowsTouches() const { return swallows_; }

    void onEnter() override;
    void onExit() override;

    // The usual button logic; subclasses override what they need.
    bool onTouchBegan(Touch* touch, TouchEvent* event) override;
    void onTouchMoved(Touch* touch, TouchEvent* event) override;
    void onTouchEnded(Touch* touch, TouchEvent* event) override;
    void onTouchCancelled(Touch* touch, TouchEvent* event) override;

    // Recomputes the look after a state change.
    virtual void needsLayout() {}

protected:
    Control();

private:
    struct Target {
        RefCounted* target;
        ControlCallback fn;
        unsigned events;
    };
    std::vector<Target> targets_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool pushed_ = false;
    int touchPriority_ = 0;
    bool swallows_ = true;
    bool registered_ = false;
};

// A button: a title label over a nine-slice background per state. With the background
// "adjusted" (the default) the background wraps the title plus margins, at least the preferred
// size; not adjusted, it keeps the preferred size or else its own size.
class Button : public Control {
public:
    static Button* create(const std::string& title, const std::string& font, float fontSize);
    static Button* create(const std::string& title, NineSlice* background);
    static Button* create(Node* titleLabel, NineSlice* background);
    static Button* create(NineSlice* background);
    bool initWithLabelAndBackground(Node* titleLabel, NineSlice* background);

    void setTitleForState(const std::string& title, ControlState state);
    std::string titleForState(ControlState state) const;
    std::string currentTitle() const;
    void setTitleColorForState(Color3B color, ControlState state);
    Node* titleLabel() const { return titleLabel_.get(); }
    void setTitleLabel(Node* label);

    void setBackgroundForState(NineSlice* background, ControlState state);
    NineSlice* backgroundForState(ControlState state) const;
    NineSlice* currentBackground() const { return currentBackground_.get(); }

    void setPreferredSize(Size size);
    Size preferredSize() const { return preferredSize_; }
    void setAdjustBackgroundImage(bool adjust);
    bool doesAdjustBackgroundImage() const { return adjustBackground_; }
    void setZoomOnTouchDown(bool zoom) { zoomOnTouchDown_ = zoom; }
    bool zoomOnTouchDown() const { return zoomOnTouchDown_; }
    void setMargins(float h, float v);

    void setHighlighted(bool highlighted) override;
    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void needsLayout() override;

    // Tag of the zoom action.
    static constexpr int kZoomActionTag = 0x0CCB0001;
    static constexpr float kZoomScale = 1.1f;
    static constexpr float kZoomDuration = 0.05f;

protected:
    Button() = default;

private:
    RefPtr<Node> titleLabel_;
    RefPtr<NineSlice> currentBackground_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color3B> titleColors_;
    std::map<unsigned, RefPtr<NineSlice>> backgrounds_;
    Size preferredSize_;
    bool adjustBackground_ = true;
    bool zoomOnTouchDown_ = true;
    float marginH_ = 24.0f;
    float marginV_ = 12.0f;
    bool layingOut_ = false;
};

}  // namespace engine::ui
