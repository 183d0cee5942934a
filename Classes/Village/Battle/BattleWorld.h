// The battle's world in the model: the attacking troops by type and the attacking heroes now on
// the map, in deployment order, the clan castle's troops dropped one by one, the deployments the
// player made waiting for the next step, the replay's tape with its cursor, the battle's frame
// count and the counter that spreads the idle units' target searches. The battle manager keeps
// its operations' names and forwards to this; a headless battle drives it the same way.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Base/GameTypes.h"
#include "Village/Battle/BattleClock.h"
#include "Village/Battle/BattleTape.h"
#include "Village/Hero/Hero.h"
#include "engine/geometry.h"

namespace Game {

class Battle;
class Unit;
class Village;
class VillageBattle;
class IUnitSpriteDelegate;
class IHeroSpriteDelegate;

class BattleWorld {
public:
    BattleWorld() = default;
    BattleWorld(const BattleWorld&) = delete;
    BattleWorld& operator=(const BattleWorld&) = delete;
    // The battle that holds it clears it (its projectiles first).
    ~BattleWorld() = default;
    // The battle this world belongs to (set once by the battle).
    void belongTo(Battle& battle) { battle_ = &battle; }

    // The attacking troops of a type (1..13, 13 the clan castle's), in deployment order; any
    // other type gives an empty list.
    std::vector<Unit*>& fetchOffensiveUnit(uint8_t type);
    std::vector<Hero*>& fetchOffensiveHero() { return heroes_; }
    // Attacking troops and heroes that are not destroyed.
    int fetchOffensiveCount() const;
    // Troop types 1..12 with at least one deployed troop (dead ones count), and deployed heroes.
    int getUnitTypeNumExpended() const;
    int getHeroTypeNumExpended() const { return static_cast<int>(heroes_.size()); }
    // Whether as many heroes are out as `home` has heroes that can fight (at full hit points,
    // with a table row; a missing row is logged and not counted).
    bool isAttackerVillageAllHeroesExpended(const Village* home) const;
    // The attacking troops (type order, then deployment order) and heroes not yet destroyed whose
    // map distance to `point` is below `radius` and who fly exactly when `flying`.
    std::vector<Unit*> rangeOffensiveUnit(engine::Vec2 point, float radius, bool flying);
    std::vector<Hero*> rangeOffensiveHero(engine::Vec2 point, float radius, bool flying);
    // The defending village's ground heroes taking part in the battle in the same range.
    std::vector<Hero*> rangeDefensiveHero(const Village& defender, engine::Vec2 point, float radius);
    // Takes a deployed troop or hero (owned from now on: clear returns it).
    void addOffensiveUnit(Unit* unit);
    void addOffensiveHero(Hero* hero);

    // ---- the battle's set-up ----
    // The village the deployed troops and heroes belong to and the views' factories (null: none).
    void setArmy(Village* owner, IUnitSpriteDelegate* views, IHeroSpriteDelegate* heroViews = nullptr);
    Village* getArmy() const { return army_; }
    // The replay's tape (not owned; null: none).
    void setTape(const BattleTape* tape) { tape_ = tape; }
    bool getIsPlayback() const { return playback_; }
    void setIsPlayback(bool on) { playback_ = on; }
    // The battle's frame clock runs (from the first deployment or the battle stage's begin).
    bool getBattleBegan() const { return began_; }
    void setBattleBegan(bool on) { began_ = on; }
    bool getBattleEnd() const { return ended_; }
    uint32_t getBattleFrameCount() const { return frameCount_; }
    size_t getBattleTapeNodeIndex() const { return tapeIndex_; }
    uint32_t getClanDeployedFrameCount() const { return clanFrameCount_; }

    // ---- the guards ----
    // The defender's guarding heroes, in type order, each onto a cell beside its throne drawn from
    // the generator; a hurt one stays home (its battle flag cleared: no target, no tick). Run
    // once at the battle's start, live, replayed and headless alike.
    void placeGuards(Village& defender);
    // The village whose guards this battle placed: their views follow where they stand.
    bool placedGuardsOf(const Village* village) const { return village && village == guarded_; }

