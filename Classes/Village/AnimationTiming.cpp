#include "Village/AnimationTiming.h"

#include <set>
#include <utility>

#include "engine/log.h"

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

void AnimationCursor::restartOnNewSheet(const SheetTiming* before) {
    if (timing == before) return;
    const int playing = anim;
    reset();
    start(playing, 1);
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

namespace {

struct TroopFrames {
    UnitType type;
    AttackFrames frames;
};
// The frames the troop views strike and re-arm on.
constexpr TroopFrames kTroopFrames[] = {
    {kUnitBarbarian, {2, 3, -1}}, {kUnitArcher, {3, 0, -1}}, {kUnitGiant, {2, 3, -1}},
    {kUnitWizard, {4, 0, -1}},    {kUnitHealer, {5, 6, -1}}, {kUnitTolvak, {3, 4, -1}},
    {kUnitDragon, {4, 5, -1}},
};

struct HeroFrames {
    HeroType type;
    AttackFrames frames;
};
// The frames the hero views strike, re-arm and ready on.
constexpr HeroFrames kHeroFrames[] = {
    {kHeroPavoLoSet, {5, 6, 2}}, {kHeroNeBoDar, {7, 8, 1}}, {kHeroDoRuVen, {7, 0, -1}},
    {kHeroKoTaMir, {4, 5, -1}},  {kHeroFenTor, {5, 6, 2}},
};

// Directions from `from` to `to` (both included) stepping by `by` (+1 or -1).
void appendRun(std::vector<int>& plan, int from, int to, int by) {
    for (int d = from;; d += by) {
        plan.push_back(d);
        if (d == to) break;
    }
}

}  // namespace

AttackFrames AnimationTiming::troopFrames(UnitType type) {
    for (const TroopFrames& t : kTroopFrames)
        if (t.type == type) return t.frames;
    return {};
}

AttackFrames AnimationTiming::heroFrames(HeroType type) {
    for (const HeroFrames& h : kHeroFrames)
        if (h.type == type) return h.frames;
    return {};
}

TowerTop AnimationTiming::towerTop(BuildingType type) {
    // The tower re-arms when the animation is over, not on the troop's re-arm frame.
    auto top = [](UnitType unit) { return TowerTop{unit, {troopFrames(unit).fire, -1, -1}}; };
    if (type == kBuildingArcherTower) return top(kUnitArcher);
    if (type == kBuildingWizardTower) return top(kUnitWizard);
    return {};
}

const SheetTiming* AnimationTiming::strikeTiming(const std::string& name, const AttackFrames& frames,
                                                 const std::array<int, 3>& attackAnims, int maxReduction,
                                                 const char* who, int kind) {
    const SheetTiming* timing = instance().sheet(name);
    if (!frames.strikesOnFrames()) return timing;
    for (int anim : attackAnims) {
        for (int reduction = 0; timing && reduction <= maxReduction; ++reduction) {
            // One frame the sheet cannot reach drops the timing: the rest are not asked.
            for (int frame : {frames.fire, frames.rearm, frames.windUp}) {
                if (frame >= 0 && ticksUntilFrame(*timing, anim, frame, reduction) < 0) {
                    timing = nullptr;
                    break;
                }
            }
        }
    }
    if (!timing) {
        // Once per kind: a whole army of it, or every level, would say the same.
        static std::set<std::pair<std::string, int>> told;
        if (told.emplace(who, kind).second)
            engine::log(
                "%s %d: the sheet \"%s\" gives no timing of its attack frames; it strikes on its "
                "attack interval\n",
                who, kind, name.c_str());
    }
    return timing;
}

int AnimationTiming::ticksUntilFrame(const SheetTiming& sheet, int anim, int frame, int reduction) {
    if (frame < 0 || frame >= sheet.frameCount(anim)) return -1;
    // Stepped with the cursor itself, so the answer is what a playing animation shows.
    AnimationCursor c;
    c.timing = &sheet;
    c.reduction = reduction;
    c.start(anim, 1);
    int ticks = 0;
    while (c.frame != frame && !c.isOver()) {
        c.advance(1, [](int, int) {});
        ++ticks;
    }
    return c.frame == frame ? ticks : -1;
}

int AnimationTiming::passTicks(const SheetTiming& sheet, int anim, int reduction) {
    if (sheet.frameCount(anim) == 0) return 0;
    // The ticks between the first and the second return to the start of a cursor playing three
    // passes: what an attack repeated over and over takes (a frame of time 0 shows, yet takes
    // no time from the pass).
    AnimationCursor c;
    c.timing = &sheet;
    c.reduction = reduction;
    c.start(anim, 3);
    int ticks = 0;
    int first = -1;
    int second = -1;
    while (second < 0) {
        c.advance(1, [](int, int) {});
        ++ticks;
        if (first < 0 && (c.remaining < 2 || c.isOver())) first = ticks;
        if (c.remaining < 1 || c.isOver()) second = ticks;
    }
    return second - first;
}

int AnimationTiming::cannonDirection(float degrees) {
    return static_cast<int>(degrees / 15) + (degrees < 90 ? 1 : 0);
}

std::vector<int> AnimationTiming::cannonTurnPlan(int current, int target, bool attack) {
    std::vector<int> plan;
    cannonTurnPlan(current, target, attack, plan);
    return plan;
}

void AnimationTiming::cannonTurnPlan(int current, int target, bool attack, std::vector<int>& plan) {
    const int c = current;
    const int t = target;
    plan.clear();
    if (c < 0 || c >= kCannonDirections || t < 0 || t >= kCannonDirections) {
        engine::log("cannon turn from %d to %d: no such direction\n", c, t);
        return;
    }
    if (c < t && t - c < 12) {
        appendRun(plan, attack ? c + 1 : c, t, 1);
    } else if (c < t) {
        // Down through the wrap-around, passing from 1 to 23 without showing 0.
        if (c >= 1) appendRun(plan, c, 1, -1);
        appendRun(plan, 23, t, -1);
    } else if (c - t < 12) {
        if (!attack) {
            appendRun(plan, c, t, -1);
        } else if (c != t) {
            appendRun(plan, c - 1, t, -1);
        }
    } else {
        appendRun(plan, c, 23, 1);
        if (t > 0) {
            appendRun(plan, 0, t - 1, 1);
        } else if (!attack) {
            plan.push_back(0);
        }
    }
}

}  // namespace Game
