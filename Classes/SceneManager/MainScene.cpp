/*
 * Builds the scene's layers one method at a time and keeps plain pointers to those needed later; a
 * layer that cannot be created is left out, so the methods that use these pointers test them for
 * null. Each frame first takes in what Java delivered and then runs the state step, while
 * schedules with their own keys drive the notice bar and the battle clock beside it. The village
 * layer is configured before it is added, then zoomed in, and inSceneFinish() ends that zoom.
 * Dialog answers come back through static callbacks that cast their target to the scene.
 */
#include "SceneManager/MainScene.h"

#include "Asprite/GameEnginePlayerManager.h"
#include "GameManager/BattleManager.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"
#include "SceneManager/SceneServices.h"
#include "SceneManager/VillageLayer.h"
#include "UI/Guide/IntroduceLayer.h"
#include "UI/MaskLayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/VillageModeLayer.h"
#include "Village/Battle/Battle.h"
#include "Village/Guide/GameGuideManager.h"
#include "Widgets/PopYesOrNoLayer.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/ui/touch_dispatcher.h"
#include "platform/java.h"

namespace Game {

namespace {

engine::Director& director() { return engine::Director::instance(); }

BattleManager* battle() { return BattleManager::getInstance(); }

// True when a box of this type with this text is still open on the scene, so a repeated server
// frame cannot stack boxes without limit (logged once per repeat). Different texts still stack.
bool boxAlreadyOpen(const engine::Node& scene, const std::string& text, MESSAGE_TYPE type) {
    // Only direct children are searched. A box that is closed but still attached does not count,
    // so the same text can be shown again at once.
    for (engine::Node* child : scene.children()) {
        auto* box = dynamic_cast<MessageBoxLayer*>(child);
        if (box && !box->isClosed() && box->type() == type && box->text() == text) {
            engine::log("message box already open: %s\n", text.c_str());
            return true;
        }
    }
    return false;
}

}  // namespace

MainScene::MainScene() { engine::ui::touches().addTargeted(this, kTouchPriority, false); }

bool MainScene::init() {
    if (!engine::Scene::init()) return false;
    scheduleUpdate(0);
    return true;
}

void MainScene::update(float dt) {
    // What the Java side delivered since the last frame arrives on the engine thread here.
    platform::java::runPendingCallbacks();
    // Runs after the Java callbacks, so the state step already sees their results in the same
    // frame.
    sceneUpdateState(dt);
}

bool MainScene::onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) {
    sceneResetTouchTime();
    return true;
}

bool MainScene::createVillageLayer() {
    // Only a missing village layer makes this fail; the mask and the touch watcher are optional
    // and are skipped when they cannot be made.
    VillageLayer* layer = VillageLayer::create();
    if (!layer) {
        engine::failedCheck("Classes/SceneManager/MainScene", "createVillageLayer", 45);
        return false;
    }
    // Limits and scale are set before the layer joins the scene, so it is never attached with
    // default bounds.
    setVillageLayerInitialization(layer);
    addChild(layer, 0);
    villageLayer_ = layer;
    runVillageZoomIn(this, layer);
    // Forgets the previous HUD. Until addUILayer() stores a new one, changeUI() does nothing.
    modeLayer_ = nullptr;
    if (engine::Node* mask = MaskLayer::initMaskLayer()) {
        mask->setPosition(director().visibleOrigin());
        addChild(mask, 1);
    }
    if (TouchMaskLayer* watcher = TouchMaskLayer::create()) addChild(watcher, kTouchMaskZ, kTouchMaskTag);
    return true;
}

void runVillageZoomIn(MainScene* scene, VillageLayer* layer) {
    engine::Director& d = director();
    const engine::Vec2 centre(d.visibleOrigin().x + d.visibleSize().width * 0.5f,
                              d.visibleOrigin().y + d.visibleSize().height * 0.5f);
    // Set again here because a return from the clouds may find the layer at another scale; ScaleTo
    // starts from whatever scale the layer has.
    layer->setScale(MainScene::kStartScale);
    // The closing callback runs 1.3 s later (0.6 wait + 0.7 zoom), so it holds a counted reference
    // that keeps the scene alive until the sequence is released.
    engine::RefPtr<MainScene> keep(scene);
    layer->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.6f),
         engine::EaseSineOut::create(engine::ScaleTo::create(0.7f, MainScene::kTargetScale)),
         engine::CallFunc::createWithNode([keep](engine::Node* n) { keep->inSceneFinish(n); })}));
    // This target stays in force during the zoom and is reset to 0 by inSceneFinish().
    layer->setTargetScale(MainScene::kTargetScale);
    layer->setPositionInCenter(centre);
    layer->setPositionWithPanBounds(centre, false);
}

