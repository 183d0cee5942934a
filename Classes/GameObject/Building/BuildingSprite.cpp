/*
 * Shows one building on the village map and answers its model's calls: moves, level changes, hits,
 * destruction, selection and dragging. The grass, shadow, barrier, bar and labels are placed
 * beside the view rather than inside it, so the move and removal code has to handle them by name.
 * Hits start a timer that hides the bar once the hit points have rested, and destruction runs
 * through delayed steps that end in the view's removal. The range ring lives from a selection
 * until its fade-out reports back.
 */
#include "GameObject/Building/BuildingSprite.h"

#include "Audio/AudioManager.h"
#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/MapObjectTable.h"
#include "GameObject/Building/BuildingKinds.h"
#include "GameObject/Building/OtherBuildingSprites.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/MapPorts.h"
#include "GameObject/Misc/BuildingSelectIndicator.h"
#include "GameObject/Misc/CushionSprite.h"
#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "GameObject/ParticleUtil.h"
#include "Misc/Singleton.h"
#include "Village/VillageManager.h"
#include "Widgets/GameServices.h"
#include "Widgets/GrayBatchNode.h"
#include "Widgets/StrokeLabel.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/fx/particle_system.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr const char* kHitAnimation = "unitHitEffectOne";
constexpr const char* kGunSightAnimation = "gunsight_animation";
constexpr int kGunSightRepeats = 3;
constexpr float kGunSightFade = 1;
constexpr AudioEffectIndex kSoundBuildingDestroyed = 39;  // "building_destroyed.mp3"

// Types below 20 that show the range ring: 9, 10, 12, 13, 14, 15, 17, 18, 19.
constexpr unsigned kRangeRingKinds = 0xef600;

void showCaption(engine::TextLabel* label, const std::string& text) {
    label->setString(text);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setColor(engine::Color3B::WHITE);
    label->setScale(1.5f);
    label->setVisible(true);
}

}  // namespace

BuildingSprite* BuildingSprite::create(BuildingType type, int level) {
    BuildingSprite* view = nullptr;
    switch (type) {
        case kBuildingTownHall:
            view = TownHallSprite::create(level);
            break;
        case kBuildingWall:
            view = WallSprite::create(level);
            break;
        case kBuildingGoldCollector:
            view = GoldCollectorSprite::create(level);
            break;
        case kBuildingGoldStorage:
            view = GoldStorageSprite::create(level);
            break;
        case kBuildingElixirCollector:
            view = ElixirCollectorSprite::create(level);
            break;
        case kBuildingElixirStorage:
            view = ElixirStorageSprite::create(level);
            break;
        case kBuildingBarrack:
            view = BarrackSprite::create(level);
            break;
        case kBuildingLaboratory:
            view = LaboratorySprite::create(level);
            break;
        case kBuildingCannon:
            view = CannonSprite::create(level);
            break;
        case kBuildingArcherTower:
            view = ArcherTowerSprite::create(level);
            break;
        case kBuildingArmyCamp:
            view = ArmyCampSprite::create(level);
            break;
        case kBuildingWizardTower:
            view = WizardTowerSprite::create(level);
            break;
        case kBuildingAirDefense:
            view = AirDefenseSprite::create(level);
            break;
        case kBuildingMortar:
            view = MortarSprite::create(level);
            break;
        case kBuildingClanCastle:
            view = ClanCastleSprite::create(level);
            break;
        case kBuildingSpellForge:
            view = SpellForgeSprite::create(level);
            break;
        case kBuildingXBow:
            view = XBowSprite::create(level);
            break;
        case kBuildingTeslaTower:
            view = TeslaTowerSprite::create(level);
            break;
        case kBuildingHeroThrone:
            view = HeroThroneSprite::create(level);
            break;
        case kBuildingBuilderHut:
            view = HutSprite::create(level);
            break;
        default:
            engine::log("createBuilding: unknown building type");
            return nullptr;
    }
    // A kind's create may fail and give null, which is passed on to the caller.
    if (!view) return nullptr;
    if (view->getBatchNode()) view->setBatchNodeScale(1);
    view->addBuildingRelatedSprites();
    view->setBuildingType(type);
    view->setBuildingLevel(level);
    return view;
}

