// Battle and replay mode: the attacking troops and heroes, the projectiles and the defences of
// the attacked village, ticked by the main scene's battle schedule.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/Common/SingletonManager.h"
#include "GameManager/GameModeSpecificManager.h"

namespace Game {

class Unit;
class Hero;

class BattleManager : public Base::Singleton<BattleManager>, public GameModeSpecificManager {
public:
    void updateState(float dt) override;
    void updateProjectileState(float dt);
    void updateOffenceUnitState(float dt);
    void updateDefenceBuildingState(float dt);
    void updateOffenceHeroState(float dt);

    // Ends the battle state (began and ended flags, frame counters, replay flag).
    void clear();
    void setIsPlayback(bool on) { playback_ = on; }
    bool getIsPlayback() const { return playback_; }
    void setBattleBegan(bool on) { began_ = on; }
    bool getBattleBegan() const { return began_; }
    bool getBattleEnded() const { return ended_; }
    // The battle's world in the model holds the deployed troops and heroes and the idle counter.
    int getupdateUnitNum() const;
    void setupdateUnitNum(int n);
    std::vector<Unit*>& fetchOffensiveUnit(uint8_t type);
    std::vector<Hero*>& fetchOffensiveHero();
    int fetchOffensiveCount() const;
    unsigned battleFrame() const { return battleFrame_; }

private:
    bool playback_ = false;
    bool began_ = false;
    bool ended_ = false;
    unsigned battleFrame_ = 0;
};

}  // namespace Game
