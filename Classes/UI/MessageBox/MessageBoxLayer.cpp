/*
 * Builds a modal box from a layout and reports the player's answer through a single callback; a
 * second class scrolls a line of text across a bar. For the box, a create call reads the layout,
 * init fills it and adds the buttons of its type, and the caller then sets the callback and adds
 * the box to the scene. Buttons and touches released outside all lead to close, which acts once.
 * The notice bar moves its text by shifting the label's texture rectangle one step per call.
 */
#include "UI/MessageBox/MessageBoxLayer.h"

#include "Audio/AudioManager.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/MessageBox/DialogServices.h"
#include "Widgets/WindowRegistry.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/nine_slice.h"

namespace Game {

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// The box read from its layout and filled; null (the read box left to the frame pool) when it
// cannot be built.
MessageBoxLayer* readBox(const char* text, MESSAGE_TYPE type, const char* title, unsigned gems) {
    auto* box = dynamic_cast<MessageBoxLayer*>(readWindow("MessageBoxLayer"));
    if (!box || !box->init(text, type, title, gems)) return nullptr;
    // The layout root is made opaque black; 160 of 255 lets the scene show through at about 37
    // percent.
    box->setOpacity(160);
    return box;
}

}  // namespace

MessageBoxLayer* MessageBoxLayer::createFromLayout() {
    auto* box = new MessageBoxLayer();
    box->initWithColor(engine::Color4B(0, 0, 0, 255));
    return engine::manage(box);
}

const engine::layout::Bindings<MessageBoxLayer>& MessageBoxLayer::bindings() {
    static const auto table = engine::layout::Bindings<MessageBoxLayer>()
                                  .member("background", &MessageBoxLayer::background_)
                                  .member("textLabel", &MessageBoxLayer::textLabel_);
    return table;
}

MessageBoxLayer* MessageBoxLayer::create(const char* text, MESSAGE_TYPE type) {
    return readBox(text, type, nullptr, 0);
}

MessageBoxLayer* MessageBoxLayer::create(const char* title, const char* text, unsigned gems) {
    // The order changes here: this create takes the title first, while readBox takes the text
    // first.
    return readBox(text, MESSAGE_TYPE_GEM, title, gems);
}

bool MessageBoxLayer::init(const char* text, MESSAGE_TYPE type, const char* title, unsigned gems) {
    if (!background_ || !textLabel_) return false;
    type_ = type;
    // A null text becomes an empty one, since building a std::string from null is undefined.
    text_ = text ? text : "";
    auto& director = engine::Director::instance();
    Size visible = director.visibleSize();
    Vec2 origin = director.visibleOrigin();

    engine::ui::NineSlice* bg = background_.get();
    // The scale sits on the background, so its children scale with it. Positions of the title and
    // buttons below are in the background's unscaled units.
    bg->setScale(dialogWindowScale());
    bg->setPosition(Vec2(visible.width / 2, visible.height / 2) + origin);
    size_ = bg->contentSize();
    const float w = size_.width, h = size_.height;

    engine::TextLabel* label = textLabel_.get();
    label->setString(text_);
    label->setColor(engine::Color3B{25, 40, 20});
    float labelWidth = label->contentSize().width;
    // Text as wide as the box or wider is shrunk to leave a margin. For a box 500 wide and text
    // 625 wide the scale is 0.8 - 0.1 = 0.7, which draws the text 437.5 wide. The test for a
    // positive width prevents a division by zero when both widths are 0.
    if (labelWidth >= w && labelWidth > 0) label->setScale(w / labelWidth - 0.1f);

    if (title) {
        auto* t = engine::TextLabel::create(title, "main.ttf", 32);
        if (!t) return false;
        bg->addChild(t, 1);
        t->setPosition(Vec2(w * 0.5f, h - t->contentSize().height));
        dialogAddStroke(t);
    }

    switch (type) {
        case MESSAGE_TYPE_CONFIRM:
            if (!addButton("button_chat_agree.png", "CONFIRM", kMessageBoxConfirmTag,
                           Vec2(w * 0.5f, h / 5 + 20)))
                return false;
            break;
        case MESSAGE_TYPE_CANCEL_CONFIRM:
            // Cancel goes left and confirm right. In a box of 497 by 270 they sit at about x 166
            // and 333, both at y 87.5.
            if (!addButton("button_chat_reject.png", "CANCEL", kMessageBoxCancelTag,
                           Vec2(w / 3, h * 0.25f + 20)))
                return false;
            if (!addButton("button_chat_agree.png", "CONFIRM", kMessageBoxConfirmTag,
                           Vec2(w * 0.67f, h * 0.25f + 20)))
                return false;
            break;
        case MESSAGE_TYPE_GEM: {
            // No caption key is given, because the gem and the price fill the button. Either may
            // fail to load and the button still works.
            engine::ui::Button* b = addButton("button_clan_create.png", nullptr, kMessageBoxConfirmTag,
                                              Vec2(w * 0.5f, h / 5 + 20));
            if (!b) return false;
            Size bs = b->contentSize();
            if (auto* gem = engine::Sprite::createWithFrameName("icon_gem.png")) {
                gem->setScale(0.8f);
                // A gem 50 wide is drawn 40 wide with its centre 40 from the right edge, which
                // leaves 20 free beside it.
                gem->setPosition(Vec2(bs.width - gem->contentSize().width * 0.8f, bs.height * 0.5f));
                b->addChild(gem, 1);
            }
            std::string price = formatText("%d", static_cast<int>(gems));
            if (auto* digits = engine::BitmapLabel::create(price, "Numbers.fnt")) {
                digits->setPosition(Vec2(bs.width * 0.4f, bs.height / 2.5f));
                b->addChild(digits, 1);
            }
            break;
        }
        default:
            engine::log("MessageBoxLayer: unknown message type %d", static_cast<int>(type));
            // An unknown type fails the whole box, so a modal box without its answer buttons is
            // not shown.
            return false;
    }

    // The close button, top right.
    auto* closeBg = engine::ui::NineSlice::createWithFrameName("button_close.png");
    if (!closeBg) return false;
    auto* closeButton = engine::ui::Button::create(closeBg);
    if (!closeButton) return false;
    closeButton->setAdjustBackgroundImage(false);
    Size cs = closeButton->contentSize();
    closeButton->setPosition(Vec2(w - cs.width * 0.5f - 10, h - cs.height * 0.5f - 10));
    closeButton->setTag(kMessageBoxCancelTag);
    closeButton->setTouchPriority(kButtonPriority);
    closeButton->addTarget(
        this,
        [this](engine::RefCounted* s, engine::ui::ControlEvent) { close(dynamic_cast<engine::Node*>(s)); },
        engine::ui::ControlEvent::TouchUpInside);
    bg->addChild(closeButton, 0);

    // Touches are enabled last, so a box whose init failed earlier has not asked for them.
    setTouchEnabled(true);
    return true;
}

