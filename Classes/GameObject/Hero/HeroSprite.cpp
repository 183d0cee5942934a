/*
 * Shows one hero and follows the model's calls about level, hit points, jumps, attacks and the
 * fall. create gets the figure from the kind's class, stores the level and then adds the bar,
 * whose position and text need both. State and facing arrive through showState, which turns them
 * into an animation index for changeHeroAnimation. The bar, icon and label pointers are null
 * before the bar is added and again after the fall, so the methods that use them test for that.
 * The jump squash is guarded by jumpOver_, which its last step sets again.
 */
#include "GameObject/Hero/HeroSprite.h"

#include <string>
#include <vector>

#include "Asprite/AnimSprite.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "DataManager/CharacterTable.h"
#include "GameObject/Building/BuildingSprite.h"
#include "GameObject/Hero/HeroKinds.h"
#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "GameObject/Unit/UnitSprite.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/Unit.h"
#include "Widgets/StrokeLabel.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/label.h"

namespace Game {

namespace {

constexpr float kIconScale = 0.7f;
constexpr float kLevelFontSize = 35;
const engine::Vec2 kSparkPosition(0, 5);
constexpr float kSparkScale = 2;
const char* const kDieAnimation = "HeroDieEffectAnimation";
constexpr float kEffectFrameSeconds = 0.1f;
constexpr float kDieEffectScale = 4;
const char* const kAttackAnimation = "HeroAttackEffectAnimation";
constexpr float kAttackEffectScale = 1.2f;
constexpr int kAttackEffectZ = 65535;

// The sheet a hero uses at a level, or empty text without a table row; onChangeLevel compares two
// of these to see whether the picture changes.
std::string sheetName(HeroType type, int level) {
    const HeroEntry* row = findHero(static_cast<uint8_t>(type), static_cast<uint8_t>(level));
    return row ? std::string(row->Animation) : std::string();
}

// An animation built once and kept in the engine's cache under its name.
engine::Animation* cachedAnimation(const char* name, const std::vector<std::string>& frames) {
    // The name alone decides: once it is known, the frames passed in are not looked at, so a
    // different frame list needs a different name.
    if (engine::Animation* known = engine::animations().byName(name)) return known;
    engine::Animation* animation = engine::Animation::createWithFrameNames(frames, kEffectFrameSeconds);
    // A failed build is not stored, so the next call tries again.
    if (animation) engine::animations().add(animation, name);
    return animation;
}

// The node of a target's view and how tall its picture is; null without a view.
engine::Node* victimView(ITargetObject* victim, float& height) {
    // The height is written only when a view is found, so the caller sets it beforehand. An
    // observer of another class fails the cast and counts as no view.
    if (Building* b = victim->asBuilding()) {
        auto* view = dynamic_cast<BuildingSprite*>(b->getBuildingObserver());
        if (view) height = view->getFrameRect().size.height;
        return view;
    }
    if (Unit* u = victim->asUnit()) {
        auto* view = dynamic_cast<UnitSprite*>(u->getObserver());
        if (view) height = view->getFrameSize().height;
        return view;
    }
    if (Hero* h = victim->asHero()) {
        auto* view = dynamic_cast<HeroSprite*>(h->getObserver());
        if (view) height = view->getFrameSize().height;
        return view;
    }
    return nullptr;
}

}  // namespace

int getHeroAnimationType(ActionState state, DirectionY y) {
    // Only the jump is replaced; other states go to the troops' table unchanged.
    return getUnitAnimationType(state == ACTION_STATE_JUMP ? ACTION_STATE_IDLE : state, y);
}

HeroSprite* HeroSprite::create(HeroType type, int level) {
    HeroSprite* view = createHeroKindSprite(type, level);
    if (!view) return nullptr;
    // Must come before addHitPointBar, which writes the stored level into the label.
    view->setHeroLevel(level);
    view->addHitPointBar();
    return view;
}

bool HeroSprite::initWithHeroTypeLevel(HeroType type, int level) {
    // Refused before the sheet is asked for; the test relies on the hero types being consecutive.
    if (type < kHeroPavoLoSet || type > kHeroFenTor) return false;
    type_ = type;
    if (!initFigure(GameEnginePlayerManager::getInstance()->addHeroAnimSpriteForInit(type, level),
                    baseScale_))
        return false;
    level_ = level;
    return true;
}

void HeroSprite::addHitPointBar() {
    // A second call keeps the existing bar, icon and label.
    if (bar_) return;
    bar_ = UnitProcessBarLayer::create(kBarTypeHeroHitPoint);
    if (!GAME_CHECK_MSG(bar_, "addHitPointBar")) return;
    const engine::Size back =
        bar_->getProcessBackNode() ? bar_->getProcessBackNode()->contentSize() : engine::Size();
    // The bar sits one bar height above the picture: a frame 100 high and a back 10 high give y
    // 110. Without a back node its size counts as zero.
    const float top = getFrameSize().height + back.height;
    bar_->setAnchorPoint(engine::Vec2(0.5f, 0));
    bar_->setPosition(engine::Vec2(25, top));
    addChild(bar_, 2);
    bar_->setVisible(true);

    icon_ = engine::Sprite::createWithFrameName("icon_user.png");
    if (!icon_) icon_ = engine::Sprite::create();  // logged by the engine; the level still shows
    icon_->setScale(kIconScale);
    icon_->setPosition(engine::Vec2(-back.width * 0.5f, top));
    addChild(icon_, 2);
    label_ = engine::TextLabel::create("", "main.ttf", kLevelFontSize);
    label_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The label is the icon's child, so it is placed in the icon's unscaled coordinates, shrinks
    // with kIconScale and leaves the map together with it.
    label_->setPosition(engine::Vec2(icon_->contentSize().width / 2, icon_->contentSize().height / 2));
    icon_->addChild(label_);
    showLevel();
}

void HeroSprite::showLevel() {
    if (!label_) return;
    label_->setString(std::to_string(level_));
    Base::addStroke(label_, engine::Color3B::BLACK);
}

// ---- level ----

void HeroSprite::onChangeLevel(int level, int previous) {
    // Stored first, since showLevel and the sheet comparison below both read level_.
    level_ = level;
    showLevel();
    if (bar_) bar_->updatePercent(100);
    // A hero without an earlier level is compared with the sheet of level 1.
    if (previous <= 0) previous = 1;
    // Levels that share a sheet keep the running animation; replacing it is needed just when the
    // names differ.
    if (sheetName(type_, level_) == sheetName(type_, previous)) return;
    replaceAnimation(GameEnginePlayerManager::getInstance()->addHeroAnimSpriteForInit(type_, level_),
                     baseScale_);
}

void HeroSprite::onChangeHitPoint(int hp, int maxHp) {
    GAME_CHECK_MSG(hp >= 0, "hit points below 0");
    if (!bar_) return;
    bar_->setVisible(true);
    // The float cast avoids integer division, and the inner int cast drops the fraction: 1 of 3
    // gives 33, 1 of 300 gives 0. With a maximum of 0 the bar keeps its last value.
    if (maxHp > 0)
        bar_->updatePercent(static_cast<float>(static_cast<int>(static_cast<float>(hp) / maxHp * 100)));
}

// ---- the fall and removal ----

void HeroSprite::onSacrifice(const engine::Vec2&, HeroType) {
    // The pointers are cleared along with the nodes, so a late change of level or hit points finds
    // no bar or label and does not touch a removed node.
    if (bar_) bar_->removeFromParentAndCleanup(true);
    bar_ = nullptr;
    if (icon_) {
        icon_->removeAllChildrenWithCleanup(true);
        icon_->removeFromParentAndCleanup(true);
    }
    icon_ = nullptr;
    label_ = nullptr;
    // The hero stands still in its current frame until the sequence below hides it.
    if (anim_) anim_->pause();

    const float h = getFrameSize().height;
    if (engine::Sprite* fall = engine::Sprite::createWithFrameName("effect_hero_die0.png")) {
        fall->setAnchorPoint(engine::Vec2(0.5f, 0));
        // Anchored at its bottom edge half a frame below the view's origin: y -50 for a height of
        // 100.
        fall->setPosition(engine::Vec2(0, -h * 0.5f));
        fall->setScale(kDieEffectScale);
        addChild(fall, 2);
        if (engine::Animation* die = cachedAnimation(
                kDieAnimation, {"effect_hero_die0.png", "effect_hero_die1.png", "effect_hero_die2.png",
                                "effect_hero_die3.png", "effect_hero_die4.png"}))
            fall->runAction(engine::Animate::create(die));
    }
    // The second wait starts when the first ends, so it is 0.5 - 0.1 = 0.4 s and the view leaves
    // 0.5 s after the fall. The steps run even when the effect's picture is missing.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kFallHideSeconds),
        engine::CallFunc::create([this] {
            if (anim_ && anim_->getBatchNode()) anim_->getBatchNode()->setVisible(false);
        }),
        engine::DelayTime::create(kFallRemoveSeconds - kFallHideSeconds),
        engine::CallFunc::create([this] { onRemove(); }),
    }));
}

