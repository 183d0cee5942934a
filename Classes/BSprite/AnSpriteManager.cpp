/*
 * Range-checks a type, looks its entry up in BSpriteDataManager and wraps that entry in an
 * AnSprite. Nothing here loads data, so the cache must already hold the entry when a sprite is
 * asked for.
 */
#include "BSprite/AnSpriteManager.h"

#include "BSprite/BSpriteDataManager.h"
#include "engine/log.h"

namespace Game {

namespace {

// A failed check with its message.
bool check(bool condition, const char* message, const char* function, int line) {
    // Hands the condition back, so each caller picks its own way out after the report.
    if (condition) return true;
    engine::log("Assert failed: %s\n", message);
    engine::failedCheck(__FILE__, function, line);
    return false;
}

// The function and line come from the calling factory, so a missing entry is reported there and
// not in this helper.
IAnSprite* spriteOf(const SpriteEntry* entry, const char* function, int line) {
    if (!check(entry != nullptr, "Fail to find animation", function, line)) return nullptr;
    return AnSprite::create(entry->data, entry->imagePath);
}

}  // namespace

IAnSprite* AnSpriteManager::createUnitAnimSpriteForInit(UnitType type, int level) {
    if (!check(type >= 0 && type <= kUnitFarmer, "invalide unit type", __func__, __LINE__)) return nullptr;
    return spriteOf(BSpriteDataManager::getInstance()->getSpriteEntry(type, level), __func__, __LINE__);
}

IAnSprite* AnSpriteManager::createProjectileAnimSpriteForInit(ProjectileType type, const std::string& name) {
    if (!check(type >= 0 && type <= 22, "invalide projectile type", __func__, __LINE__)) return nullptr;
    // The name alone picks the entry; those loaded from the list carry their ".bin" suffix in the
    // key.
    return spriteOf(BSpriteDataManager::getInstance()->getSpriteEntry(name), __func__, __LINE__);
}

IAnSprite* AnSpriteManager::createBuildingAnimSpriteForInit(BuildingType type) {
    check(type >= 0 && type <= kBuildingBuilderHut, "invalide building type", __func__, __LINE__);
    engine::failedCheck(__FILE__, __func__, __LINE__);
    return nullptr;
}

}  // namespace Game
