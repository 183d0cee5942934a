/*
 * Builds the notice panel in init and then runs from update, once per frame. setFightTime stores
 * the remaining seconds and redraws the red line; update takes off the whole seconds the clock has
 * moved on, polls the server while time is left and calls the handler when the count reaches 0.
 * Two clock marks, one for the count-down and one for the poll, carry the state between frames, so
 * the frame's length plays no part.
 */
#include "UI/Attacked/UIAttackedLayer.h"

#include "Base/TimeUtil.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"
#include "Protocol/Login.h"
#include "Widgets/WindowRegistry.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/nine_slice.h"

namespace Game {

namespace {

constexpr size_t kTimeTextSize = 512;
const engine::Color3B kTextColour{25, 40, 20};
const engine::Color3B kTimeColour{255, 0, 0};

// A line of the notice in the panel at z 1.
engine::TextLabel* addLine(engine::Node* panel, const std::string& text, engine::Color3B colour,
                           engine::Vec2 position) {
    engine::TextLabel* label = engine::TextLabel::create(text, "main.ttf", 24);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setPosition(position);
    panel->addChild(label, 1);
    return label;
}

// The position `lines` line heights of `label` below it.
engine::Vec2 below(const engine::TextLabel* label, float lines) {
    // Subtracting moves down, as y grows upwards: 2 lines of a label 30 high at y 390 give y 330.
    return label->position() - engine::Vec2(0, lines * label->contentSize().height);
}

}  // namespace

// Both marks start at the same second, so the first poll comes three seconds later at the
// earliest. lastPoll_ can copy lastStep_ because lastStep_ is declared first.
UIAttackedLayer::UIAttackedLayer() : lastStep_(nowtime()), lastPoll_(lastStep_) {}

UIAttackedLayer::~UIAttackedLayer() { unscheduleAllSelectors(); }

bool UIAttackedLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate(0);

    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.visibleSize();
    const engine::Vec2 origin = director.visibleOrigin();
    auto* panel =
        engine::ui::NineSlice::createWithFrameName("info_background9.png", engine::Rect(25, 80, 25, 55));
    if (!panel) {
        engine::log("attacked notice: no info_background9.png, the notice has no panel");
        panel = engine::ui::NineSlice::createWithSize(engine::Size(684, 520));
    }
    if (!panel) return false;
    panel->setPreferredSize(engine::Size(684, 520));
    panel->setPosition(origin + engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(panel, 0);
    const engine::Size size = panel->contentSize();

    // Without its picture the notice still counts down and restarts loading.
    if (engine::Sprite* role = engine::Sprite::create("attacked_role.png")) {
        const engine::Size r = role->contentSize();
        role->setPosition(engine::Vec2(size.width - r.width / 2 - 20, r.height / 2 + 20));
        panel->addChild(role);
    } else {
        engine::log("attacked notice: attacked_role.png is missing, shown without it");
    }

    engine::TextLabel* line = addLine(panel, uiLabelFind("ATTACKED_WARN"), kTextColour,
                                      engine::Vec2(size.width / 3, size.height * 0.75f));
    const struct {
        const char* key;
        float gap;
    } next[] = {{"ATTACKED_TEXT_1", 2}, {"ATTACKED_TEXT_2", 2}, {"ATTACKED_WAIT_TIME", 4}};
    // Each line hangs below the one before it, so a failed label ends the chain: the later lines
    // are left out and timeLabel_ stays null.
    for (const auto& n : next)
        if (line) line = addLine(panel, uiLabelFind(n.key), kTextColour, below(line, n.gap));
    if (line)
        timeLabel_ = addLine(panel, formatTextCut(kTimeTextSize, uiLabelFind("MINUTE_TIME"), 0, 0),
                             kTimeColour, below(line, 2));
    return true;
}

void UIAttackedLayer::setFightTime(unsigned seconds) {
    fightTime_ = seconds;
    if (!timeLabel_) return;
    const unsigned minutes = seconds / 60;
    // 61 gives the minute text with 1 and 1, 60 gives it with 1 and 0, and 59 gives the second
    // text with 59.
    timeLabel_->setString(
        minutes != 0 ? formatTextCut(kTimeTextSize, uiLabelFind("MINUTE_TIME"), minutes, seconds % 60)
                     : formatTextCut(kTimeTextSize, uiLabelFind("SECOND_TIME"), seconds));
}

void UIAttackedLayer::update(float) {
    const uint32_t now = nowtime();
    // A clock set back (a server time correction) only moves the marks: nothing is counted.
    if (now < lastStep_) lastStep_ = now;
    if (now < lastPoll_) lastPoll_ = now;
    if (now != lastStep_ && fightTime_ != 0) {
        // Frames may skip seconds: with 61 left and the clock 3 on, 58 remain. The comparison
        // below keeps the unsigned subtraction from wrapping when more time has passed than was
        // left.
        const uint32_t elapsed = now - lastStep_;
        lastStep_ = now;
        setFightTime(elapsed >= fightTime_ ? 0 : fightTime_ - elapsed);
        if (fightTime_ == 0) {
            engine::log("attacked notice: the attack is over, loading again");
            // fightTime_ is 0 by now, so later updates skip this branch and the handler is not
            // called again unless a new time is set.
            if (timeOver_) timeOver_();
            return;
        }
    }
    // True from a gap of 3 seconds on: with the mark at 100, the clock at 102 is too early and 103
    // sends. A finished count-down stops the polls.
    if (now - lastPoll_ > kPollSeconds - 1 && fightTime_ != 0) {
        sendPoll();
        lastPoll_ = now;
    }
}

void UIAttackedLayer::sendPoll() {
    NetManager* net = Misc::Singleton<NetManager>::Instance();
    auto poll = protocol::headed<protocol::under_attack_poll>(protocol::MSG_ATTACK_POLL);
    poll.uid = net->getUserId();
    net->send(poll);
}

REGISTER_CODE_WINDOW(UIAttackedLayer, "UIAttackedLayer", [] {
    UIAttackedLayer* layer = UIAttackedLayer::create();
    if (layer) layer->setFightTime(61);
    return layer;
});

}  // namespace Game
