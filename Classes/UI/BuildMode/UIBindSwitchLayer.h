// The bind-or-switch form: an account name and its password, either bound to the current player
// (mode 0) or used to switch the device to that account (mode 1). Its back button leads to the
// settings window.
#pragma once

#include "UI/Popup/PopupWindow.h"

namespace Base {
class CursorTextField;
}

namespace Game {

enum class BindSwitch { Bind = 0, Switch = 1 };

class UIBindSwitchLayer : public PopupWindow<UIBindSwitchLayer> {
public:
    static constexpr const char* kClassName = "UIBindSwitchLayer";
    static constexpr const char* kLayoutFile = "BindSwitchLayer";
    static constexpr int kCaptionGrowth = 5;

    ENGINE_CREATE_FUNC(UIBindSwitchLayer)
    static const engine::layout::Bindings<UIBindSwitchLayer>& bindings();
    static UIBindSwitchLayer* initUIBindSwitchLayer(BindSwitch mode);

    virtual BindSwitch getBindOrSwitch() const { return bindOrSwitch_; }
    virtual void setBindOrSwitch(BindSwitch mode) { bindOrSwitch_ = mode; }

    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onBack(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onConfirm(engine::RefCounted* sender, engine::ui::ControlEvent event);
    // The answer of the switch warning: only the confirm button (tag 1) switches.
    static void confirmSwitchUUIDCallback(engine::RefCounted* target, engine::RefCounted* button, void* data);

    bool claimsTouchInMode(int) const override { return true; }
    void onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) override {}

    // ---- for the tests ----
    Base::CursorTextField* accountInput() const { return account_.get(); }
    Base::CursorTextField* passwordInput() const { return password_.get(); }
    engine::TextLabel* titleLabel() const { return titleLabel_.get(); }
    engine::ui::Button* backButton() const { return backButton_.get(); }
    engine::ui::Button* confirmButton() const { return confirmButton_.get(); }

private:
    friend class engine::layout::Bindings<UIBindSwitchLayer>;
    void setStaticText();
    void buildInputs();
    // The typed account and password checked against their fields; false (a dialog shown) when
    // one does not fit.
    bool typedFits() const;
    void changeUUID();
    void wipeInputs();

    BindSwitch bindOrSwitch_ = BindSwitch::Bind;
    engine::RefPtr<engine::TextLabel> titleLabel_, accountLabel_, passwordLabel_;
    engine::RefPtr<engine::Sprite> accountInputSprite_, passwordInputSprite_;
    engine::RefPtr<engine::ui::Button> backButton_, confirmButton_;
    engine::RefPtr<Base::CursorTextField> account_, password_;
};

}  // namespace Game
