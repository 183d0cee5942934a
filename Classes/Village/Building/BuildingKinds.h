// Every kind of building: each names its type and keeps its own fields; the defences and their
// battle cycles are in DefenceBuildings.h.
#pragma once

#include "Village/Building/Building.h"
#include "Village/Directions.h"

namespace Game {

// A kind that adds nothing but its type.
template <BuildingType T>
class BuildingOfType : public Building {
public:
    using Building::init;
    bool init(Village* village, unsigned short id, unsigned char level, short x, short y) override {
        return Building::init(village, id, static_cast<unsigned char>(T), level, x, y);
    }
    BuildingType getBuildingType() const override { return T; }
};

class TownHallBuilding final : public BuildingOfType<kBuildingTownHall> {};

class WallBuilding final : public BuildingOfType<kBuildingWall> {
public:
    using Building::init;
    bool init(Village* village, unsigned short id, unsigned char level, short x, short y) override;
    virtual bool getIsWallInARowSelected() const { return inARowSelected_; }
    virtual void setIsWallInARowSelected(bool v) { inARowSelected_ = v; }
    virtual bool getIsWallInARowRotated() const { return inARowRotated_; }
    virtual void setIsWallInARowRotated(bool v) { inARowRotated_ = v; }
    virtual engine::Vec2 getSpriteMapPos() const { return spriteMapPos_; }
    virtual void setSpriteMapPos(const engine::Vec2& p) { spriteMapPos_ = p; }
    virtual WallSelectDirection getWallRowDirection() const { return rowDirection_; }
    virtual void setWallRowDirection(WallSelectDirection d) { rowDirection_ = d; }
    // Tells the view to move the row's selection indicator (while a row is dragged).
    void onChangeWallSelectIndicatorPos();
    // No wall of the home village on the four tiles beside this one.
    bool isWallStandAlone() const;

private:
    bool inARowSelected_ = false;
    bool inARowRotated_ = false;
    engine::Vec2 spriteMapPos_;
    WallSelectDirection rowDirection_ = WALL_SELECT_DIRECTION_NONE;
};

class GoldCollectorBuilding final : public BuildingOfType<kBuildingGoldCollector> {};
class GoldStorageBuilding final : public BuildingOfType<kBuildingGoldStorage> {};
class ElixirCollectorBuilding final : public BuildingOfType<kBuildingElixirCollector> {};
class ElixirStorageBuilding final : public BuildingOfType<kBuildingElixirStorage> {};
class BarrackBuilding final : public BuildingOfType<kBuildingBarrack> {};

class LaboratoryBuilding final : public BuildingOfType<kBuildingLaboratory> {
public:
    using Building::init;
    bool init(Village* village, unsigned short id, unsigned char level, short x, short y) override;

private:
    Village* laboratoryVillage_ = nullptr;  // the research reads its own village
};

class ArmyCampBuilding final : public BuildingOfType<kBuildingArmyCamp> {
public:
    virtual engine::Vec2 getBottomLeftPos() const { return bottomLeft_; }
    virtual void setBottomLeftPos(const engine::Vec2& p) { bottomLeft_ = p; }
    virtual engine::Vec2 getBottomRightPos() const { return bottomRight_; }
    virtual void setBottomRightPos(const engine::Vec2& p) { bottomRight_ = p; }
    virtual engine::Vec2 getTopLeftPos() const { return topLeft_; }
    virtual void setTopLeftPos(const engine::Vec2& p) { topLeft_ = p; }
    virtual engine::Vec2 getTopRightPos() const { return topRight_; }
    virtual void setTopRightPos(const engine::Vec2& p) { topRight_ = p; }
    void select() override;
    void drop() override;

private:
    engine::Vec2 bottomLeft_;
    engine::Vec2 bottomRight_;
    engine::Vec2 topLeft_;
    engine::Vec2 topRight_;
};

class ClanCastleBuilding final : public BuildingOfType<kBuildingClanCastle> {};

class SpellForgeBuilding final : public BuildingOfType<kBuildingSpellForge> {
public:
    BuildingState getBuildingState() const override { return Building::getBuildingState(); }
    // The view shows the forge working while spells are queued.
    void setBuildingState(BuildingState state) override;
};

class HeroThroneBuilding final : public BuildingOfType<kBuildingHeroThrone> {
public:
    virtual int getHeroID() const { return heroId_; }
    virtual void setHeroID(int heroType) { heroId_ = heroType; }

private:
    int heroId_ = 0;  // the HeroType on the throne, 0 none
};

class HutBuilding final : public BuildingOfType<kBuildingBuilderHut> {};

}  // namespace Game

// The defences, on the same base.
#include "Village/Building/DefenceBuildings.h"
