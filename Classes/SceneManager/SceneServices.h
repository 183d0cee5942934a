// What the scene and the mode managers ask of the application above them: its per-frame state
// machine, the touch and idle clocks, leaving the idle mode, and the answers of the connection
// and new-version dialogs. The game manager fills the hooks (installGameServices); a hook that
// is not set does nothing (and leaving the idle mode answers false).
#pragma once

#include <functional>

namespace Game {

struct SceneServices {
    std::function<void(float)> updateState;  // the application's step of the frame
    std::function<void()> resetTouchTime;    // a touch keeps the connection open
    std::function<void()> resetLeisureTime;  // a touch puts off the idle mode
    // Ends the idle mode when it is on and not being entered; true when it did.
    std::function<bool()> leaveLeisure;
    std::function<void()> terminate;                    // quit the application
    std::function<void()> enableLostConnectionNotify;   // the lost-connection reminder again
    std::function<void(const char*)> openDownloadPage;  // the store page at the url
};

SceneServices& sceneServices();

void sceneUpdateState(float dt);
void sceneResetTouchTime();
void sceneResetLeisureTime();
bool sceneLeaveLeisure();
void sceneTerminate();
void sceneEnableLostConnectionNotify();
void sceneOpenDownloadPage(const char* url);

}  // namespace Game
