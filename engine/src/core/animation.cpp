/*
 * Plays lists of sprite frames as timed actions. An Animation holds the frames, the delay per
 * frame and the loop count; a cache shares animations by name, and an Animate runs one on a
 * sprite. Starting an Animate finds the sprite and, if asked, remembers the frame it shows;
 * updates turn progress into a frame index, and stopping puts the remembered frame back. Frames
 * and loops are read from the shared Animation at each update, but the duration is taken once at
 * initialisation.
 */
#include "engine/animation.h"

#include <cmath>

#include "engine/log.h"
#include "engine/sprite.h"

namespace engine {

namespace {
constexpr const char* kTag = "animation";
}

// --- Animation ---

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops) {
    auto* a = new Animation();
    for (SpriteFrame* f : frames)
        if (f) a->frames_.emplace_back(f);
    a->delay_ = delayPerFrame < 0 ? 0 : delayPerFrame;
    a->setLoops(loops);
    return manage(a);
}

Animation* Animation::createWithFrameNames(const std::vector<std::string>& names, float delayPerFrame,
                                           unsigned loops) {
    // Starts empty so that each name goes through addFrameWithName; unknown names are skipped,
    // which makes the animation shorter by one delay per loop for each.
    Animation* a = create({}, delayPerFrame, loops);
    for (const auto& name : names) a->addFrameWithName(name);
    return a;
}

void Animation::addFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

bool Animation::addFrameWithName(const std::string& name) {
    SpriteFrame* f = spriteFrames().frameByName(name);
    if (!f) {
        logTagged(LogLevel::Warn, kTag, "animation frame %s not found; skipped", name.c_str());
        return false;
    }
    addFrame(f);
    return true;
}

// Covers all loops: 4 frames at 0.1 s with 2 loops last 0.8 s.
float Animation::duration() const {
    return static_cast<float>(frames_.size()) * delay_ * static_cast<float>(loops_);
}

// --- AnimationCache ---

void AnimationCache::add(Animation* animation, const std::string& name) {
    if (!animation || name.empty()) return;
    animations_[name] = animation;
}

Animation* AnimationCache::byName(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::remove(const std::string& name) { animations_.erase(name); }

AnimationCache& animations() {
    static AnimationCache instance;
    return instance;
}

// --- Animate ---

Animate* Animate::create(Animation* animation) {
    return create(animation, animation ? animation->restoreOriginalFrame() : false);
}

Animate* Animate::create(Animation* animation, bool restoreOriginalFrame) {
    auto* a = new Animate();
    if (!a->initWithAnimation(animation, restoreOriginalFrame)) {
        // The object has not been passed to manage yet, so it is deleted directly.
        delete a;
        return nullptr;
    }
    return manage(a);
}

bool Animate::initWithAnimation(Animation* animation, bool restore) {
    if (!animation) {
        logTagged(LogLevel::Error, kTag, "Animate: no animation");
        return false;
    }
    // Frames may all be missing from the cache: the action then changes nothing, but a sequence
    // around it still goes on.
    if (animation->frames().empty()) logTagged(LogLevel::Warn, kTag, "Animate: the animation has no frames");
    animation_ = animation;
    restore_ = restore;
    return initWithDuration(animation->duration());
}

Animate* Animate::clone() const {
    // The copy shares the same Animation but works out its duration afresh.
    Animate* a = create(animation_.get(), restore_);
    if (a) cloneBase(a, *this);
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_) logTagged(LogLevel::Error, kTag, "Animate: the target is not a sprite");
    original_.reset();
    if (sprite_ && restore_) original_ = sprite_->displayFrame();
    // No frame has index -1, so the first update always sets a frame.
    current_ = -1;
}

void Animate::update(float t) {
    const auto& frames = animation_->frames();
    const size_t n = frames.size();
    if (!sprite_ || n == 0) return;
    // With 4 frames and 2 loops total is 8: t = 0.625 gives k = 5, and 5 % 4 shows frame 1. The
    // tiny amount added to pos keeps a t that rounding left just under a boundary from showing the
    // previous frame.
    const size_t total = n * animation_->loops();
    // Frame k of the whole run starts at k / total; t = 1 shows the last frame.
    double pos = static_cast<double>(t) * static_cast<double>(total) + 1e-6;
    size_t k = 0;  // also for NaN from a strange easing
    if (pos >= static_cast<double>(total))
        k = total - 1;
    else if (pos > 0)
        k = static_cast<size_t>(std::floor(pos));
    int index = static_cast<int>(k % n);
    if (index != current_) {
        current_ = index;
        sprite_->setDisplayFrame(frames[static_cast<size_t>(index)].get());
    }
}

void Animate::stop() {
    // Must come before the two resets below, which drop the sprite and the remembered frame.
    if (sprite_ && restore_ && original_) sprite_->setDisplayFrame(original_.get());
    sprite_ = nullptr;
    original_.reset();
    ActionInterval::stop();
}

}  // namespace engine