    // ---- deployment ----
    // Places one attacking troop of the army's village (13: starts the clan castle's drop) and
    // gives it its view. The first placement of a battle starts its frame clock and tells the
    // village in the scene. The troop, or null (13, or no such troop row).
    Unit* expendUnit(UnitType type, int level, engine::Vec2 point);
    // Places one attacking hero with its trained values and gives it its view (a flyer's rises);
    // null when it has no table row.
    Hero* expendHero(HeroType type, int level, engine::Vec2 point, const Hero::Training& training);
    // A deployment the player made (a node without its frame): carried out at the start of the
    // next 1/60 s step, where a replay issues its nodes, and stamped with that step's frame.
    // Refused with a log line while no battle runs.
    bool queueDeployment(const TapeNode& node);
    size_t queuedDeployments() const { return queued_.size(); }

    // ---- the battle clock's steps ----
    // The start of a 1/60 s step: the queued deployments, the replay's nodes of this frame, the
    // rules' seconds (the clock's whole seconds, read after a deployment may have restarted it),
    // then the frame count.
    void updateBattleFrame(const BattleClock& clock);
    // Ticks every live troop, list by list in type order and in deployment order within a list,
    // then drops the next clan castle troop.
    void updateOffenceUnitState(float dt);
    // The battle ended: nothing of it runs any more. True when its frame clock had run.
    bool onEndBattle();

    // The defending buildings that fell, in order.
    void noteDestroyed(uint16_t building) { destroyed_.push_back(building); }
    const std::vector<uint16_t>& destroyedBuildings() const { return destroyed_; }

    // The idle-update counter: of eleven idle updates in a row, one is skipped.
    int getupdateUnitNum() const { return updateUnitNum_; }
    void setupdateUnitNum(int n) { updateUnitNum_ = n; }

    // One tick of the 1/24 s animation clock for every live troop, in type and deployment order,
    // every live attacking hero in deployment order, then every live guard in type order.
    void updateAnimationState();
    // The defender's towers and the projectiles in flight, once the battle has begun and until
    // it ends.
    void updateDefenceBuildingState(float dt);
    void updateProjectileState(float dt);
    // Ticks the attacker's live heroes in deployment order.
    void updateOffenceHeroState(float dt);
    // Ticks the defender's live guarding heroes taking part in the battle in type order, with a
    // view or without one; the battle's step does so only once the battle has begun.
    void updateDefensiveHeroState(float dt);
    void updateDefensiveHeroState(Village& defender, float dt);

    // Every projectile, troop and hero goes back to its pool, every flag and count to its start.
    void clear();

    static constexpr uint8_t kUnitLists = 13;
    // A clan castle troop appears every this many drop steps, a group after the one before.
    static constexpr uint32_t kClanDropFrames = 30;

private:
    void runDeployment(VillageBattle& rules, const TapeNode& node);
    void issueTapeNode(const TapeNode& node);
    void startClanDrop(engine::Vec2 point);
    void dropClanTroop();
    void takeClanGroup();
    Unit* placeUnit(UnitType type, int level, engine::Vec2 point);
    void markBegan();

    Battle* battle_ = nullptr;
    std::array<std::vector<Unit*>, kUnitLists + 1> units_{};  // [0] stays empty
    std::vector<Hero*> heroes_;
    std::vector<Unit*> none_;
    int updateUnitNum_ = 0;

    Village* army_ = nullptr;
    const Village* guarded_ = nullptr;
    IUnitSpriteDelegate* views_ = nullptr;
    IHeroSpriteDelegate* heroViews_ = nullptr;
    const BattleTape* tape_ = nullptr;
    std::vector<TapeNode> queued_;
    std::vector<uint16_t> destroyed_;
    bool playback_ = false;
    bool began_ = false;
    bool ended_ = false;
    uint32_t frameCount_ = 0;
    size_t tapeIndex_ = 0;

    bool clanDropRunning_ = false;
    uint32_t clanFrameCount_ = 0;
    std::map<uint32_t, uint32_t> clanTroops_;  // type << 16 | level -> count
    std::map<uint32_t, uint32_t>::const_iterator clanGroup_{};
    uint32_t clanDropped_ = 0;
    uint32_t clanGroupType_ = 0;
    uint32_t clanGroupLevel_ = 0;
    uint32_t clanGroupSize_ = 0;
    engine::Vec2 clanDropPoint_;
};

}  // namespace Game
