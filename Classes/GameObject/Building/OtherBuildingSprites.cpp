/*
 * Builds the views of the home buildings and keeps their small effects in step with the game. A
 * create function makes the sprite for a level and, for the kinds that carry one, hangs a particle
 * effect, smoke ring, training bar or tag on it as a child, placed by the frame's or the image's
 * size. Walls redraw their piece on shape and level changes, while the forge and the hut add, hide
 * or remove an effect as their state changes. The barrack view registers with the home village in
 * init, and its handlers look up their building by id before choosing between bar, tag or neither.
 */
#include "GameObject/Building/OtherBuildingSprites.h"

#include "Base/FailedCheck.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/CountDownText.h"
#include "GameObject/MagicProjectileEffectSprite.h"
#include "GameObject/MapPorts.h"
#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "GameObject/ParticleUtil.h"
#include "Village/Building/Building.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/GameServices.h"
#include "Widgets/WindowRegistry.h"
#include "engine/actions.h"
#include "engine/fx/particle_system.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr int kZEffect = 1;
constexpr int kTagWorkEffect = 2014;  // the forge's working effect (and a camp's full sign)

// A looping quad system at `p` over the view; a failed check when the file gives none.
engine::fx::ParticleSystem* addLoopingEffect(BuildingSprite* view, const char* plist, engine::Vec2 p) {
    engine::fx::ParticleSystem* effect = engine::fx::ParticleSystem::create(plist);
    // Callers get null when the file gives no effect, and the view is still returned, just without
    // it.
    if (!GAME_CHECK_MSG(effect, "particle effect missing")) return nullptr;
    effect->setPositionType(engine::fx::ParticlePositionType::Grouped);
    effect->setPosition(p);
    view->addChild(effect, kZEffect);
    return effect;
}

// Effect offsets are shares of this height, read once when the effect is added; nothing here moves
// the effect if the frame changes later.
float frameHeight(const OnMapSprite2* view) { return view->getFrameRect().size.height; }

}  // namespace

// ---- town hall ----

TownHallSprite* TownHallSprite::create(int level) {
    TownHallSprite* hall = make<TownHallSprite>(level);
    if (hall) hall->addThowHalleffect();
    return hall;
}

void TownHallSprite::addThowHalleffect() {
    // A second call keeps the first glow. After a failed load glow_ stays null, so a later call
    // tries again.
    if (glow_) return;
    engine::fx::ParticleSystem* glow =
        addLoopingEffect(this, "particle/TownHalleffect.plist", engine::Vec2(0, frameHeight(this) / 6));
    if (!glow) return;
    glow->setVisible(false);
    // Stored below the glow level too, so that showEffect can reveal the same child later without
    // loading it again.
    glow_ = glow;
    if (getBuildingLevel() >= kGlowFromLevel) showEffect();
}

void TownHallSprite::showEffect() {
    if (glow_) glow_->setVisible(true);
}

// ---- walls ----

bool WallSprite::init() {
    if (!BuildingKindSprite::init()) return false;
    shapeId_ = 0;
    return true;
}

// The shape number is used directly as the building animation's index. It is stored first so that
// a level change can ask for it again.
void WallSprite::onChangeShape(int shape) {
    shapeId_ = shape;
    changeBuildingAnimationWithIndex(shape, true);
}

void WallSprite::onChangeLevel(int level, int previous) {
    // The base class handles the new level first, then the remembered shape is applied on top of
    // it. This also draws a shape that setShapeId had only stored.
    BuildingSprite::onChangeLevel(level, previous);
    onChangeShape(shapeId_);
}

// ---- collectors and storages ----

GoldCollectorSprite* GoldCollectorSprite::create(int level) {
    GoldCollectorSprite* view = make<GoldCollectorSprite>(level);
    if (view) view->addGoldCollectorEffect();
    return view;
}

// With a frame height of 200 the effect sits at x 5.76 and y 111.6, just above the middle of the
// frame.
void GoldCollectorSprite::addGoldCollectorEffect() {
    const float h = frameHeight(this);
    effect_ = addLoopingEffect(this, "particle/GoldCollectorEffect.plist",
                               engine::Vec2(h * 0.0288f, h * 0.5f + h * 0.058f));
}

GoldStorageSprite* GoldStorageSprite::create(int level) {
    GoldStorageSprite* view = make<GoldStorageSprite>(level);
    if (view) view->addGoldStorageEffect();
    return view;
}

