/*
 * Caches parsed animation data by file name, for sprites to share. loadBSpriteData turns a list
 * index into a file and image pair, reads the file and stores the result through addSpriteEntry.
 * The type and level lookups build a file name and end in the lookup by name, which does not load
 * on a miss, so loading has to come first.
 */
#include "BSprite/BSpriteDataManager.h"

#include "Asprite/AspriteManager.h"

namespace Game {

// An index into this list is what loadBSpriteData takes, so reordering the names changes what a
// given index loads: 0 is "AirDefense_01.bin" and 177 is "Falsework.bin". The count must match
// kListSize, since a shorter list would leave null pointers that the string construction below
// cannot take.
const std::array<BSpriteDataManager::FilePair, BSpriteDataManager::kListSize>&
BSpriteDataManager::bspriteDataList() {
    // Every animation file has a sheet image of its own name.
    // clang-format off
    static const char* const names[kListSize] = {
        "AirDefense_01", "AirDefense_02", "AirDefense_03", "AirDefense_04", "AirDefense_05", "AirDefense_06",
        "AirDefense_07", "AirDefense_08", "ArcherTower_01", "ArcherTower_02", "ArcherTower_03",
        "ArcherTower_04", "ArcherTower_05", "ArcherTower_06", "ArcherTower_07", "ArcherTower_08",
        "ArcherTower_09", "ArcherTower_10", "ArcherTower_11", "Archer_01", "Archer_02", "Archer_03",
        "Archer_04", "ArmyCamp_01", "ArmyCamp_02", "ArmyCamp_03", "ArmyCamp_04", "ArmyCamp_05",
        "ArmyCamp_06", "ArmyCamp_07", "ArmyCamp_08", "BalloonGoblin_01", "BalloonGoblin_02",
        "BalloonGoblin_03", "BalloonGoblin_04", "Barbarian_01", "Barbarian_02", "Barbarian_03",
        "Barbarian_04", "Barrack_01", "Barrack_02", "Barrack_03", "Barrack_04", "Barrack_05", "Barrack_06",
        "Barrack_07", "Barrack_08", "Barrack_09", "Barrack_10", "Cannon_01", "Cannon_02", "Cannon_03",
        "Cannon_04", "Cannon_05", "Cannon_06", "Cannon_07", "Cannon_08", "Cannon_09", "Cannon_10",
        "Cannon_11", "ClanCastle_01", "ClanCastle_02", "ClanCastle_03", "ClanCastle_04", "ClanCastle_05",
        "ElixirCollector_01", "ElixirCollector_02", "ElixirCollector_03", "ElixirCollector_04",
        "ElixirCollector_05", "ElixirCollector_06", "ElixirCollector_07", "ElixirCollector_08",
        "ElixirCollector_09", "ElixirCollector_10", "ElixirCollector_11", "ElixirStorage_01",
        "ElixirStorage_02", "ElixirStorage_03", "ElixirStorage_04", "ElixirStorage_05", "ElixirStorage_06",
        "ElixirStorage_07", "ElixirStorage_08", "ElixirStorage_09", "ElixirStorage_10", "ElixirStorage_11",
        "GoldCollector_01", "GoldCollector_02", "GoldCollector_03", "GoldCollector_04", "GoldCollector_05",
        "GoldCollector_06", "GoldCollector_07", "GoldCollector_08", "GoldCollector_09", "GoldCollector_10",
        "GoldCollector_11", "GoldStorage_01", "GoldStorage_02", "GoldStorage_03", "GoldStorage_04",
        "GoldStorage_05", "GoldStorage_06", "GoldStorage_07", "GoldStorage_08", "GoldStorage_09",
        "GoldStorage_10", "GoldStorage_11", "Hall_01", "Hall_02", "Hall_03", "Hall_04", "Hall_05", "Hall_06",
        "Hall_07", "Hall_08", "Hall_09", "Hall_10", "Laboratory_01", "Laboratory_02", "Laboratory_03",
        "Laboratory_04", "Laboratory_05", "Laboratory_06", "Laboratory_07", "Laboratory_08", "Mortar_01",
        "Mortar_02", "Mortar_03", "Mortar_04", "Mortar_05", "Mortar_06", "Mortar_07", "Mortar_08",
        "TeslaTower_01", "TeslaTower_02", "TeslaTower_03", "TeslaTower_04", "TeslaTower_05", "TeslaTower_06",
        "TeslaTower_07", "Wall_01", "Wall_02", "Wall_03", "Wall_04", "Wall_05", "Wall_06", "Wall_07",
        "Wall_08", "Wall_09", "Wall_10", "Wall_11", "WizardTower_01", "WizardTower_02", "WizardTower_03",
        "WizardTower_04", "WizardTower_05", "WizardTower_06", "WizardTower_07", "Giant_01", "Giant_02",
        "Giant_03", "Giant_04", "Goblin_01", "Goblin_02", "Goblin_03", "Goblin_04", "WallBreaker_01",
        "WallBreaker_02", "WallBreaker_03", "WallBreaker_04", "Wizard_01", "Wizard_02", "Wizard_03",
        "Wizard_04", "Healer_01", "Falsework"
    };
    // clang-format on
    static const std::array<FilePair, kListSize> list = [] {
        // Built once, on the first call; later calls return the same array, so references into it
        // stay valid for the rest of the run.
        std::array<FilePair, kListSize> pairs;
        for (int i = 0; i < kListSize; ++i)
            pairs[i] = {std::string(names[i]) + ".bin", std::string(names[i]) + ".png"};
        return pairs;
    }();
    return list;
}

BSpriteDataManager::~BSpriteDataManager() { clearAllAsprite(); }

void BSpriteDataManager::loadBSpriteData(int index) {
    if (index < 0 || index >= kListSize) return;
    // Both names are references into the static list, not copies.
    const auto& [file, image] = bspriteDataList()[index];
    const std::string dir = kDirectory;
    BSpriteReader reader;
    // The directory goes into the path to read but not into the key. Index 19 reads
    // "spriteBin/Archer_01.bin", is kept as "Archer_01.bin" and has the image path
    // "spriteBin/Archer_01.png".
    std::shared_ptr<const BSpriteData> data = reader.loadSpriteData(dir + file);
    if (!data) return;
    // Loading an index a second time reads the file again, but the entry already kept wins and the
    // new data is dropped.
    addSpriteEntry(file, SpriteEntry{std::move(data), dir + image});
}

bool BSpriteDataManager::addSpriteEntry(const std::string& name, SpriteEntry entry) {
    // Entries without data are refused, so a non-null result of getSpriteEntry has data to draw
    // from.
    if (!entry.data) return false;
    // emplace leaves an existing entry as it is, so pointers handed out earlier still see the same
    // data; the result tells whether this one went in.
    return entries_.emplace(name, std::move(entry)).second;
}

// The pointer leads into the map itself. Adding other entries does not move it, but
// clearAllAsprite makes it dangle, so it should not be held across a clear.
const SpriteEntry* BSpriteDataManager::getSpriteEntry(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

// The table names and their failed checks are the first format's.
const SpriteEntry* BSpriteDataManager::getSpriteEntry(BuildingType type, int level) const {
    // This test comes first, so the first format's name table is not asked about a level of 0 or
    // less.
    if (level <= 0) return getSpriteEntry("Falsework.bin");
    return getSpriteEntry(AspriteManager::getBuildingAnimSpriteNameByType(type, level) + ".bin");
}

const SpriteEntry* BSpriteDataManager::getSpriteEntry(UnitType type, int level) const {
    return getSpriteEntry(AspriteManager::getUnitAnimSpriteNameByType(type, level) + ".bin");
}

// Frees the entries; the data itself lives on while a sprite still shares it.
void BSpriteDataManager::clearAllAsprite() { entries_.clear(); }

}  // namespace Game
