/*
 * Keeps a cache from file name to parsed sheet. Loading walks one fixed list in two separate
 * calls: loadAllAsprite parses the animation files, loadAllAapriteImageToCache puts their images
 * in the texture cache. Lookups by kind turn type and level into a name through the data tables,
 * then ask the cache; they load nothing, so a name not cached gives null. The cache owns the
 * sheets, and the pointers handed out last until it is cleared.
 */
#include "Asprite/AspriteManager.h"

#include <cstdio>
#include <cstring>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/MapObjectTable.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace {

AspriteManager* s_instance = nullptr;

// A failed check with its message, the way every failed check with a text is logged.
void failedCheck(const char* message, const char* function, int line) {
    engine::log("Assert failed: %s\n", message);
    engine::failedCheck(__FILE__, function, line);
}

// A level outside 1..255 names no row.
uint8_t levelKey(int level) { return level > 0 && level <= 255 ? static_cast<uint8_t>(level) : 0; }

// A text column of a table row: empty, with a failed check, for a type out of range (with its
// message) or a missing row. Table texts are fixed-size fields.
template <class Row, size_t N>
std::string columnText(bool typeInRange, const char* message, const Row* row, const char (Row::*column)[N],
                       const char* function, int line) {
    if (!typeInRange) {
        failedCheck(message, function, line);
        return {};
    }
    if (!row) {
        engine::failedCheck(__FILE__, function, line);
        return {};
    }
    const char* text = row->*column;
    // A text that fills its field has no terminating zero, so the length is bounded by the field
    // size N.
    return std::string(text, strnlen(text, N));
}

}  // namespace

AspriteManager* AspriteManager::getInstance() {
    if (!s_instance) s_instance = new AspriteManager();
    return s_instance;
}

void AspriteManager::purgeInstance() {
    // The pointer is cleared after the delete, so a getInstance during the destruction still gets
    // the old manager instead of making a second. A later getInstance starts with an empty cache.
    delete s_instance;
    s_instance = nullptr;
}

bool AspriteManager::hasInstance() { return s_instance != nullptr; }

AspriteManager::AspriteManager() { engine::log("AspriteManager::AspriteManager\n"); }

AspriteManager::~AspriteManager() {
    clearAllAsprite();
    engine::log("AspriteManager::~AspriteManager\n");
}

