// What a building view shows of the home village's state over its picture: the upgrade, donation
// and healing bars, the storage look, collecting (icon, particles, number), the camp-full sign and
// the arrows.
#include <cmath>
#include <string>

#include "Audio/AudioManager.h"
#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/MapObjectTable.h"
#include "GameObject/Building/FadeOutInExchangeAction.h"
#include "GameObject/Building/OtherBuildingSprites.h"
#include "GameObject/MapPorts.h"
#include "GameObject/Misc/ResourceIconSprite.h"
#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "Village/Building/Building.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Hero/Hero.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/GameServices.h"
#include "Widgets/StrokeLabel.h"
#include "engine/actions.h"
#include "engine/label.h"

namespace Game {

namespace {

// Turns values handed in by the callers into changes on nodes attached to the view. Upgrade,
// donation and healing share one bar: separate calls show or hide it and feed its progress, and
// healingHeroId_ remembers whose healing it displays. A touch on the collect icon goes out to the
// home village's building, while particles, sound and the rising number are drawn by a call of
// their own. Signs and arrows are created when first needed and then reused. The guide's current
// building id decides which view may show or hide its guide arrow while the guide runs.
constexpr AudioEffectIndex kSoundElixirTaken = 48;
constexpr AudioEffectIndex kSoundGoldTaken = 62;
constexpr AudioEffectIndex kSoundBuildingFinished = 116;
constexpr size_t kUpgradeTextBuffer = 256;
constexpr size_t kHealingTextBuffer = 1024;
constexpr float kHeroIconScale = 0.6f;

using CollectFade = FadeOutInExchangeAction<BuildingSprite>;

GameGuideManager* guide() { return GameGuideManager::getInstance(); }

// Another kind on the same bar: an upgrade or donation count-down.
void showCountDown(UnitProcessBarLayer* bar, int seconds, int percent) {
    // The kind is set on each step because healing uses the same bar and may have left its own
    // kind on it.
    bar->changeProcessBarType(kBarTypeBuildingCountDown);
    // The bar shows what is left, not what is done: percent 30 fills it to 70, so it empties as
    // the work goes on.
    bar->updatePercent(static_cast<float>(100 - percent));
    char text[kUpgradeTextBuffer];
    setCDTimeStr(seconds, text, sizeof text);
    bar->updateCDTime(text);
}

}  // namespace

// ---- upgrade, donation and healing bars ----

void BuildingSprite::setVisibleOnUpgrade(int seconds) {
    // A positive time means the work is running. Zero or less takes the finishing path, which also
    // plays the finishing sound, so that path is meant for the end of an upgrade and not for plain
    // hiding.
    if (seconds > 0) {
        if (bar_) bar_->setVisible(true);
        if (barrier_) barrier_->setVisible(true);
        // Has to follow the line that shows the bar, since updateNameAndLevel returns at once
        // while the bar is hidden.
        updateNameAndLevel();
        if (type_ == kBuildingArcherTower || type_ == kBuildingWizardTower) onSetUnitVisibleOnTop(false);
        return;
    }
    if (guide()->checkIsInGuideState()) {
        // Must come before the guide's building id is cleared below: setGuideArrowVisible ignores
        // a view whose id is not the guide's, so afterwards the arrow would stay on.
        setGuideArrowVisible(false);
        if (id_ == guide()->getBuildingId()) {
            // The step is read once and kept, so the step reported as finished is the one that was
            // current on entry, whatever the calls in between do.
            const GameGuideSteps step = guide()->getNowGuideStep();
            if (step >= 7 && step <= 9) guide()->setBuildingId(0);
            guide()->notifyFinishGuide(step);
        }
    }
    if (bar_) bar_->setVisible(false);
    if (barrier_) barrier_->setVisible(false);
    // Undoes the hiding of the units on top done when the upgrade began. A camp's full sign is
    // removed rather than hidden, so the next one is built anew and placed by the frame height of
    // that moment.
    if (type_ == kBuildingArcherTower || type_ == kBuildingWizardTower)
        onSetUnitVisibleOnTop(true);
    else if (type_ == kBuildingArmyCamp)
        removeChildByTag(kTagCampFull);
    AudioManager::audioPlayEffect(kSoundBuildingFinished);
}

void BuildingSprite::onUpgrade(int seconds, int percent) {
    // At zero seconds the last text and fill stay as they are; taking the bar away is left to
    // setVisibleOnUpgrade or setVisibleOnDonation.
    if (seconds <= 0 || !bar_) return;
    showCountDown(bar_, seconds, percent);
}

void BuildingSprite::setVisibleOnDonation(int seconds) {
    // Only the bar is touched here: unlike the end of an upgrade, the end of a donation changes no
    // barrier, guide step or sound.
    if (bar_) bar_->setVisible(seconds > 0);
}

// A donation count-down looks the same as an upgrade's, so the same drawing and the same guards
// serve both.
void BuildingSprite::onDonation(int seconds, int percent) { onUpgrade(seconds, percent); }

void BuildingSprite::updateNameAndLevel() {
    // The caption needs a visible bar, a selected view and both labels; if one is missing, nothing
    // is changed. Callers can therefore call this without checking first.
    if (!bar_ || !bar_->isVisible() || !selected_ || !levelLabel_ || !nameLabel_) return;
    levelLabel_->setString(formatLabel("BUILDING_LEVEL", level_));
    levelLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const BuildingEntry* row = getBuildingEntry();
    nameLabel_->setString(cutToBuffer(row ? row->getName() : "", 64));
    for (engine::TextLabel* label : {levelLabel_, nameLabel_}) {
        label->setColor(engine::Color3B::WHITE);
        label->setScale(1.5f);
    }
    // Placed only after text, anchor and scale are set, so the position is worked out for the
    // labels in their final form.
    placeLabels();
    Base::addStroke(levelLabel_, engine::Color3B::BLACK);
    Base::addStroke(nameLabel_, engine::Color3B::BLACK);
}

void BuildingSprite::setVisibleOnHealing(bool show, int heroId) {
    if (!bar_) return;
    if (!show) {
        // Hiding also drops the hero's icon and the remembered id, so the next healing starts
        // clean, even for the same hero.
        bar_->setVisible(false);
        bar_->removeChildByTag(kTagBarHeroIcon);
        healingHeroId_ = 0;
        return;
    }
    // A change of hero throws out the old icon so that the lookup below finds none and builds the
    // new one. For the same hero the icon is kept.
    if (healingHeroId_ != 0 && healingHeroId_ != heroId) bar_->removeChildByTag(kTagBarHeroIcon);
    healingHeroId_ = heroId;
    bar_->changeProcessBarType(kBarTypeHeroHealing);
    if (!bar_->childByTag(kTagBarHeroIcon)) {
        const Hero* hero = homeVillage ? homeVillage->getHero(static_cast<uint16_t>(heroId)) : nullptr;
        const HeroEntry* row = hero ? hero->getEntry() : nullptr;
        // Without a hero, row or frame the bar still appears, just with no icon. A later call with
        // show set tries again, because the lookup by tag still finds nothing.
        if (engine::Sprite* icon = row ? engine::Sprite::createWithFrameName(row->IconExportName) : nullptr) {
            const engine::Size size =
                bar_->getProcessBackNode() ? bar_->getProcessBackNode()->contentSize() : engine::Size();
            icon->setScale(kHeroIconScale);
            icon->setAnchorPoint(engine::Vec2(1, 0.5f));
            // With the anchor at its right middle, the icon's right edge lies 0.6 bar widths left
            // of the origin: for a back node 100 wide and 20 high, at (-60, 10).
            icon->setPosition(engine::Vec2(-0.6f * size.width, 0.5f * size.height));
            bar_->addChild(icon, 1, kTagBarHeroIcon);
        }
    }
    bar_->setVisible(true);
}

void BuildingSprite::onHealing(int hp, int maxHp, int heroId) {
    if (!bar_) return;
    // A zero maximum counts as healed: the bar goes rather than divide by it.
    if (hp >= maxHp) {
        setVisibleOnHealing(false, heroId);
        return;
    }
    // The first report for another hero only switches the bar over; its fill and time are drawn
    // from the next report on.
    if (heroId != healingHeroId_) {
        setVisibleOnHealing(true, heroId);
        return;
    }
    const Hero* hero = homeVillage ? homeVillage->getHero(static_cast<uint16_t>(heroId)) : nullptr;
    const HeroEntry* row = hero ? hero->getEntry() : nullptr;
    // Multiplying by 100.0 keeps the division in floating point, and the cast then drops the
    // fraction: 2 of 3 hit points give 66.
    bar_->updatePercent(static_cast<float>(static_cast<int>(hp * 100.0 / maxHp)));
    // A row without hit points has nothing left to heal.
    int seconds = 0;
    // The missing share of the full regeneration time, in seconds: with Maxhp 1000 and 10 minutes,
    // 300 missing points give 300 * 10 * 60 / 1000 = 180.
    if (row && row->Maxhp > 0)
        seconds = static_cast<int>(static_cast<float>((maxHp - hp) * row->RegenerationTimeMinute * 60) /
                                   static_cast<float>(row->Maxhp));
    char text[kHealingTextBuffer];
    setCDTimeStr(seconds, text, sizeof text);
    bar_->updateCDTime(text);
}

// ---- storages and collecting ----

int BuildingSprite::storageAnimationIndex(float f) {
    // Each upper bound belongs to the lower look, so 0.3 gives 1 and 0.6 gives 2. Only an exact
    // zero counts as empty; the smallest positive fill already gives 1.
    if (f == 0) return 0;
    if (f > 0 && f <= 0.3f) return 1;
    if (f > 0.3f && f <= 0.6f) return 2;
    if (f > 0.6f && f <= 1) return 3;
    return -1;  // negative, above the capacity or not a number
}

void BuildingSprite::onCurrentStorage(int value, int, int capacity) {
    if (type_ != kBuildingGoldStorage && type_ != kBuildingElixirStorage) return;
    // Both sides are cast before dividing, as integer division would give 0 for anything below
    // capacity. With a capacity of 0 the result is infinite or not a number, which yields -1 and
    // keeps the current look.
    const int index = storageAnimationIndex(static_cast<float>(value) / static_cast<float>(capacity));
    if (index >= 0) changeBuildingAnimationWithIndex(index, true);
}

const char* BuildingSprite::collectParticleSuffix(int percent) {
    // 29 is still little, 30 to 80 is the middle and 81 upwards is a lot. The text becomes part of
    // a file name in onPopResource, so its spelling must match the particle files.
    if (percent < 30) return "_Little";
    if (percent <= 80) return "_Midle";
    return "_Lot";
}

void BuildingSprite::onPopResource(int percent) {
    const BuildingEntry* row = getBuildingEntry();
    // Looked up afresh each time, since the row depends on type and level. effect_ is replaced
    // even when percent is below 1 and nothing is played.
    effect_ = row ? findEffect(row->CollectResourceEffect) : nullptr;
    if (!effect_ || percent < 1) return;
    const std::string suffix = collectParticleSuffix(percent);
    if (IMapLayer* layer = serviceMapLayer()) {
        // The particles go to the map layer, not under the view, so the point is taken from the
        // view's own position, raised by half a frame height.
        const engine::Vec2 p = position() + engine::Vec2(0, getFrameRect().size.height * 0.5f);
        for (const std::string& name : effect_->ParticleEmitter)
            layer->playParticleEffectOnSurface("particle/" + name + suffix + ".plist", p, zOrder());
    }
    if (type_ == kBuildingElixirCollector || type_ == kBuildingElixirStorage || type_ == kBuildingTownHall)
        AudioManager::audioPlayEffect(kSoundElixirTaken);
    else if (type_ == kBuildingGoldCollector || type_ == kBuildingGoldStorage)
        AudioManager::audioPlayEffect(kSoundGoldTaken);
}

void BuildingSprite::showResourceNumber(unsigned amount) {
    engine::BitmapLabel* label =
        engine::BitmapLabel::create(formatText("%d", static_cast<int>(amount)), "Numbers.fnt");
    if (!label) return;
    label->setScale(2);
    // Red remains for kinds other than the two collectors.
    engine::Color3B colour{255, 0, 0};
    if (type_ == kBuildingGoldCollector)
        colour = engine::Color3B{255, 255, 100};
    else if (type_ == kBuildingElixirCollector)
        colour = engine::Color3B{100, 230, 255};
    label->setColor(colour);
    label->setPosition(engine::Vec2(contentSize().width * 0.5f, 150));
    addChild(label, kZOverlay);
    numberLabel_ = label;
    // The number climbs 20 in 1.5 s, then 40 more in 1 s while fading, so it ends at height 210
    // after 2.5 s. The callback comes last because it removes the label.
    label->runAction(engine::Sequence::create({
        engine::MoveBy::create(1.5f, engine::Vec2(0, 20)),
        engine::Spawn::create({engine::MoveBy::create(1, engine::Vec2(0, 40)), engine::FadeOut::create(1)}),
        engine::CallFunc::create([this, label] { resetResourceNumberLabel(label); }),
    }));
}

void BuildingSprite::resetResourceNumberLabel(engine::Node* label) {
    // Several numbers can be rising at once and numberLabel_ holds the newest. An older one that
    // finishes must not clear it.
    if (label == numberLabel_) numberLabel_ = nullptr;
    label->removeFromParentAndCleanup(true);
}

void BuildingSprite::addBuildingIcon() {
    // Safe to call repeatedly: an existing icon is kept. If creation or setup fails below,
    // collectIcon_ stays null and a later call can try again.
    if (collectIcon_ || (type_ != kBuildingGoldCollector && type_ != kBuildingElixirCollector)) return;
    ResourceIconSprite* icon = ResourceIconSprite::create();
    if (!icon || !icon->initWithTarget(this) || !icon->initButtonWithBuildingType(type_)) return;
    addChild(icon, kZOverlay);
    collectIcon_ = icon;
}

void BuildingSprite::addBuildingRelatedSprites() {
    addBuildingIcon();
    if (guide()->checkIsInGuideState() &&
        static_cast<uint32_t>(type_) == GameGuideManager::getBuildingTypeWithStep(guide()->getNowGuideStep()))
        addGameGuideArrow();
}

void BuildingSprite::onResourceIconTouched() {
    if (!homeVillage) return;
    // The view has no pointer to its model, so the building is found by the map position under the
    // view; if none is found there, the touch does nothing.
    if (Building* building = homeVillage->getBuilding(transformCCNodePosToMapPos(position())))
        building->collect();
}

// The resource argument is ignored, because the icon was set up from the view's type in
// addBuildingIcon.
void BuildingSprite::onPopCollectIcon(unsigned char, bool highlight) {
    if (collectIcon_) collectIcon_->onPopResouceIcon(highlight);
}

void BuildingSprite::onChangeOpacityOfResourceCollectIcon(int opacity) {
    if (collectIcon_) collectIcon_->onChangeOpacity(opacity);
}

void BuildingSprite::updateOpacityOfResourceCollectIcon(int opacity) {
    onChangeOpacityOfResourceCollectIcon(opacity);
}

void BuildingSprite::onBeginFadeInResourceCollectIcon() {
    // Fading in and out share one tag, which is how onHideResourceCollectIcon finds whichever is
    // running.
    CollectFade::runActionWithTag(this, kTagCollectFade, kCollectFadeTime,
                                  &BuildingSprite::updateOpacityOfResourceCollectIcon, CollectFade::kIn);
}

void BuildingSprite::onBeginFadeOutResourceCollectIcon() {
    CollectFade::runActionWithTag(this, kTagCollectFade, kCollectFadeTime,
                                  &BuildingSprite::updateOpacityOfResourceCollectIcon, CollectFade::kOut);
}

void BuildingSprite::onHideResourceCollectIcon() {
    if (!collectIcon_) return;
    // A fade still running would go on writing its opacity to the icon after this call.
    if (actionByTag(kTagCollectFade)) stopActionByTag(kTagCollectFade);
    collectIcon_->collectResource(0);
}

void BuildingSprite::onResourceCollectorSelected(unsigned int amount, int percent) {
    // Below 1 percent this plays nothing, yet the icon is still hidden and the number still rises.
    onPopResource(percent);
    if (collectIcon_) collectIcon_->onHideResouceIcon();
    showResourceNumber(amount);
}

// ---- the camp-full sign ----

void BuildingSprite::onPopCampFullSprite() {
    if (type_ != kBuildingArmyCamp) return;
    if (engine::Node* sign = childByTag(kTagCampFull)) {
        sign->setVisible(true);
        return;
    }
    engine::Sprite* sign = engine::Sprite::createWithFrameName("train_fulltag.png");
    if (!sign) return;
    // The frame height is multiplied by the batch node's scale to sit at the top of the drawn
    // picture: height 100 at scale 1.5 puts the sign's foot at 150.
    const float s = getBatchNode() ? getBatchNode()->scale() : 1;
    sign->setAnchorPoint(engine::Vec2(0.5f, 0));
    sign->setPosition(engine::Vec2(0, getFrameRect().size.height * s));
    addChild(sign, kZOverlay, kTagCampFull);
}

void BuildingSprite::SetFullUnVisible() {
    if (type_ != kBuildingArmyCamp) return;
    // Only hidden, so that onPopCampFullSprite can show the same node again.
    if (engine::Node* sign = childByTag(kTagCampFull)) sign->setVisible(false);
}

// ---- arrows ----

engine::Action* BuildingSprite::arrowBounce(engine::Vec2 b, float a) {
    // One round takes 0.75 s. With a = 100 the arrow goes to 5 above b, drops to 10 below while
    // squashed, rests, and rises to 5 above while stretched. The moves and scales are absolute, so
    // repeats do not drift, but a scale set by the caller is lost.
    return engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveTo::create(0.1f, b + engine::Vec2(0, 0.05f * a)),
        engine::Spawn::create({engine::MoveTo::create(0.1f, b - engine::Vec2(0, 0.1f * a)),
                               engine::ScaleTo::create(0.1f, 1, 0.9f)}),
        engine::DelayTime::create(0.15f),
        engine::Spawn::create({engine::MoveTo::create(0.3f, b + engine::Vec2(0, 0.05f * a)),
                               engine::ScaleTo::create(0.3f, 1, 1.1f)}),
        engine::ScaleTo::create(0.1f, 1, 1),
    }));
}

