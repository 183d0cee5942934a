// One building of a village, the pool its objects live in, the factory over every type and the
// process-wide id counter. The kinds (defences, collectors, army buildings ...) are subclasses in
// BuildingKinds.h; this base holds what they share: the record, the table row, hit points, the
// stored value with production and the collect icon, count-downs shown on the view, and the
// cells a troop attacks from or appears on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/GameTypes.h"
#include "Base/IntPoint2D.h"
#include "Protocol/Home.h"
#include "Village/Building/BuildingQueues.h"
#include "Village/Building/BuildingTypes.h"
#include "Village/Building/ITargetObject.h"
#include "Village/Building/ObjectPool.h"
#include "engine/geometry.h"

namespace Game {

class Village;
class IBuildingObserver;
struct BuildingEntry;
struct CharacterEntry;
struct SpellEntry;

class Building : public ITargetObject {
public:
    // A building of the type in a slot of the building pool, or null for a type without a class
    // or without a table row (one log line).
    static Building* create(Village* village, unsigned short id, BuildingType type, unsigned char level,
                            short x, short y);
    // Returns a building made by create to the pool (its destructor runs).
    static void destroy(Building* building);

    // ---- ITargetObject ----
    int getSelfTargetObjectType() const override { return kBuilding; }
    Building* asBuilding() override { return this; }
    bool isDestroyed() const override { return currentHP_ == 0; }
    // The centre of the footprint.
    engine::Vec2 getMapPos() const override;
    float getZ() const override { return 0; }

    virtual ~Building();
    // Each kind calls the general init with its own type.
    virtual bool init(Village* village, unsigned short id, unsigned char level, short x, short y) = 0;
    virtual bool init(Village* village, unsigned short id, unsigned char type, unsigned char level, short x,
                      short y);
    virtual BuildingType getBuildingType() const = 0;
    virtual BuildingState getBuildingState() const { return buildingState_; }
    virtual void setBuildingState(BuildingState state) { buildingState_ = state; }
    virtual BombTrapState getBombTrapState() const { return bombTrapState_; }
    virtual void setBombTrapState(BombTrapState state) { bombTrapState_ = state; }
    virtual void updateStateForBattle(float dt) {}
    virtual ITargetObject* getEnemyObject() const { return enemy_; }
    virtual void setEnemyObject(ITargetObject* enemy) { enemy_ = enemy; }
    virtual bool getUpgradeTag() const { return upgradeTag_; }
    virtual void setUpgradeTag(bool tag) { upgradeTag_ = tag; }
    virtual bool getShowContDownTag() const { return showCountDownTag_; }
    virtual void setShowContDownTag(bool tag) { showCountDownTag_ = tag; }
    virtual void select();
    virtual void unselect();
    virtual void lift();
    virtual void drop();
    virtual void reset();
    virtual void liftSetMapPos(const engine::Vec2& position, bool fits);
    virtual void collect();
    virtual void notifyShape(int shape);
    virtual void notifyChangeOpacityOfResourceCollectIcon(int opacity);
    virtual void notifyBeginFadeOutResourceCollectIcon();
    virtual void notifyBeginFadeInResourceCollectIcon();
    virtual void notifyHideResourceCollectIcon();
    virtual void notifyBombTrapState(BombTrapState state);
    virtual bool getSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    virtual bool getExistBubble() const { return bubble_; }
    virtual void setExistBubble(bool exist) { setExistBubble(exist, false); }

    // ---- record and row ----
    unsigned short getId() const { return record_ ? record_->id : 0; }
    unsigned char getType() const { return record_ ? record_->type : 0; }
    // The level, 0 (under construction) read as 1.
    unsigned char getLevel() const;
    bool isConstructBuilding() const { return record_ && record_->level == 0; }
    const char* getName() const;
    const protocol::building_record_entry* getRecord() const { return record_; }
    BuildingEntry* getEntry() const { return entry_; }
    Village* getVillage() const { return village_; }
    unsigned char getTopLevel() const { return topLevel_; }

    // ---- levels ----
    // One level up (an upgrade or construction finished); false when the new level has no row.
    bool incLevel();
    // One level down; false at level 1 or when the lower level has no row.
    bool decLevel();

