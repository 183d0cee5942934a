// The animation-file manager: one process-wide instance, destroyed by purgeInstance. It reads
// every animation file of its list from "spriteBin/" into an ASprite, puts their sheet images
// into the texture cache, and hands out sheets by file name or by object kind.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Asprite/ASprite.h"
#include "Base/GameTypes.h"

class AspriteManager {
public:
    static AspriteManager* getInstance();
    static void purgeInstance();
    static bool hasInstance();

    // The (animation file, sheet image) pairs the client carries, in loading order; both names
    // are relative to kDirectory.
    static constexpr const char* kDirectory = "spriteBin/";
    static const std::vector<std::pair<std::string, std::string>>& spriteDataList();

    // Reads every file of the list not cached yet; a file that cannot be read or is refused
    // is cached empty (nothing is drawn from it). A second call finds every name present.
    // Each sheet read gives the model's animation timing its frame times.
    void loadAllAsprite();
    // Adds every sheet image of the list to the texture cache (RGBA4444), then logs the cache.
    void loadAllAapriteImageToCache();

    // Takes the sheet when the name is not cached yet; otherwise the sheet is dropped.
    void addAsprite(const std::string& name, std::unique_ptr<ASprite> sheet);
    ASprite* getAsprite(const std::string& name) const;
    // Level 0 (under construction) is "Falsework.bin" whatever the type.
    ASprite* getAsprite(Game::BuildingType type, int level) const;
    ASprite* getAsprite(Game::UnitType type, int level) const;
    ASprite* getAsprite(Game::HeroType type, int level) const;
    ASprite* getAsprite(Game::ObstacleTypes type) const;
    ASprite* getAsprite(Game::EffectAnimationType type) const;
    size_t count() const { return sheets_.size(); }

    // The table column naming the sheet (without ".bin"); empty, with a failed check, for a
    // type out of range or a missing row.
    static std::string getBuildingAnimSpriteNameByType(Game::BuildingType type, int level);
    static std::string getUnitAnimSpriteNameByType(Game::UnitType type, int level);
    static std::string getObstacleAnimSpriteNameByType(Game::ObstacleTypes type);
    static std::string getHeroAnimSpriteNameByType(Game::HeroType type, int level);

    void clearAllAsprite();

private:
    AspriteManager();
    ~AspriteManager();

    std::map<std::string, std::unique_ptr<ASprite>> sheets_;
};
