/*
 * Collects an account name and password and hands them to the home village, to bind or to switch
 * depending on the stored mode. The factory stores that mode, then sets the texts and builds the
 * inputs. onConfirm checks what was typed and either calls the village at once or, when a switch
 * finds no passport, waits for the answer that reaches confirmSwitchUUIDCallback. Each path that
 * submits wipes the inputs before it removes the form.
 */
#include "UI/BuildMode/UIBindSwitchLayer.h"

#include "DataManager/Localization.h"
#include "Misc/Singleton.h"
#include "UI/BuildMode/AccountForm.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/CursorTextInput.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

namespace {

using W = UIBindSwitchLayer;
namespace form = accountform;

// Looked up afresh at each use and possibly null, so callers test the result before calling
// through it.
Village* theHome() { return Misc::Singleton<VillageManager>::Instance()->getHomeVillage(); }

}  // namespace

const engine::layout::Bindings<UIBindSwitchLayer>& UIBindSwitchLayer::bindings() {
    // Built once, on the first call. The entries are member pointers rather than addresses in one
    // form, so a single table serves all instances.
    static const auto table = popupBindings()
                                  .member("titleLabel", &W::titleLabel_)
                                  .member("accountLabel", &W::accountLabel_)
                                  .member("passwordLabel", &W::passwordLabel_)
                                  .member("accountInputSprite", &W::accountInputSprite_)
                                  .member("passwordInputSprite", &W::passwordInputSprite_)
                                  .member("backButton", &W::backButton_)
                                  .member("confirmButton", &W::confirmButton_)
                                  .control("onClose", &W::onClose)
                                  .control("onBack", &W::onBack)
                                  .control("onConfirm", &W::onConfirm);
    return table;
}

UIBindSwitchLayer* UIBindSwitchLayer::initUIBindSwitchLayer(BindSwitch mode) {
    return openAlone(kLayoutFile, [mode](UIBindSwitchLayer& w) {
        form::placePanel(w.backgroundSprite());
        // The mode has to be stored before setStaticText, which picks the title from it.
        w.setBindOrSwitch(mode);
        w.setStaticText();
        w.buildInputs();
    });
}

void UIBindSwitchLayer::setStaticText() {
    // Another mode keeps the layout's title.
    if (bindOrSwitch_ == BindSwitch::Bind)
        form::setTitle(titleLabel_.get(), "BIND");
    else if (bindOrSwitch_ == BindSwitch::Switch)
        form::setTitle(titleLabel_.get(), "SWITCH");
    // Read before setCaption is given the new size, so the growth is added once. A layout size of
    // 22 gives 27 for all four texts; without the label the fallback gives 25.
    const float size = (accountLabel_ ? accountLabel_->fontSize() : 20.0f) + kCaptionGrowth;
    form::setCaption(accountLabel_.get(), "ACCOUNT", size);
    form::setCaption(passwordLabel_.get(), "PASSWORD", size);
    form::setButtonText(backButton_.get(), "BACK", size);
    form::setButtonText(confirmButton_.get(), "CONFIRM", size);
}

void UIBindSwitchLayer::buildInputs() {
    // With no account sprite neither field is made and both pointers stay null, which is why
    // wipeInputs tests them.
    if (!accountInputSprite_) return;
    const engine::Size s = accountInputSprite_->contentSize();
    // Both fields take their size from the account sprite: at 400 wide, each input is 380 wide.
    const float width = s.width * 0.95f, height = s.height;
    account_ = form::addInput(accountInputSprite_.get(), width, height, "PLACEHOLDER_ACCOUNT",
                              form::InputKind::Account);
    password_ = form::addInput(passwordInputSprite_.get(), width, height, "PLACEHOLDER_PASSWORD",
                               form::InputKind::Password);
}

void UIBindSwitchLayer::wipeInputs() {
    for (Base::CursorTextField* input : {account_.get(), password_.get()})
        if (input) input->wipeText();
}

bool UIBindSwitchLayer::typedFits() const {
    // The && stops at the first misfit, so the password is not examined when the account already
    // fails.
    return form::fitsField(form::textOf(account_.get()), form::kAccountBytes) &&
           form::fitsField(form::textOf(password_.get()), form::kPasswordBytes);
}

void UIBindSwitchLayer::onConfirm(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // Holds the form until this method returns, since the removal at the end may drop the last
    // other reference.
    engine::RefPtr<engine::Node> keep(this);
    if (bindOrSwitch_ == BindSwitch::Bind) {
        std::string account = form::textOf(account_.get());
        if (account.empty()) {
            Village::showDialog("%s", uiLabelFind("PASSPORT_ACCOUNT_NOTNULL"));
            return;
        }
        // A misfit leaves the form open with its text, so the player can correct it.
        if (!typedFits()) return;
        std::string password = form::textOf(password_.get());
        if (Village* home = theHome()) home->bindPassport(account.c_str(), password.c_str());
        // Wiped after the call, because bindPassport is given a pointer into this string.
        form::wipe(password);
        wipeInputs();
    } else if (bindOrSwitch_ == BindSwitch::Switch) {
        if (!typedFits()) return;
        Village* home = theHome();
        const char* passport = home ? home->getPassport() : nullptr;
        if (!passport || passport[0] == '\0') {
            // Without a bound account the current village may be lost: ask first. The box does
            // not own its target: the form stays alive until the answer comes.
            retain();
            Village::showMessageDlg(this, &W::confirmSwitchUUIDCallback, nullptr, "%s",
                                    uiLabelFind("PASSPORT_SWITCH_WARNNING"));
            // The typed text must stay in the inputs here: changeUUID reads it when the answer
            // arrives, not now.
            return;
        }
        changeUUID();
    }
    removeFromParentAndCleanup(true);
}

void UIBindSwitchLayer::confirmSwitchUUIDCallback(engine::RefCounted* target, engine::RefCounted* button,
                                                  void*) {
    auto* layer = dynamic_cast<UIBindSwitchLayer*>(target);
    if (!layer) return;
    // Taken before the release below, which gives back the retain made in onConfirm. That release
    // comes ahead of the button test, so confirming and declining both balance it.
    engine::RefPtr<engine::Node> keep(layer);
    layer->release();
    auto* pressed = dynamic_cast<engine::Node*>(button);
    // A form closed meanwhile switches nothing.
    if (!pressed || pressed->tag() != kMessageBoxConfirmTag || !layer->parent()) return;
    layer->changeUUID();
    layer->removeFromParentAndCleanup(true);
}

// Shared by the direct switch and the confirmed one. It leaves the form in place; both callers
// remove it afterwards.
void UIBindSwitchLayer::changeUUID() {
    std::string account = form::textOf(account_.get()), password = form::textOf(password_.get());
    if (Village* home = theHome()) home->changeUUID(account.c_str(), password.c_str());
    form::wipe(password);
    wipeInputs();
}

void UIBindSwitchLayer::onBack(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    accountform::leave(
        this, [this] { wipeInputs(); }, true);
}

void UIBindSwitchLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // Differs from onBack in the last argument alone, false instead of true.
    accountform::leave(
        this, [this] { wipeInputs(); }, false);
}

// A form opened through the registry starts in Switch mode, so its confirm button takes the
// changeUUID path.
REGISTER_WINDOW(UIBindSwitchLayer, "BindSwitchLayer", []() -> engine::Node* {
    return UIBindSwitchLayer::initUIBindSwitchLayer(BindSwitch::Switch);
})

}  // namespace Game