BuildingSprite* BuildingSprite::getSpriteFromCCNode(engine::Node* node) {
    return dynamic_cast<BuildingSprite*>(node);
}

bool BuildingSprite::hasRangeRing(int type) {
    // The bounds are tested first because shifting by a negative or too large count is undefined.
    // Type 9 shifts the mask to 0x77b, whose low bit is set, so it has a ring; type 11 gives
    // 0x1de, whose low bit is clear.
    return type >= 0 && type < 20 && (kRangeRingKinds >> type & 1u);
}

BuildingSprite::~BuildingSprite() {
    removeGameGuideArrow();
    // The timer's callback captures this view, so it must not outlive it.
    unschedule("checkHitPointChange");
}

// Forgets the pointers without detaching any node, so it belongs to a fresh view that has no
// satellites yet.
bool BuildingSprite::init() {
    if (!OnMapSprite2::init()) return false;
    effect_ = nullptr;
    grass_ = shadow_ = nullptr;
    cushion_ = nullptr;
    barrier_ = nullptr;
    bar_ = nullptr;
    levelLabel_ = nameLabel_ = nullptr;
    id_ = 0;
    type_ = BuildingType{};
    level_ = 0;
    selected_ = hitCheckRunning_ = hitEffectPlaying_ = gunSightShown_ = false;
    lastSeenHp_ = currentHp_ = unchangedCount_ = 0;
    hitEffect_ = nullptr;
    collectIcon_ = nullptr;
    numberLabel_ = nullptr;
    guideArrow_ = collectArrow_ = nullptr;
    healingHeroId_ = 0;
    return true;
}

// The row is looked up anew from type_ and level_ at each call, so it follows a level change. A
// missing row fails the check and gives null, which the callers here test for.
BuildingEntry* BuildingSprite::getBuildingEntry() const {
    BuildingEntry* row = findBuilding(static_cast<uint32_t>(type_), static_cast<uint8_t>(level_));
    GAME_CHECK_MSG(row, "Fail to find building entry");
    return row;
}

void BuildingSprite::removeObserverFromParent() { removeFromParent(); }

void BuildingSprite::placeBar() {
    if (bar_) bar_->setPosition(position() + engine::Vec2(0, getFrameRect().size.height));
}

// setMapPosition has to come first: the grass, shadow and bar are placed from position(), which it
// updates. The barrier is given the map position instead.
void BuildingSprite::onChangeMapPosition(const engine::Vec2& mapPos) {
    setMapPosition(mapPos);
    if (grass_) grass_->setPosition(position());
    if (shadow_) shadow_->setPosition(position());
    if (barrier_) barrier_->setMapPosition(mapPos);
    placeBar();
}

void BuildingSprite::onChangeLevel(int level, int previous) {
    float sx = 1, sy = 1;
    if (GrayBatchNode* batch = getBatchNode()) {
        sx = batch->scaleX();
        sy = batch->scaleY();
    }
    // The scale is saved before and put back after, and the batch node is fetched again, because a
    // new animation may bring a new batch node.
    changeBuildingAnimation(type_, level, false);
    if (GrayBatchNode* batch = getBatchNode()) {
        batch->setScaleX(sx);
        batch->setScaleY(sy);
    }
    if (barrier_) barrier_->setVisible(false);
    if (bar_) bar_->setVisible(false);
    // Read after the animation change, so that the units on a tower stand at the height of the new
    // level's picture.
    const float h = getFrameRect().size.height;
    if (auto* archers = dynamic_cast<ArcherTowerSprite*>(this)) {
        archers->onChangeArcherLevel(level, previous);
        onSetUnitPositionOnTop(engine::Vec2(0, h * ArcherTowerSprite::kUnitHeightShare));
        archers->setArcherVisible(true);
    } else if (auto* wizards = dynamic_cast<WizardTowerSprite*>(this)) {
        wizards->onChangeWizardLevel(level, previous);
        onSetUnitPositionOnTop(engine::Vec2(0, h * WizardTowerSprite::unitHeightShare(level)));
        wizards->setWizardVisible(true);
    } else if (auto* hall = dynamic_cast<TownHallSprite*>(this);
               hall && level >= TownHallSprite::kGlowFromLevel) {
        hall->showEffect();
    }
    // Looked up with the new level directly, since level_ still holds the old one here and
    // getBuildingEntry would give the old row.
    BuildingEntry* row = findBuilding(static_cast<uint32_t>(type_), static_cast<uint8_t>(level));
    effect_ = row ? findEffect(row->BuildingFinishEffect) : nullptr;
    if (effect_)
        if (IMapLayer* layer = serviceMapLayer())
            for (const std::string& name : effect_->ParticleEmitter)
                layer->playParticleEffectOnSurface("particle/" + name + ".plist", position(), zOrder());
    // Stored with or without a finish effect: the table row of the view follows its level.
    level_ = level;
    if (levelLabel_) {
        levelLabel_->setString(formatLabel("BUILDING_LEVEL", level_));
        Base::addStroke(levelLabel_, engine::Color3B::BLACK);
    }
}

