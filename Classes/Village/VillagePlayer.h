// The player record of a village as it changes: experience and levels, trophies and gems, the
// flags the server is told of, the passport and the builders, with the observers told.
#pragma once

#include <cstdint>
#include <map>

#include "Base/ObserverList.h"
#include "Protocol/Home.h"
#include "Village/IVillageObserver.h"
#include "Village/State/BuildingSet.h"

namespace Game {

class Unit;

class VillagePlayer {
public:
    // The bits of the record's flags.
    static constexpr uint32_t kFlagUnlockLaboratory = 1u << 0;
    static constexpr uint32_t kFlagFinishGuide = 1u << 1;
    static constexpr uint32_t kFlagUseRewardCode = 1u << 3;
    static constexpr uint32_t kFlagFinishPlayCG = 1u << 4;
    static constexpr uint32_t kFlagFirstCharge = 1u << 5;
    static constexpr uint32_t kFlagReceiveChargeReward = 1u << 6;

    VillagePlayer(protocol::user_record_entry& record, Base::ObserverList<IVillageObserver>& observers)
        : record_(record), observers_(observers) {}

    // The experience the level needs to level up; 0 at the top level.
    static uint32_t nextLevelExp(const protocol::user_record_entry& record);
    void resetLogoutTime();
    // At most 95 characters and the terminating zero.
    void setPassport(const char* text);
    // Sets the guide-finished flag once and tells the server (0x011F).
    void setFinishGuide();
    // Trophies and gems never go below 0. Neither notifies.
    void addPoint(int delta);
    void addGem(int delta);
    // The gem balance from the server (0x0102), then notifyChangeGem.
    void unserializeUpdateGem(uint32_t gems);
    // Experience with the level-ups it makes: one onChangeLevel however many levels it spans.
    void addExp(uint32_t amount);

    void hireBuilder();
    void allocateBuilder();
    void releaseBuilder();
    // Gem price of the next builder hut, by the builders owned.
    static uint32_t getBuilderPrice(const protocol::user_record_entry& record);
    // Gem price of the next hero throne by the thrones owned (free once the fifth hero is owned).
    static uint32_t getThronePrice(bool fifthHeroBought, int thronesOwned);
    // The builder hut whose builder is the unit.
    static Building* getBuilderBuilding(const BuildingSet& set, uint32_t unitId);
    // The builder unit whose job the building is, or null.
    static Unit* getBuilderUnit(const std::map<uint16_t, Unit*>& builderUnits, const Building* building);
    // A building's stored amount to the server (0x0111).
    static void syncBuildingCurrentValue(const Building* building);

    void notifyChangeGem();
    void notifyChangeLevel();
    void notifyChangeExp();
    void notifyChangePoint();
    void notifyChangeTotalBuilder();
    void notifyChangeIdleBuilder();
    void notifyChangeShieldTime();

private:
    protocol::user_record_entry& record_;
    Base::ObserverList<IVillageObserver>& observers_;
};

}  // namespace Game
