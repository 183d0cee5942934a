#include "BSprite/BSpriteDataManager.h"

#include "Asprite/AspriteManager.h"

namespace Game {

const std::array<BSpriteDataManager::FilePair, BSpriteDataManager::kListSize>& BSpriteDataManager::bspriteDataList() {
    static const std::array<FilePair, kListSize> list = {{
        {"AirDefense_01.bin", "AirDefense_01.png"}, {"AirDefense_02.bin", "AirDefense_02.png"},
        {"AirDefense_03.bin", "AirDefense_03.png"}, {"AirDefense_04.bin", "AirDefense_04.png"},
        {"AirDefense_05.bin", "AirDefense_05.png"}, {"AirDefense_06.bin", "AirDefense_06.png"},
        {"AirDefense_07.bin", "AirDefense_07.png"}, {"AirDefense_08.bin", "AirDefense_08.png"},
        {"ArcherTower_01.bin", "ArcherTower_01.png"}, {"ArcherTower_02.bin", "ArcherTower_02.png"},
        {"ArcherTower_03.bin", "ArcherTower_03.png"}, {"ArcherTower_04.bin", "ArcherTower_04.png"},
        {"ArcherTower_05.bin", "ArcherTower_05.png"}, {"ArcherTower_06.bin", "ArcherTower_06.png"},
        {"ArcherTower_07.bin", "ArcherTower_07.png"}, {"ArcherTower_08.bin", "ArcherTower_08.png"},
        {"ArcherTower_09.bin", "ArcherTower_09.png"}, {"ArcherTower_10.bin", "ArcherTower_10.png"},
        {"ArcherTower_11.bin", "ArcherTower_11.png"}, {"Archer_01.bin", "Archer_01.png"},
        {"Archer_02.bin", "Archer_02.png"}, {"Archer_03.bin", "Archer_03.png"}, {"Archer_04.bin", "Archer_04.png"},
        {"ArmyCamp_01.bin", "ArmyCamp_01.png"}, {"ArmyCamp_02.bin", "ArmyCamp_02.png"},
        {"ArmyCamp_03.bin", "ArmyCamp_03.png"}, {"ArmyCamp_04.bin", "ArmyCamp_04.png"},
        {"ArmyCamp_05.bin", "ArmyCamp_05.png"}, {"ArmyCamp_06.bin", "ArmyCamp_06.png"},
        {"ArmyCamp_07.bin", "ArmyCamp_07.png"}, {"ArmyCamp_08.bin", "ArmyCamp_08.png"},
        {"BalloonGoblin_01.bin", "BalloonGoblin_01.png"}, {"BalloonGoblin_02.bin", "BalloonGoblin_02.png"},
        {"BalloonGoblin_03.bin", "BalloonGoblin_03.png"}, {"BalloonGoblin_04.bin", "BalloonGoblin_04.png"},
        {"Barbarian_01.bin", "Barbarian_01.png"}, {"Barbarian_02.bin", "Barbarian_02.png"},
        {"Barbarian_03.bin", "Barbarian_03.png"}, {"Barbarian_04.bin", "Barbarian_04.png"},
        {"Barrack_01.bin", "Barrack_01.png"}, {"Barrack_02.bin", "Barrack_02.png"},
        {"Barrack_03.bin", "Barrack_03.png"}, {"Barrack_04.bin", "Barrack_04.png"},
        {"Barrack_05.bin", "Barrack_05.png"}, {"Barrack_06.bin", "Barrack_06.png"},
        {"Barrack_07.bin", "Barrack_07.png"}, {"Barrack_08.bin", "Barrack_08.png"},
        {"Barrack_09.bin", "Barrack_09.png"}, {"Barrack_10.bin", "Barrack_10.png"},
        {"Cannon_01.bin", "Cannon_01.png"}, {"Cannon_02.bin", "Cannon_02.png"}, {"Cannon_03.bin", "Cannon_03.png"},
        {"Cannon_04.bin", "Cannon_04.png"}, {"Cannon_05.bin", "Cannon_05.png"}, {"Cannon_06.bin", "Cannon_06.png"},
        {"Cannon_07.bin", "Cannon_07.png"}, {"Cannon_08.bin", "Cannon_08.png"}, {"Cannon_09.bin", "Cannon_09.png"},
        {"Cannon_10.bin", "Cannon_10.png"}, {"Cannon_11.bin", "Cannon_11.png"},
        {"ClanCastle_01.bin", "ClanCastle_01.png"}, {"ClanCastle_02.bin", "ClanCastle_02.png"},
        {"ClanCastle_03.bin", "ClanCastle_03.png"}, {"ClanCastle_04.bin", "ClanCastle_04.png"},
        {"ClanCastle_05.bin", "ClanCastle_05.png"}, {"ElixirCollector_01.bin", "ElixirCollector_01.png"},
        {"ElixirCollector_02.bin", "ElixirCollector_02.png"}, {"ElixirCollector_03.bin", "ElixirCollector_03.png"},
        {"ElixirCollector_04.bin", "ElixirCollector_04.png"}, {"ElixirCollector_05.bin", "ElixirCollector_05.png"},
        {"ElixirCollector_06.bin", "ElixirCollector_06.png"}, {"ElixirCollector_07.bin", "ElixirCollector_07.png"},
        {"ElixirCollector_08.bin", "ElixirCollector_08.png"}, {"ElixirCollector_09.bin", "ElixirCollector_09.png"},
        {"ElixirCollector_10.bin", "ElixirCollector_10.png"}, {"ElixirCollector_11.bin", "ElixirCollector_11.png"},
        {"ElixirStorage_01.bin", "ElixirStorage_01.png"}, {"ElixirStorage_02.bin", "ElixirStorage_02.png"},
        {"ElixirStorage_03.bin", "ElixirStorage_03.png"}, {"ElixirStorage_04.bin", "ElixirStorage_04.png"},
        {"ElixirStorage_05.bin", "ElixirStorage_05.png"}, {"ElixirStorage_06.bin", "ElixirStorage_06.png"},
        {"ElixirStorage_07.bin", "ElixirStorage_07.png"}, {"ElixirStorage_08.bin", "ElixirStorage_08.png"},
        {"ElixirStorage_09.bin", "ElixirStorage_09.png"}, {"ElixirStorage_10.bin", "ElixirStorage_10.png"},
        {"ElixirStorage_11.bin", "ElixirStorage_11.png"}, {"GoldCollector_01.bin", "GoldCollector_01.png"},
        {"GoldCollector_02.bin", "GoldCollector_02.png"}, {"GoldCollector_03.bin", "GoldCollector_03.png"},
        {"GoldCollector_04.bin", "GoldCollector_04.png"}, {"GoldCollector_05.bin", "GoldCollector_05.png"},
        {"GoldCollector_06.bin", "GoldCollector_06.png"}, {"GoldCollector_07.bin", "GoldCollector_07.png"},
        {"GoldCollector_08.bin", "GoldCollector_08.png"}, {"GoldCollector_09.bin", "GoldCollector_09.png"},
        {"GoldCollector_10.bin", "GoldCollector_10.png"}, {"GoldCollector_11.bin", "GoldCollector_11.png"},
        {"GoldStorage_01.bin", "GoldStorage_01.png"}, {"GoldStorage_02.bin", "GoldStorage_02.png"},
        {"GoldStorage_03.bin", "GoldStorage_03.png"}, {"GoldStorage_04.bin", "GoldStorage_04.png"},
        {"GoldStorage_05.bin", "GoldStorage_05.png"}, {"GoldStorage_06.bin", "GoldStorage_06.png"},
        {"GoldStorage_07.bin", "GoldStorage_07.png"}, {"GoldStorage_08.bin", "GoldStorage_08.png"},
        {"GoldStorage_09.bin", "GoldStorage_09.png"}, {"GoldStorage_10.bin", "GoldStorage_10.png"},
        {"GoldStorage_11.bin", "GoldStorage_11.png"}, {"Hall_01.bin", "Hall_01.png"},
        {"Hall_02.bin", "Hall_02.png"}, {"Hall_03.bin", "Hall_03.png"}, {"Hall_04.bin", "Hall_04.png"},
        {"Hall_05.bin", "Hall_05.png"}, {"Hall_06.bin", "Hall_06.png"}, {"Hall_07.bin", "Hall_07.png"},
        {"Hall_08.bin", "Hall_08.png"}, {"Hall_09.bin", "Hall_09.png"}, {"Hall_10.bin", "Hall_10.png"},
        {"Laboratory_01.bin", "Laboratory_01.png"}, {"Laboratory_02.bin", "Laboratory_02.png"},
        {"Laboratory_03.bin", "Laboratory_03.png"}, {"Laboratory_04.bin", "Laboratory_04.png"},
        {"Laboratory_05.bin", "Laboratory_05.png"}, {"Laboratory_06.bin", "Laboratory_06.png"},
        {"Laboratory_07.bin", "Laboratory_07.png"}, {"Laboratory_08.bin", "Laboratory_08.png"},
        {"Mortar_01.bin", "Mortar_01.png"}, {"Mortar_02.bin", "Mortar_02.png"}, {"Mortar_03.bin", "Mortar_03.png"},
        {"Mortar_04.bin", "Mortar_04.png"}, {"Mortar_05.bin", "Mortar_05.png"}, {"Mortar_06.bin", "Mortar_06.png"},
        {"Mortar_07.bin", "Mortar_07.png"}, {"Mortar_08.bin", "Mortar_08.png"},
        {"TeslaTower_01.bin", "TeslaTower_01.png"}, {"TeslaTower_02.bin", "TeslaTower_02.png"},
        {"TeslaTower_03.bin", "TeslaTower_03.png"}, {"TeslaTower_04.bin", "TeslaTower_04.png"},
        {"TeslaTower_05.bin", "TeslaTower_05.png"}, {"TeslaTower_06.bin", "TeslaTower_06.png"},
        {"TeslaTower_07.bin", "TeslaTower_07.png"}, {"Wall_01.bin", "Wall_01.png"}, {"Wall_02.bin", "Wall_02.png"},
        {"Wall_03.bin", "Wall_03.png"}, {"Wall_04.bin", "Wall_04.png"}, {"Wall_05.bin", "Wall_05.png"},
        {"Wall_06.bin", "Wall_06.png"}, {"Wall_07.bin", "Wall_07.png"}, {"Wall_08.bin", "Wall_08.png"},
        {"Wall_09.bin", "Wall_09.png"}, {"Wall_10.bin", "Wall_10.png"}, {"Wall_11.bin", "Wall_11.png"},
        {"WizardTower_01.bin", "WizardTower_01.png"}, {"WizardTower_02.bin", "WizardTower_02.png"},
        {"WizardTower_03.bin", "WizardTower_03.png"}, {"WizardTower_04.bin", "WizardTower_04.png"},
        {"WizardTower_05.bin", "WizardTower_05.png"}, {"WizardTower_06.bin", "WizardTower_06.png"},
        {"WizardTower_07.bin", "WizardTower_07.png"}, {"Giant_01.bin", "Giant_01.png"},
        {"Giant_02.bin", "Giant_02.png"}, {"Giant_03.bin", "Giant_03.png"}, {"Giant_04.bin", "Giant_04.png"},
        {"Goblin_01.bin", "Goblin_01.png"}, {"Goblin_02.bin", "Goblin_02.png"}, {"Goblin_03.bin", "Goblin_03.png"},
        {"Goblin_04.bin", "Goblin_04.png"}, {"WallBreaker_01.bin", "WallBreaker_01.png"},
        {"WallBreaker_02.bin", "WallBreaker_02.png"}, {"WallBreaker_03.bin", "WallBreaker_03.png"},
        {"WallBreaker_04.bin", "WallBreaker_04.png"}, {"Wizard_01.bin", "Wizard_01.png"},
        {"Wizard_02.bin", "Wizard_02.png"}, {"Wizard_03.bin", "Wizard_03.png"}, {"Wizard_04.bin", "Wizard_04.png"},
        {"Healer_01.bin", "Healer_01.png"}, {"Falsework.bin", "Falsework.png"},
    }};
    return list;
}

BSpriteDataManager::~BSpriteDataManager() { clearAllAsprite(); }

void BSpriteDataManager::loadBSpriteData(int index) {
    if (index < 0 || index >= kListSize) return;
    const auto& [file, image] = bspriteDataList()[index];
    const std::string dir = kDirectory;
    BSpriteReader reader;
    std::shared_ptr<const BSpriteData> data = reader.loadSpriteData(dir + file);
    if (!data) return;
    addSpriteEntry(file, SpriteEntry{std::move(data), dir + image});
}

bool BSpriteDataManager::addSpriteEntry(const std::string& name, SpriteEntry entry) {
    if (!entry.data) return false;
    return entries_.emplace(name, std::move(entry)).second;
}

const SpriteEntry* BSpriteDataManager::getSpriteEntry(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

// The table names and their failed checks are the first format's.
const SpriteEntry* BSpriteDataManager::getSpriteEntry(BuildingType type, int level) const {
    if (level <= 0) return getSpriteEntry("Falsework.bin");
    return getSpriteEntry(AspriteManager::getBuildingAnimSpriteNameByType(type, level) + ".bin");
}

const SpriteEntry* BSpriteDataManager::getSpriteEntry(UnitType type, int level) const {
    return getSpriteEntry(AspriteManager::getUnitAnimSpriteNameByType(type, level) + ".bin");
}

void BSpriteDataManager::clearAllAsprite() { entries_.clear(); }

}  // namespace Game
