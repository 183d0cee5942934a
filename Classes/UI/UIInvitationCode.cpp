/*
 * Runs a dialog that takes a typed code and passes it to the home village. The factory reads the
 * layout, then sets the labels, builds the confirm button in code and places the text input over
 * its sprite. Confirming sends the text and empties the input; closing empties it too and takes
 * the dialog out of the scene. The button and the input may be absent if their parts could not be
 * made, so the handlers test the input before using it.
 */
#include "UI/UIInvitationCode.h"

#include <algorithm>

#include "DataManager/Localization.h"
#include "Misc/Singleton.h"
#include "UI/CodeInput.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/CursorTextInput.h"
#include "Widgets/StrokeLabel.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"

namespace {

using W = UIInvitationCode;
using Game::PopupWindowBase;

constexpr float kTitleSize = 30;
constexpr float kPromptSize = 45;
const engine::Color3B kPromptColour{255, 226, 159};

}  // namespace

const engine::layout::Bindings<UIInvitationCode>& UIInvitationCode::bindings() {
    static const auto table = [] {
        engine::layout::Bindings<UIInvitationCode> t;
        // The panel ("SetBackGround") is what the pop-up base dresses with its frame.
        t.member("SetBackGround", static_cast<engine::RefPtr<engine::Node> W::*>(&W::backgroundSprite_));
        t.member("InPutTtf", &W::inPutTtf_);
        t.member("TitleTtf", &W::titleTtf_);
        t.member("InputSprite", &W::inputSprite_);
        // The member is inherited, so its address has the base class's pointer type; the cast
        // makes it a member pointer of this class, as the table's other entries are. The panel
        // above is cast for the same reason.
        t.member("closeButton", static_cast<engine::RefPtr<engine::ui::Button> W::*>(&W::closeButton_));
        t.control("IsEnd", &W::IsEnd);
        t.control("onClose", &W::onClose);
        return t;
    }();
    return table;
}

UIInvitationCode* UIInvitationCode::InitInvitationCodeLayer() {
    UIInvitationCode* w = read(kLayoutFile, nullptr);
    if (!w) {
        engine::log("%s: %s yields no window", kClassName, kLayoutFile);
        return nullptr;
    }
    w->setOpacity(0);  // a plain layer: nothing dimmed
    // These steps rely on members the layout has bound, so they follow a successful read.
    w->setLabels();
    w->addConfirmButton();
    w->addInput();
    return w;
}

void UIInvitationCode::setLabels() {
    if (titleTtf_) {
        titleTtf_->setFontSize(kTitleSize);
        setText(titleTtf_.get(), Game::uiLabelFind("IINVITATION_CODE"), true);
    }
    if (inPutTtf_) {
        inPutTtf_->setFontSize(kPromptSize);
        inPutTtf_->setColor(kPromptColour);
        setText(inPutTtf_.get(), Game::uiLabelFind("INPUT_INVITATION_CODE"), true);
    }
}

// If the panel, the art, the caption or the button is missing, this stops early and confirm_ stays
// null.
void UIInvitationCode::addConfirmButton() {
    engine::Node* panel = backgroundSprite();
    if (!panel) return;
    auto* back = engine::ui::NineSlice::createWithFrameName("dialogue_confirm.png");
    engine::TextLabel* caption = engine::TextLabel::create("", kFont, kTitleSize);
    if (!back || !caption) return;
    setText(caption, Game::uiLabelFind("INVITATION_OK"), true);
    engine::ui::Button* b = engine::ui::Button::create(caption, back);
    if (!b) return;
    b->setAdjustBackgroundImage(false);
    // The button takes its art's own size, and must have it before contentSize() is read for the
    // position.
    b->setPreferredSize(back->originalSize());
    b->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size s = panel->contentSize();
    // The centre sits 17.63% of the panel's height up, plus one whole button height: for a panel
    // 400 high and a button 60 high, y is 70.52 + 60 = 130.52.
    b->setPosition(engine::Vec2(s.width * 0.5f, s.height * 0.1763f + b->contentSize().height));
    // One below the pop-up's own priority, whatever that is.
    b->setTouchPriority(popupTouchPriority() - 1);
    b->addTarget(
        this, [this](engine::RefCounted* sender, engine::ui::ControlEvent e) { IsEnd(sender, e); },
        engine::ui::ControlEvent::TouchUpInside);
    panel->addChild(b, 1);
    confirm_ = b;
}

void UIInvitationCode::addInput() {
    input_ = Game::addCodeInput(inputSprite_.get(), "ENTER_CODE_HERE", kCodeBytes, kInputTouchPriority);
}

void UIInvitationCode::IsEnd(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // With no input field the code is an empty string, and it still goes to the village.
    std::string code = input_ ? input_->inputText() : std::string();
    // The village sends the first 16 bytes and answers an empty code with its own warning.
    if (Game::Village* home = Misc::Singleton<Game::VillageManager>::Instance()->getHomeVillage())
        home->applyRewardCode(code.c_str());
    // The local copy is overwritten once the call has returned, and the field is emptied next, so
    // a second press does not send the same code again.
    std::fill(code.begin(), code.end(), '\0');
    if (input_) input_->wipeText();
}

void UIInvitationCode::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // Leaving the parent can drop the last other reference to this dialog; the local one keeps it
    // alive until the handler returns.
    engine::RefPtr<engine::Node> keep(this);
    if (input_) input_->wipeText();
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
}

REGISTER_WINDOW(UIInvitationCode, "UIInvitationCode",
                []() -> engine::Node* { return UIInvitationCode::InitInvitationCodeLayer(); })
