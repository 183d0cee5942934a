/*
 * Drives the animations of the defence buildings: the cannon's turns and shots, the troops
 * standing on archer and wizard towers, the mortar's shots and the x-bow's glow. An idle cannon
 * alternates two timers, one planning a turn and one playing a direction per tick, and both work
 * on the same stored plan and cursor. In an attack the idle timers stop first, then the cannon
 * either plans a turn or fires at once. The towers share one template that forwards calls to their
 * troop and does nothing when there is none.
 */
#include "GameObject/Building/DefenceBuildingSprites.h"

#include <cmath>

#include "Asprite/AnimSprite.h"
#include "Asprite/GameEnginePlayer.h"
#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Misc/UnitRemains.h"
#include "GameObject/ParticleUtil.h"
#include "GameObject/Unit/UnitKinds.h"
#include "Misc/Singleton.h"
#include "Village/Building/Building.h"
#include "Village/CosmeticRandom.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/GameServices.h"
#include "engine/director.h"
#include "engine/fx/particle_system.h"
#include "engine/log.h"
#include "engine/scheduler.h"

namespace Game {

namespace {

// Keys made once: a cannon switches between these timers every few seconds.
const engine::ScheduleKey kIdleKey = "planCannonRotationAnimArrayInIdle";
const engine::ScheduleKey kTurnKey = "playCannonRotationAnimation";

// A turn's directions, kept between turns (the sprite copies them). Made with the program, with
// more room than any turn: no turn allocates, the first one included.
std::vector<int> cannonPlan = [] {
    std::vector<int> p;
    p.reserve(64);
    return p;
}();

// Every cannon shares this buffer, so the returned reference holds only until the next call;
// setPlan copies it at once.
std::vector<int>& turnPlan(int current, int target, bool attack) {
    AnimationTiming::cannonTurnPlan(current, target, attack, cannonPlan);
    return cannonPlan;
}

engine::Scheduler& scheduler() { return engine::Director::instance().scheduler(); }

// Non-null only while the opponent's village is the one in the scene, which is how a cannon tells
// attack from idling.
Village* opponentInScene() {
    Village* inScene = serviceVillageInScene();
    Village* opponent = Misc::Singleton<VillageManager>::Instance()->getOpponentVillage();
    return inScene && inScene == opponent ? opponent : nullptr;
}

}  // namespace

// ---- cannon ----

CannonSprite::~CannonSprite() { stopSteps(); }

void CannonSprite::setCannonRotateAngle(float degrees) {
    // From here on a finished turn leads to a shot instead of the next idle wait.
    isAttack_ = true;
    // A target level to the right comes as a full turn: the direction of 0 degrees, as the
    // model aims, not a 25th one the sheet lacks.
    degrees = std::fmod(degrees, 360.0f);
    // std::fmod keeps the sign of its first argument: -90 stays -90 and becomes 270 here, while
    // 360 has already become 0.
    if (degrees < 0) degrees += 360.0f;
    target_ = AnimationTiming::cannonDirection(degrees);
}

void CannonSprite::playCannonAnimation() {
    // The node is made once and serves as the target the cannon's timers are keyed on, so
    // stopSteps can drop them all without touching timers kept on other targets.
    if (!scheduling_) scheduling_ = engine::RefPtr<engine::Node>(engine::Node::create());
    if (opponentInScene())
        playCannonAttackAnimation();
    else
        playCannonIdleAnimation();
}

void CannonSprite::playCannonIdleAnimation() {
    if (!scheduling_) return;
    scheduler().schedule(
        scheduling_.get(), kIdleKey, [this](float dt) { planCannonRotationAnimArrayInIdle(dt); },
        kIdleInterval);
}

void CannonSprite::planCannonRotationAnimArrayInIdle(float) {
    // A look-around of its own: never the battle's generator.
    target_ = static_cast<int>(cosmeticRandom().fraction() * 23);
    // The draw above is cut to a whole number: a fraction of 0.5 gives 11.5 and so direction 11.
    setPlan(turnPlan(current_, target_, false));
    if (!scheduling_) return;
    // The next timer goes in before this one leaves, so the scheduler keeps the target's state.
    scheduler().schedule(
        scheduling_.get(), kTurnKey, [this](float dt) { playCannonRotationAnimation(dt); },
        kIdleTurnInterval);
    // The idle wait thus runs once per look-around; playCannonRotationAnimation starts it again
    // when the turn is over.
    scheduler().unschedule(scheduling_.get(), kIdleKey);
}

void CannonSprite::playCannonAttackAnimation() {
    // A look-around still running would otherwise step through the attack's plan, as both use the
    // same cursor.
    stopSteps();
    Village* opponent = opponentInScene();
    // The id is looked up in the opponent's village only. If there is none, or it lacks the
    // building, the cannon stays still with its timers stopped.
    Building* model = opponent ? opponent->getBuilding(static_cast<uint16_t>(getBuildingId())) : nullptr;
    if (!model) return;
    // A model without a target at this moment leaves the earlier enemy_ in place.
    if (ITargetObject* enemy = model->getEnemyObject()) enemy_ = enemy;
    // A cannon already facing its target fires at once, except at direction 0, which goes through
    // a plan even then.
    if (target_ != current_ || target_ == 0)
        planCannonRotationAnimArrayInAttack();
    else
        playCannonFireAnimation();
}

// Unlike the idle turn this puts no timer in the scheduler; attackTurning_ marks the turn as under
// way until its last step has been passed or stopSteps clears it.
void CannonSprite::planCannonRotationAnimArrayInAttack() {
    setPlan(turnPlan(current_, target_, true));
    attackTurning_ = true;
}

// Each call shows one direction, and the call after the last one ends the turn: with a plan of
// three, calls one to three show them and the fourth resets the plan and picks the shot or the
// idle wait.
void CannonSprite::playCannonRotationAnimation(float) {
    if (cursor_ < length_) {
        const int d = plan_[static_cast<size_t>(cursor_)];
        GAME_CHECK_MSG(d <= 23, "invalide animation");
        changeBuildingAnimationWithIndex(d, false);
        current_ = d;
        ++cursor_;
        return;
    }
    resetRotationData();
    attackTurning_ = false;
    if (!isAttack_) playCannonIdleAnimation();  // before the turn's timer leaves, as above
    if (scheduling_) scheduler().unschedule(scheduling_.get(), kTurnKey);
    if (isAttack_) playCannonFireAnimation();
}

void CannonSprite::playCannonFireAnimation() {
    pauseAnimation();
    current_ = target_;
    // Shots lie kDirections above the matching standing animations, so direction 5 fires with
    // animation 5 + kDirections.
    const int shot = target_ + kDirections;
    GAME_CHECK_MSG(shot <= 47, "caculate wrong cannon attack animation id");
    changeBuildingAnimationWithIndex(shot, false);
}

bool CannonSprite::isIdleScheduled() const {
    return scheduling_ && scheduler().isScheduled(scheduling_.get(), kIdleKey);
}

bool CannonSprite::isIdleTurnScheduled() const {
    return scheduling_ && scheduler().isScheduled(scheduling_.get(), kTurnKey);
}

// Keeps at most kDirections steps and drops the rest. Unused places are 0, which is also a valid
// direction, so only length_ tells where the plan ends.
void CannonSprite::setPlan(const std::vector<int>& plan) {
    plan_.fill(0);
    length_ = 0;
    for (int d : plan) {
        if (length_ == kDirections) break;
        plan_[static_cast<size_t>(length_++)] = d;
    }
    cursor_ = 0;
}

// Takes the plan's last direction as reached even when the turn was cut short: a plan of 3, 4, 5
// stopped after 3 leaves current_ at 5. An empty plan leaves current_ alone.
void CannonSprite::resetRotationData() {
    if (length_ > 0) current_ = plan_[static_cast<size_t>(length_ - 1)];
    cursor_ = 0;
    plan_.fill(0);
    length_ = 0;
}

// The timers capture `this`, so the destructor has to come through here. The plan itself stays;
// callers that want it gone also call resetRotationData.
void CannonSprite::stopSteps() {
    if (scheduling_) scheduler().unscheduleAll(scheduling_.get());
    attackTurning_ = false;
}

void CannonSprite::onBuildingDestroyed() {
    // Left running, the timers would go on changing the animation after the base class has shown
    // the destruction.
    stopSteps();
    resetRotationData();
    BuildingSprite::onBuildingDestroyed();
}

void CannonSprite::onChangGameMode() {
    stopSteps();
    resetRotationData();
    BuildingSprite::onChangGameMode();
}

// ---- the troop on top ----

int TowerUnitOnTop::unitLevelOf(BuildingType tower, int towerLevel) {
    const BuildingEntry* row = findBuilding(static_cast<uint32_t>(tower), static_cast<uint8_t>(towerLevel));
    const int level = row ? static_cast<int>(row->UnitOnTopLevel) : 0;
    // A tower without its troop would never fire: a bad row still gets a level 1 troop.
    if (!GAME_CHECK_MSG(level >= 1, "some wrong in building.csv")) return 1;
    return level;
}

void TowerUnitOnTop::placeUnit(BuildingSprite& tower, UnitSprite* unit, engine::Vec2 at) {
    unit_ = unit;
    // A tower whose troop could not be made stays without one; the methods that use unit_ test it
    // for null.
    if (!unit_) return;
    unit_->setPosition(at);
    unit_->setUnitAnimScale(kUnitAnimScale);
    tower.addChild(unit_, kZUnit, kTagUnit);
    // The shadow is a child of the troop at z -1, so it is drawn beneath the troop and follows its
    // position and scale.
    if (UnitShadowSprite* shadow = GameObjectManager::getInstance()->createUnitShadow()) {
        unit_->setShadow(shadow);
        shadow->setPosition(engine::Vec2(0, 0));
        shadow->setScale(kShadowScale);
        unit_->addChild(shadow, -1);
    }
}

void TowerUnitOnTop::setUnitVisible(bool visible) {
    if (!unit_ || unit_->isVisible() == visible) return;
    unit_->setVisible(visible);
    if (OnMapSprite* shadow = unit_->getShadow()) shadow->setVisible(visible);
}

namespace {

template <class Tower>
Tower* makeTower(int level) {
    // The order matters: the level goes in before init, and the troop comes last because its level
    // is read from towerLevel_ and its place from the frame rect. Until engine::manage takes the
    // view, a failed init has to delete it here.
    auto* view = new Tower();
    view->setTowerLevel(level);
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->setBuildingType(Tower::kType);
    view->setBuildingLevel(level);
    view->createBuildingAnimation(Tower::kType, level);
    view->onSetUnitSpriteOnTop();
    return engine::manage(view);
}

}  // namespace

template <BuildingType Type>
void TowerWithUnitSprite<Type>::onSetUnitSpriteOnTop() {
    initUnitSprite();
    this->onSetUnitDirectionAndStateOnTop(DIRECTION_X_RIGHT, DIRECTION_Y_DOWN);
}

template <BuildingType Type>
void TowerWithUnitSprite<Type>::changeUnitLevel(int level, int previous) {
    if (unit_) unit_->onChangeLevel(level, previous);
}

template <BuildingType Type>
void TowerWithUnitSprite<Type>::onResetUnitOnTop() {
    if (unit_) unit_->onChangeState(DIRECTION_X_RIGHT, DIRECTION_Y_DOWN, ACTION_STATE_STAND);
}

template <BuildingType Type>
void TowerWithUnitSprite<Type>::onSetUnitDirectionAndAttackOnTop(DirectionX x, DirectionY y) {
    if (unit_) unit_->playDefenceUnitAnimation(x, y, ACTION_STATE_ATTACK);
}

// False without a troop, so such a tower never reports a moment to fire.
template <BuildingType Type>
bool TowerWithUnitSprite<Type>::onCheckUnitCanFireOnTop() {
    return unit_ && unit_->isPlayingFireProjectileAnimFrame();
}

template <BuildingType Type>
bool TowerWithUnitSprite<Type>::onCheckUnitFireFinishOnTop() {
    return unit_ && unit_->isUnitAnimOver();
}

template <BuildingType Type>
void TowerWithUnitSprite<Type>::onSetUnitScaleOnTop(float scale) {
    if (unit_) unit_->setScale(scale);
}

template <BuildingType Type>
void TowerWithUnitSprite<Type>::onSetUnitPositionOnTop(const engine::Vec2& position) {
    if (unit_) unit_->setPosition(position);
}

template <BuildingType Type>
void TowerWithUnitSprite<Type>::onChangGameMode() {
    if (unit_) unit_->onChangGameMode();
    BuildingSprite::onChangGameMode();
}

template <BuildingType Type>
void TowerWithUnitSprite<Type>::onBuildingDestroyed() {
    // The troop is hidden, not removed, so unit_ stays usable for later calls.
    if (unit_) unit_->setVisible(false);
    BuildingSprite::onBuildingDestroyed();
}

// The template's bodies are in this .cpp, so other sources can link only against the types
// instantiated here; a further tower type needs its own line.
template class TowerWithUnitSprite<kBuildingArcherTower>;
template class TowerWithUnitSprite<kBuildingWizardTower>;

ArcherTowerSprite* ArcherTowerSprite::create(int level) { return makeTower<ArcherTowerSprite>(level); }

void ArcherTowerSprite::initArcherSprite() {
    // On a 100 x 200 frame the archer stands at x 10 and y 108, as 0.6 * 0.9 makes 0.54 of the
    // height.
    const engine::Size frame = getFrameRect().size;
    placeUnit(*this, ArcherSprite::create(unitLevelOf(kType, towerLevel_)),
              engine::Vec2(frame.width * 0.1f, frame.height * 0.6f * 0.9f));
}

void ArcherTowerSprite::onSetUnitDirectionAndStateOnTop(DirectionX x, DirectionY y) {
    if (unit_) unit_->onChangeState(x, y, ACTION_STATE_STAND);
}

WizardTowerSprite* WizardTowerSprite::create(int level) { return makeTower<WizardTowerSprite>(level); }

void WizardTowerSprite::initWizardSprite() {
    // On a 200 high frame the wizard stands at y 104, as 0.4 * 1.3 makes 0.52 of the height.
    const engine::Size frame = getFrameRect().size;
    placeUnit(*this, WizardSprite::create(unitLevelOf(kType, towerLevel_)),
              engine::Vec2(0, frame.height * 0.4f * 1.3f));
}

void WizardTowerSprite::onSetUnitDirectionAndStateOnTop(DirectionX x, DirectionY y) {
    if (unit_) unit_->playDefenceUnitAnimation(x, y, ACTION_STATE_STAND);
}

// ---- air defense, mortar, x-bow ----

void AirDefenseSprite::changeDefenceAnimationWithIndex(int index) {
    changeBuildingAnimationWithIndex(index, false);
}

// -1 stands for no animation or no player, and both callers treat it as nothing to switch.
int MortarSprite::currentAnimation() const {
    AnimSprite* anim = getAnimSprite();
    return anim && anim->getPlayer() ? anim->getPlayer()->GetAnim() : -1;
}

void MortarSprite::changeMortarAnimationWithEndIndex(int index, bool aiming) {
    aiming_ = aiming;
    changeBuildingAnimationWithIndex(index, true);
}

// Even animations below kFirstShot each have a shot: animation 6 fires with kFirstShot + 3. A call
// during a shot is logged, and the same shot starts again only once it is over.
void MortarSprite::playMortarAttackAnimation() {
    const int a = currentAnimation();
    if (a >= 0 && a < kFirstShot && a % 2 == 0) {
        changeBuildingAnimationWithIndex(kFirstShot + a / 2, false);
        return;
    }
    engine::log("error mortar animation attack index %d", a);
    if (a >= kFirstShot && getAnimSprite() && getAnimSprite()->isAnimationOver())
        changeBuildingAnimationWithIndex(a, false);
}

void MortarSprite::pauseMortarAnimation() {
    int a = currentAnimation();
    if (a < 0) return;
    // Reverses the mapping of playMortarAttackAnimation for the four shots: kFirstShot + 3 goes
    // back to 6. Other animations are set again unchanged, with aiming_ cleared.
    if (a >= kFirstShot && a < kFirstShot + 4) a = (a - kFirstShot) * 2;
    changeMortarAnimationWithEndIndex(a, false);
}

XBowSprite* XBowSprite::create(int level) {
    XBowSprite* view = make<XBowSprite>(level);
    if (view) view->addIceParticle();
    return view;
}

// The glow starts hidden, half the frame's height up, until showXbowIceParticle turns it on. If
// its batch node cannot be made, glow_ stays null and the switch does nothing.
void XBowSprite::addIceParticle() {
    glow_ = createParticleBatchNode(kGlowFile);
    if (!glow_) return;
    glow_->setPosition(engine::Vec2(0, getFrameRect().size.height * 0.5f));
    glow_->setVisible(false);
    addChild(glow_, kZGlow);
}

void XBowSprite::showXbowIceParticle(bool show) {
    if (glow_) glow_->setVisible(show);
}

}  // namespace Game
