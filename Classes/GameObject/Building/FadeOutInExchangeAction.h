// The collect icon's cross-fade: an interval action whose progress runs up (in) or down (out),
// and which can be turned round midway so that the fade goes back from the opacity it reached.
#pragma once

#include <functional>

#include "engine/action.h"
#include "engine/node.h"

namespace Game {

template <class View>
class OutInExchangeAction : public engine::ActionInterval {
public:
    enum State : int { kIn = 0, kOut = 1 };

    virtual bool init(float duration, State state) {
        if (!initWithDuration(duration)) return false;
        state_ = state;
        return true;
    }
    virtual float getProgress(float t) const { return state_ == kOut ? 1 - t : t; }
    void startWithTarget(engine::Node* target) override {
        engine::ActionInterval::startWithTarget(target);
        view_ = dynamic_cast<View*>(target);
    }
    State state() const { return state_; }
    void setState(State state) { state_ = state; }
    View* view() const { return view_; }
    const char* kind() const override { return "OutInExchangeAction"; }

protected:
    State state_ = kIn;
    View* view_ = nullptr;  // the target when it is a view of the kind
};

template <class View>
class FadeOutInExchangeAction : public OutInExchangeAction<View> {
public:
    using Base = OutInExchangeAction<View>;
    using State = typename Base::State;
    using Callback = void (View::*)(int);

    // Engine-managed; null when the duration is refused.
    static FadeOutInExchangeAction* create(float duration, State state, Callback callback) {
        auto* action = new FadeOutInExchangeAction();
        if (!action->init(duration, callback, state)) {
            delete action;
            return nullptr;
        }
        return engine::manage(action);
    }
    virtual bool init(float duration, Callback callback, State state) {
        callback_ = callback;
        return Base::init(duration, state);
    }
    void update(float t) override {
        if (!this->view_ || !callback_) return;
        const int opacity = static_cast<int>(static_cast<unsigned>(this->getProgress(t) * 255) & 0xFF);
        std::invoke(callback_, *this->view_, opacity);
    }
    FadeOutInExchangeAction* clone() const override {
        FadeOutInExchangeAction* copy = create(this->duration(), this->state_, callback_);
        if (copy) copy->setTag(this->tag());
        return copy;
    }
    const char* kind() const override { return "FadeOutInExchangeAction"; }

    // Runs the fade on the node under the tag; a running one of another state turns round from
    // where it stands, one of the same state goes on unchanged.
    static void runActionWithTag(engine::Node* node, int tag, float duration, Callback callback,
                                 State state) {
        if (!node) return;
        if (auto* running = dynamic_cast<FadeOutInExchangeAction*>(node->actionByTag(tag))) {
            if (running->state() == state) return;
            const double d = running->duration();
            running->setElapsed(running->elapsed() >= d ? 0 : d - running->elapsed());
            running->setState(state);
            return;
        }
        FadeOutInExchangeAction* action = create(duration, state, callback);
        if (!action) return;
        action->setTag(tag);
        node->runAction(action);
    }

private:
    Callback callback_ = nullptr;
};

}  // namespace Game
