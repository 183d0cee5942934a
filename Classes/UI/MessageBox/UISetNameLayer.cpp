/*
 * Runs the nickname dialog: it suggests random names, checks the typed one and submits it together
 * with the gender. initSetingLayer reads the layout and then prepares the labels, the edit box and
 * the buttons. The boy and girl handlers record the choice in boyChosen_ and pass to
 * onConfirmInfoData, which validates the text and offers it to the changeName service. Only an
 * accepted name reaches finishWithName, which sends the gender, removes the dialog and informs the
 * guide.
 */
#include "UI/MessageBox/UISetNameLayer.h"

#include <cstdio>
#include <cstring>

#include "Audio/AudioManager.h"
#include "Base/TextConvert.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/MessageBox/DialogServices.h"
#include "UI/MessageBox/NicknameTables.h"
#include "Widgets/GrayBatchNode.h"
#include "Widgets/WindowRegistry.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/nine_slice.h"

namespace Game {

using engine::Rect;
using engine::Size;
using engine::Vec2;

const char* randomName(unsigned char gender) {
    static char buffer[96];
    // The upper bound is the last index, 321 for the 322 family names; the given names below
    // follow the same pattern.
    const char* family = first_name[dialogRandomBetween(0, kFirstNameCount - 1)];
    const char* given = "";
    if (gender == 1) {
        given = male_second_name[dialogRandomBetween(0, kMaleSecondNameCount - 1)];
    } else if (gender == 2) {
        given = female_second_name[dialogRandomBetween(0, kFemaleSecondNameCount - 1)];
    } else {
        // The given name stays empty here, so the caller still gets a usable string, the family
        // name alone.
        engine::log("unknown gender type:%d\n", gender);
    }
    std::string name = std::string(family) + given;
    // Cut as UTF-8 before the bounded copy, because a plain byte cut at the buffer's end could
    // split a multi-byte character.
    Base::cutUtf8ToBuffer(name, sizeof buffer);
    Base::copyBounded(buffer, sizeof buffer, name);
    return buffer;
}

UISetNameLayer* UISetNameLayer::initSetingLayer() {
    auto* layer = dynamic_cast<UISetNameLayer*>(readWindow("SetNameLayer"));
    if (!layer) {
        engine::log("initSetingLayer: SetNameLayer yields no dialog");
        return nullptr;
    }
    // Runs after the layout is bound, since the three steps below work on the bound members. Each
    // of them skips members that the layout did not supply.
    layer->setTouchEnabled(true);
    layer->setStaticLabels();
    layer->setStaticTextField();
    layer->setStaticButtonPriority();
    return layer;
}

const engine::layout::Bindings<UISetNameLayer>& UISetNameLayer::bindings() {
    // Built on first use and shared. The keys, including their spelling, must stay equal to the
    // names in the layout file.
    static const auto table = engine::layout::Bindings<UISetNameLayer>()
                                  .member("setNameNode", &UISetNameLayer::nameNode_)
                                  .member("setingInputBack", &UISetNameLayer::inputBack_)
                                  .member("setingTitleLabel", &UISetNameLayer::titleLabel_)
                                  .member("setingBoyLabel", &UISetNameLayer::boyLabel_)
                                  .member("setingGirlLabel", &UISetNameLayer::girlLabel_)
                                  .member("setingBoyButton", &UISetNameLayer::boyButton_)
                                  .member("setingGirlButton", &UISetNameLayer::girlButton_)
                                  .member("diceButton", &UISetNameLayer::diceButton_)
                                  .control("onBoyButtonSelected", &UISetNameLayer::onBoyButtonSelected)
                                  .control("onGirlButtonSelected", &UISetNameLayer::onGirlButtonSelected)
                                  .control("onDice", &UISetNameLayer::onDice);
    return table;
}

void UISetNameLayer::onLoaded(engine::Node*, engine::layout::NodeLoader*) {
    if (!nameNode_) return;
    auto* frame =
        engine::ui::NineSlice::createWithFrameName("dialogue_frame9sprite.png", Rect(20, 20, 20, 20));
    if (!frame) return;
    Size s = nameNode_->contentSize();
    frame->setPreferredSize(s);
    frame->setPosition(Vec2(s.width / 2, s.height / 2));
    nameNode_->addChild(frame, -1);
    // Kept because addGameGuideArrow measures from the frame's centre.
    frameSprite_ = frame;
}

void UISetNameLayer::setStaticLabels() {
    if (titleLabel_) {
        titleLabel_->setFontName("main.ttf");
        titleLabel_->setString(uiLabelFind("SETING_NAME_TITLE"));
    }
    // Shared styling for the two gender labels; the stroke is added last, once font, size and text
    // are set.
    auto gender = [](engine::TextLabel* label, const char* key) {
        if (!label) return;
        label->setFontName("main.ttf");
        label->setFontSize(25);
        label->setString(uiLabelFind(key));
        dialogAddStroke(label);
    };
    gender(boyLabel_.get(), "SETING_BOY_CONTENT");
    gender(girlLabel_.get(), "SETING_GIRL_CONTENT");
}

// Fills the input background with an edit box of the same size and stores it in nameField_. If the
// background or the box is missing, nameField_ stays null and the dice and confirm handlers do
// nothing to the name.
void UISetNameLayer::setStaticTextField() {
    if (!inputBack_) return;
    Size s = inputBack_->contentSize();
    auto* bg = engine::ui::NineSlice::createWithFrameName("input_chat.png");
    auto* box = engine::ui::EditBox::create(s, bg);
    if (!box) return;
    box->setFont("main.ttf", 20);
    box->setPlaceHolder(uiLabelFind("PLACEHOLDER_NICKNAME"));
    box->setReturnType(engine::ui::KeyboardReturnType::Done);
    box->setInputMode(engine::ui::EditBoxInputMode::Any);
    box->setFontColor(engine::Color3B::BLACK);
    // With the anchor at the middle of the left edge, the position (0, half the height) makes the
    // box cover its background exactly.
    box->setAnchorPoint(Vec2(0, 0.5f));
    box->setTouchPriority(kEditBoxPriority);
    box->setPosition(Vec2(0, s.height * 0.5f));
    box->setDelegate(this);
    // The gender drawn here only selects the name table; it does not touch boyChosen_. The text is
    // handed over at once, before another randomName call can overwrite the shared buffer.
    box->setText(randomName(static_cast<unsigned char>(dialogRandomBetween(1, 2))));
    inputBack_->addChild(box, 1);
    nameField_ = box;
}

void UISetNameLayer::setStaticButtonPriority() {
    // Looked up once for both buttons. Without the frame they keep their layout size and
    // background but still get their touch priority.
    engine::SpriteFrame* frame = engine::spriteFrames().frameByName("dialogue_confirm.png");
    for (engine::ui::Button* b : {boyButton_.get(), girlButton_.get()}) {
        if (!b) continue;
        if (frame) {
            b->setPreferredSize(frame->originalSize());
            // Over a batch of the frame's texture, so the button can be drawn grey.
            if (engine::ui::NineSlice* bg = b->backgroundForState(engine::ui::ControlState::Normal)) {
                // Each button gets a batch of its own. It passes to the engine's reference
                // management only after a successful init; a failed one has no other holder and is
                // deleted directly.
                auto* batch = new GrayBatchNode();
                if (batch->initWithBatchTexture(frame->texture(), GrayBatchNode::kCapacity)) {
                    engine::manage(batch);
                    // Uses the frame's rectangle and rotation flag, so the button shows that one
                    // image and not the batch's whole texture.
                    bg->updateWithBatchNode(batch, frame->rect(), frame->isRotated(), Rect(0, 0, 0, 0));
                } else {
                    delete batch;
                }
            }
        }
        b->setTouchPriority(kButtonPriority);
    }
    if (diceButton_) diceButton_->setTouchPriority(kButtonPriority);
}

void UISetNameLayer::onDice(engine::RefCounted*, engine::ui::ControlEvent) {
    // Like every button of the game, the dice clicks.
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
    // Replaces whatever the player has typed. As with the first suggestion, either gender's table
    // may be used, whatever button is pressed later.
    if (nameField_) nameField_->setText(randomName(static_cast<unsigned char>(dialogRandomBetween(1, 2))));
}

void UISetNameLayer::onBoyButtonSelected(engine::RefCounted*, engine::ui::ControlEvent) {
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
    // Must be set before confirming, because finishWithName reads it to send the gender. If the
    // name is refused, the next press simply sets it again.
    boyChosen_ = true;
    onConfirmInfoData();
}

void UISetNameLayer::onGirlButtonSelected(engine::RefCounted*, engine::ui::ControlEvent) {
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
    boyChosen_ = false;
    onConfirmInfoData();
}

// Accepts lengths from 2 to 8. "A" is too short, "Al" and "Nickname" pass, and the nine letters of
// "Nicknames" are too long. A failed check returns early and leaves the dialog open for another
// try.
void UISetNameLayer::onConfirmInfoData() {
    if (!nameField_) return;
    std::string text = nameField_->text();
    // Only the first character is tested: " Bob" is refused here, while "Bob " goes on to the
    // length checks.
    if (!text.empty() && text[0] == ' ') {
        dialogShowDialog(uiLabelFind("NICKNAME_WHITESPACE_START"));
        return;
    }
    // An empty field ends the press silently, with no message.
    if (text.empty()) return;
    int length = getUTF8Length(text.c_str());
    if (length <= 1) {
        dialogShowDialog(formatLabel("NICKNAME_TOO_SHORT", 2));
        return;
    }
    if (length > 8) {
        dialogShowDialog(formatLabel("NICKNAME_TOO_LONG", 8));
        return;
    }
    auto& services = dialogServices();
    if (!services.changeName) engine::log("set name: no village takes the name\n");
    // The village's word filter reports a refusal itself.
    if (!services.changeName || !services.changeName(text)) return;
    finishWithName();
}

void UISetNameLayer::onConfirmButtonSelected(engine::RefCounted*, engine::ui::ControlEvent) {
    if (!nameField_) return;
    std::string text = nameField_->text();
    if (!text.empty() && text[0] == ' ') {
        dialogShowDialog(uiLabelFind("NICKNAME_WHITESPACE_START"));
        return;
    }
    auto& services = dialogServices();
    if (!services.changeName) engine::log("set name: no village takes the name\n");
    if (text.empty() || !services.changeName || !services.changeName(text)) {
        dialogShowDialog(uiLabelFind("NICKNAME_TOO_LONG"));
        return;
    }
    finishWithName();
}

void UISetNameLayer::finishWithName() {
    auto& services = dialogServices();
    if (services.changeGender) services.changeGender(boyChosen_ ? 1 : 2);
    // The two removals may release the last outside reference, and this one keeps the dialog alive
    // until the end of the function. The guide is notified last, so a step it starts finds the
    // dialog already removed.
    engine::RefPtr<UISetNameLayer> hold(this);
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
    if (services.notifyFinishGuide) services.notifyFinishGuide(6);
}

void UISetNameLayer::addGameGuideArrow() {
    // An arrow that already exists is kept, so repeated calls do not stack arrows or animations.
    if (!nameNode_ || guideArrow_) return;
    auto* arrow = engine::Sprite::createWithFrameName("arrows.png");
    if (!arrow) return;
    Size ns = nameNode_->contentSize();
    Vec2 base = frameSprite_ ? frameSprite_->position() : Vec2();
    // The frame's position is the node's centre, so the arrow stands at 70% of the width and 80%
    // of the height: (280, 240) in a 400 by 300 node. Without a frame the offset counts from the
    // node's corner, giving (80, 90).
    Vec2 p = base + Vec2(0.2f * ns.width, 0.3f * ns.height);
    arrow->setAnchorPoint(Vec2(0.5f, 0));
    arrow->setRotation(45);
    arrow->setPosition(p);
    nameNode_->addChild(arrow, 1);
    float s = arrow->contentSize().width;
    using namespace engine;
    // One round lasts 0.75 seconds: the arrow dips along the diagonal while squashed, rests, then
    // springs back stretched and regains its scale. For a width of 100 it swings between p - (10,
    // 10) and p + (5, 5). The targets are absolute, so repeating the round never makes it drift.
    auto* seq = Sequence::create({
        MoveTo::create(0.1f, p + Vec2(0.05f * s, 0.05f * s)),
        Spawn::create(
            {MoveTo::create(0.1f, p - Vec2(0.1f * s, 0.1f * s)), ScaleTo::create(0.1f, 1.0f, 0.9f)}),
        DelayTime::create(0.15f),
        Spawn::create(
            {MoveTo::create(0.3f, p + Vec2(0.05f * s, 0.05f * s)), ScaleTo::create(0.3f, 1.0f, 1.1f)}),
        ScaleTo::create(0.1f, 1.0f, 1.0f),
    });
    arrow->runAction(RepeatForever::create(seq));
    guideArrow_ = arrow;
}

// Nothing happens when editing ends; the text is read from the field when a gender button is
// pressed.
void UISetNameLayer::editBoxReturn(engine::ui::EditBox*) {}

void UISetNameLayer::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, kTouchPriority, true);
}

// Claims every touch, and the empty onTouchEnded ignores it, so touching beside the dialog does
// not close it.
bool UISetNameLayer::onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) { return true; }

void UISetNameLayer::onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) {}

REGISTER_WINDOW(UISetNameLayer, "SetNameLayer", &UISetNameLayer::initSetingLayer)

}  // namespace Game