// ---- hit points ----

void BuildingSprite::onChangeHitValue(int hp, int maxHp) {
    // The check only reports; a value below 1 is still stored and shown.
    GAME_CHECK_MSG(hp >= 1, "hit points below 1");
    setLastAttackHPvalue(hp);
    currentHp_ = hp;
    if (!bar_) return;
    if (!bar_->isVisible()) bar_->setVisible(true);
    // The percentage is cut to a whole number: 45 of 130 is 34.6 and shows as 34. A maximum of 0
    // leaves the bar's fill as it was and avoids the division.
    if (maxHp > 0)
        bar_->updatePercent(static_cast<float>(static_cast<int>(static_cast<float>(hp) / maxHp * 100)));
}

void BuildingSprite::setLastAttackHPvalue(int hp) {
    // A running watch is left alone, since it notices new hits by itself through currentHp_.
    // Starting it again would reset its count.
    if (hitCheckRunning_) return;
    hitCheckRunning_ = true;
    lastSeenHp_ = hp;
    unchangedCount_ = 0;
    schedule(
        "checkHitPointChange", [this](float dt) { checkHitPointChange(dt); }, kHitWatchInterval);
}

// Each tick compares the latest hit points with those last seen. A change sets the count back to
// 0, and the bar goes when the count exceeds kHitWatchUnchangedTicks, that is after one more
// unchanged tick than that number.
void BuildingSprite::checkHitPointChange(float) {
    ++unchangedCount_;
    if (currentHp_ != lastSeenHp_) {
        lastSeenHp_ = currentHp_;
        unchangedCount_ = 0;
    } else if (unchangedCount_ > kHitWatchUnchangedTicks) {
        setHitPointBarUnvisible();
    }
}

void BuildingSprite::setHitPointBarUnvisible() {
    if (bar_) bar_->setVisible(false);
    unschedule("checkHitPointChange");
    // Clearing the flag lets the next hit start a new watch and show the bar again.
    hitCheckRunning_ = false;
    unchangedCount_ = 0;
}

void BuildingSprite::onChangeHitPoint(int hp, int maxHp, UnitType attacker) {
    onChangeHitValue(hp, maxHp);
    // The running effect also limits the sound: a burst of hits is heard once per effect, while
    // the bar follows every hit.
    if (hitEffectPlaying_) return;
    AudioManager::audioPlayEffect(AudioManager::getUnitHitAudio(attacker));
    playHitAnimation();
}

void BuildingSprite::onChangeHitPoint(int hp, int maxHp, HeroType attacker) {
    onChangeHitValue(hp, maxHp);
    // A hero's hit starts no hit effect, so it does not silence the next one; it is silent only
    // while a unit's effect is still running.
    if (hitEffectPlaying_) return;
    AudioManager::audioPlayEffect(AudioManager::getHeroHitAudio(attacker));
}

// The animation is kept by name in the shared cache, so the first building hit builds it and later
// ones find it there.
void BuildingSprite::setBuildingHitAnimation() {
    if (engine::animations().byName(kHitAnimation)) return;
    engine::Animation* a = engine::Animation::createWithFrameNames(
        {"unitHitEffect0.png", "unitHitEffect1.png", "unitHitEffect2.png"}, 0.1f);
    if (a) engine::animations().add(a, kHitAnimation);
}