void HeroSprite::onRemove() {
    // Also reached without a fall, so the pointers are cleared here too, before the figure goes.
    bar_ = nullptr;
    icon_ = nullptr;
    label_ = nullptr;
    removeFigure();
}

// ---- spells and effects ----

void HeroSprite::onJumpScale(float t) {
    // A running squash plays to its end.
    if (!jumpOver_) return;
    jumpOver_ = false;
    const float s = baseScale_;
    // Only the height changes: a wait, a stretch to 1.2, a squeeze to 0.9 and the return to the
    // base scale. The steps add up to 0.9 of t, so a jump of 1 s has its squash done after 0.9 s.
    engine::Action* squash = engine::Sequence::create({
        engine::DelayTime::create(0.25f * t),
        engine::ScaleTo::create(t / 5, s, 1.2f * s),
        engine::ScaleTo::create(0.25f * t, s, 0.9f * s),
        engine::ScaleTo::create(t / 5, s, s),
        engine::CallFunc::create([this] { jumpOver_ = true; }),
    });
    squash->setTag(kTagJumpScale);
    runAction(squash);
}

void HeroSprite::onStopJumpScale() {
    // During a squash the flag is false and the call does nothing, which lets the squash finish
    // and restore the scale itself.
    if (!jumpOver_) return;
    stopActionByTag(kTagJumpScale);
    setScale(baseScale_);
}