    // ---- positions ----
    Base::IntPoint2D getTilePos() const;
    Base::IntPoint2D getSmallTilePos() const;
    Base::IntPoint2D getSmallTilePosOfCenter() const;
    Base::IntPoint2D getSmallTilePosOfCenter(const Base::IntPoint2D& tile) const;
    engine::Vec2 getMapPos(const Base::IntPoint2D& tile) const;
    void setTilePos(const Base::IntPoint2D& tile);
    // The cell a troop standing at `from` (a small tile) attacks this building from.
    Base::IntPoint2D getSmallTilePosSurround(const Base::IntPoint2D& from) const;
    // A free cell near the building where a new troop or hero appears.
    Base::IntPoint2D getSmallTilePosSurround() const;

    // ---- hit points and stored value ----
    unsigned getCurrentHP() const { return currentHP_; }
    void setCurrentHP(unsigned hp, UnitType attacker);
    unsigned getCurrentValue() const { return currentValue_; }
    void setCurrentValue(unsigned value);
    // Production of a collector over `seconds`.
    void currentValueUpdate(unsigned seconds);
    float getProductionFraction() const { return productionFraction_; }
    void notifyCollectResource(unsigned amount);

    // ---- count-downs shown on the view ----
    unsigned getUpgradeCountdown() const { return upgradeCountdown_; }
    void setUpgradeCountdown(unsigned secondsLeft);
    int getUpgradeTotal() const { return upgradeTotal_; }
    unsigned getDonationCountdown() const { return donationCountdown_; }
    void setDonationCountdown(unsigned secondsLeft);
    unsigned getHealingCDTime() const { return healingCountdown_; }
    // The throne's healing bar: the guarding hero (heroId) at hp of maxHp.
    void setHealingCDTime(unsigned hp, unsigned maxHp, int heroId);
    void notifyVisiableOnUpgrade(int visible);
    void notifyVisibleOnDonation(int visible);

    // ---- collect icon ----
    void setExistBubble(bool exist, bool silent);
    bool existResourceBubble() const { return bubble_; }
    bool shouldHideResourceIcon() const;
    bool shouldHideResourceIcon(bool lifted) const;
    void refreshResourceIconFadeInOut(bool wasHidden);
    void onChangeThereIsBuildingLifted(bool wasLifted, bool lifted);

    // ---- view ----
    IBuildingObserver* getBuildingObserver() const { return observer_; }
    void setBuildingObserver(IBuildingObserver* observer) { observer_ = observer; }
    // The view's onRemove, then the building forgets it.
    void notifyRemove();
    void onTouchFindTarget();
    void notifySleep();

    // ---- builder ----
    uint32_t getAssignedBuilder() const { return assignedBuilder_; }
    void setAssignedBuilder(uint32_t unitId) { assignedBuilder_ = unitId; }