void MainScene::setVillageLayerInitialization(VillageLayer* layer) {
    if (!layer) return;
    engine::Director& d = director();
    // Origin and size, not two corners: x runs from -2600 to 2600 and y from -2106 to 1872 (-2106
    // + 3978).
    layer->setRegionRect(engine::Rect(-2600, -2106, 5200, 3978));
    // Panning is bounded by the visible part of the screen, which need not start at 0,0.
    layer->setPanBoundsRect(engine::Rect(d.visibleOrigin().x, d.visibleOrigin().y, d.visibleSize().width,
                                         d.visibleSize().height));
    layer->setMaxScale(1.5f);
    layer->setExteriorScale(1.0f);
    layer->setScaleRecoveringSpeed(1.0f);
    layer->setInertiaResistance(4000);
    layer->setSingleTouchVelocityDetectionInterval(20);
    layer->setAnchorPoint(engine::Vec2(0, 0));
    layer->setScale(kStartScale);
    layer->setTargetScale(kTargetScale);
}

void MainScene::addUILayer() {
    VillageModeLayer* hud = VillageModeLayer::create(0);
    if (!hud) return;
    hud->setAnchorPoint(engine::Vec2(0, 0));
    hud->setPosition(director().visibleOrigin());
    // Stored before the other layers are added. Without a HUD the method has already returned, so
    // neither the bubble nor the narrator is added.
    modeLayer_ = hud;
    addBuildPopLayer();
    // Depth 2 puts the HUD over the mask and the build bubble (both 1) and under the narrator (4).
    addChild(hud, 2);
    if (GameGuideManager::getInstance()->checkIsInGuideState()) addGuideLayer();
}

void MainScene::createPromptsLayer() {
    PromptsLayer* layer = PromptsLayer::create();
    if (!layer) return;
    addChild(layer, kTopZ);
    layer->setPosition(0, director().visibleOrigin().y);
    prompts_ = layer;
}

void MainScene::addBuildPopLayer() {
    PopYesOrNoLayer* pop = PopYesOrNoLayer::create();
    if (!pop) return;
    pop->setAnchorPoint(engine::Vec2(0, 0));
    pop->setPosition(0, 0);
    addChild(pop, 1, kBuildPopTag);
    setBuildPopLayer(pop);
}

void MainScene::addGuideLayer() {
    IntroduceLayer* narrator = IntroduceLayer::create();
    if (!narrator) return;
    narrator->setPosition(0, director().visibleOrigin().y);
    addChild(narrator, 4);
    GameGuideManager* guide = GameGuideManager::getInstance();
    // Past step 0 the narrator's hold on touches is released before the guide starts talking to
    // it.
    if (guide->getNowGuideStep() != 0) narrator->unlockSwallowTouch();
    // The observer must be registered before the notification below, or the narrator would miss
    // the current step.
    guide->setGuideObserver(narrator);
    guide->notifyFinishGuide(guide->getNowGuideStep());
}

void MainScene::changeUI(int mode) {
    if (modeLayer_) modeLayer_->changeMode(mode);
}

int MainScene::getGameMode() const { return villageLayer_ ? villageLayer_->getGameMode() : 4; }

void MainScene::showPrompt(const char* text, PromptType type) {
    if (prompts_) {
        prompts_->addPrompt(text, type);
    } else {
        // Before createPromptsLayer() has run a prompt is only logged. Null becomes an empty
        // string because %s needs a valid pointer.
        engine::log("prompt: %s\n", text ? text : "");
    }
}

void MainScene::showPromptAction(const char* text, PromptType type) {
    if (prompts_) {
        prompts_->addPromptAction(text, type);
    } else {
        engine::log("prompt: %s\n", text ? text : "");
    }
}

void MainScene::showMessageBox(const char* text) {
    // Turns null into an empty text, so the comparison with open boxes and the log both get a real
    // string.
    const std::string shown = text ? text : "";
    if (boxAlreadyOpen(*this, shown, MESSAGE_TYPE_CONFIRM)) return;
    engine::log("message box: %s\n", shown.c_str());
    if (MessageBoxLayer* box = MessageBoxLayer::create(shown.c_str(), MESSAGE_TYPE_CONFIRM))
        addChild(box, kTopZ);
}

void MainScene::showMessageDlg(engine::RefCounted* target, DialogCallback callback, void* data,
                               const char* text) {
    const std::string shown = text ? text : "";
    // When the same question is already open, the new callback and data are dropped and the first
    // box's answer is the one that counts.
    if (boxAlreadyOpen(*this, shown, MESSAGE_TYPE_CANCEL_CONFIRM)) return;
    engine::log("message box: %s\n", shown.c_str());
    MessageBoxLayer* box = MessageBoxLayer::create(shown.c_str(), MESSAGE_TYPE_CANCEL_CONFIRM);
    if (!box) return;
    MessageBoxLayer::Callback answer;
    // The lambda holds target without a reference of its own, so target must still be alive when a
    // button is pressed. With no callback the answer stays empty.
    if (callback) answer = [target, callback](engine::Node* button, void* d) { callback(target, button, d); };
    box->setCallbackFunc(target, std::move(answer), data);
    addChild(box, kTopZ);
}