void HeroSprite::onShowSparkAnimation() { showSpark(kSparkPosition, kSparkScale); }

void HeroSprite::onPlayAttackEffect(ITargetObject* victim) {
    float height = 0;
    engine::Node* view = victim ? victimView(victim, height) : nullptr;
    if (!view) return;
    engine::Animation* hit = cachedAnimation(
        kAttackAnimation, {"attackeffect000.png", "attackeffect001.png", "attackeffect002.png",
                           "attackeffect003.png", "attackeffect004.png"});
    // Tested before the sprite is made, so a hit without pictures leaves no empty node on the
    // victim.
    if (!hit || hit->frames().empty()) return;
    engine::Sprite* effect = engine::Sprite::create();
    // As a child of the victim's view the effect moves with it; a picture 90 high puts it at y 30.
    effect->setPosition(engine::Vec2(0, height / 3));
    effect->setScale(kAttackEffectScale);
    view->addChild(effect, kAttackEffectZ);
    effect->runAction(engine::Sequence::create({engine::Animate::create(hit), engine::RemoveSelf::create()}));
}

// ---- frames ----

bool HeroSprite::isPlayingReadyProjectleAnimFrame() { return playsFrame(strikeFrames().windUp); }

// ---- animation choice ----

void HeroSprite::showState() {
    // States are shown looping, so a repeated call with the same state and facing does not restart
    // the animation.
    changeHeroAnimation(getHeroAnimationType(state_, dirY_), isMirroredDirection(dirX_), true);
}

void HeroSprite::changeHeroAnimation(int index, bool mirrored, bool loop) {
    if (!anim_ || index < 0) return;
    // The mirroring is set before the early return below, so a hero that turns round within the
    // same row flips without starting the animation again.
    anim_->setTransformWithDirxForUnit(mirrored ? 1 : 0, mirrored ? 0 : 1);
    // An animation asked for without looping starts again even when it is the current one.
    if (index == current_ && loop) return;
    anim_->SetAnim(index, 1, loop);
    anim_->render();
    current_ = index;
}

}  // namespace Game
