// What the battle's rules ask of the battle mode around them: the clock's restart when the
// battle stage begins, the music and the HUD at each deployment and at the end. The battle mode installs
// itself in its battle; the default does nothing (tests, headless).
#pragma once

namespace Game {

class BattleModePort {
public:
    virtual ~BattleModePort() = default;
    // The battle stage begins: the battle clock's phase and seconds start again.
    virtual void onBattleStageBegin() {}
    virtual void onEndBattle(bool victory) { (void)victory; }
    // A troop, the clan castle's troops or a hero was placed.
    virtual void onDeployment() {}
};

}  // namespace Game
