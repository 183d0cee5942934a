/*
 * Builds a modal panel in init, then fills it one attack at a time: addFighting adds every trophy
 * change to the total and passes the first few attacks to drawRow. Title, total and rows are
 * children of the form and placed from its size, so init has to build the form before anything
 * else can be shown. Closing takes the layer out of the scene and off the touch dispatcher, then
 * runs the callback given to setClosed, which must therefore be set before the confirm button is
 * pressed.
 */
#include "UI/FightCollect/UIFightCollectLayer.h"

#include "Base/TimeUtil.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WidgetServices.h"
#include "Widgets/WindowRegistry.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/nine_slice.h"

namespace Game {

namespace {

constexpr size_t kTotalTextSize = 96;
const engine::Size kPanelSize(684, 520);
const engine::Size kFormSize(400, 360);  // the form's place when its picture is missing
const engine::Color3B kTextColour{25, 40, 20};
constexpr float kRowScale = 0.65f;

engine::TextLabel* label(const std::string& text, float size) {
    engine::TextLabel* l = engine::TextLabel::create(text, "main.ttf", size);
    if (l) l->setColor(kTextColour);
    return l;
}

// A picture by file; missing (logged): null, and the panel is built without it.
engine::Sprite* picture(const char* file) {
    engine::Sprite* s = engine::Sprite::create(file);
    if (!s) engine::log("attacks while away: %s is missing, shown without it", file);
    return s;
}

}  // namespace

bool UIFightCollectLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.visibleSize();

