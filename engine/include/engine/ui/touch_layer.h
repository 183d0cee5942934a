// Touch registration for layers: a mix-in over the engine's Layer (or ColorLayer, Scene ...)
// that registers with the touch dispatcher on entering the scene and leaves it on exit.
//
//   class MyWindow : public engine::ui::TouchLayerOf<engine::ColorLayer> { ... };
//   using engine::ui::TouchLayer;  // TouchLayerOf<engine::Layer>
//
// Default: touch disabled, mode AllAtOnce (set handler), priority 0, not swallowing. With
// OneByOne the layer registers as a targeted handler. registerWithTouchDispatcher() is
// overridable (windows register at their own priority with swallowing).
#pragma once

#include "engine/scene.h"
#include "engine/ui/touch_dispatcher.h"

namespace engine::ui {

enum class TouchMode { AllAtOnce, OneByOne };

template <class Base>
class TouchLayerOf : public Base, public TargetedTouchHandler, public SetTouchHandler {
public:
    void setTouchEnabled(bool enabled) {
        if (enabled == touchEnabled_) return;
        touchEnabled_ = enabled;
        if (this->isRunning()) {
            if (enabled)
                registerWithTouchDispatcher();
            else
                unregisterFromTouchDispatcher();
        }
    }
    bool isTouchEnabled() const { return touchEnabled_; }

    void setTouchMode(TouchMode mode) {
        if (mode == touchMode_) return;
        bool re = touchEnabled_ && this->isRunning();
        if (re) unregisterFromTouchDispatcher();
        touchMode_ = mode;
        if (re) registerWithTouchDispatcher();
    }
    TouchMode touchMode() const { return touchMode_; }

    // Also moves a live registration (its registration order is kept).
    void setTouchPriority(int priority) {
        touchPriority_ = priority;
        touches().setPriority(static_cast<TargetedTouchHandler*>(this), priority);
        touches().setPriority(static_cast<SetTouchHandler*>(this), priority);
    }
    int touchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    bool swallowsTouches() const { return swallowsTouches_; }

    virtual void registerWithTouchDispatcher() {
        if (touchMode_ == TouchMode::OneByOne)
            touches().addTargeted(this, touchPriority_, swallowsTouches_);
        else
            touches().addSet(this, touchPriority_);
    }
    virtual void unregisterFromTouchDispatcher() {
        touches().remove(static_cast<TargetedTouchHandler*>(this));
        touches().remove(static_cast<SetTouchHandler*>(this));
    }

    void onEnter() override {
        Base::onEnter();
        if (touchEnabled_) registerWithTouchDispatcher();
    }
    void onExit() override {
        if (touchEnabled_) unregisterFromTouchDispatcher();
        Base::onExit();
    }

    bool onTouchBegan(Touch* /*touch*/, TouchEvent* /*event*/) override { return false; }

private:
    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = false;
};

using TouchLayer = TouchLayerOf<Layer>;

}  // namespace engine::ui
