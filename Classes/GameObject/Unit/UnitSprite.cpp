/*
 * Turns what the model reports into what the player sees of a troop. A state and a facing become
 * an index into the sheet's animations, and the calls that choose by state end in
 * changeUnitAnimation, which compares the index with current_ to decide whether to start over.
 * Hit-point changes show the bar and start a timer that hides it again. A death drops the bar,
 * plays a sound and leaves remains on the opponent's village; onRemove then takes the view itself
 * away. initWithUnitTypeLevel must succeed first, as it supplies the sprite and type used by the
 * rest.
 */
#include "GameObject/Unit/UnitSprite.h"

#include "Asprite/AnimSprite.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Audio/AudioManager.h"
#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "DataManager/CharacterTable.h"
#include "GameObject/MapPorts.h"
#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "Misc/Singleton.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/GameServices.h"
#include "engine/actions.h"

namespace Game {

namespace {

constexpr float kHitWatchInterval = 0.1f;
constexpr int kHitWatchUnchangedTicks = 30;  // 3 s
constexpr float kBarLift = 10;
constexpr float kSparkScale = 3.5f;

// A direction outside 0..2 gives -1, which changeUnitAnimation takes as "stop", so a bad value
// never indexes past the row.
int rowIndex(const int (&row)[3], DirectionY y) { return y >= 0 && y <= 2 ? row[y] : -1; }

std::string sheetName(UnitType type, int level) {
    CharacterEntry* row = getCharacterEntry(type, level);
    return row ? std::string(row->Animation) : std::string();
}

}  // namespace

// The rows are indexed by the y-direction: walking with y = 2 gives kWalk[2] = 3.
int getUnitAnimationType(ActionState state, DirectionY y) {
    static const int kStand[3] = {8, 7, 6}, kWalk[3] = {5, 4, 3}, kAttack[3] = {2, 1, 0};
    switch (state) {
        case ACTION_STATE_IDLE:
        case ACTION_STATE_ATTACK_STANDBY:
        case ACTION_STATE_SHAKE_MOVE:
        case ACTION_STATE_STAND:
            return rowIndex(kStand, y);
        case ACTION_STATE_WALK:
            return rowIndex(kWalk, y);
        case ACTION_STATE_ATTACK:
            return rowIndex(kAttack, y);
        default:
            return -1;
    }
}

int getBuilderAnimationType(BuilderActionState state, DirectionY y) {
    // Jumping and working have no animation of their own for y = 1 and share that of y = 0.
    static const int kWalk[3] = {5, 4, 3}, kJump[3] = {8, 8, 6}, kWork[3] = {1, 1, 0};
    switch (state) {
        case BUILDER_STATE_WALK:
        case BUILDER_STATE_RUN:
            return rowIndex(kWalk, y);
        case BUILDER_STATE_JUMP:
            return rowIndex(kJump, y);
        case BUILDER_STATE_WORK:
            return rowIndex(kWork, y);
        default:
            return -1;
    }
}

int getFarmerAnimationType(FarmerActionState state, DirectionY y) {
    static const int kStand[3] = {8, 7, 6}, kWalk[3] = {2, 1, 0}, kWork[3] = {5, 4, 3};
    switch (state) {
        case FARMER_STATE_IDLE:
        case FARMER_STATE_STAND:
            return rowIndex(kStand, y);
        case FARMER_STATE_WALK:
            return rowIndex(kWalk, y);
        case FARMER_STATE_WORK:
            return rowIndex(kWork, y);
        default:
            return -1;
    }
}

bool UnitSprite::initWithUnitTypeLevel(UnitType type, int level) {
    if (type < kUnitBarbarian || type > kUnitFarmer) return false;
    type_ = type;
    if (!initFigure(GameEnginePlayerManager::getInstance()->addUnitAnimSpriteForInit(type, level),
                    baseScale_))
        return false;
    // Stored only after the sprite is there, so a failed init leaves the level as it was.
    level_ = level;
    return true;
}

void UnitSprite::addHitPointBar() {
    // A second call keeps the first bar.
    if (bar_) return;
    bar_ = UnitProcessBarLayer::create(kBarTypeUnitHitPoint);
    if (!GAME_CHECK_MSG(bar_, "addHitPointBar")) return;
    bar_->setAnchorPoint(engine::Vec2(0.5f, 0));
    const float back = bar_->getProcessBackNode() ? bar_->getProcessBackNode()->contentSize().height : 0;
    // Above the scaled figure: a frame 60 high and a back 6 high at scale 1 put the bar at 76.
    // Without a back node its height counts as 0.
    bar_->setPosition(engine::Vec2(0, (getFrameSize().height + back) * animScale_ + kBarLift));
    addChild(bar_, 2);
    bar_->setVisible(false);
}

// ---- level ----

void UnitSprite::onChangeLevel(int level, int previous) {
    // Levels above 6 show as 6. The previous level is also raised to at least 1, so that the sheet
    // lookup below gets a level in 1..6.
    level_ = std::min(level, kMaxShownLevel);
    previous = std::clamp(previous, 1, kMaxShownLevel);
    // Levels that share a sheet keep the running animation; only another sheet replaces the
    // sprite.
    if (sheetName(type_, level_) == sheetName(type_, previous)) return;
    replaceAnimation(GameEnginePlayerManager::getInstance()->addUnitAnimSpriteForInit(type_, level_),
                     animScale_);
}

// ---- hit points ----

void UnitSprite::onChangeHitPoint(int hp, int maxHp) {
    GAME_CHECK_MSG(hp >= 1, "hit points below 1");
    // One timer serves a whole run of hits. The first change starts it, later ones only update
    // currentHp_, which the next tick compares with lastSeenHp_.
    if (!watching_) {
        watching_ = true;
        lastSeenHp_ = hp;
        unchangedTicks_ = 0;
        schedule(
            "checkHitPointChange", [this](float dt) { checkHitPointChange(dt); }, kHitWatchInterval);
    }
    currentHp_ = hp;
    if (!bar_) return;
    bar_->setVisible(true);
    // Cut to whole percent: 2 of 3 shows 66, and 1 of 300 shows 0. With no maximum the bar keeps
    // its last value, which avoids a division by zero.
    if (maxHp > 0)
        bar_->updatePercent(static_cast<float>(static_cast<int>(static_cast<float>(hp) / maxHp * 100)));
}

void UnitSprite::checkHitPointChange(float) {
    // Counted before the comparison, so a change sets the count back to 0 and the bar hides on the
    // 30th unchanged tick after it. A hit and a heal that cancel out between two ticks count as no
    // change.
    ++unchangedTicks_;
    if (currentHp_ != lastSeenHp_) {
        lastSeenHp_ = currentHp_;
        unchangedTicks_ = 0;
    } else if (unchangedTicks_ >= kHitWatchUnchangedTicks) {
        hideHitPointBar();
    }
}

void UnitSprite::hideHitPointBar() {
    if (bar_) bar_->setVisible(false);
    // The timer and the flag go together: were watching_ left true, the next hit would start no
    // timer and the bar would stay up.
    unschedule("checkHitPointChange");
    watching_ = false;
    unchangedTicks_ = 0;
}

// ---- death and removal ----

void UnitSprite::onSacrifice(const engine::Vec2& p, UnitType type) {
    // Comes before the bar is dropped, because it also ends the timer.
    hideHitPointBar();
    if (bar_) {
        bar_->removeFromParentAndCleanup(true);
        bar_ = nullptr;
    }
    const AudioEffectIndex sound = AudioManager::getUnitDieAudio(type);
    // -1 stands for a kind without a death sound.
    if (sound != static_cast<AudioEffectIndex>(-1)) AudioManager::audioPlayEffect(sound);
    if (type != kUnitWallBreaker) placeRemains(p);
}

void UnitSprite::placeRemains(const engine::Vec2& p) {
    IBattleRemains* battle = serviceBattleRemains();
    // The death and ghost sprites go where the view stands, while the tombstone below goes by the
    // model's point p. Without a battle service the sprites are left out, but the tomb is still
    // marked.
    if (battle) {
        battle->loadDeathSprite(transformCCNodePosToMapPos(position()), zOrder());
        battle->loadUnitGhostSprite(transformCCNodePosToMapPos(position()), zOrder());
    }
    Village* opponent = Misc::Singleton<VillageManager>::Instance()->getOpponentVillage();
    if (!GAME_CHECK_MSG(opponent, "onSacrifice")) return;
    const Base::IntPoint2D small = transformMapPosToSmallTilePos(p);
    // Two small tiles make one tile each way: small tile (7, 4) lies on tile (3, 2).
    const Base::IntPoint2D tile(small.x / 2, small.y / 2);
    // A tile with a building gets neither a stone nor a tomb mark.
    if (opponent->hasBuilding(tile)) return;
    if (battle) battle->loadUnitTombStoneSprite(getMapPosOfRectCenter(tile, 1, 1));
    opponent->setTomb(tile, true);
    if (!opponent->isTombPlaced()) opponent->setTombPlaced(true);
}

void UnitSprite::onRemove() {
    // The bar is a child and goes with the others in removeFigure, so the pointer is cleared
    // first.
    bar_ = nullptr;
    removeFigure();
}

// ---- spells and effects ----

void UnitSprite::onJumpScale(float t) {
    const float s = baseScale_;
    // Waits, stretches to 1.3 of the height, squashes to 0.5, then returns to the base scale; the
    // width stays. With t = 0.4 the steps last 0.1, 0.1, 0.2 and 0.1 s.
    engine::Action* squash = engine::Sequence::create({
        engine::DelayTime::create(0.25f * t),
        engine::ScaleTo::create(0.25f * t, s, 1.3f * s),
        engine::ScaleTo::create(0.5f * t, s, 0.5f * s),
        engine::ScaleTo::create(0.25f * t, s, s),
    });
    squash->setTag(kTagJumpScale);
    runAction(squash);
}

void UnitSprite::onStopJumpScale() {
    if (!actionByTag(kTagJumpScale)) return;
    stopActionByTag(kTagJumpScale);
    // A stopped action leaves the scale it had reached, so the base scale is set again. Without a
    // running jump the function returned above and other scale effects are left alone.
    setScale(baseScale_);
}

void UnitSprite::onChangeUnitAnimationInCamp(UNIT_ANIM_TYPE type) {
    if (type != UNIT_ANIM_CAMP_IDLE && type != UNIT_ANIM_CAMP_TOUCHED) return;
    if (!anim_) return;
    anim_->SetAnim(type, 1, false);
    anim_->render();
    current_ = type;
}

void UnitSprite::onShowSparkAnimation() {
    showSpark(engine::Vec2(0, getFrameSize().height / 3), kSparkScale);
}

// ---- animation choice ----

void UnitSprite::changeAnimation(DirectionX x, DirectionY y, ActionState state) {
    state_ = state;
    changeUnitAnimation(getUnitAnimationType(state, y), isMirroredDirection(x), true);
}

void UnitSprite::playDefenceUnitAnimation(DirectionX x, DirectionY y, ActionState state) {
    // The facing is not stored: dirX_ and dirY_ keep what showState will use next.
    state_ = state;
    changeUnitAnimation(getUnitAnimationType(state, y), isMirroredDirection(x), false);
}

void UnitSprite::changeUnitAnimation(int index, bool mirrored, bool loop) {
    if (!anim_) return;
    const int dirx = mirrored ? 0 : 1;
    // Set before the early returns, so a turn shows even when the animation index stays the same.
    anim_->setTransformWithDirxForUnit(mirrored ? 1 : 0, dirx);
    if (index < 0) {
        // No animation for the state: the player stops on the frame it shows.
        if (anim_->getPlayer()) anim_->getPlayer()->stop();
        // Remembering -1 makes the next real index differ from current_, so the stopped player
        // starts again.
        current_ = index;
        return;
    }
    // Only looping requests are compared. A one-shot, such as a tower troop's attack asked for
    // twice with index 2, falls through and plays from SetAnim each time.
    if (index == current_ && loop) {
        if (!mirrored) return;
        anim_->SetAnim(index, 1, true);
        anim_->render();
        return;
    }
    anim_->SetAnim(index, 1, loop);
    anim_->render();
    current_ = index;
}

// ---- the rest ----

void UnitSprite::showWithShadow(bool visible) {
    // A view already shown returns before the shadow is touched; hiding always reaches both.
    if (visible && isVisible()) return;
    setVisible(visible);
    if (shadow_) shadow_->setVisible(visible);
}

void UnitSprite::setUnitAnimScale(float s) {
    // Kept even when there is no sprite, since the bar's height and a replaced sheet use it.
    animScale_ = s;
    if (anim_ && anim_->getBatchNode()) anim_->getBatchNode()->setScale(s);
}

void UnitSprite::onSetTowerUnitScale(float s) {
    // Works on the batch alone: animScale_ stays, and the base scale is multiplied in, so 2 on a
    // base of 0.5 draws at 1.
    if (anim_ && anim_->getBatchNode()) anim_->getBatchNode()->setScale(s * baseScale_);
}

}  // namespace Game
