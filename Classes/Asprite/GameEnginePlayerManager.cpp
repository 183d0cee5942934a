/*
 * Ticks a plain list of animated sprites in two passes: first they advance, then they repaint.
 * Ticks come either from a repeating timer on the engine's scheduler or from step() calls outside,
 * and one flag decides which, so time is not counted twice. The factory methods fetch a sheet,
 * make a sprite of it and, except for buildings, put it on the same list. The list holds bare
 * pointers, so a sprite has to leave it before its memory goes.
 */
#include "Asprite/GameEnginePlayerManager.h"

#include <algorithm>

#include "Asprite/AnimSprite.h"
#include "Asprite/AspriteManager.h"
#include "Base/FailedCheck.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/services.h"

namespace Game {

namespace {

// A sprite without animation counts as having no frames.
bool animates(const AnimSprite* s) { return s->getCurAnimationFrameCont() >= 2; }

// A sheet the cache lacks for names, troops and heroes is a failed check; the sprite's set-up
// then reports the missing sheet and makes nothing.
AnimSprite* checkedSprite(ASprite* sheet) {
    GAME_CHECK_MSG(sheet != nullptr, "Fail to find animation");
    return AnimSprite::create(sheet, 0, 0, false);
}

}  // namespace

GameEnginePlayerManager* GameEnginePlayerManager::getInstance() {
    // Lives for the program; a fresh engine (tests reset it) gets its timer again.
    static GameEnginePlayerManager* instance = [] {
        auto* m = new GameEnginePlayerManager();
        // The hook keeps the bare pointer m, which stays valid because the instance is never
        // deleted. external_ is cleared together with the new timer; left true, step() would tick
        // on top of it.
        engine::addServiceReset([m] {
            m->external_ = false;
            m->scheduleOwnTimer();
        });
        return m;
    }();
    return instance;
}

GameEnginePlayerManager::GameEnginePlayerManager() { scheduleOwnTimer(); }

void GameEnginePlayerManager::scheduleOwnTimer() {
    engine::Director::instance().scheduler().schedule(
        this, kTickKey, [this](float dt) { updateAnimation(dt); }, kTickInterval, engine::kRepeatForever, 0,
        false);
}

void GameEnginePlayerManager::followExternalStep() {
    // The flag opens step() in the same call that stops the timer, so the two sources do not both
    // tick.
    external_ = true;
    engine::Director::instance().scheduler().unschedule(this, kTickKey);
}

void GameEnginePlayerManager::followOwnTimer() {
    external_ = false;
    scheduleOwnTimer();
}

void GameEnginePlayerManager::step() {
    if (external_) updateAnimation(kTickInterval);
}

void GameEnginePlayerManager::addAsprite(AnimSprite* sprite) {
    if (sprite) sprites_.push_back(sprite);
}

void GameEnginePlayerManager::addAnimSpriteInUpdateList(AnimSprite* sprite) { addAsprite(sprite); }

void GameEnginePlayerManager::removeAsprite(AnimSprite* sprite, bool destroy) {
    auto it = std::find(sprites_.begin(), sprites_.end(), sprite);
    // One entry goes per call. Erasing comes before the delete because the sprite's destructor
    // calls reportDestroyed, which would report an entry still listed.
    if (it != sprites_.end()) sprites_.erase(it);
    if (destroy) delete sprite;
}

void GameEnginePlayerManager::removeAll() { sprites_.clear(); }

void GameEnginePlayerManager::stopAll() {
    for (AnimSprite* s : sprites_)
        if (GameEnginePlayer* p = s->getPlayer()) p->stop();
}

size_t GameEnginePlayerManager::countOf(const AnimSprite* sprite) const {
    return static_cast<size_t>(std::count(sprites_.begin(), sprites_.end(), sprite));
}

// The pointer is compared and never followed, since the sprite is already being destroyed.
// Duplicate entries all go, unlike in removeAsprite.
void GameEnginePlayerManager::reportDestroyed(const AnimSprite* sprite) {
    if (std::find(sprites_.begin(), sprites_.end(), sprite) == sprites_.end()) return;
#ifndef NDEBUG
    engine::log("GameEnginePlayerManager: a destroyed animated sprite is still listed\n");
    engine::failedCheck(__FILE__, __func__, __LINE__);
#endif
    sprites_.erase(std::remove(sprites_.begin(), sprites_.end(), sprite), sprites_.end());
}

// The size is read again on each turn, as a callback may shorten the list. Painting waits for the
// second pass, so it shows the state left after all callbacks of this tick.
void GameEnginePlayerManager::updateAnimation(float) {
    // By index: a callback may remove sprites from the list.
    for (size_t i = 0; i < sprites_.size(); ++i)
        if (animates(sprites_[i])) sprites_[i]->update();
    for (size_t i = 0; i < sprites_.size(); ++i)
        if (animates(sprites_[i])) sprites_[i]->render();
}

AnimSprite* GameEnginePlayerManager::addAnimSpriteForInit(const std::string& name) {
    AnimSprite* s = checkedSprite(AspriteManager::getInstance()->getAsprite(name));
    // A null sprite needs no test here, as addAsprite skips it; the troop and hero versions test
    // because they go on to use the player.
    addAsprite(s);
    return s;
}

AnimSprite* GameEnginePlayerManager::addUnitAnimSpriteForInit(UnitType type, int level) {
    GAME_CHECK_MSG(type <= 12, "invalide unit type");
    AnimSprite* s = checkedSprite(AspriteManager::getInstance()->getAsprite(type, level));
    if (!s) return nullptr;
    s->getPlayer()->setUnitType(type);
    addAsprite(s);
    return s;
}

AnimSprite* GameEnginePlayerManager::addHeroAnimSpriteForInit(HeroType type, int level) {
    GAME_CHECK_MSG(type <= 5, "invalide unit type");
    AnimSprite* s = checkedSprite(AspriteManager::getInstance()->getAsprite(type, level));
    if (!s) return nullptr;
    s->getPlayer()->setHeroType(type);
    addAsprite(s);
    return s;
}

AnimSprite* GameEnginePlayerManager::addBuildingAnimSpriteForInit(BuildingType type, int level, bool gray) {
    GAME_CHECK_MSG(type >= 1 && type <= 24, "invalide building type");
    // A missing sheet gives null quietly, without the failed check that names, troops and heroes
    // get.
    ASprite* sheet = AspriteManager::getInstance()->getAsprite(type, level);
    return sheet ? AnimSprite::create(sheet, 0, 0, gray) : nullptr;
}

AnimSprite* GameEnginePlayerManager::addObstacleAnimSpriteForInit(ObstacleTypes type) {
    GAME_CHECK_MSG(type >= 1 && type <= 24, "invalide obstacle type");
    ASprite* sheet = AspriteManager::getInstance()->getAsprite(type);
    AnimSprite* s = sheet ? AnimSprite::create(sheet, 0, 0, false) : nullptr;
    addAsprite(s);
    return s;
}

AnimSprite* GameEnginePlayerManager::playEffectAnimSpriteForInint(EffectAnimationType type) {
    GAME_CHECK_MSG(type >= 1 && type <= 3, "invalide effect animation type");
    ASprite* sheet = AspriteManager::getInstance()->getAsprite(type);
    AnimSprite* s = sheet ? AnimSprite::create(sheet, 0, 0, false) : nullptr;
    if (!s) return nullptr;
    // Count 1 without looping: the animation ends after one pass, but the sprite stays listed
    // until it is removed.
    s->SetAnim(0, 1, false);
    addAsprite(s);
    return s;
}

}  // namespace Game