void GoldStorageSprite::addGoldStorageEffect() {
    const float h = frameHeight(this);
    effect_ =
        addLoopingEffect(this, "particle/GoldStorageEffect.plist", engine::Vec2(-h * 0.124f, h * 0.29f));
}

ElixirCollectorSprite* ElixirCollectorSprite::create(int level) {
    ElixirCollectorSprite* view = make<ElixirCollectorSprite>(level);
    if (view) view->addElixirCollectorEffect();
    return view;
}

void ElixirCollectorSprite::addElixirCollectorEffect() {
    effect_ = addLoopingEffect(this, "particle/ElixirStorageEffect.plist",
                               engine::Vec2(0, frameHeight(this) * 0.5f));
}

ElixirStorageSprite* ElixirStorageSprite::create(int level) {
    ElixirStorageSprite* view = make<ElixirStorageSprite>(level);
    if (!view) return nullptr;
    // The effect is optional here: without it the storage view is returned bare, and no check
    // fails.
    if (engine::Node* particles = createParticleBatchNode("particle/ElixirEffect.plist")) {
        particles->setAnchorPoint(engine::Vec2(0, 0));
        particles->setScale(kEffectScale);
        particles->setPosition(engine::Vec2(0, frameHeight(view) * 0.3f));
        view->addChild(particles, kZEffect);
    }
    return view;
}

// ---- barracks ----

BarrackSprite* BarrackSprite::create(int level) {
    BarrackSprite* view = make<BarrackSprite>(level);
    if (!view) return nullptr;
    // The barbarian is only the icon to start with; the training handlers put in the real troop.
    // Bar and tag both start hidden, so a new barrack shows neither until an event arrives.
    view->addTrainingBar(kUnitBarbarian);
    view->addTroopFullTagSprite();
    return view;
}

bool BarrackSprite::init() {
    if (!BuildingKindSprite::init()) return false;
    trainingBar_ = nullptr;
    fullTag_ = nullptr;
    // Only a view of the home village hears its training: another village's barrack would
    // answer the home barracks' events by id.
    Village* inScene = serviceVillageInScene();
    if (homeVillage && (!inScene || inScene == homeVillage)) {
        homeVillage->registerVillageObserver(this);
        // Remembered because homeVillage can point elsewhere by the time the view is destroyed.
        registeredWith_ = homeVillage;
    }
    return true;
}

BarrackSprite::~BarrackSprite() {
    // The village may have gone (relogin) before the view.
    if (registeredWith_ && registeredWith_ == homeVillage) registeredWith_->unregisterVillageObserver(this);
}

void BarrackSprite::addTrainingBar(UnitType type) {
    // Calling this again replaces the old bar. If the new one can't be made, trainingBar_ is null,
    // and the handlers test for that.
    if (trainingBar_) trainingBar_->removeFromParentAndCleanup(true);
    trainingBar_ = UnitProcessBarLayer::create(kBarTypeTraining, type);
    if (!trainingBar_) return;
    trainingBar_->setPosition(engine::Vec2(0, kBarHeight));
    trainingBar_->setVisible(false);
    addChild(trainingBar_, kZTop);
}

void BarrackSprite::addTroopFullTagSprite() {
    if (fullTag_) fullTag_->removeFromParentAndCleanup(true);
    fullTag_ = engine::Sprite::createWithFrameName("train_fulltag.png");
    if (!fullTag_) return;
    fullTag_->setAnchorPoint(engine::Vec2(0.5f, 0));
    fullTag_->setPosition(engine::Vec2(0, frameHeight(this) * 0.5f));
    fullTag_->setVisible(false);
    addChild(fullTag_, kZTop);
}

void BarrackSprite::onSetBarrackTopSpriteVisible(BarrackTopTagVisible state) {
    // Bar and tag are switched as a pair, so with either one missing nothing changes. An unknown
    // state also leaves both as they are.
    if (!trainingBar_ || !fullTag_) return;
    switch (static_cast<int>(state)) {
        case kBarrackTopBar:
            trainingBar_->setVisible(true);
            fullTag_->setVisible(false);
            break;
        case kBarrackTopFullTag:
            trainingBar_->setVisible(false);
            fullTag_->setVisible(true);
            break;
        case kBarrackTopNone:
            trainingBar_->setVisible(false);
            fullTag_->setVisible(false);
            break;
        default:
            break;
    }
}

