// The animation timing of the model: how long each frame of each animation of each sheet lasts,
// in time units of 1/24 s, as the animation files give it, and how an animation steps through
// its frames. The loading fills it from the sheets; the views' players step with the same
// cursor over the same times, so what is shown is what the model counts, with or without views.
//
// PENDING: fire, re-arm and wind-up frames, the troop on a tower's top, the cannon's turn, the
// tesla bolt and the flyers' rise come with the battle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Game {

// The frame times of one sheet, per animation.
class SheetTiming {
public:
    SheetTiming() = default;
    // times[a] holds the times of animation a's frames.
    explicit SheetTiming(const std::vector<std::vector<uint8_t>>& times);

    int animationCount() const { return static_cast<int>(count_.size()); }
    // 0 for an animation out of range.
    int frameCount(int anim) const;
    // As the file gives it (0 is possible); 0 out of range.
    int frameTime(int anim, int frame) const;
    bool operator==(const SheetTiming&) const = default;

private:
    std::vector<uint32_t> first_;
    std::vector<uint8_t> count_;
    std::vector<uint8_t> times_;
};

// Where a playing animation is. A count of 1 plays once, 2 twice, 0 or less forever; the loop
// flag restarts it forever. The time reduction (haste) is taken off every frame's time.
struct AnimationCursor {
    const SheetTiming* timing = nullptr;
    int anim = -1;  // -1: none
    int frame = 0;
    int elapsed = 0;    // time units spent in the current frame
    int remaining = 1;  // passes still to play after this one; negative: forever
    bool over = true;
    bool loop = false;
    int reduction = 0;

    int frameCount() const { return timing && anim >= 0 ? timing->frameCount(anim) : 0; }
    // The current frame's time minus the reduction; 0 without animation.
    int duration() const;
    bool isOver() const { return anim < 0 || (remaining >= 0 && over); }

    // Starts `anim` with `count` passes; a running animation (not over) is left as it is.
    // True when it started.
    bool start(int anim, int count);
    // Frame modulo the frame count (0 without frames), elapsed 0. A negative frame is the
    // caller's failed check and is taken as 0.
    void setFrame(int frame);
    // Ends the animation: none, frame 0, not over.
    void reset();

    // Spends `units` time units. A frame whose duration is 0 or less ends at once; one reached
    // with such a duration lasts 1 unit and is reported to `onZeroDuration(anim, frame)`.
    template <class OnZeroDuration>
    void advance(int units, OnZeroDuration&& onZeroDuration);
};

// The timing of every sheet by its animation file name ("Barbarian_01.bin").
class AnimationTiming {
public:
    static AnimationTiming& instance();

    // Replaces what the name had; the entry's address stays, so cursors keep pointing at it.
    void setSheet(const std::string& name, SheetTiming timing);
    // Null for a name the loading did not give.
    const SheetTiming* sheet(const std::string& name) const;
    size_t sheetCount() const { return sheets_.size(); }
    // Only where no cursor points into it any more (tests).
    void clear() { sheets_.clear(); }

private:
    std::map<std::string, SheetTiming> sheets_;
};

template <class OnZeroDuration>
void AnimationCursor::advance(int units, OnZeroDuration&& onZeroDuration) {
    if (over || anim < 0) return;
    elapsed += units;
    // A duration below 0 ends the frame like 0 would; subtracting it would add time.
    int d = duration() < 0 ? 0 : duration();
    const int last = frameCount() - 1;
    while (elapsed >= d) {
        elapsed -= d;
        if (frame < last) {
            frame += 1;
        } else if (!loop) {
            if (remaining == 0) {
                over = true;
                return;
            }
            if (remaining > 0) remaining -= 1;
            frame = 0;
        } else {
            frame = 0;
        }
        d = duration();
        if (d <= 0) {
            onZeroDuration(anim, frame);
            d = 1;
        }
    }
}

}  // namespace Game
