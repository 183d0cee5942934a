/*
 * Maps a building's type to the window that presents it, so that callers need not know the window
 * classes; several types share a class, whose fillIn then adapts its rows.
 */
#include "UI/Info/UIInfoLayer.h"

#include "UI/Hero/UIHeroSelectionLayer.h"
#include "UI/Info/InfoWindows.h"
#include "Village/Building/Building.h"

namespace Game {

engine::Node* UIInfoLayer::create(Building* building) {
    if (!building) return nullptr;
    switch (building->getBuildingType()) {
        // The collector window tells these five types apart itself. A type added to this group
        // without a branch in that fillIn is shown as a plain collector.
        case kBuildingTownHall:
        case kBuildingGoldCollector:
        case kBuildingGoldStorage:
        case kBuildingElixirCollector:
        case kBuildingElixirStorage:
            return UICollectorInfoLayer::initUIConllectorInfoLayer(building);
        case kBuildingWall:
        case kBuildingBarrack:
        case kBuildingLaboratory:
        case kBuildingBuilderHut:
            return UIWallInfoLayer::initUIWallInfoLayer(building);
        // These share the tower window, which hides its bullet row for types other than the X-Bow.
        case kBuildingCannon:
        case kBuildingArcherTower:
        case kBuildingWizardTower:
        case kBuildingAirDefense:
        case kBuildingMortar:
        case kBuildingXBow:
        case kBuildingTeslaTower:
            return UITowerInfoLayer::initUITowerInfoLayer(building);
        case kBuildingArmyCamp:
            return UICampInfoLayer::initUICampInfoLayer(building);
        case kBuildingClanCastle:
            return UICastleInfoLayer::initUICastleInfoLayer(building);
        case kBuildingSpellForge:
            return UISpellFactoryInfoLayer::initUISpellFactoryInfoLayer(building);
        case kBuildingHeroThrone:
            return UIHeroSelectionLayer::initUIHeroSelectionLayer(building);
        default:
            // No window for the type: the bar adds nothing.
            return nullptr;
    }
}

}  // namespace Game