void BuildingSprite::playHitAnimation() {
    setBuildingHitAnimation();
    // The sprite is made at the first hit and then kept as a hidden child for reuse, at a quarter
    // of the picture's height at that moment.
    if (!hitEffect_) {
        hitEffect_ = engine::Sprite::createWithFrameName("unitHitEffect0.png");
        if (!hitEffect_) return;
        hitEffect_->setScale(0.8f);
        hitEffect_->setPosition(engine::Vec2(0, getFrameRect().size.height * 0.25f));
        addChild(hitEffect_, 3);
    }
    if (hitEffectPlaying_) return;
    engine::Animation* a = engine::animations().byName(kHitAnimation);
    if (!a) return;
    hitEffectPlaying_ = true;
    hitEffect_->setVisible(true);
    // The last step clears the playing flag. Without it, later unit hits would stay without sound
    // and effect.
    hitEffect_->runAction(engine::Sequence::create(
        {engine::Animate::create(a), engine::CallFunc::create([this] { reSetHitAnimationTag(); })}));
}

void BuildingSprite::reSetHitAnimationTag() {
    hitEffectPlaying_ = false;
    if (hitEffect_) hitEffect_->setVisible(false);
}

// ---- target marker ----

void BuildingSprite::setGunSightAnimation() {
    if (engine::animations().byName(kGunSightAnimation)) return;
    engine::Animation* a =
        engine::Animation::createWithFrameNames({"aim_1.png", "aim_2.png", "aim_3.png", "aim_1.png"}, 0.1f);
    if (a) engine::animations().add(a, kGunSightAnimation);
}

void BuildingSprite::onTouchFindTarget() {
    // No marker appears in the home village, nor in HUD mode 3, the visit mode, nor while one is
    // already shown.
    if (serviceVillageInScene() == homeVillage) return;
    if (serviceHudMode() == 3 || gunSightShown_) return;
    engine::Sprite* sight = engine::Sprite::createWithFrameName("aim_1.png");
    setGunSightAnimation();
    engine::Animation* a = engine::animations().byName(kGunSightAnimation);
    // Both must exist before the flag is set: the flag is cleared by the end of the sequence, so
    // setting it without running one would block later markers.
    if (!sight || !a) return;
    gunSightShown_ = true;
    const engine::Size size = contentSize();
    sight->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    addChild(sight, 2, kTagGunSight);
    // Three rounds of the four frames take about 1.2 s, then the marker fades and is removed by
    // its tag.
    sight->runAction(
        engine::Sequence::create({engine::Repeat::create(engine::Animate::create(a), kGunSightRepeats),
                                  engine::FadeOut::create(kGunSightFade),
                                  engine::CallFunc::create([this] { setGunSightUnvisible(); })}));
}

void BuildingSprite::setGunSightUnvisible() {
    gunSightShown_ = false;
    removeChildByTag(kTagGunSight);
}

// ---- destruction and removal ----

void BuildingSprite::onBuildingDestroyed() {
    // The watch ends here together with its flag, as the bar is hidden now and needs no timer.
    unschedule("checkHitPointChange");
    hitCheckRunning_ = false;
    if (bar_) bar_->setVisible(false);
    scheduleOnce(
        "scaleBuildingSprite", [this](float dt) { scaleBuildingSprite(dt); }, kScaleDownDelay);
    if (type_ == kBuildingWall) {
        // A wall goes at once, without explosion or delay. The lines below still use this view,
        // which works because clearBuildingSprite hands its last reference to engine::manage for a
        // later release.
        clearBuildingSprite(0);
    } else {
        BuildingEntry* row = getBuildingEntry();
        effect_ = row ? findEffect(row->DestroyEffect) : nullptr;
        // A row without a destroy effect skips only the explosion: the view still goes.
        if (effect_)
            if (IMapLayer* layer = serviceMapLayer()) layer->playExplosionEffect(position());
        // The view stays on the map for this delay, so that the shrinking and the explosion can be
        // seen before it is removed.
        scheduleOnce(
            "clearBuildingSprite", [this](float dt) { clearBuildingSprite(dt); }, kClearDelay);
    }
    // The shadow goes at once, ahead of the building itself; the null keeps later moves and
    // removals from touching the detached node.
    if (shadow_) {
        shadow_->removeFromParentAndCleanup(true);
        shadow_ = nullptr;
    }
    AudioManager::audioPlayEffect(kSoundBuildingDestroyed);
}

