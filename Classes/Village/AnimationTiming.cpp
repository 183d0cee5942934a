#include "Village/AnimationTiming.h"

#include <utility>

namespace Game {

SheetTiming::SheetTiming(const std::vector<std::vector<uint8_t>>& times) {
    for (const auto& frames : times) {
        first_.push_back(static_cast<uint32_t>(times_.size()));
        count_.push_back(static_cast<uint8_t>(frames.size()));
        times_.insert(times_.end(), frames.begin(), frames.end());
    }
}

int SheetTiming::frameCount(int anim) const {
    return anim >= 0 && anim < animationCount() ? count_[static_cast<size_t>(anim)] : 0;
}

int SheetTiming::frameTime(int anim, int frame) const {
    if (frame < 0 || frame >= frameCount(anim)) return 0;
    return times_[first_[static_cast<size_t>(anim)] + static_cast<size_t>(frame)];
}

int AnimationCursor::duration() const {
    if (anim < 0 || !timing) return 0;
    return timing->frameTime(anim, frame) - reduction;
}

bool AnimationCursor::start(int newAnim, int count) {
    if (!over && newAnim == anim) return false;
    anim = newAnim;
    setFrame(0);
    remaining = count - 1;
    over = false;
    return true;
}

void AnimationCursor::setFrame(int f) {
    const int n = frameCount();
    frame = n > 0 && f > 0 ? f % n : 0;
    elapsed = 0;
}

void AnimationCursor::reset() {
    over = false;
    remaining = 0;
    anim = -1;
    frame = 0;
    elapsed = 0;
}

AnimationTiming& AnimationTiming::instance() {
    static AnimationTiming timing;
    return timing;
}

void AnimationTiming::setSheet(const std::string& name, SheetTiming timing) {
    sheets_[name] = std::move(timing);
}

const SheetTiming* AnimationTiming::sheet(const std::string& name) const {
    auto it = sheets_.find(name);
    return it == sheets_.end() ? nullptr : &it->second;
}

}  // namespace Game
