// What the battle's rules ask of the battle mode around them: the clock's restart when the
// battle stage begins, the end music and whether every attacking hero is out. The battle
// mode installs itself; the default answers for a battle without a mode (tests, headless).
#pragma once

namespace Game {

class BattleModePort {
public:
    virtual ~BattleModePort() = default;
    // The battle stage begins: the battle clock's phase and seconds start again.
    virtual void onBattleStageBegin() {}
    virtual void onEndBattle(bool victory) { (void)victory; }
    virtual bool isAttackerVillageAllHeroesExpended() const { return true; }
};

// The installed port (not owned; null restores the default).
BattleModePort& battleModePort();
void setBattleModePort(BattleModePort* port);

}  // namespace Game
