// Frame animations: a list of sprite frames shown for a fixed delay each, the animation cache,
// and the Animate action that plays an animation on a sprite.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/ref.h"
#include "engine/sprite_frame.h"

namespace engine {

class Sprite;

class Animation : public RefCounted {
public:
    // `loops`: how many times the frames play per run of an Animate (at least 1).
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                             unsigned loops = 1);
    // Frames by their cache names; a name the cache lacks is skipped with a log line.
    static Animation* createWithFrameNames(const std::vector<std::string>& names, float delayPerFrame,
                                           unsigned loops = 1);

    void addFrame(SpriteFrame* frame);
    // False (logged, nothing added) when the cache has no such frame.
    bool addFrameWithName(const std::string& name);

    const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    void setDelayPerFrame(float d) { delay_ = d; }
    unsigned loops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops == 0 ? 1 : loops; }
    // Whether Animate shows the sprite's earlier frame again when it ends.
    bool restoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    // Frames x delay x loops, seconds.
    float duration() const;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

class AnimationCache {
public:
    void add(Animation* animation, const std::string& name);
    // Null when absent.
    Animation* byName(const std::string& name) const;
    void remove(const std::string& name);
    size_t size() const { return animations_.size(); }
    void purge() { animations_.clear(); }
    void reset() { purge(); }

private:
    std::map<std::string, RefPtr<Animation>> animations_;
};

// The process-wide animation cache.
AnimationCache& animations();

// Plays an animation on a sprite target: frame i shows from i x delay on; after the last loop
// the last frame stays, or the frame shown before the start comes back when restoring.
class Animate : public ActionInterval {
public:
    // Null (with a log line) without an animation. An animation of no frames gives an action
    // that changes nothing (logged), so what is sequenced after it still runs.
    static Animate* create(Animation* animation);
    // Overrides the animation's restore flag.
    static Animate* create(Animation* animation, bool restoreOriginalFrame);

    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const char* kind() const override { return "Animate"; }

    Animation* animation() const { return animation_.get(); }
    // Index of the frame shown last (-1 before the first update).
    int currentFrameIndex() const { return current_; }

private:
    bool initWithAnimation(Animation* animation, bool restore);

    RefPtr<Animation> animation_;
    bool restore_ = false;
    RefPtr<SpriteFrame> original_;
    Sprite* sprite_ = nullptr;
    int current_ = -1;
};

}  // namespace engine