void BuildingSprite::scaleBuildingSprite(float) {
    if (getBatchNode()) setBatchNodeScale(0.5f);
}

void BuildingSprite::clearBuildingSprite(float) {
    // The method is also called directly, so a pending delayed call is cancelled to keep the
    // removal from running twice.
    unschedule("clearBuildingSprite");
    Village* inScene = serviceVillageInScene();
    // Remains are left only in the opponent's village. The null test matters: with no village in
    // the scene and no opponent, the two nulls would compare equal. The position is used before
    // the view leaves its parent.
    if (inScene && inScene == Misc::Singleton<VillageManager>::Instance()->getOpponentVillage())
        if (IBattleRemains* remains = serviceBattleRemains())
            remains->loadBuildingRelicSprite(transformCCNodePosToMapPos(position()), type_, level_);
    retain();  // the removal may release the last reference
    removeFromParentAndCleanup(true);
    // Passes the reference taken above to the engine for release later, so the method and its
    // callers can finish on a living object.
    engine::manage(this);
}

void BuildingSprite::onChangGameMode() { clearBuildingSprite(0); }

void BuildingSprite::removePeripheralSprites() {
    // Walks over the addresses of the members, so that each is set to null as well as its node
    // removed.
    for (engine::Node** n : {&grass_, &shadow_}) {
        if (*n) (*n)->removeFromParentAndCleanup(true);
        *n = nullptr;
    }
    if (barrier_) barrier_->removeFromParentAndCleanup(true);
    barrier_ = nullptr;
}

void BuildingSprite::onRemove() {
    // The satellites go first, because they are not children of the view and would stay on the map
    // without it. Unlike clearBuildingSprite, this way leaves no remains.
    removePeripheralSprites();
    retain();
    removeFromParentAndCleanup(true);
    engine::manage(this);
}

void BuildingSprite::playParticleEffect(const std::string& plist, engine::Vec2 p) {
    engine::fx::ParticleBatch* particles = createParticleBatchNode(plist);
    if (!particles) return;
    particles->setPosition(p);
    addChild(particles, 3);
}

// ---- selection ----

void BuildingSprite::placeLabels() {
    // The two labels are placed as a pair; with either missing, neither is moved.
    if (!levelLabel_ || !nameLabel_) return;
    const float h = getFrameRect().size.height;
    const float s = getBatchNode() ? getBatchNode()->scale() : 1;
    const engine::Vec2 p = position();
    const float lh = levelLabel_->contentSize().height, nh = nameLabel_->contentSize().height;
    // With the bar showing, the labels stack above it. For a picture 100 high at scale 1, a bar of
    // 10 and labels of 20, the level's centre is at 120 and the name's at 150.
    if (bar_ && bar_->isVisible()) {
        const float bh = bar_->contentSize().height;
        levelLabel_->setPosition(p + engine::Vec2(0, h * s + bh + lh * 0.5f));
        nameLabel_->setPosition(p + engine::Vec2(0, h * s + bh + lh * 1.5f + nh * 0.5f));
    } else {
        // Without the bar they sit lower and half the content width to the right. With the same
        // sizes the level is at 65 and the name at 95.
        const float w = contentSize().width;
        levelLabel_->setPosition(p + engine::Vec2(w * 0.5f, h * s - 35));
        nameLabel_->setPosition(p + engine::Vec2(w * 0.5f, h * s - 35 + lh + nh * 0.5f));
    }
}