// Built on the first call and kept for the rest of the run, so callers may hold the reference.
const std::vector<std::pair<std::string, std::string>>& AspriteManager::spriteDataList() {
    static const std::vector<std::pair<std::string, std::string>> list = [] {
        // Families of numbered files ("_01" upward) with their sheet, then single files.
        struct Family {
            const char* name;
            int count;
            const char* image;
        };
        // A row such as {"XBow", 4, "XBow_01.png"} becomes XBow_01.bin to XBow_04.bin, all on that
        // one image. A new numbered file needs its count raised here to be loaded.
        static const Family families[] = {
            {"AirDefense", 8, "Giant1.png"},
            {"ArcherTower", 11, "TeslaTower_01.png"},
            {"Archer", 4, "Archer_01.png"},
            {"ArmyCamp", 8, "ArmyCamp_01.png"},
            {"BalloonGoblin", 4, "BalloonGoblin.png"},
            {"Barbarian", 4, "Barbarian.png"},
            {"Barrack", 10, "Barrack_01.png"},
            {"Cannon", 11, "Cannon_01.png"},
            {"ClanCastle", 5, "TeslaTower_01.png"},
            {"ElixirCollector", 11, "ElixirCollector_01.png"},
            {"ElixirStorage", 11, "ElixirStorage.png"},
            {"GoldCollector", 11, "GoldCollector_01.png"},
            {"GoldStorage", 11, "GoldStorage_01.png"},
            {"Hall", 10, "Hall_01.png"},
            {"Laboratory", 8, "Giant1.png"},
            {"Mortar", 8, "Mortar_01.png"},
            {"TeslaTower", 7, "TeslaTower_01.png"},
            {"Wall", 11, "Wall.png"},
            {"WizardTower", 7, "WizardTower_01.png"},
            {"XBow", 4, "XBow_01.png"},
            {"Giant", 4, "Giant.png"},
            {"Goblin", 4, "Goblin.png"},
            {"Tolvak", 4, "Tolvak_01.png"},
            {"WallBreaker", 4, "WallBreaker.png"},
            {"Wizard", 4, "Wizard.png"},
        };
        static const char* const singles[][2] = {
            {"Healer_01.bin", "Healer_01.png"},           {"Farmer_01.bin", "Farmer_01.png"},
            {"Spirite_01.bin", "Spirite_01.png"},         {"Hero.bin", "Giant1.png"},
            {"HeroDoRuVen.bin", "HeroKDN.png"},           {"HeroNeBoDar.bin", "HeroKDN.png"},
            {"HeroFenTor.bin", "HeroFenTor.png"},         {"HeroKoTaMir.bin", "HeroKoTaMir.png"},
            {"HeroPavoLoSet.bin", "HeroPavoLoSet.png"},   {"ObstacleStone_01.bin", "tree.png"},
            {"ObstacleStone_02.bin", "tree.png"},         {"ObstacleStone_03.bin", "tree.png"},
            {"ObstacleTree_01.bin", "tree.png"},          {"ObstacleTree_02.bin", "tree.png"},
            {"ObstacleTree_03.bin", "tree.png"},          {"DandelionBomb_01.bin", "BombTrap.png"},
            {"PumpkinBombGroup_01.bin", "BombTrap.png"},  {"PumpkinBombSingle_01.bin", "BombTrap.png"},
            {"VinesTrap_01.bin", "BombTrap.png"},         {"Christmas.bin", "Thefestival.png"},
            {"Halloween.bin", "Thefestival.png"},         {"NationalDay.bin", "Thefestival.png"},
            {"SinglesDay.bin", "Thefestival.png"},        {"ThanksgivingDay.bin", "Thefestival.png"},
            {"TheSpringFestival.bin", "Thefestival.png"}, {"Valentine'sDay.bin", "Thefestival.png"},
            {"Falsework.bin", "GoldCollector_01.png"},    {"ghost.bin", "GoldCollector_01.png"},
            {"Hut.bin", "GoldCollector_01.png"},          {"Relic.bin", "GoldCollector_01.png"},
            {"tombstone.bin", "GoldCollector_01.png"},
        };
        std::vector<std::pair<std::string, std::string>> out;
        for (const Family& f : families) {
            for (int i = 1; i <= f.count; ++i) {
                char name[64];
                std::snprintf(name, sizeof name, "%s_%02d.bin", f.name, i);
                std::string image = f.image;
                // The one numbered file whose image differs from its family's: Laboratory_01 to
                // _06 and _08 stay on Giant1.png.
                if (std::string(name) == "Laboratory_07.bin") image = "Giant.png";
                out.emplace_back(name, image);
            }
        }
        for (const auto& s : singles) out.emplace_back(s[0], s[1]);
        return out;
    }();
    return list;
}

void AspriteManager::loadAllAsprite() {
    const std::string dir = kDirectory;
    for (const auto& [file, image] : spriteDataList()) {
        if (sheets_.count(file)) continue;  // read once: the first sheet stays
        auto sheet = std::make_unique<ASprite>();
        // A false result needs no branch: the refused sheet is empty and is cached as such. The
        // image path is only remembered here and must equal the path given to the texture cache,
        // which AnimSprite uses as its key.
        sheet->loadFile(dir + file, dir + image);
        // The timing is handed over before the move below, which leaves `sheet` null. The key is
        // the bare file name, the one a player asks for through timingName.
        Game::AnimationTiming::instance().setSheet(file, sheet->timing());
        addAsprite(file, std::move(sheet));
    }
}