    // ---- training and research (BuildingQueues.cpp) ----
    // Barrack: troops in training, in the order first asked for.
    void addTroopTrain(unsigned type, unsigned count = 1);
    void removeTroopTrain(unsigned type);
    void recalculateTotalTroopTrainTime();
    unsigned getTroopTrainTime(unsigned type) const;
    unsigned getTroopTrainNumber(unsigned type) const;
    unsigned getTroopTrainHouseingSpace() const;
    bool troopTrainFull() const;
    int getTroopLeftHouseingSpace() const;
    bool troopTrainEmpty() const;
    CharacterEntry* firstTrainTroop() const;
    bool checkTroopTrainTypeNumberOnce() const;
    // The camps are full, or too full for the head troop.
    bool troopCampFull() const;
    // Counts training down by whole seconds, handing each finished troop to the village while the
    // camps have room (the village's tick and the catch-up after login).
    void troopTrainUpdate(unsigned seconds);
    // The whole queue is paid for: it waits in the finished list for camp space.
    void gemFinishTroopTrain();
    // Moves at most six finished troops into the camps (every frame in build mode).
    void TroopTrainQueue();
    const TrainQueue& troopTrainQueue() const;
    const TrainQueue& finishedTroopQueue() const;
    // Seconds left on the head item and on the whole queue (troops or spells).
    unsigned getTrainCurrentSeconds() const { return queues_ ? queues_->currentSeconds : 0; }
    unsigned getTrainTotalSeconds() const { return queues_ ? queues_->totalSeconds : 0; }
    uint32_t getTroopTrainStartTime() const { return queues_ ? queues_->trainStartTime : 0; }
    void setTroopTrainStartTime(uint32_t serverTime) { queues().trainStartTime = serverTime; }
    // Army camp: the housing space of the village's troops that live in it.
    unsigned getTroopHouseingSpace() const;
    bool troopFull() const;
    // Spell forge: spells brewing; the forge works while any is queued.
    void addSpellTrain(unsigned type);
    void removeSpellTrain(unsigned type);
    void recalculateTotalSpellTrainTime();
    unsigned getSpellTrainTime(unsigned type) const;
    unsigned getSpellTrainNumber(unsigned type) const;
    bool spellTrainEmpty() const;
    SpellEntry* firstTrainSpell() const;
    unsigned getSpellTrainHouseingSpace() const;
    bool spellTrainFull() const;
    void spellTrainUpdate(float seconds);
    void gemFinishSpellTrain();
    const TrainQueue& spellTrainQueue() const;
    // Laboratory: seconds left per researched troop and spell type.
    void addTroopResearch(unsigned type, unsigned value);
    void addSpellResearch(unsigned type, unsigned value);
    void removeTroopResearch(unsigned type);
    void removeSpellResearch(unsigned type);
    bool checkContainResearchItem(unsigned type, unsigned char level) const;
    unsigned getTroopResearchCountdown(unsigned type) const;
    unsigned getSpellResearchCountdown(unsigned type) const;
    unsigned getTroopResearchNumber() const;
    unsigned getSpellResearchNumber() const;
    unsigned getResearchTroopType() const;
    unsigned getNeedTroopResearchCountdown() const;
    // The server's start times become seconds left (after login).
    void setTroopResearchCountdown(unsigned now);
    void stopTroopResearchUpdate(unsigned value);
    void setSpellResearchCountdown(unsigned now);
    void troopResearchUpdate(unsigned seconds);
    void spellResearchUpdate(unsigned seconds);
    // What the next level of a barrack or spell forge unlocks (for the upgrade dialogs).
    void getNextLevelUnlockUnit(std::vector<unsigned>& types) const;
    void getNextLevelUnlockSpell(std::vector<unsigned>& types) const;

    // The donation count-down of a clan castle runs this long.
    static constexpr unsigned kDonationSeconds = 900;

protected:
    Building() = default;
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

    IBuildingObserver* observer_ = nullptr;

private:
    bool isHomeBuilding() const;
    BuildingQueues& queues();

    Village* village_ = nullptr;
    BuildingState buildingState_ = BUILDING_STATE_IDLE;
    BombTrapState bombTrapState_ = BOMB_TRAP_STATE_NONE;
    protocol::building_record_entry* record_ = nullptr;
    unsigned currentHP_ = 0;
    int upgradeTotal_ = 0;
    unsigned donationCountdown_ = 0;
    unsigned healingCountdown_ = 0;
    BuildingEntry* entry_ = nullptr;
    unsigned upgradeCountdown_ = 0;
    unsigned currentValue_ = 0;
    int lastResourcePop_ = 0;
    unsigned pendingResourceLoss_ = 0;
    float productionFraction_ = 0;
    unsigned char topLevel_ = 0;
    uint32_t assignedBuilder_ = 0;
    std::unique_ptr<BuildingQueues> queues_;  // made on first use (barracks, forges, laboratories)
    ITargetObject* enemy_ = nullptr;
    bool upgradeTag_ = false;
    bool showCountDownTag_ = true;
    bool selected_ = false;
    bool bubble_ = false;
};

// Slots of the building pool: every kind fits (checked where the kinds are made).
inline constexpr size_t kBuildingSlotSize = 228;

// The pool of every building; lives for the whole process, so no village can outlive its slots.
class BuildingPool : public ObjectPoolWithSize<kBuildingSlotSize, 64> {
public:
    static BuildingPool* getInstance();
};

// The next building id for a new construction of `village` (the home village when null): never
// 0 and never an id the village holds; an id skipped is logged. 0 only when every id is taken.
unsigned short allocateBuildingId(const Village* village = nullptr);
// The counter the next allocateBuildingId starts from (for tests and logs).
unsigned short nextBuildingId();

}  // namespace Game
