// The application delegate: launch, background and foreground handlers, the device tests, the
// design resolution, and the renderer's start entry. Its state lives in process-wide variables.
#pragma once

#include <cstdint>

#include "engine/application.h"
#include "engine/geometry.h"

// True from the moment the app is paused until it resumes.
extern bool appPause;
// nowtime() when the app was paused / resumed.
extern uint32_t appPauseTime;
extern uint32_t appResumeTime;
// Set when the application delegate is destroyed.
extern bool appFinish;
extern uint32_t appFinishTime;

namespace Game {

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;

    // Device classes by the frame size in pixels.
    static bool isPhoneDevice();
    static bool isIpadDevice();
    static bool isRetinaPhoneDevice();
    static bool isRetinaPadDevice();
    static void setApplicationResolution(engine::Size design);

    static bool getApplicationPause();
    static uint32_t getApplicationPauseTime();
    static void pause();
    static void resume();
    // The confirm answer of the fatal dialogs: the game starts over.
    static void terminate();

    // The live delegate, or null before the first renderer start.
    static AppDelegate* sharedDelegate();
    // Ends the delegate (the process ends; tests start the next one afresh).
    static void destroy();

    // A return from the background within this many seconds, with the connection up, goes on.
    static constexpr uint32_t kResumeSeconds = 60;
    static constexpr float kDesignWidth = 1136;
    static constexpr float kDesignHeight = 640;
};

// The renderer's native-init entry: the first call starts the application, every later one (the
// drawing surface was made again) only reloads the graphics state.
void rendererStart(int width, int height);

// Connects the native entry points and the Java wrappers to the game (once, before the Java side
// or the host calls any entry).
void installPlatformHooks();
// Installs the game's side of the model's ports (network, main scene, audio, analytics, Java, game
// manager); part of installPlatformHooks.
void installVillagePorts();
// Gives the widgets the game's button sound and warning box (part of installPlatformHooks).
void installWidgetServices();
// The building button bar's hooks (UI/BuildingInfo/BarServices.h).
void installBarServices();
// The pop-up windows' hook: back to the bar of the HUD mode's manager.
void installPopupServices();
// The HUD's hooks: the scene's notice bar and game mode, the quest guide's arrow.
void installHudServices();
void installBattleHudServices();
// The hero panels' prompt over the main scene.
void installHeroPanelServices();
// The clan screens' visit and their confirmation boxes' HUD.
void installClanScreenServices();
// The guide narrator's and the quest dialogues' hooks: selection and the quest guide.
void installGuideServices();

// The platform's free-memory query (nothing to report on this platform).
float availableMemory();

}  // namespace Game
