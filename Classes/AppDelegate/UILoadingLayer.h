// The loading screen and the driver of the start-up sequence: the main scene's child with tag 10
// while it runs. One step per frame: the version file, sprite sheets, labels, the byte-order
// check, the network configuration, the server-state check, the two logins, the content update,
// the channel login, the tables and the login message. Its pause flag holds the sequence until
// an awaited reply (or a relogin) comes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace engine {
class Sprite;
class TextLabel;
class ProgressNode;
class RefCounted;
namespace ui {
enum class ControlEvent : unsigned;
}
}  // namespace engine

namespace Game {

class UILoadingLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UILoadingLayer)
    ~UILoadingLayer() override;

    bool init() override;
    void update(float dt) override;

    bool initTipsTable(const char* dir, const char* file);
    void showTips();
    void showPercentage(int n);
    void showCurrentVersion();
    void showInsideFlag();
    void showLoginButton();
    void AndroidLogin(engine::RefCounted* sender, engine::ui::ControlEvent event);
    // Empty by design: the application sets the resolution before the loading layer exists.
    void setLoadingResolution() {}
    void setApplicationResolution() {}

    // A pause changed from outside (the content reply, a channel login, an attack on the village)
    // also ends the wait for the content reply.
    void setPaused(bool paused) {
        paused_ = paused;
        contentWait_ = false;
    }
    bool isPaused() const { return paused_; }
    bool isAwaitingReply() const { return contentWait_ || loginWait_ || shardWait_; }
    bool isDone() const { return done_; }
    uint32_t getStep() const { return step_; }
    const std::vector<std::string>& getTips() const { return tips_; }
    engine::TextLabel* getTipLabel() const { return tipLabel_; }
    engine::TextLabel* getPercentLabel() const { return percentLabel_; }
    engine::ProgressNode* getProgressBar() const { return progressBar_; }

    static constexpr int kLoginButtonTag = 777;

    // What the last layer made could not read (a picture, the font), or empty: the layer was not
    // made and the screen stays black, so the desktop host reports it.
    static const std::string& missingFile();

    // The host byte-order probe of step 21 (tests replace it; null restores the real one).
    static void setByteOrderProbe(int (*probe)());

private:
    // The work of one step; false when the counter must not move on this frame.
    bool runStep(uint32_t step);
    void fatal(const char* key);
    void fatalText(const std::string& text);
    // The content reply did not come in time: the unreachable-server dialog (confirm relogs in).
    void contentDeadline();

    uint32_t step_ = 0;
    bool done_ = false;
    bool paused_ = false;
    bool contentWait_ = false;
    bool loginWait_ = false;  // the login request is out, its reply awaited
    bool shardWait_ = false;  // the shard's connect is under way
    bool versionRead_ = false;
    uint32_t lastTipTime_ = 0;
    std::vector<std::string> tips_;
    engine::Sprite* background_ = nullptr;
    engine::TextLabel* tipLabel_ = nullptr;
    engine::Sprite* tipBack_ = nullptr;
    engine::TextLabel* percentLabel_ = nullptr;
    engine::Sprite* progressBack_ = nullptr;
    engine::ProgressNode* progressBar_ = nullptr;
};

}  // namespace Game