void BuildingSprite::indicatorCollect() {
    if (!collectArrow_) {
        collectArrow_ = engine::Sprite::createWithFrameName("arrows.png");
        if (!collectArrow_) return;
        addChild(collectArrow_, kZArrow, kTagCollectArrow);
    }
    // The arrow is reused, so an earlier endless bounce must be stopped or two would move it at
    // once.
    collectArrow_->stopAllActions();
    collectArrow_->setVisible(true);
    collectArrow_->setAnchorPoint(engine::Vec2(0.5f, 0));
    const engine::Vec2 b(0, getFrameRect().size.height * 0.55f);
    collectArrow_->setPosition(b);
    collectArrow_->runAction(arrowBounce(b, collectArrow_->contentSize().height));
}

void BuildingSprite::addGameGuideArrow() {
    if (guideArrow_) return;
    guideArrow_ = engine::Sprite::createWithFrameName("arrows.png");
    if (!guideArrow_) return;
    // This extra reference keeps the pointer valid even if the arrow leaves its parent;
    // removeGameGuideArrow gives it back.
    guideArrow_->retain();
    guideArrow_->setPosition(engine::Vec2(0, getFrameRect().size.height));
    guideArrow_->setAnchorPoint(engine::Vec2(0.5f, 0));
    addChild(guideArrow_, kZArrow);
    setGuideArrowVisible(false);
}

