// The settings window: music and sound switches kept in the settings file, the display quality
// (applied by a restart of the loading sequence when the window closes), the player's user id and
// the store channel's logout. The anti-addiction and real-name buttons are shown disabled.
#pragma once

#include <functional>

#include "UI/Popup/PopupWindow.h"

namespace engine {
class TextLabel;
}

namespace Game {

// What the window asks above itself; the application fills it at start. Unset: nothing happens.
struct SettingServices {
    std::function<void()> relogin;        // the full restart of the game
    std::function<void()> resetDeviceId;  // a fresh stored device id
    // A static Java method of the game's channel class without arguments.
    std::function<void(const char* name, const char* signature)> callJava;
};
SettingServices& settingServices();

class UISettingLayer : public PopupWindow<UISettingLayer> {
public:
    static constexpr const char* kClassName = "UISettingLayer";
    static constexpr const char* kLayoutFile = "UISettingLayer";
    static constexpr const char* kQualityKey = "Display_Quality";
    static constexpr int kTouchPriority = -130;
    static constexpr int kCaptionGrowth = 5;
    static constexpr const char* kResetText = "账号已重置，重启生效";

    ENGINE_CREATE_FUNC(UISettingLayer)
    static const engine::layout::Bindings<UISettingLayer>& bindings();
    static UISettingLayer* initUISettingLayer();

    void setTitle();
    void setStaticText();

    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onMusic(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onEffect(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onQuality(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onSwitch(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onLanguage(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onBind(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onRegister(engine::RefCounted* sender, engine::ui::ControlEvent event);

    int popupTouchPriority() const override { return kTouchPriority; }
    bool claimsTouchInMode(int) const override { return true; }
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    // ---- for the tests ----
    engine::TextLabel* musicText() const { return musicText_.get(); }
    engine::TextLabel* effectText() const { return effectText_.get(); }
    engine::TextLabel* qualityText() const { return qualityText_.get(); }
    engine::TextLabel* userIdText() const { return userIdText_.get(); }
    bool qualityAtOpening() const { return qualityAtOpening_; }
    engine::TextLabel* text(const char* member) const;
    engine::ui::Button* button(const char* member) const;

private:
    friend class engine::layout::Bindings<UISettingLayer>;
    // Removes the window, then restarts the game when the quality changed since it opened.
    void closeWindow();
    static void setState(engine::TextLabel* label, const char* key);

    engine::RefPtr<engine::TextLabel> titleLabel_, musicLabel_, effectLabel_, languageLabel_, qualityLabel_;
    engine::RefPtr<engine::ui::Button> musicButton_, effectButton_, languageButton_, bindButton_,
        registerButton_, switchButton_, qualityButton_;
    engine::RefPtr<engine::TextLabel> musicText_, effectText_, qualityText_, userIdText_;
    bool qualityAtOpening_ = true;
};

}  // namespace Game
