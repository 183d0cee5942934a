#include "UI/FightCollect/UIFightCollectLayer.h"

#include "Base/TimeUtil.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "engine/label.h"

namespace Game {

namespace {

constexpr size_t kTotalTextSize = 96;

}  // namespace

bool UIFightCollectLayer::init() {
    if (!engine::Layer::init()) return false;
    totalLabel_ = engine::TextLabel::create(uiLabelFind("FIGHT_COLLECT_POINT"), "main.ttf", 24);
    addChild(totalLabel_, 1);
    return true;
}

std::string UIFightCollectLayer::ageText(uint32_t time, uint32_t now) {
    const uint32_t a = now > time ? now - time : 0;
    const int days = static_cast<int>(a / 86400), hours = static_cast<int>(a % 86400 / 3600);
    const int minutes = static_cast<int>(a % 3600 / 60), secs = static_cast<int>(a % 60);
    const char* d = uiLabelFind("DAY_STRING");
    const char* h = uiLabelFind("HOUR_STRING");
    const char* m = uiLabelFind("MINUTE_STRING");
    const char* s = uiLabelFind("SECOND_STRING");
    if (days > 0) return formatText("%d%s%d%s%d%s", days, d, hours, h, minutes, m);
    if (hours > 0) return formatText("%d%s%d%s%d%s", hours, h, minutes, m, secs, s);
    if (minutes > 0) return formatText("%d%s%d%s", minutes, m, secs, s);
    return uiLabelFind("NOW_STRING");
}

void UIFightCollectLayer::addFighting(const char* name, uint32_t value, int change, uint32_t time) {
    total_ += change;
    if (totalLabel_)
        totalLabel_->setString(
            formatTextCut(kTotalTextSize, "%s: %d", uiLabelFind("FIGHT_COLLECT_POINT"), total_));
    if (rows_.size() >= kShownRows) return;
    rows_.push_back({name ? name : "", value, ageText(time, nowtime())});
}

}  // namespace Game