unsigned BarrackSprite::trainingPercent(int trainingTime, uint32_t seconds) {
    // Both guards come before the arithmetic: a time of 0 would divide by zero, and more seconds
    // left than the whole time would wrap the unsigned subtraction. For a time of 20 with 5
    // seconds left, 15 * 100 / 20 gives 75; fractions are dropped.
    if (trainingTime <= 0) return 100;
    const auto time = static_cast<uint32_t>(trainingTime);
    if (seconds > time) return 0;
    return (time - seconds) * 100 / time;
}

Building* BarrackSprite::ownBuilding(uint32_t buildingId) const {
    // The whole id is compared before it is narrowed to 16 bits, so 65537 is refused by barrack 1
    // instead of turning into 1. A view that never registered gets null for its own id too.
    if (buildingId != static_cast<uint32_t>(getBuildingId()) || !registeredWith_) return nullptr;
    return registeredWith_->getBuilding(static_cast<uint16_t>(buildingId));
}

void BarrackSprite::onTrainCountdown(uint32_t buildingId, uint32_t currentSeconds, uint32_t) {
    // Countdowns of other barracks leave here quietly; otherwise the null from ownBuilding would
    // count as a failed check below.
    if (buildingId != static_cast<uint32_t>(getBuildingId())) return;
    Building* barrack = ownBuilding(buildingId);
    if (!GAME_CHECK_MSG(barrack, "onTrainCountdown: no barrack of the id") || !trainingBar_) return;
    const CharacterEntry* row = barrack->firstTrainTroop();
    if (!row) {
        trainingBar_->setVisible(false);
        return;
    }
    const auto troop = static_cast<UnitType>(row->TID);
    // A count equal to the row's full time means a troop has just started, so the bar comes back
    // even if the tag was showing. A hidden bar is also brought back on the next tick.
    if (!trainingBar_->isVisible() || currentSeconds == static_cast<uint32_t>(row->TrainingTime)) {
        setTop(kBarrackTopBar);
        trainingBar_->changeUnitIconWithUnitType(troop);
    }
    char text[32];
    setCDTimeStr(static_cast<int>(currentSeconds), text, sizeof text);
    trainingBar_->updateCDTime(text);
    trainingBar_->updatePercent(static_cast<float>(trainingPercent(row->TrainingTime, currentSeconds)));
    // Must stay after the bar is shown above. With the camps full the tag hides the bar, the next
    // tick shows the bar again, and this line puts the tag back within the same call.
    if (!barrack->troopTrainEmpty() && barrack->troopCampFull()) setTop(kBarrackTopFullTag);
    trainingBar_->changeUnitIconWithUnitType(troop);
}

void BarrackSprite::onIncreaseTrainTroop(uint32_t buildingId, uint32_t troopType) {
    Building* barrack = ownBuilding(buildingId);
    if (!barrack) return;
    // When the camps aren't full only the icon changes here; a hidden bar appears with the next
    // countdown.
    if (!barrack->troopTrainEmpty() && barrack->troopCampFull())
        setTop(kBarrackTopFullTag);
    else if (trainingBar_)
        trainingBar_->changeUnitIconWithUnitType(static_cast<UnitType>(troopType));
}

void BarrackSprite::onDecreaseTrainTroop(uint32_t buildingId, uint32_t) {
    Building* barrack = ownBuilding(buildingId);
    if (!barrack) return;
    // Without the tag, the bar is hidden even if troops are still queued; the next countdown finds
    // it hidden and shows it again.
    setTop(!barrack->troopTrainEmpty() && barrack->troopCampFull() ? kBarrackTopFullTag : kBarrackTopNone);
}

void BarrackSprite::onCampFullTrainStop(uint32_t buildingId) {
    if (ownBuilding(buildingId)) setTop(kBarrackTopFullTag);
}

void BarrackSprite::onTrainTroopComplete(uint32_t barrackId, Unit* unit) {
    if (IBuildMode* build = serviceBuildMode(); build && ownBuilding(barrackId)) build->buildUnit(unit);
    Village* home = registeredWith_;
    // The camps' full sign is raised only once the used space reaches the total: at 199 of 200
    // this returns, at 200 of 200 it goes on.
    if (!home || home->getCurrentHouseingSpace() < home->getTotalHouseingSpace()) return;
    for (const auto& [id, building] : home->buildings())
        if (building->getBuildingType() == kBuildingArmyCamp)
            if (IBuildingObserver* camp = building->getBuildingObserver()) camp->onPopCampFullSprite();
}