void BuildingSprite::onSelect(VillageLayer* layer, int width) {
    selected_ = true;
    if (serviceHudMode() == 0) buildingSelectIndictorStartFadeIn(this, width);
    GrayBatchNode* batch = getBatchNode();
    // A view without a batch node is marked as selected but gets no bounce, ring or captions.
    if (!batch) return;
    // Swells to 1.3 times its scale and then returns to exactly 1, so repeated or interrupted
    // selections do not add up.
    batch->runAction(
        engine::Sequence::create({engine::ScaleBy::create(0.08f, 1.3f), engine::ScaleTo::create(0.06f, 1)}));
    if (IMapLayer* map = serviceMapLayerOf(layer); hasRangeRing(type_) && map)
        beginAttackRangeIndicatorFadeIn(map->getGroundNode());
    if (levelLabel_ && nameLabel_) {
        showCaption(levelLabel_, formatLabel("BUILDING_LEVEL", level_));
        const BuildingEntry* row = getBuildingEntry();
        showCaption(nameLabel_, cutToBuffer(row ? row->getName() : "", 64));
        // Comes after the captions are set, because the placing reads the labels' sizes, which
        // depend on their text.
        placeLabels();
        Base::addStroke(levelLabel_, engine::Color3B::BLACK);
        Base::addStroke(nameLabel_, engine::Color3B::BLACK);
    }
    if (engine::Node* arrow = childByTag(kTagCollectArrow)) {
        arrow->stopAllActions();
        arrow->setVisible(false);
    }
    changeBuildingAnimationColorToTint(ShaderColor{});
}

void BuildingSprite::onUnselect() {
    selected_ = false;
    for (engine::TextLabel* label : {levelLabel_, nameLabel_}) {
        // The strokes are taken off here because onSelect adds them anew at every selection.
        if (!label) continue;
        label->setVisible(false);
        Base::removeStroke(label);
    }
    buildingSelectIndictorStartFadeOut(this);
    if (hasRangeRing(type_)) beginAttackRangeIndicatorFadeOut();
    changeBuildingAnimationColorToNormal();
}

float BuildingSprite::attackRangeRadius() const {
    const BuildingEntry* row = getBuildingEntry();
    return row ? transformMapLengthToCCNodeLengthX(row->AttackRange) : 0;
}

void BuildingSprite::beginAttackRangeIndicatorFadeIn(engine::Node* parent) {
    const BuildingEntry* row = getBuildingEntry();
    const int range = row ? row->AttackRange : 0;
    // A row without a range fails the check but the code goes on with a radius of 0; the test
    // below avoids dividing by it.
    GAME_CHECK_MSG(range > 0, "attack_range should be greater than 0");
    const float r = transformMapLengthToCCNodeLengthX(range);
    // The share of the ring that lies inside the minimum range: a minimum of 3 with a range of 12
    // gives 0.25.
    const float ratio = range > 0 ? static_cast<float>(row->MinAttackRange) / static_cast<float>(range) : 0;
    beginAttackRangeIndicatorFadeIn(parent, kRingFadeTime, r * kRingFromShare, r, ratio);
}

void BuildingSprite::beginAttackRangeIndicatorFadeIn(engine::Node* parent, float duration, float fromRadius,
                                                     float toRadius, float minRangeRatio) {
    // A ring that is still fading out is used again, so a quick second selection does not stack
    // two. It keeps the parent and the ratio it was made with.
    if (!ring_ && parent) {
        ring_ = GameObjectManager::getInstance()->createAmazingCircle(minRangeRatio);
        if (ring_) {
            ring_->setPosition(position());
            parent->addChild(ring_, kZRangeRing);
            // Through this the ring reports the end of its fade-out, which is when it is removed.
            ring_->setObserver(this);
        }
    }
    if (!GAME_CHECK_MSG(ring_, "AttackRangeIndicator is NULL")) return;
    ring_->setRadius(fromRadius);
    ring_->beginFadeIn(duration, toRadius);
}

void BuildingSprite::beginAttackRangeIndicatorFadeOut() {
    const float r = attackRangeRadius();
    beginAttackRangeIndicatorFadeOut(kRingFadeTime, r, r * kRingFromShare);
}

void BuildingSprite::beginAttackRangeIndicatorFadeOut(float duration, float fromRadius, float toRadius) {
    // A building whose ring was never made, or is already gone, has nothing to fade.
    if (!ring_) return;
    ring_->setRadius(fromRadius);
    ring_->beginFadeOut(duration, toRadius);
}