void AspriteManager::loadAllAapriteImageToCache() {
    const std::string dir = kDirectory;
    for (const auto& entry : spriteDataList()) {
        // The default applies to textures created after it is set, so it precedes addImage; it
        // stays set after the loop. Shared images are requested once per entry, Wall.png eleven
        // times.
        engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
        engine::textures().addImage(dir + entry.second);
    }
    engine::textures().dumpInfo();
}

void AspriteManager::addAsprite(const std::string& name, std::unique_ptr<ASprite> sheet) {
    // emplace does not replace an entry, so pointers already handed out for a name stay good. Null
    // is not stored, which lets a null from getAsprite mean "not cached".
    if (sheet) sheets_.emplace(name, std::move(sheet));
}

ASprite* AspriteManager::getAsprite(const std::string& name) const {
    auto it = sheets_.find(name);
    return it == sheets_.end() ? nullptr : it->second.get();
}

ASprite* AspriteManager::getAsprite(Game::BuildingType type, int level) const {
    if (level <= 0) return getAsprite("Falsework.bin");
    return getAsprite(getBuildingAnimSpriteNameByType(type, level) + ".bin");
}

// There is no under-construction case for units: level 0 finds no row, so a failed check is
// reported and the lookup is for ".bin".
ASprite* AspriteManager::getAsprite(Game::UnitType type, int level) const {
    return getAsprite(getUnitAnimSpriteNameByType(type, level) + ".bin");
}

ASprite* AspriteManager::getAsprite(Game::HeroType type, int level) const {
    return getAsprite(getHeroAnimSpriteNameByType(type, level) + ".bin");
}

ASprite* AspriteManager::getAsprite(Game::ObstacleTypes type) const {
    return getAsprite(getObstacleAnimSpriteNameByType(type) + ".bin");
}

ASprite* AspriteManager::getAsprite(Game::EffectAnimationType type) const {
    switch (type) {
        case Game::kEffectAnimationExplosion:
            return getAsprite("effectexplosion_01.bin");
        case Game::kEffectAnimationHealer:
            return getAsprite("effecthealer_01.bin");
        case Game::kEffectAnimationClan:
            return getAsprite("effectclan.bin");
    }
    return getAsprite("");
}

// levelKey guards the narrowing to a byte: level 300 would become 44 and could find another
// level's row, but is turned into 0. __func__ and __LINE__ are taken here so that the report names
// this function, not the shared helper.
std::string AspriteManager::getBuildingAnimSpriteNameByType(Game::BuildingType type, int level) {
    return columnText(type >= 0 && type <= 21, "invalid building anim sprite type",
                      Game::findBuilding(static_cast<uint32_t>(type), levelKey(level)),
                      &Game::BuildingEntry::Sprite, __func__, __LINE__);
}

std::string AspriteManager::getUnitAnimSpriteNameByType(Game::UnitType type, int level) {
    return columnText(type >= 0 && type <= 12, "invalid unit anim sprite type",
                      Game::findCharacter(static_cast<uint32_t>(type), levelKey(level)),
                      &Game::CharacterEntry::Animation, __func__, __LINE__);
}

// Obstacle types start at 1 and have no level. The range is tested on the type before narrowing:
// 257 would become 1 as a byte, yet is refused.
std::string AspriteManager::getObstacleAnimSpriteNameByType(Game::ObstacleTypes type) {
    return columnText(type >= 1 && type <= 24, "invalid unit anim sprite type",
                      Game::findObstacle(static_cast<uint8_t>(type)), &Game::ObstacleEntry::SpriteName,
                      __func__, __LINE__);
}

std::string AspriteManager::getHeroAnimSpriteNameByType(Game::HeroType type, int level) {
    return columnText(type >= 0 && type <= 5, "invalid unit anim sprite type",
                      Game::findHero(static_cast<uint8_t>(type), levelKey(level)),
                      &Game::HeroEntry::Animation, __func__, __LINE__);
}

// Destroys the sheets, so players still holding one must be given another or be gone first. The
// timing given to AnimationTiming is not withdrawn here.
void AspriteManager::clearAllAsprite() { sheets_.clear(); }
