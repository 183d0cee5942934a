// The one scene of the game: the village layer, the mask, the HUD root, the build-confirm bubble,
// the guide narrator, the notice bar, the prompts, message boxes and the touch watcher, each at
// its depth. Its per-frame update is the game's single frame entry; during a battle or a replay
// it also runs the battle ticks. Model and UI show prompts and message boxes through it.
#pragma once

#include "SceneManager/PromptsLayer.h"
#include "Village/Village.h"
#include "engine/scene.h"
#include "engine/ui/touch_dispatcher.h"
#include "engine/ui/touch_layer.h"

namespace Game {

class VillageLayer;
class VillageModeLayer;
class MessageNoticeLayer;
class PopYesOrNoLayer;

// The one-operation interface through which prompts are shown.
class UIProtocol {
public:
    virtual ~UIProtocol() = default;
    virtual void showPrompt(const char* text, PromptType type) {
        (void)text;
        (void)type;
    }
};

class MainScene : public engine::Scene, public UIProtocol, public engine::ui::TargetedTouchHandler {
public:
    ENGINE_CREATE_FUNC(MainScene)
    MainScene();
    bool init() override;
    void update(float dt) override;

    // Depths and tags of the scene's children.
    static constexpr int kTopZ = 65535;
    static constexpr int kLoadingTag = 10;
    static constexpr int kAttackedTag = 20;
    static constexpr int kTransitionTag = 1;
    static constexpr int kBuildPopTag = 1000;
    static constexpr int kNoticeZ = 1000;
    static constexpr int kTouchMaskZ = 99999;
    static constexpr int kTouchMaskTag = 9999;
    static constexpr int kTouchPriority = -65535;

    // Builds the village layer with the mask and the touch watcher; false when it cannot.
    virtual bool createVillageLayer();
    void showPrompt(const char* text, PromptType type) override;
    // The touch-began handler: restarts the no-touch timer and claims the touch; the handler does
    // not swallow, so every other handler still receives it.
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    virtual PopYesOrNoLayer* getBuildPopLayer() const { return buildPop_; }
    virtual void setBuildPopLayer(PopYesOrNoLayer* layer) { buildPop_ = layer; }

    void setVillageLayerInitialization(VillageLayer* layer);
    void addUILayer();
    void createPromptsLayer();
    void addBuildPopLayer();
    void addGuideLayer();
    void changeUI(int mode);
    // 0 build, 1 battle, 2 replay, 3 visit; 4 while there is no village layer.
    int getGameMode() const;
    void showPromptAction(const char* text, PromptType type);
    void showMessageBox(const char* text);
    void showMessageDlg(engine::RefCounted* target, DialogCallback callback, void* data, const char* text);
    void updateNotice(const char* text, float seconds);
    void updateNoticeTTF(float dt);
    void deleteUpdateNotice(float dt);

    // The battle clock's one schedule, fed every frame while a battle or a replay runs.
    static constexpr const char* kBattleClockKey = "updateBattleClock";
    void startBattleSchedule();
    void finishBattleSchedule();

    void inSceneFinish(engine::Node* node);
    // Answer of the fatal dialogs: confirm (tag 1) restarts through relogin, any other answer
    // re-arms the lost-connection reminder.
    void onApplicationTerminate(engine::Node* button, void* data);
    static void onApplicationTerminateCallback(engine::RefCounted* target, engine::RefCounted* button,
                                               void* data);
    // Answer of the new-version dialog: opens the download page, whatever was pressed.
    void onApplicationDownloadNewVersion(engine::Node* button, void* data);
    static void onApplicationDownloadNewVersionCallback(engine::RefCounted* target,
                                                        engine::RefCounted* button, void* data);
    void changeTouchEnable(bool on);

    VillageLayer* getVillageLayer() const { return villageLayer_; }
    VillageModeLayer* getVillageModeLayer() const { return modeLayer_; }
    PromptsLayer* getPromptsLayer() const { return prompts_; }
    MessageNoticeLayer* getNoticeLayer() const { return notice_; }

    // Opening zoom of the village layer: from 0.22 to 0.473 after 0.6 s over 0.7 s.
    static constexpr float kStartScale = 0.22f;
    static constexpr float kTargetScale = 0.473f;

private:
    VillageLayer* villageLayer_ = nullptr;
    VillageModeLayer* modeLayer_ = nullptr;
    PromptsLayer* prompts_ = nullptr;
    MessageNoticeLayer* notice_ = nullptr;
    PopYesOrNoLayer* buildPop_ = nullptr;
};

// A full-screen layer with no content; every touch that begins on it zeroes the idle time and
// goes on to the layers below.
class TouchMaskLayer : public engine::ui::TouchLayer {
public:
    ENGINE_CREATE_FUNC(TouchMaskLayer)
    bool init() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    static constexpr int kTouchPriority = -128;
};

// Starts the opening zoom of a village layer (shared by the start of the game and every return
// from the clouds): scale 0.22, then to 0.473, ending in inSceneFinish.
void runVillageZoomIn(MainScene* scene, VillageLayer* layer);

}  // namespace Game