// ---- laboratory ----

LaboratorySprite* LaboratorySprite::create(int level) {
    LaboratorySprite* view = make<LaboratorySprite>(level);
    if (view) view->runaction();
    return view;
}

void LaboratorySprite::runaction() {
    smoke_ = engine::Sprite::createWithFrameName("smoke_ring.png");
    if (!smoke_) return;
    smoke_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(smoke_, kZSmoke);
    const float s = smoke_->contentSize().width;
    // Positions are shares of the ring's own width. For a width of 100 the ring starts at (27.56,
    // 68.37), rises to y 139.8 and fades out at y 168.37.
    const engine::Vec2 p0(s * 0.2756f, s * 0.6837f);
    smoke_->setPosition(p0);
    const engine::Vec2 p1 = p0 + engine::Vec2(0, s * 0.7143f), p2 = p0 + engine::Vec2(0, s);
    // One round takes 4.3 seconds. The zero-length steps put the ring back to its small size and
    // starting place. From the second round on it waits there unseen, because the last fade left
    // its opacity at 0, until FadeTo restores 255 as it rises.
    smoke_->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::Spawn::create({engine::ScaleTo::create(0, 0.3f), engine::MoveTo::create(0, p0)}),
        engine::DelayTime::create(2),
        engine::Spawn::create({engine::FadeTo::create(0, 255), engine::ScaleTo::create(1.3f, 0.6f),
                               engine::MoveTo::create(1.3f, p1)}),
        engine::Spawn::create({engine::MoveTo::create(0.5f, p2), engine::FadeTo::create(0.5f, 0),
                               engine::ScaleTo::create(0.5f, 0.8f)}),
        engine::DelayTime::create(0.5f),
    })));
}

void LaboratorySprite::onChangeBuildingAnimationWithState(BuildingState state) {
    if (state == BUILDING_STATE_IDLE) removeChildByTag(kTagWorkEffect);
}

// ---- spell forge ----

void SpellForgeSprite::onChangeBuildingAnimationWithState(BuildingState state) {
    if (state == BUILDING_STATE_WORKING) {
        // The tag marks a running effect, so a repeated working state doesn't stack a second one.
        // States other than working and idle leave the effect alone.
        if (childByTag(kTagWorkEffect)) return;
        engine::Node* effect = MagicProjectileEffectSprite::initWithSpellEffectName(kWorkEffect);
        if (!effect) return;
        effect->setAnchorPoint(engine::Vec2(0, 0));
        effect->setPosition(engine::Vec2(0, 0));
        addChild(effect, kZEffect, kTagWorkEffect);
    } else if (state == BUILDING_STATE_IDLE) {
        removeChildByTag(kTagWorkEffect);
    }
}

// ---- builder's hut ----

void HutSprite::onSleepBuilder() {
    // The effect is made on the first sleep and afterwards only hidden and shown, so waking must
    // not remove it.
    if (engine::Node* zzz = childByTag(kTagSleep)) {
        zzz->setVisible(true);
        return;
    }
    if (engine::Node* zzz = createParticleBatchNode("particle/zzz.plist")) {
        zzz->setPosition(engine::Vec2(0, 30));
        addChild(zzz, kZEffect, kTagSleep);
    }
}

void HutSprite::onWakeupBuilder() {
    if (engine::Node* zzz = childByTag(kTagSleep)) zzz->setVisible(false);
}

// ---- construction site ----

FalseworkSprite* FalseworkSprite::create(BuildingType type) {
    auto* site = new FalseworkSprite();
    if (!site->init(type)) {
        // A failed site is deleted by hand because it is handed to the engine's management only
        // after init succeeds.
        delete site;
        return nullptr;
    }
    return engine::manage(site);
}

bool FalseworkSprite::init(BuildingType type) {
    if (!OnMapSprite2::init()) return false;
    type_ = type;
    createAnimation("Falsework.bin");
    return true;
}

// The factory uses the same kWorkEffect constant as the forge view, so both ask for the same
// effect if the name changes.
REGISTER_EFFECT(
    MagicProjectileEffectSprite, "SpellForeWorkEffect",
    [] { return MagicProjectileEffectSprite::initWithSpellEffectName(SpellForgeSprite::kWorkEffect); },
    MagicProjectileEffectSprite::kTimeline)

}  // namespace Game
