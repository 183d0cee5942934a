// The animation timing of the model: how long each frame of each animation of each sheet lasts,
// in time units of 1/24 s, as the animation files give it, and how an animation steps through
// its frames. The loading fills it from the sheets; the views' players step with the same
// cursor over the same times, so what is shown is what the model counts, with or without views.
// It also holds the frames strikes are timed by (fire, re-arm, wind-up), the troop on a tower's
// top, the cannon's barrel turn, the tesla bolt and a flyer's rise, all counted on the battle
// clock's animation tick (one time unit), so battles play out the same headless.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Base/GameTypes.h"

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
    // After a level change: when the timing is not `before` (another sheet), the same
    // animation plays again from its start.
    void restartOnNewSheet(const SheetTiming* before);

    // Spends `units` time units. A frame whose duration is 0 or less ends at once; one reached
    // with such a duration lasts 1 unit and is reported to `onZeroDuration(anim, frame)`.
    template <class OnZeroDuration>
    void advance(int units, OnZeroDuration&& onZeroDuration);
};

// The frames of an attack animation that time a strike, as the views show them; -1: none.
struct AttackFrames {
    int fire = -1;    // the strike or shot leaves when this frame shows
    int rearm = -1;   // the next strike is armed when this frame shows
    int windUp = -1;  // a hero readies its attack when this frame shows
    bool strikesOnFrames() const { return fire >= 0; }
    bool operator==(const AttackFrames&) const = default;
};

// The troop a tower carries on its top: the tower fires on the troop's fire frame and re-arms
// when the troop's attack animation is over. No troop (type 0) for other buildings.
struct TowerTop {
    UnitType unit = UnitType{};
    AttackFrames frames;
    bool operator==(const TowerTop&) const = default;
};

// The timing of every sheet by its animation file name ("Barbarian_01.bin").
class AnimationTiming {
public:
    static constexpr int kUnitsPerSecond = 24;
    // A flyer searches for targets once its rise of 0.3 s is over.
    static constexpr int kRiseMilliseconds = 300;
    // The tesla bolt: 3 frames of 0.1 s; its damage lands when the last one is over.
    static constexpr int kTeslaBoltFrames = 3;
    static constexpr int kTeslaBoltFrameMilliseconds = 100;
    // The cannon's barrel: 24 directions of 15 degrees, animations 0..23; the shot in direction
    // d is animation d + 24. Idle it turns one direction per animation tick, aiming one per
    // 0.025 s: in master ticks of the battle clock (1/120 s).
    static constexpr int kCannonDirections = 24;
    static constexpr int kCannonIdleTurnTicks = 5;
    static constexpr int kCannonAttackTurnTicks = 3;

    static AnimationTiming& instance();

    // Animation ticks until a span of `milliseconds` is over: the first tick at or after it.
    static constexpr int ticksFor(int milliseconds) {
        return milliseconds <= 0 ? 0 : (milliseconds * kUnitsPerSecond + 999) / 1000;
    }
    static constexpr int riseTicks() { return ticksFor(kRiseMilliseconds); }
    static constexpr int teslaBoltTicks() { return ticksFor(kTeslaBoltFrames * kTeslaBoltFrameMilliseconds); }

    // Frames by kind; none for a kind that strikes without them (goblins, wall breakers,
    // balloons, builders, farmers) or an unknown one.
    static AttackFrames troopFrames(UnitType type);
    static AttackFrames heroFrames(HeroType type);
    static TowerTop towerTop(BuildingType type);
    // The timing the loading gave the sheet `name` (null: none), kept only when each of the
    // attack animations `attackAnims` shows every frame of `frames` at the time reductions 0 to
    // `maxReduction`. A kind that strikes on its frames and gets null strikes on its attack
    // interval, which is logged once per `who` and kind.
    static const SheetTiming* strikeTiming(const std::string& name, const AttackFrames& frames,
                                           const std::array<int, 3>& attackAnims, int maxReduction,
                                           const char* who, int kind);

    // Animation ticks from the start of `anim` until `frame` shows, as the cursor steps with
    // `reduction`; 0 for frame 0, -1 for a frame or animation the sheet lacks or a frame the
    // cursor steps over (zero times).
    static int ticksUntilFrame(const SheetTiming& sheet, int anim, int frame, int reduction = 0);
    // Animation ticks of one pass of `anim` played over and over (an attack's strike period),
    // as the cursor steps with `reduction`; 0 without frames.
    static int passTicks(const SheetTiming& sheet, int anim, int reduction = 0);

    // The direction the barrel aims at for an angle in degrees (0 <= a < 360).
    static int cannonDirection(float degrees);
    // The directions the barrel shows in turn from `current` to `target`, idle or aiming; the
    // shorter way round (12 apart goes through the wrap-around). Empty, with a log line, for a
    // direction outside 0..23.
    static std::vector<int> cannonTurnPlan(int current, int target, bool attack);
    // The same into `plan` (cleared first), which keeps its storage from turn to turn.
    static void cannonTurnPlan(int current, int target, bool attack, std::vector<int>& plan);
    static int cannonShotAnimation(int direction) { return direction + kCannonDirections; }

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
