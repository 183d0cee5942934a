// The count-down played over the battle HUD three seconds before the battle stage begins: a node
// read from its layout, whose one timeline plays by itself and takes the node off its parent
// when it ends.
#pragma once

#include "engine/layout/bindings.h"
#include "engine/layout/layout.h"
#include "engine/node.h"

namespace Game {

class CountDownAnimation : public engine::Node, public engine::layout::BoundByTable<CountDownAnimation> {
public:
    static constexpr const char* kClassName = "CountDownAnimation";
    static constexpr const char* kLayout = "CountDown.ccbi";
    static constexpr const char* kTimeline = "CountDown";

    ENGINE_CREATE_FUNC(CountDownAnimation)
    // The layout's root, its timeline running; null (logged) when the file gives no count-down.
    static CountDownAnimation* initCountDownAnimation();
    // The timeline has ended: off its parent.
    void clearCallBack();

    static const engine::layout::Bindings<CountDownAnimation>& bindings();
};

class CountDownAnimationLoader : public engine::layout::NodeLoader {
public:
    static CountDownAnimationLoader* loader() { return engine::manage(new CountDownAnimationLoader()); }
    engine::Node* createNode(engine::Node*, engine::layout::LayoutReader&) override {
        return CountDownAnimation::create();
    }
};

}  // namespace Game
