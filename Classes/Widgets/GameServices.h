// What the windows and views ask above themselves: the game manager's questions (the HUD mode,
// the village in the scene, the village layer, the device id), the main scene with its
// build-confirm bubble, and the map views' ports (GameObject/MapPorts.h) of the village layer,
// the battle mode and build mode. The game manager fills the hooks (installGameServices: at start and
// whenever one is made); a hook that is not set answers as a game manager without a scene does
// (no mode, no village, no layer).
#pragma once

#include <functional>

namespace Game {

class IBattleRemains;
class IBuildMode;
class IMapLayer;
class MainScene;
class PopYesOrNoLayer;
class Village;
class VillageLayer;

struct GameServices {
    std::function<int()> hudMode;  // the HUD root's mode; -1 without one
    std::function<Village*()> villageInScene;
    std::function<VillageLayer*()> villageLayer;
    std::function<MainScene*()> mainScene;
    // The main scene's build-confirm bubble, which the building views fill with their buttons.
    std::function<PopYesOrNoLayer*()> buildPopLayer;
    std::function<void(bool)> setIntoLeisure;  // the game manager's leisure move flag
    std::function<const char*()> deviceId;     // GameManager::getUUID
    // A village layer as the map views see it.
    std::function<IMapLayer*(VillageLayer*)> mapLayerOf;
    std::function<IBattleRemains*()> battleRemains;
    std::function<IBuildMode*()> buildMode;
};

GameServices& gameServices();

int serviceHudMode();
Village* serviceVillageInScene();
VillageLayer* serviceVillageLayer();
MainScene* serviceMainScene();
PopYesOrNoLayer* serviceBuildPopLayer();
void serviceSetIntoLeisure(bool on);
const char* serviceDeviceId();
IMapLayer* serviceMapLayerOf(VillageLayer* layer);
// The village layer of the game manager, as the map views see it.
IMapLayer* serviceMapLayer();
IBattleRemains* serviceBattleRemains();
IBuildMode* serviceBuildMode();

}  // namespace Game
