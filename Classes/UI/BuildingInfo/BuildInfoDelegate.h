// What the building button bar and its buttons share: the press of a button by its tag, and the
// kind of bar a building type gets.
#pragma once

namespace Game {

// The bar hears every button press by the pressed control's tag.
class IBuildInfoDelegate {
public:
    virtual ~IBuildInfoDelegate() = default;
    virtual void onSelected(int tag) = 0;
};

// The tags of the bar's button controls.
enum BuildInfoButtonTag : int {
    kBuildInfoTagInfo = 1,
    kBuildInfoTagUpgrade = 2,
    kBuildInfoTagCancelUpgrade = 3,
    kBuildInfoTagWallRow = 4,
    kBuildInfoTagWallTurn = 5,
    kBuildInfoTagFunction = 6,
    kBuildInfoTagAccelerate = 7,
    kBuildInfoTagXBowLoad = 8,
    kBuildInfoTagClanRequest = 9,
    kBuildInfoTagClear = 13,
};

// The kinds of bar, by building type.
enum BuildInfoType : int {
    kBuildInfoNone = 0,
    kBuildInfoDefence = 1,
    kBuildInfoCollector = 2,
    kBuildInfoStorage = 3,
    kBuildInfoTownHall = 4,
    kBuildInfoLaboratory = 5,
    kBuildInfoBuilderHut = 6,
    kBuildInfoSpellForge = 7,
    kBuildInfoClanCastle = 8,
    kBuildInfoBarrack = 9,
    kBuildInfoWall = 10,
    kBuildInfoArmyCamp = 11,
    kBuildInfoHeroThrone = 13,
};

// The bar kind of building types 1 to 21; any other type is kBuildInfoNone.
int getBuildInfoType(int buildingType);

}  // namespace Game