void MainScene::updateNotice(const char* text, float seconds) {
    // One bar is reused: a further notice while it is showing only changes its text.
    if (!notice_) {
        notice_ = MessageNoticeLayer::create();
        if (!notice_) return;
        addChild(notice_, kNoticeZ);
    }
    // Interval 0 runs the bar's text step every frame until deleteUpdateNotice() unschedules it.
    schedule(
        "updateNoticeTTF", [this](float dt) { updateNoticeTTF(dt); }, 0);
    scheduleOnce(
        "deleteUpdateNotice", [this](float dt) { deleteUpdateNotice(dt); }, seconds);
    notice_->updateNotice(text);
}

void MainScene::updateNoticeTTF(float) {
    if (notice_) notice_->updateNoticeTTF();
}

void MainScene::deleteUpdateNotice(float) {
    unschedule("updateNoticeTTF");
    if (notice_) {
        notice_->removeAllChildrenWithCleanup(true);
        notice_->removeFromParentAndCleanup(true);
        // Null makes the next updateNotice() build a new bar instead of using the removed one.
        notice_ = nullptr;
    }
}

void MainScene::startBattleSchedule() {
    // One schedule feeds the frame time to the battle clock, which steps the battle and, on its
    // animation tick, the animation players.
    GameEnginePlayerManager::getInstance()->followExternalStep();
    // The clock and both ports are ready before the schedule is added, so the first fed frame
    // finds the battle fully connected.
    battle()->clock().start(battle());
    battle()->battle().setModePort(battle());
    battle()->battle().setProjectilePort(battle());
    // The lambda captures nothing and looks the manager up on each frame.
    schedule(
        kBattleClockKey, [](float dt) { battle()->clock().feed(dt); }, 0);
}

void MainScene::finishBattleSchedule() {
    // Feeding ends before the clock is stopped, so no frame time reaches a stopped clock.
    unschedule(kBattleClockKey);
    battle()->clock().stop();
    GameEnginePlayerManager* players = GameEnginePlayerManager::getInstance();
    // Players go back to their own timer only if a battle had taken them over; otherwise they are
    // left as they are.
    if (players->followsExternalStep()) players->followOwnTimer();
}

void MainScene::inSceneFinish(engine::Node* node) {
    // The node is the layer that ran the zoom sequence; anything else is ignored.
    if (auto* layer = dynamic_cast<VillageLayer*>(node)) layer->setTargetScale(0);
}

void MainScene::onApplicationTerminate(engine::Node* button, void*) {
    // A null button, which is also what a failed cast in the static callback gives, counts as an
    // answer other than confirm.
    if (button && button->tag() == 1) {
        sceneTerminate();
    } else {
        sceneEnableLostConnectionNotify();
    }
}

void MainScene::onApplicationTerminateCallback(engine::RefCounted* target, engine::RefCounted* button,
                                               void* data) {
    // A target that is null or not a MainScene is ignored, since dynamic_cast then gives null.
    if (auto* scene = dynamic_cast<MainScene*>(target)) {
        scene->onApplicationTerminate(dynamic_cast<engine::Node*>(button), data);
    }
}

void MainScene::onApplicationDownloadNewVersion(engine::Node*, void*) {
    // The address is read when the dialog is answered, not when it was opened.
    sceneOpenDownloadPage(Misc::Singleton<NetManager>::Instance()->getDownloadUrl());
}

void MainScene::onApplicationDownloadNewVersionCallback(engine::RefCounted* target,
                                                        engine::RefCounted* button, void* data) {
    if (auto* scene = dynamic_cast<MainScene*>(target)) {
        scene->onApplicationDownloadNewVersion(dynamic_cast<engine::Node*>(button), data);
    }
}

void MainScene::changeTouchEnable(bool on) {
    // The watcher is found by tag because no member points to it. The scene's own touch handler is
    // registered separately and is not changed here.
    if (auto* watcher = dynamic_cast<TouchMaskLayer*>(childByTag(kTouchMaskTag)))
        watcher->setTouchEnabled(on);
}

bool TouchMaskLayer::init() {
    if (!engine::ui::TouchLayer::init()) return false;
    // Mode and priority come before enabling, so they are already in place when the layer starts
    // to receive touches.
    setTouchMode(engine::ui::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void TouchMaskLayer::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, kTouchPriority, false);
}

bool TouchMaskLayer::onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) {
    // Feeds the idle timer, which is separate from the no-touch timer that
    // MainScene::onTouchBegan() restarts.
    sceneResetLeisureTime();
    // False leaves the touch unclaimed, so its later moves and its end are not delivered here.
    return false;
}

void TouchMaskLayer::onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) {}

}  // namespace Game
