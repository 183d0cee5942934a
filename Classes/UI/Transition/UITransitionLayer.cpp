/*
 * Runs the cloud screen that covers a mode switch, and blocks touches while it is closed.
 * closeCloud and openCloud each read a cloud layout, start its timeline and swap it in under one
 * child tag, so one set of clouds shows at a time. The search animation is laid over closed clouds
 * and ends with the next switch. Its running character is built once per layer and also put in the
 * shared animation cache, where another screen may replace it.
 */
#include "UI/Transition/UITransitionLayer.h"

#include <cstdio>
#include <string>

#include "Widgets/WindowRegistry.h"
#include "engine/actions.h"
#include "engine/log.h"

namespace Game {

namespace {

// Reads a cloud layout whose root is of class W and runs its first timeline.
template <class W>
engine::Node* readCloud(const char* timeline) {
    engine::Node* root = readWindow(W::kLayout, CloudLayerLoader<W>::loader());
    // Checks that the root really is the expected cloud class. A null result is passed on to
    // replaceCloud, which then adds nothing.
    if (!dynamic_cast<W*>(root)) {
        engine::log("cloud transition: %s gives no %s", W::kLayout, W::kClassName);
        return nullptr;
    }
    engine::layout::TimelinePlayer* player = engine::layout::timelines(root);
    // A missing timeline is logged but does not fail the read: the clouds are still returned, just
    // not moving.
    if (!player || !player->run(timeline))
        engine::log("cloud transition: %s has no timeline %s", W::kLayout, timeline);
    return root;
}

}  // namespace

const engine::layout::Bindings<UICloudOpenLayer>& UICloudOpenLayer::bindings() {
    // Empty because the opening clouds have no node the code needs to reach.
    static const engine::layout::Bindings<UICloudOpenLayer> table;
    return table;
}

engine::Node* UICloudOpenLayer::initUICloudOpenLayer() { return readCloud<UICloudOpenLayer>(kOpen); }

const engine::layout::Bindings<UICloudCloseLayer>& UICloudCloseLayer::bindings() {
    static const auto table = engine::layout::Bindings<UICloudCloseLayer>().member(
        "animationSprite", &UICloudCloseLayer::animationSprite_);
    return table;
}

engine::Node* UICloudCloseLayer::initUICloudCloseLayer() { return readCloud<UICloudCloseLayer>(kClose); }

UITransitionLayer::~UITransitionLayer() {
    // Only our own entry: another screen's animation under the same name is not ours to drop.
    if (character_ && engine::animations().byName(kCharacterAnimation) == character_.get())
        engine::animations().remove(kCharacterAnimation);
}

bool UITransitionLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchMode(engine::ui::TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

// One swallowing registration: claiming while blocking keeps the touch from everything below.
void UITransitionLayer::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, kTouchPriority, true);
}

// Claims touches while closed. Once open it declines them, so they go on to what lies below.
bool UITransitionLayer::onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) { return blocking_; }

void UITransitionLayer::replaceCloud(engine::Node* cloud) {
    // The clouds that played the search are about to be removed, so the flag must not outlive
    // them.
    searching_ = false;
    removeChildByTag(kOldCloudTag, true);
    removeChildByTag(kCloudTag, true);
    if (cloud) addChild(cloud, 1, kCloudTag);
}

void UITransitionLayer::openCloud() {
    // Touches pass again as soon as the opening starts, not when its timeline ends.
    blocking_ = false;
    replaceCloud(UICloudOpenLayer::initUICloudOpenLayer());
}

void UITransitionLayer::closeCloud() {
    // Set apart from the loading, so touches stay blocked even if the closing layout cannot be
    // read.
    blocking_ = true;
    replaceCloud(UICloudCloseLayer::initUICloudCloseLayer());
}

void UITransitionLayer::playSearchAnimation() {
    // The opening clouds use the same tag, so the cast is what tells them apart: over open clouds
    // or none, nothing is played.
    auto* clouds = dynamic_cast<UICloudCloseLayer*>(childByTag(kCloudTag));
    if (!clouds) return;
    if (engine::layout::TimelinePlayer* player = engine::layout::timelines(clouds))
        player->run(UICloudCloseLayer::kSearch);
    searching_ = true;
    if (clouds->animationSprite()) playCharacterAnimation(clouds->animationSprite());
}

void UITransitionLayer::setCharacterAnimation() {
    // The frames are numbered from 1 to 10 and at 0.12 seconds each make a 1.2 second loop. Later
    // calls reuse the animation and just put it back in the cache; if creating it failed, the next
    // call tries again.
    if (!character_) {
        std::vector<std::string> names;
        for (int i = 1; i <= kCharacterFrames; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, kCharacterFrame, i);
            names.emplace_back(name);
        }
        character_.reset(engine::Animation::createWithFrameNames(names, kCharacterFrameDelay));
    }
    if (character_) engine::animations().add(character_.get(), kCharacterAnimation);
}

void UITransitionLayer::playCharacterAnimation(engine::Sprite* sprite) {
    // The cache may hold another screen's animation under the name: the runner shows its own.
    if (!character_ || engine::animations().byName(kCharacterAnimation) != character_.get())
        setCharacterAnimation();
    char first[64];
    std::snprintf(first, sizeof first, kCharacterFrame, 1);
    engine::Sprite* runner = engine::Sprite::createWithFrameName(first);
    // Either may be missing: the first frame's sprite or the animation. The search then goes on
    // without a character.
    if (!runner || !character_) {
        engine::log("cloud transition: no running character (%s)", first);
        return;
    }
    runner->setPosition(engine::Vec2(0, 0));
    sprite->addChild(runner);
    // Plays the layer's own animation rather than looking it up by name, so a later change in the
    // cache does not affect it.
    if (engine::Animate* run = engine::Animate::create(character_.get()))
        runner->runAction(engine::RepeatForever::create(run));
}

REGISTER_EFFECT(UICloudOpenLayer, "cloud-open", &UICloudOpenLayer::initUICloudOpenLayer,
                UICloudOpenLayer::kOpen);
REGISTER_EFFECT(UICloudCloseLayer, "cloud-close", &UICloudCloseLayer::initUICloudCloseLayer,
                UICloudCloseLayer::kClose, UICloudCloseLayer::kSearch);

}  // namespace Game
