// Every kind of building: each names its type and keeps its own fields; their behaviour in
// battle and in build mode comes with the features that drive them.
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

// A defence whose attack cycle waits for it to be loaded.
template <BuildingType T>
class LoadedDefence : public BuildingOfType<T> {
public:
    virtual bool getIsLoaded() const { return loaded_; }
    virtual void setIsLoaded(bool loaded) { loaded_ = loaded; }

protected:
    bool loaded_ = true;
};

enum XBowAttackMode : int { XBOW_ATTACK_GROUND = 0, XBOW_ATTACK_GROUND_AND_AIR = 1 };
enum AttackState : int { ATTACK_STATE_IDLE = 0, ATTACK_STATE_ATTACKING = 1 };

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

// ---- defences (their battle cycles come with the battle) ----

class CannonBuilding final : public LoadedDefence<kBuildingCannon> {
public:
    using Building::init;
    bool init(Village* village, unsigned short id, unsigned char level, short x, short y) override;
    float getRotateAngle() const { return angle_; }

private:
    float angle_ = 0;  // degrees
    int cannonState_ = 0;
    float rangeSquared_ = 0;
    float reloadTimer_ = 0;
};

// Archer and wizard towers: a unit on top that turns to its target.
template <BuildingType T>
class TowerWithUnitOnTop : public LoadedDefence<T> {
public:
    using Building::init;
    bool init(Village* village, unsigned short id, unsigned char level, short x, short y) override;

protected:
    float rangeSquared_ = 0;
    bool fired_ = false;
    bool turned_ = false;
    DirectionX facingX_ = DIRECTION_X_RIGHT;
    DirectionY facingY_ = DIRECTION_Y_DOWN;
};

class ArcherTowerBuilding final : public TowerWithUnitOnTop<kBuildingArcherTower> {};
class WizardTowerBuilding final : public TowerWithUnitOnTop<kBuildingWizardTower> {};

class AirDefenseBuilding final : public LoadedDefence<kBuildingAirDefense> {
public:
    using Building::init;
    bool init(Village* village, unsigned short id, unsigned char level, short x, short y) override;

private:
    float reloadTimer_ = 0;
    float shotInterval_ = 0;  // seconds
    float rangeSquared_ = 0;
};

class MortarBuilding final : public LoadedDefence<kBuildingMortar> {
private:
    float timer_ = 0;  // reload in battle, idle turn at home
};

class XBowBuilding final : public BuildingOfType<kBuildingXBow> {
public:
    using Building::init;
    bool init(Village* village, unsigned short id, unsigned char level, short x, short y) override;
    virtual XBowAttackMode getBowAttackMode() const { return mode_; }
    virtual void setBowAttackMode(XBowAttackMode mode) { mode_ = mode; }

private:
    XBowAttackMode mode_ = XBOW_ATTACK_GROUND;
    float rangeSquared_ = 0;  // the bullets are the building's current value
};

class TeslaTowerBuilding final : public LoadedDefence<kBuildingTeslaTower> {
public:
    using Building::init;
    bool init(Village* village, unsigned short id, unsigned char level, short x, short y) override;

private:
    float rangeSquared_ = 0;
    int teslaState_ = 0;
    float reloadTimer_ = 0;
};

// The dormant pumpkin trap (type 22): a class the factory never makes.
class PumpkinBombGroupBuilding final : public BuildingOfType<static_cast<BuildingType>(22)> {
public:
    virtual int getHeroID() const { return heroId_; }
    virtual void setHeroID(int id) { heroId_ = id; }

private:
    int heroId_ = 0;
    float trapTimer_ = 0;
};

}  // namespace Game
