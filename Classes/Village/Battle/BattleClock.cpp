#include "Village/Battle/BattleClock.h"

#include <cmath>

#include "engine/log.h"

namespace Game {

namespace {

constexpr double kTickSeconds = 1.0 / BattleClock::kTicksPerSecond;
// Frame times are floats (1/144 s is not exact): a tick that falls short by less than this is
// taken as complete, so 144 frames of 1/144 s make exactly 120 ticks, like 60 of 1/60 s.
constexpr double kSnapSeconds = kTickSeconds / 64;

}  // namespace

void BattleClock::start(BattleSteps* steps) {
    steps_ = steps;
    ticks_ = 0;
    pending_ = 0;
}

void BattleClock::stop() {
    steps_ = nullptr;
    pending_ = 0;
}

void BattleClock::restart() { ticks_ = inTick_ ? kUnitTicks : 0; }

int BattleClock::feed(float seconds) {
    if (!isRunning()) return 0;
    if (!std::isfinite(seconds) || seconds < 0) {
        engine::log("battle clock: frame time %f ignored\n", static_cast<double>(seconds));
        return 0;
    }
    pending_ += seconds;
    const double due = std::floor((pending_ + kSnapSeconds) / kTickSeconds);
    int count = due > kMaxTicksPerFeed ? kMaxTicksPerFeed : static_cast<int>(due);
    if (due > kMaxTicksPerFeed) {
        engine::log("battle clock: a frame of %.3f s runs %d ticks, the rest is dropped\n", pending_, count);
        pending_ = 0;
    } else {
        pending_ -= count * kTickSeconds;
    }
    int ran = 0;
    while (ran < count && isRunning()) {
        runTick();
        ++ran;
    }
    return ran;
}

void BattleClock::tick(int count) {
    for (int i = 0; i < count && isRunning(); ++i) runTick();
}

void BattleClock::runTick() {
    // The frame step may restart the clock (the battle stage began): the rest of the tick runs
    // in the new phase. A step may stop it (the battle ended): nothing after a stop runs.
    uint64_t t = ++ticks_;
    inTick_ = true;
    if (t % kUnitTicks == 0) {
        if (steps_) steps_->updateBattleFrame();
        t = ticks_;
        if (steps_ && steps_->getBattleBegan()) steps_->updateDefensiveHeroState(kUnitDt);
        if (steps_) steps_->updateOffenceUnitState(kUnitDt);
        if (steps_) steps_->updateOffenceHeroState(kUnitDt);
    }
    if (t % kDefenceTicks == 0 && steps_) steps_->updateDefenceBuildingState(kDefenceDt);
    if (t % kProjectileTicks == 0 && steps_) steps_->updateProjectileState(kProjectileDt);
    if (t % kAnimationTicks == 0 && steps_) steps_->updateAnimationState();
    inTick_ = false;
}

}  // namespace Game
