// One battle: its world (troops, heroes, tape, frame count), its defences and projectiles, its
// rules, its clock, its seeded generator and the ports it talks through. The battle manager and
// the headless driver each hold one; the model's troops, heroes, towers and projectiles reach the
// current battle, which is the one being stepped. Two battles can run side by side in a process:
// each is made current while it is stepped.
#pragma once

#include <cstdint>

#include "Base/Random.h"
#include "Projectile/ProjectileRules.h"
#include "Village/Battle/BattleClock.h"
#include "Village/Battle/BattleDefences.h"
#include "Village/Battle/BattleModePort.h"
#include "Village/Battle/BattleTape.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Battle/ProjectileLaunch.h"
#include "Village/Ports/GameManagerQuestions.h"
#include "Village/VillageBattle.h"

namespace Game {

class RequestSink;
class Village;

class Battle {
public:
    // The generator starts from the state in use, so a battle made at start-up carries on the
    // process's sequence.
    Battle();
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    BattleWorld& world() { return world_; }
    const BattleWorld& world() const { return world_; }
    BattleDefences& defences() { return defences_; }
    // The battle's own rules: stages, stakes, stars, progress, loot.
    VillageBattle& rules() { return rules_; }
    const VillageBattle& rules() const { return rules_; }
    BattleClock& clock() { return clock_; }
    RandomState& random() { return random_; }

    // The one door for the player's deployments (touch and script alike): queued for the start of
    // the next 1/60 s step; refused with a log line while no battle runs.
    bool deploy(const TapeNode& node) { return world_.queueDeployment(node); }

    // A digest of the battle's state: every live attacker's and `defender`'s heroes' position and
    // hit points, every building's hit points. Two runs that agree on it agree frame for frame.
    uint64_t digest(const Village& defender) const;
    // The same for the rules' defender (attackers only while there is none).
    uint64_t digest() const;

    // ---- the ports (not owned; null restores the default) ----
    // What hits resolve through: the battle's own rules unless a test installs others.
    BattleRules& hitRules() { return hitRules_ ? *hitRules_ : rules_; }
    void setHitRules(BattleRules* rules) { hitRules_ = rules; }
    BattleModePort& modePort() { return modePort_ ? *modePort_ : defaultMode_; }
    void setModePort(BattleModePort* port) { modePort_ = port; }
    BattleProjectilePort& projectilePort() {
        return projectilePort_ ? *projectilePort_ : defaultProjectiles_;
    }
    void setProjectilePort(BattleProjectilePort* port) { projectilePort_ = port; }
    ProjectileLauncher& launcher() { return launcher_ ? *launcher_ : defaultLauncher_; }
    void setLauncher(ProjectileLauncher* launcher) { launcher_ = launcher; }
    ProjectileRules& projectileRules() { return projectileRules_ ? *projectileRules_ : defaultImpacts_; }
    void setProjectileRules(ProjectileRules* rules) { projectileRules_ = rules; }
    // What the battle asks of the game around it; the village's answers unless the battle has
    // its own (the headless driver's).
    GameManagerQuestions& questions() { return questions_ ? *questions_ : gameManagerQuestions(); }
    void setQuestions(GameManagerQuestions* questions) { questions_ = questions; }

    // A battle of its own (the headless driver's) names the villages that stand as the home and
    // the opponent village, and the sink of its requests, while it is current; a battle that
    // names none leaves the game's as they are.
    struct Stage {
        Village* home = nullptr;
        Village* opponent = nullptr;
        RequestSink* requests = nullptr;
    };
    void setStage(const Stage& stage) { stage_ = stage; }

    // The battle being stepped: the one made current last of those still current, else the
    // standby battle that answers the model outside every battle (start-up, tests of parts).
    static Battle& current();

    // Makes a battle current for its lifetime, with its generator and its stage. A stage is
    // set and taken back in nested order; a current battle may end in any order (a mode whose
    // singleton is released while its successor is alive).
    class Current {
    public:
        explicit Current(Battle& battle);
        ~Current();
        Current(const Current&) = delete;
        Current& operator=(const Current&) = delete;

    private:
        Battle* battle_;
        Stage stage_;
        bool staged_ = false;
    };

private:
    BattleWorld world_;
    BattleDefences defences_;
    VillageBattle rules_;
    BattleClock clock_;
    RandomState random_;

    BattleRules* hitRules_ = nullptr;
    BattleModePort* modePort_ = nullptr;
    BattleProjectilePort* projectilePort_ = nullptr;
    ProjectileLauncher* launcher_ = nullptr;
    ProjectileRules* projectileRules_ = nullptr;
    GameManagerQuestions* questions_ = nullptr;
    BattleModePort defaultMode_;
    BattleProjectilePort defaultProjectiles_;
    ProjectileLauncher defaultLauncher_;
    ProjectileRules defaultImpacts_;
    Stage stage_;
};

}  // namespace Game