engine::ui::Button* MessageBoxLayer::addButton(const char* frame, const char* captionKey, int tag,
                                               Vec2 position) {
    auto* slice = engine::ui::NineSlice::createWithFrameName(frame);
    if (!slice) return nullptr;
    auto* b = engine::ui::Button::create(slice);
    if (!b) return nullptr;
    b->setAdjustBackgroundImage(false);
    b->setPosition(position);
    b->setTag(tag);
    b->setTouchPriority(kButtonPriority);
    // Confirm, cancel and close are one operation; the caller tells them apart by the sender.
    b->addTarget(
        this,
        [this](engine::RefCounted* s, engine::ui::ControlEvent) { close(dynamic_cast<engine::Node*>(s)); },
        engine::ui::ControlEvent::TouchUpInside);
    background_->addChild(b, 1);
    // The button is already attached at this point; if the caption cannot be made, it stays usable
    // without text.
    if (captionKey) {
        auto* caption = engine::TextLabel::create(uiLabelFind(captionKey), "main.ttf", 20);
        if (caption) {
            Size bs = b->contentSize();
            caption->setPosition(Vec2(bs.width / 2, bs.height / 2));
            dialogAddStroke(caption);
            b->addChild(caption, 0);
        }
    }
    return b;
}

void MessageBoxLayer::setCallbackFunc(engine::RefCounted* target, Callback callback, void* data) {
    // A later call replaces the earlier callback. close needs both a target and a callback, so a
    // null target turns the notification off.
    target_ = target;
    callback_ = std::move(callback);
    data_ = data;
}

void MessageBoxLayer::close(engine::Node* sender) {
    if (closed_) return;
    // Set before the callback runs, so a callback that leads back into close cannot trigger a
    // second answer.
    closed_ = true;
    // The callback may relogin and tear the scene down: keep the box alive until we are done.
    engine::RefPtr<MessageBoxLayer> hold(this);
    engine::RefPtr<engine::Node> keepSender(sender);
    if (target_ && callback_) {
        // Runs a copy, so a callback that sets a new one on this box does not destroy the function
        // being executed.
        Callback cb = callback_;
        cb(sender, data_);
    }
    removeFromParentAndCleanup(true);
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
    // Happens for each box type and after the callback, so it overrides a value the callback set
    // through the same hook.
    dialogSetGemDialogShowed(false);
}

void MessageBoxLayer::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, kTouchPriority, true);
}

// Accepting each touch keeps it from what lies beneath and lets onTouchEnded follow. The buttons
// still work because their priority, -171, comes before the box's -170.
bool MessageBoxLayer::onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) { return true; }

void MessageBoxLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // The box's unscaled size centred on the visible size (the visible origin is not added).
    Size visible = engine::Director::instance().visibleSize();
    Rect box(visible.width / 2 - size_.width / 2, visible.height / 2 - size_.height / 2, size_.width,
             size_.height);
    // Only the release point counts, so a touch begun inside and released outside closes the box.
    // With a visible size of 1024 by 768 and a box of 497 by 270, inside means x 263.5 to 760.5
    // and y 249 to 519.
    if (!box.containsPoint(touch->location())) close(nullptr);
}

void MessageBoxLayer::setGameGuideArrow(engine::Node* node) {
    if (!node) return;
    auto* arrow = engine::Sprite::createWithFrameName("arrows.png");
    if (!arrow) return;
    float h = node->contentSize().height;
    Vec2 p(node->position().x, node->position().y + 0.3f * h);
    arrow->setPosition(p);
    node->addChild(arrow);
    using namespace engine;
    // One round takes 0.75 seconds. The moves go to fixed points, for a height of 100 to 5 above
    // p, 10 below and 5 above again, so repeating them does not make the arrow drift. The last
    // step restores the scale for the next round.
    auto* seq = Sequence::create({
        MoveTo::create(0.1f, p + Vec2(0, 0.05f * h)),
        Spawn::create({MoveTo::create(0.1f, p - Vec2(0, 0.1f * h)), ScaleTo::create(0.1f, 1.0f, 0.9f)}),
        DelayTime::create(0.15f),
        Spawn::create({MoveTo::create(0.3f, p + Vec2(0, 0.05f * h)), ScaleTo::create(0.3f, 1.0f, 1.1f)}),
        ScaleTo::create(0.1f, 1.0f, 1.0f),
    });
    arrow->runAction(RepeatForever::create(seq));
}

// ---- MessageNoticeLayer ----

MessageNoticeLayer* MessageNoticeLayer::create() {
    auto* layer = new MessageNoticeLayer();
    if (!layer->init()) {
        // A failed layer is deleted directly, because it has not yet been handed to manage.
        delete layer;
        return nullptr;
    }
    return engine::manage(layer);
}

float MessageNoticeLayer::windowWidth() const {
    // The factor must match the horizontal scale init gives the background, since contentSize
    // leaves the scale out.
    return background_ ? background_->contentSize().width * 4.0f : 0.0f;
}

bool MessageNoticeLayer::init() {
    if (!Layer::init()) return false;
    background_ = engine::Sprite::createWithFrameName("name_back.png");
    if (!background_) return false;
    Size s = contentSize();
    Size bs = background_->contentSize();
    background_->setPosition(Vec2(s.width * 0.48f, s.height * 0.87f - bs.height));
    background_->setScaleX(4.0f);
    // The member is a plain pointer; being a child of this layer is what keeps the sprite alive.
    addChild(background_);
    std::string text = formatTextCut(40960, "%s%s", " ", uiLabelFind("TEST_LABEL_TTF"));
    label_ = engine::TextLabel::create(text, "main.ttf", 27);
    if (!label_) return false;
    label_->setAnchorPoint(Vec2(0.5f, 0.5f));
    label_->setPosition(background_->position());
    addChild(label_);
    // The rectangle starts one full window before the text, so the bar begins empty and the text
    // enters as x grows.
    label_->setTextureRect(Rect(-windowWidth(), 0, windowWidth(), label_->measured().height));
    return true;
}

void MessageNoticeLayer::updateNotice(const char* text) {
    if (!label_) return;
    // The notice is passed as an argument, not as the format, so percent signs in it are printed
    // as they are. Null gives a blank notice.
    label_->setString(formatTextCut(40960, "%s%s", " ", text ? text : ""));
    label_->setColor(engine::Color3B{255, 235, 99});
    float w = windowWidth();
    // For a window of 400 the rectangle starts at -360 and is 320 wide, ending just short of the
    // text. The next scroll step widens it to 400.
    label_->setTextureRect(Rect(-(0.9f * w), 0, 0.8f * w, label_->measured().height));
}

void MessageNoticeLayer::updateNoticeTTF() {
    if (!label_ || !background_) return;
    // Each step shows the bar again, so hiding it lasts only until the next call.
    background_->setVisible(true);
    label_->setVisible(true);
    // The position is kept in the texture rectangle itself and moves 2 points per call. With a
    // window of 400 and text 300 wide, x runs from -400 to 298 and then starts over, a round of
    // 350 calls.
    float x = label_->textureRect().origin.x + 2;
    if (x >= label_->measured().width) x = -windowWidth();
    label_->setTextureRect(Rect(x, 0, windowWidth(), label_->measured().height));
}

// Opened by its name, the box has empty text, both buttons and no callback, so pressing either one
// just closes it.
REGISTER_WINDOW(MessageBoxLayer, "MessageBoxLayer",
                [] { return MessageBoxLayer::create("", MESSAGE_TYPE_CANCEL_CONFIRM); })

}  // namespace Game
