#include "UI/Battle/CountDownAnimation.h"

#include "Widgets/WindowRegistry.h"
#include "engine/log.h"

namespace Game {

const engine::layout::Bindings<CountDownAnimation>& CountDownAnimation::bindings() {
    static const engine::layout::Bindings<CountDownAnimation> table;
    return table;
}

CountDownAnimation* CountDownAnimation::initCountDownAnimation() {
    auto* root = dynamic_cast<CountDownAnimation*>(readWindow(kLayout, CountDownAnimationLoader::loader()));
    if (!root) {
        engine::log("CountDownAnimation: %s gives no %s", kLayout, kClassName);
        return nullptr;
    }
    engine::layout::TimelinePlayer* player = engine::layout::timelines(root);
    if (!player) {
        engine::log("CountDownAnimation: %s has no timeline", kLayout);
        return root;
    }
    player->setCompletion([root](const std::string&) { root->clearCallBack(); });
    return root;
}

void CountDownAnimation::clearCallBack() {
    // Called from its own timeline: kept alive to the end of the frame.
    retain();
    removeFromParent();
    releaseLater();
}

// The window test holds what it opens and runs the timeline itself: it gets the layout's node
// without the self-removal.
REGISTER_EFFECT(
    CountDownAnimation, "CountDown",
    [] { return readWindow(CountDownAnimation::kLayout, CountDownAnimationLoader::loader()); },
    CountDownAnimation::kTimeline);

}  // namespace Game
