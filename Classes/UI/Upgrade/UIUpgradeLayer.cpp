/*
 * Chooses the upgrade window for a building from its type and hands the building to that window's
 * own init function. Related types share a window, which then picks its rows by type where they
 * differ.
 */
#include "UI/Upgrade/UIUpgradeLayer.h"

#include "UI/Upgrade/UpgradeWindows.h"
#include "Village/Building/Building.h"

namespace Game {

engine::Node* UIUpgradeLayer::create(Building* building) {
    // A null building yields an empty node, so the caller still gets something it can add.
    if (!building) return engine::Node::create();
    switch (building->getBuildingType()) {
        case kBuildingTownHall:
            return UITownHallUpgradeLayer::initUITownHallUpgradeLayer(building);
        case kBuildingWall:
        // The laboratory shares the wall's window, whose only row is hit points and whose content
        // entry accepts any type.
        case kBuildingLaboratory:
            return UIWallUpgradeLayer::initUIWallUpgradeLayer(building);
        case kBuildingGoldCollector:
        case kBuildingGoldStorage:
        case kBuildingElixirCollector:
        case kBuildingElixirStorage:
            return UIGoldCollectorUpdateLayer::initUIGoldCollectorUpdateLayer(building);
        case kBuildingBarrack:
            return UIBarrackUpgradeLayer::initUIBarrackUpgradeLayer(building);
        case kBuildingCannon:
        case kBuildingArcherTower:
        case kBuildingWizardTower:
        case kBuildingAirDefense:
        case kBuildingMortar:
        case kBuildingXBow:
        case kBuildingTeslaTower:
            return UITowerUpgradeLayer::initUITowerInfoLayer(building);
        case kBuildingArmyCamp:
            return UICampUpgradeLayer::initUICampUpgradeLayer(building);
        case kBuildingClanCastle:
            return UIClanUpgradeLayer::initUIClanUpgradeLayer(building);
        case kBuildingSpellForge:
            return UISpellFactoryUpgradeLayer::initUISpellFactoryUpgradeLayer(building);
        default:
            return engine::Node::create();
    }
}

}  // namespace Game