void BuildingSprite::onAmazingCircleFadeOutFinish() {
    if (!GAME_CHECK_MSG(ring_, "AttackRangeIndicator is NULL")) return;
    ring_->removeFromParentAndCleanup(true);
    // The null lets the next selection make a new ring.
    ring_ = nullptr;
}

void BuildingSprite::onChangeWallSelectIndicatorPos() { onChangeSelectIndicatorPos(this); }

void BuildingSprite::onWallsSelectIndicatorFadeIn(int a, int b, WallSelectDirection direction, int rotation) {
    wallsSelectIndictorStartFadeIn(this, a, b, direction, rotation);
}

void BuildingSprite::onWallsSelectIndicatorFadeOut() { wallsSelectIndictorStartFadeOut(this); }

void BuildingSprite::onBuildingSelectIndicatorFadeIn(int width) {
    buildingSelectIndictorStartFadeIn(this, width);
}

void BuildingSprite::onBuildingSelectIndicatorFadeOut() { buildingSelectIndictorStartFadeOut(this); }

// ---- lifting, dragging and colour ----

void BuildingSprite::onReset(const engine::Vec2& mapPos) {
    // The drop shows the grass and shadow again. They are not moved here: dragging hid them and
    // left them where they stood, which suits a return to the place before the lift.
    onDrop();
    setMapPosition(mapPos);
    if (barrier_) barrier_->setMapPosition(mapPos);
    if (ring_) ring_->setPosition(position());
    onChangeSelectIndicatorPos(this);
}

void BuildingSprite::onLiftChangeMapPosition(const engine::Vec2& mapPos, bool canDrop) {
    // Leaves the drawing order alone, so the lifted building stays above the others while it is
    // dragged.
    setMapPositionWithoutZOrder(mapPos);
    showCushion(canDrop);
    if (barrier_) barrier_->setMapPosition(mapPos);
    if (ring_) ring_->setPosition(position());
    placeLabels();
    placeBar();
    onChangeSelectIndicatorPos(this);
}

void BuildingSprite::onLiftChangeMapPositionForBuying(const engine::Vec2& mapPos, bool canDrop) {
    setMapPositionWithoutZOrder(mapPos);
    showCushion(canDrop);
    if (ring_) ring_->setPosition(position());
    onChangeSelectIndicatorPos(this);
    // The purchase can be confirmed only where the building may stand, so the button follows the
    // same answer as the cushion.
    setYesButtonEnabled(canDrop);
    placeLabels();
    placeBar();
}

void BuildingSprite::createCushion(int width) {
    if (cushion_) return;
    cushion_ = CushionSprite::create(width);
    // As a child with order -1 the cushion is drawn under the building and moves along with it.
    if (cushion_) addChild(cushion_, -1);
}

void BuildingSprite::removeCushion() {
    if (cushion_) cushion_->removeFromParentAndCleanup(true);
    cushion_ = nullptr;
}

void BuildingSprite::showCushion(bool canDrop) {
    if (cushion_) cushion_->setCanDropStatus(canDrop);
}

// Paired with onDrop, which undoes each step: drawing order, grass, shadow and cushion. Lifting
// twice is harmless, as createCushion keeps the existing cushion and its width.
void BuildingSprite::onLift(int width) {
    setZOrder(kZLifted);
    if (grass_) grass_->setVisible(false);
    if (shadow_) shadow_->setVisible(false);
    createCushion(width);
}

void BuildingSprite::onDrop() {
    resetZOrder();
    if (grass_) grass_->setVisible(true);
    if (shadow_) shadow_->setVisible(true);
    removeCushion();
}

// The fraction is cut off, so 7.9 becomes 7.
void BuildingSprite::onSetWallZOrder(float z) { setZOrder(static_cast<int>(z)); }

void BuildingSprite::onChangeBuildingColorToTint(const ShaderColor& colour) {
    changeBuildingAnimationColorToTint(colour);
}

void BuildingSprite::onChangeBuildingColorToNormal() { changeBuildingAnimationColorToNormal(); }

}  // namespace Game
