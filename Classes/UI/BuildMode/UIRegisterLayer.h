// The registration form: an account name, a password typed twice and a phone number, sent as a
// new passport of the game server. Its back button leads to the settings window.
#pragma once

#include "UI/Popup/PopupWindow.h"

namespace Base {
class CursorTextField;
}

namespace Game {

class UIRegisterLayer : public PopupWindow<UIRegisterLayer> {
public:
    static constexpr const char* kClassName = "UIRegisterLayer";
    static constexpr const char* kLayoutFile = "RegisterLayer";
    // onConfirm compares this with the string's size, so bytes count and not characters: "abc" is
    // refused, while two characters of three bytes each make 6 and pass.
    static constexpr size_t kShortestAccount = 4;  // bytes

    ENGINE_CREATE_FUNC(UIRegisterLayer)
    static const engine::layout::Bindings<UIRegisterLayer>& bindings();
    static UIRegisterLayer* initUIRegisterLayer();

    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onBack(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onConfirm(engine::RefCounted* sender, engine::ui::ControlEvent event);

    // The mode is ignored: the form claims touches whatever mode is asked about.
    bool claimsTouchInMode(int) const override { return true; }
    // Left empty on purpose of the override: the end of a touch on the form does nothing here, in
    // place of what the base would do.
    void onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) override {}

    // ---- for the tests ----
    Base::CursorTextField* accountInput() const { return account_.get(); }
    Base::CursorTextField* passwordInput() const { return password_.get(); }
    Base::CursorTextField* confirmInput() const { return confirm_.get(); }
    Base::CursorTextField* phoneInput() const { return phone_.get(); }
    engine::TextLabel* titleLabel() const { return titleLabel_.get(); }
    engine::ui::Button* backButton() const { return backButton_.get(); }
    engine::ui::Button* confirmButton() const { return confirmButton_.get(); }

private:
    friend class engine::layout::Bindings<UIRegisterLayer>;
    void setStaticText();
    // Needs the bound sprites, so it runs from initUIRegisterLayer once the layout is read.
    void buildInputs();
    void wipeInputs();

    // Filled from the layout by the names listed in bindings().
    engine::RefPtr<engine::TextLabel> titleLabel_, accountLabel_, passwordLabel_, confirmpwdLabel_,
        phoneLabel_;
    engine::RefPtr<engine::Sprite> accountInputSprite_, passwordInputSprite_, confirmpwdInputSprite_,
        phoneInputSprite_;
    engine::RefPtr<engine::ui::Button> backButton_, confirmButton_;
    // Set by buildInputs and not by the layout, so they are null before it runs, and wipeInputs
    // tests each one.
    engine::RefPtr<Base::CursorTextField> account_, password_, confirm_, phone_;
};

}  // namespace Game
