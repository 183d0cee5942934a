/*
 * Builds the registration window and turns its four text fields into one passport request to the
 * home village. The layout fills the bound members first; then the captions are set and the text
 * fields are put on their sprites, so the handlers have something to read. Confirm checks the
 * texts, and either shows a dialog or hands them over, wipes the fields and takes the window away.
 * Back and close both pass the same wipe to accountform::leave.
 */
#include "UI/BuildMode/UIRegisterLayer.h"

#include "DataManager/Localization.h"
#include "Misc/Singleton.h"
#include "UI/BuildMode/AccountForm.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/CursorTextInput.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

namespace {

using W = UIRegisterLayer;
namespace form = accountform;

}  // namespace

// The table is built at the first call and then shared by all windows of this class. It extends
// the popup's own bindings, and its strings have to match the names used in the layout.
const engine::layout::Bindings<UIRegisterLayer>& UIRegisterLayer::bindings() {
    static const auto table = popupBindings()
                                  .member("titleLabel", &W::titleLabel_)
                                  .member("accountLabel", &W::accountLabel_)
                                  .member("passwordLabel", &W::passwordLabel_)
                                  .member("confirmpwdLabel", &W::confirmpwdLabel_)
                                  .member("phoneLabel", &W::phoneLabel_)
                                  .member("accountInputSprite", &W::accountInputSprite_)
                                  .member("passwordInputSprite", &W::passwordInputSprite_)
                                  .member("confirmpwdInputSprite", &W::confirmpwdInputSprite_)
                                  .member("phoneInputSprite", &W::phoneInputSprite_)
                                  .member("backButton", &W::backButton_)
                                  .member("confirmButton", &W::confirmButton_)
                                  .control("onClose", &W::onClose)
                                  .control("onBack", &W::onBack)
                                  .control("onConfirm", &W::onConfirm);
    return table;
}

UIRegisterLayer* UIRegisterLayer::initUIRegisterLayer() {
    return openAlone(kLayoutFile, [](UIRegisterLayer& w) {
        w.setStaticText();
        w.buildInputs();
    });
}

void UIRegisterLayer::setStaticText() {
    form::setTitle(titleLabel_.get(), "REGISTER");
    // The account label's font size from the layout is used for all captions and both buttons, so
    // they match. 20 stands in when that label is not bound.
    const float size = accountLabel_ ? accountLabel_->fontSize() : 20.0f;
    form::setCaption(accountLabel_.get(), "ACCOUNT", size);
    form::setCaption(passwordLabel_.get(), "PASSWORD", size);
    form::setCaption(confirmpwdLabel_.get(), "CONFIRMPWD", size);
    form::setCaption(phoneLabel_.get(), "PHONE", size);
    form::setButtonText(backButton_.get(), "BACK", size);
    form::setButtonText(confirmButton_.get(), "CONFIRM", size);
}

void UIRegisterLayer::buildInputs() {
    form::placePanel(backgroundSprite());
    // The account sprite gives the size for all four fields, so without it none is made and their
    // pointers stay null.
    if (!accountInputSprite_) return;
    const engine::Size s = accountInputSprite_->contentSize();
    // Each field gets 95% of the account sprite's width and its full height: a sprite of 400 by 50
    // gives 380 by 50.
    const float width = s.width * 0.95f, height = s.height;
    account_ = form::addInput(accountInputSprite_.get(), width, height, "PLACEHOLDER_ACCOUNT",
                              form::InputKind::Account);
    password_ = form::addInput(passwordInputSprite_.get(), width, height, "PLACEHOLDER_PASSWORD",
                               form::InputKind::Password);
    confirm_ = form::addInput(confirmpwdInputSprite_.get(), width, height, "PLACEHOLDER_CONFIRMPWD",
                              form::InputKind::Password);
    phone_ =
        form::addInput(phoneInputSprite_.get(), width, height, "PLACEHOLDER_PHONE", form::InputKind::Phone);
}

void UIRegisterLayer::wipeInputs() {
    for (Base::CursorTextField* input : {account_.get(), password_.get(), confirm_.get(), phone_.get()})
        if (input) input->wipeText();
}

void UIRegisterLayer::onConfirm(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    std::string account = form::textOf(account_.get()), password = form::textOf(password_.get()),
                again = form::textOf(confirm_.get()), phone = form::textOf(phone_.get());
    const char* refusal = nullptr;
    // The first failing check wins, so at most one dialog appears. Account "abc" with passwords
    // "x" and "y" reports the mismatch; with "x" twice it reports the short account, as 3 is below
    // 4.
    if (password.empty())
        refusal = "PASSPORT_PASSWORD_NOTNULL";
    else if (password != again)
        refusal = "PASSPORT_INCONSISTENT_PASSWORD";
    else if (account.size() < kShortestAccount)
        refusal = "PASSPORT_ACCOUNT_TOO_SHORT";
    // Stays false after a refusal; otherwise account, password and phone each have to fit their
    // byte limit.
    bool send = false;
    if (refusal)
        Village::showDialog("%s", uiLabelFind(refusal));
    else
        send = form::fitsField(account, form::kAccountBytes) &&
               form::fitsField(password, form::kPasswordBytes) && form::fitsField(phone, form::kPhoneBytes);
    if (send) {
        if (Village* home = Misc::Singleton<VillageManager>::Instance()->getHomeVillage())
            home->registerPassport(account.c_str(), password.c_str(), phone.c_str());
        // The fields are wiped only when sending, so a refused player can correct what was typed.
        wipeInputs();
    }
    // These local copies go on every path, refusals included. The wipe has to come after
    // registerPassport, which reads the password through its c_str pointer.
    form::wipe(password);
    form::wipe(again);
    if (!send) return;
    // The parent may hold the last reference to this window; the extra one keeps it alive until
    // the method has returned.
    engine::RefPtr<engine::Node> keep(this);
    removeFromParentAndCleanup(true);
}

void UIRegisterLayer::onBack(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // Back and close differ only in the last argument, true here and false in onClose.
    accountform::leave(
        this, [this] { wipeInputs(); }, true);
}

void UIRegisterLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    accountform::leave(
        this, [this] { wipeInputs(); }, false);
}

REGISTER_WINDOW(UIRegisterLayer, "RegisterLayer",
                []() -> engine::Node* { return UIRegisterLayer::initUIRegisterLayer(); })

}  // namespace Game