void BuildingSprite::setGuideArrowVisible(bool visible) {
    // While the guide runs, a view other than the guide's building ignores both showing and
    // hiding. Outside the guide the call takes effect for any view.
    if (guide()->checkIsInGuideState() && guide()->getBuildingId() != id_) return;
    if (guideArrow_) guideArrow_->setVisible(visible);
}

void BuildingSprite::changeGameGuideArrowPos(GameGuideArrowPos pos) {
    addGameGuideArrow();
    if (!guideArrow_) return;
    guideArrow_->stopAllActions();
    const float h = getFrameRect().size.height;
    const bool top = pos == GAME_GUIDE_ARROW_TOP;
    // At the top, a frame height of 100 gives base 80 and a swing between 85 and 70. Any other
    // position uses the view's origin with height 0, so the arrow only squashes and stretches in
    // place.
    const engine::Vec2 b = top ? engine::Vec2(0, h * 0.8f) : engine::Vec2(0, 0);
    setGuideArrowVisible(true);
    guideArrow_->runAction(arrowBounce(b, top ? h : 0));
}

void BuildingSprite::removeGameGuideArrow() {
    if (!guideArrow_) return;
    guideArrow_->removeFromParentAndCleanup(true);
    guideArrow_->release();
    // Clearing the pointer makes a second removal harmless and lets addGameGuideArrow build a new
    // arrow.
    guideArrow_ = nullptr;
}

}  // namespace Game
