// What the windows and views ask above themselves: the game manager's questions (the HUD mode,
// the village in the scene, the village layer, the device id) and the main scene with its
// build-confirm bubble. The game manager fills the hooks (installGameServices: at start and
// whenever one is made); a hook that is not set answers as a game manager without a scene does
// (no mode, no village, no layer).
#pragma once

#include <functional>

namespace Game {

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
};

GameServices& gameServices();

int serviceHudMode();
Village* serviceVillageInScene();
VillageLayer* serviceVillageLayer();
MainScene* serviceMainScene();
PopYesOrNoLayer* serviceBuildPopLayer();
void serviceSetIntoLeisure(bool on);
const char* serviceDeviceId();

}  // namespace Game