    auto* panel =
        engine::ui::NineSlice::createWithFrameName("info_background9.png", engine::Rect(25, 80, 25, 55));
    // The panel carries everything else, so init fails only when this plain replacement cannot be
    // made either.
    if (!panel) panel = engine::ui::NineSlice::createWithSize(kPanelSize);
    if (!panel) return false;
    panel->setPreferredSize(kPanelSize);
    panel->setPosition(director.visibleOrigin() + engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(panel, 0);
    const engine::Size ps = panel->contentSize();

    if (engine::Sprite* form = picture("attacked_form.png")) {
        form_ = form;
    } else {
        form_ = engine::Node::create();
        form_->setContentSize(kFormSize);
        form_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    const engine::Size fs = form_->contentSize();
    // Puts the form's lower left corner at (40, 100) in the panel: a 400 x 360 form gets its
    // centre at (240, 280).
    form_->setPosition(engine::Vec2(fs.width / 2 + 40, fs.height / 2 + 100));
    panel->addChild(form_);

    if (engine::Sprite* role = picture("attacked_role.png")) {
        const engine::Size r = role->contentSize();
        role->setPosition(engine::Vec2(ps.width - r.width / 2 - 20, r.height / 2 + 20));
        panel->addChild(role);
    }

    if (engine::TextLabel* title = label(uiLabelFind("FIGHT_COLLECT_TITLE"), 24)) {
        title->setPosition(engine::Vec2(fs.width / 2, fs.height * 0.875f));
        form_->addChild(title, 1);
        // The text hangs below the title, so it is made only when there is a title to measure.
        if (engine::TextLabel* text = label(uiLabelFind("FIGHT_COLLECT_TEXT"), 18)) {
            text->setPosition(
                engine::Vec2(fs.width / 2, title->position().y - title->contentSize().height - 10));
            form_->addChild(text, 1);
        }
    }
    // Shows the bare caption until the first addFighting appends a number to it.
    totalLabel_ = label(uiLabelFind("FIGHT_COLLECT_POINT"), 24);
    if (totalLabel_) {
        totalLabel_->setPosition(engine::Vec2(fs.width / 2, fs.height / 10));
        form_->addChild(totalLabel_, 1);
    }

    engine::TextLabel* caption = label(uiLabelFind("CONFIRM"), 20);
    auto* back = engine::ui::NineSlice::createWithFrameName("button_chat_agree.png");
    engine::ui::Button* confirm = caption && back ? engine::ui::Button::create(caption, back) : nullptr;
    if (confirm) {
        Base::addStroke(caption, engine::Color3B{0, 0, 0});
        confirm->setAdjustBackgroundImage(false);
        confirm->setTag(kConfirmTag);
        // One below the layer's own priority, so the button is asked first; the layer accepts
        // every touch and would otherwise take the press.
        confirm->setTouchPriority(kConfirmPriority);
        confirm->setPosition(engine::Vec2(ps.width / 2, ps.height / 8));
        confirm->addTarget(
            this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onClose(s, e); },
            engine::ui::ControlEvent::TouchUpInside);
        panel->addChild(confirm, 1);
    } else {
        engine::log("attacks while away: no confirm button (button_chat_agree.png)");
    }

    setTouchMode(engine::ui::TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

void UIFightCollectLayer::registerWithTouchDispatcher() {
    // Swallowing, together with an onTouchBegan that accepts everything, is what makes the panel
    // modal.
    engine::ui::touches().addTargeted(this, kTouchPriority, true);
}

std::string UIFightCollectLayer::ageText(uint32_t time, uint32_t now) {
    // A time ahead of the clock counts as age 0; the unsigned subtraction would otherwise wrap to
    // a huge age.
    const uint32_t a = now > time ? now - time : 0;
    const int days = static_cast<int>(a / 86400), hours = static_cast<int>(a % 86400 / 3600);
    const int minutes = static_cast<int>(a % 3600 / 60), secs = static_cast<int>(a % 60);
    const char* d = uiLabelFind("DAY_STRING");
    const char* h = uiLabelFind("HOUR_STRING");
    const char* m = uiLabelFind("MINUTE_STRING");
    const char* s = uiLabelFind("SECOND_STRING");
    // At most three units are shown, so with days the seconds are dropped: 93784 s is 1 day, 2
    // hours, 3 minutes and 4 s, and reads as 1, 2 and 3. Zero units after the first are kept.
    // Below a minute the result is the "now" text, not a count of seconds.
    if (days > 0) return formatText("%d%s%d%s%d%s", days, d, hours, h, minutes, m);
    if (hours > 0) return formatText("%d%s%d%s%d%s", hours, h, minutes, m, secs, s);
    if (minutes > 0) return formatText("%d%s%d%s", minutes, m, secs, s);
    return uiLabelFind("NOW_STRING");
}

void UIFightCollectLayer::addFighting(const char* name, uint32_t value, int change, uint32_t time) {
    // Counted before the row limit is tested, so a fourth attack still changes the total although
    // it gets no row.
    total_ += change;
    if (totalLabel_)
        totalLabel_->setString(
            formatTextCut(kTotalTextSize, "%s: %d", uiLabelFind("FIGHT_COLLECT_POINT"), total_));
    if (rows_.size() >= kShownRows) return;
    // The age is worked out once, here, and does not advance while the panel stays open.
    rows_.push_back({name ? name : "", value, ageText(time, nowtime())});
    drawRow(rows_.back(), static_cast<int>(rows_.size()) - 1);
}

void UIFightCollectLayer::drawRow(const Row& row, int i) {
    if (!form_) return;
    const engine::Size fs = form_->contentSize();
    engine::Sprite* icon = engine::Sprite::createWithFrameName("icon_user.png");
    const engine::Size is = icon ? icon->contentSize() : engine::Size();
    // Rows go down from 25 above the form's middle by the icon's unscaled height. With a form 360
    // high and an icon 50 high, rows 0, 1 and 2 lie at 205, 155 and 105; the icon is drawn at
    // 0.65, which leaves the gap between them.
    const engine::Vec2 at(is.width / 2 + 10, fs.height / 2 + 25 - i * is.height);
    if (icon) {
        icon->setPosition(at);
        icon->setScale(kRowScale);
        form_->addChild(icon);
        if (engine::TextLabel* value = label(formatText("%d", row.value), 20)) {
            Base::addStroke(value, engine::Color3B{0, 0, 0});
            // A child of the icon, so it is centred in the icon's unscaled size and shrinks with
            // it.
            value->setPosition(engine::Vec2(is.width / 2, is.height / 2));
            icon->addChild(value);
        }
    }
    if (engine::TextLabel* name = label(row.name, 24)) {
        name->setAnchorPoint(engine::Vec2(0, 0.5f));
        // For an icon 50 wide, at.x is 35 and the name starts at 60, just clear of the scaled
        // icon's right edge at about 51.
        name->setPosition(engine::Vec2(at.x + is.width / 2, at.y));
        name->setScale(kRowScale);
        form_->addChild(name, 1);
    }
    if (engine::TextLabel* age = label(row.age, 24)) {
        // Anchored on the right, so ages of different lengths end on one line, 15 from the form's
        // edge.
        age->setAnchorPoint(engine::Vec2(1, 0.5f));
        age->setPosition(engine::Vec2(fs.width - 15, at.y));
        age->setScale(kRowScale);
        form_->addChild(age, 1);
    }
}

void UIFightCollectLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    widgetPlayButtonSound();
    const engine::RefPtr<UIFightCollectLayer> keep(this);  // the parent held the last reference
    std::function<void()> closed = std::move(closed_);
    removeFromParentAndCleanup(true);
    unregisterFromTouchDispatcher();
    // Runs last, when this layer no longer swallows touches that the following dialogs need.
    if (closed) closed();
}

// Registers a maker that fills the layer with sample attacks about 0, 4000, 8000 and 12000 s old.
// Four at -5 give a total of -20 with three rows; the second row's age is 1 hour, 6 minutes and 40
// s.
REGISTER_CODE_WINDOW(UIFightCollectLayer, "UIFightCollectLayer", [] {
    UIFightCollectLayer* layer = UIFightCollectLayer::create();
    const uint32_t now = nowtime();
    if (layer)
        for (uint32_t i = 0; i < 4; ++i) layer->addFighting("raider", 10 + i, -5, now - i * 4000);
    return layer;
});

}  // namespace Game
