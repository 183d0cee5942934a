// Fixture part: the game's hooks installed over a fresh platform; at the end everything a
// headless run of the game leaves behind (application, villages, managers, hooks, settings) is
// released, so the next test starts from a fresh process state.
#pragma once

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/NativeEntries.h"
#include "AppDelegate/PlatformHooks.h"
#include "Asprite/AspriteManager.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Base/Common/SingletonManager.h"
#include "GameManager/BattleManager.h"
#include "GameManager/BuildManager.h"
#include "GameManager/GameResourceManager.h"
#include "GameManager/GuideManager.h"
#include "GameManager/VisitManager.h"
#include "GameObject/GameObjectManager.h"
#include "Misc/Singleton.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Village/VillageManager.h"
#include "engine/user_settings.h"
#include "platform/java.h"
#include "support/platform_reset.h"

namespace testsupport {

// Destroys the application first, then the villages, then the managers. The hooks, natives and
// settings are cleared last, so they are still in place while the objects go.
inline void resetGameState() {
    Game::AppDelegate::destroy();
    Game::VillageManager* vm = Misc::Singleton<Game::VillageManager>::Instance();
    // Empty slots need no test, since deleting null does nothing.
    for (Game::Village* v : {vm->getHomeVillage(), vm->getOpponentVillage(), vm->getPlayerVillage(),
                             vm->getChallengerVillage()}) {
        delete v;
    }
    // The next reset reads these slots again and deletes what it finds, so they must not keep the
    // freed pointers.
    vm->setHomeVillage(nullptr);
    vm->setOpponentVillage(nullptr);
    vm->setPlayerVillage(nullptr);
    vm->setChallengerVillage(nullptr);
    Game::Battle::current().rules().matchBegin();
    Game::GameManager::releaseInstance();
    Game::GuideManager::releaseInstance();
    Game::BuildManager::releaseInstance();
    Game::BattleManager::releaseInstance();
    Game::VisitManager::releaseInstance();
    Game::GameGuideManager::releaseInstance();
    Game::GameResourceManager::releaseInstance();
    Game::GameObjectManager::getInstance()->dropPreparedUnits();
    // The registry may be absent, and then there is nothing to destroy.
    if (Base::SingletonManager* registry = Base::SingletonManager::sharedInstance())
        registry->destroySingleton();
    AspriteManager::purgeInstance();
    // This manager is emptied and its instance is not released here.
    Game::GameEnginePlayerManager::getInstance()->removeAll();
    Game::platformHooks() = {};
    platform::java::clearNatives();
    platform::java::clearPendingCallbacks();
    engine::userSettings().reset();
    appPause = false;
}

// Ties the reset to a fixture's lifetime, so the clean-up also runs when a test ends early on a
// failed assertion.
class GameReset {
public:
    GameReset() {
        // Must come first: the hooks and natives are installed over the platform that this call
        // resets.
        resetPlatform();
        Game::installPlatformHooks();
        Game::NativeEntries::install();
        engine::userSettings().reset();
        appPause = false;
    }
    ~GameReset() { resetGameState(); }
    // Not copyable, because a copy's destructor would reset the game while the original fixture
    // part is still in use.
    GameReset(const GameReset&) = delete;
    GameReset& operator=(const GameReset&) = delete;
};

}  // namespace testsupport
