/*
 * Passes scene events on to hooks kept in one shared object; an unset hook makes its call do
 * nothing, and sceneLeaveLeisure() then answers false.
 */
#include "SceneManager/SceneServices.h"

namespace Game {

SceneServices& sceneServices() {
    // Built on the first call, so hooks can be set from any start-up code regardless of static
    // initialisation order.
    static SceneServices services;
    return services;
}

namespace {

template <class... A>
void call(const std::function<void(A...)>& hook, A... args) {
    if (hook) hook(args...);
}

}  // namespace

void sceneUpdateState(float dt) { call(sceneServices().updateState, dt); }
void sceneResetTouchTime() { call(sceneServices().resetTouchTime); }
void sceneResetLeisureTime() { call(sceneServices().resetLeisureTime); }
bool sceneLeaveLeisure() { return sceneServices().leaveLeisure && sceneServices().leaveLeisure(); }
void sceneTerminate() { call(sceneServices().terminate); }
void sceneEnableLostConnectionNotify() { call(sceneServices().enableLostConnectionNotify); }
void sceneOpenDownloadPage(const char* url) { call(sceneServices().openDownloadPage, url); }

}  // namespace Game
