// The invitation-code dialog: a code typed by the player, redeemed through the home village; the
// input empties after each redemption and the dialog stays open until it is closed.
#pragma once

#include "UI/Popup/PopupWindow.h"

namespace Base {
class CursorTextField;
}

class UIInvitationCode : public Game::PopupWindow<UIInvitationCode> {
public:
    static constexpr const char* kClassName = "UIInvitationCode";
    static constexpr const char* kLayoutFile = "UIInvitationCode";
    static constexpr int kCodeBytes = 16;  // the reward-code request's field
    static constexpr int kInputTouchPriority = -140;

    ENGINE_CREATE_FUNC(UIInvitationCode)
    static const engine::layout::Bindings<UIInvitationCode>& bindings();
    static UIInvitationCode* InitInvitationCodeLayer();

    void IsEnd(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);

    bool claimsTouchInMode(int) const override { return true; }
    void onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) override {}

    // ---- for the tests ----
    Base::CursorTextField* codeInput() const { return input_.get(); }
    engine::ui::Button* redeemButton() const { return confirm_.get(); }
    engine::TextLabel* titleLabel() const { return titleTtf_.get(); }

private:
    friend class engine::layout::Bindings<UIInvitationCode>;
    void setLabels();
    void addConfirmButton();
    void addInput();

    engine::RefPtr<engine::TextLabel> inPutTtf_, titleTtf_;
    engine::RefPtr<engine::Sprite> inputSprite_;
    engine::RefPtr<engine::ui::Button> confirm_;
    engine::RefPtr<Base::CursorTextField> input_;
};
