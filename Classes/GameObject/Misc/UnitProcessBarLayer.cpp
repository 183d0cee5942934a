/*
 * Draws progress bars whose look comes from a table keyed by bar type. init and
 * changeProcessBarType both build through initProcessUIByBarType, which hangs the fill, label and
 * icon on background_, so removing that one node clears the old bar. The member pointers are reset
 * along with it, and the update methods test them before use. percent_ remembers the last value,
 * from which updatePercent starts its next jump.
 */
#include "GameObject/Misc/UnitProcessBarLayer.h"

#include <iterator>

#include "DataManager/CharacterTable.h"
#include "Widgets/StrokeLabel.h"
#include "engine/actions.h"
#include "engine/log.h"

namespace Game {

namespace {

// Hit-point bars start at 100 and progress bars at 0. A type without a row here is refused by init
// and ignored by changeProcessBarType.
constexpr BarKind kKinds[] = {
    {kBarTypePurpleFull, "process_small_back.png", "process_unit_purple.png", 100, false, false},
    {kBarTypeUnitHitPoint, "process_small_back.png", "process_small_green.png", 100, false, false},
    {kBarTypeTraining, "process_small_back.png", "process_small_yellow.png", 0, true, true},
    {kBarTypeBuildingCountDown, "process_small_back.png", "process_small_green.png", 0, true, false},
    {kBarTypeGreen, "process_small_back.png", "process_small_green.png", 0, false, false},
    {kBarTypeDonate, "process_donate_back.png", "process_donate_color.png", 0, false, false},
    {kBarTypeBuildingHitPoint, "process_small_back.png", "process_unit_purple.png", 100, false, false},
    {kBarTypeHeroHitPoint, "process_small_back.png", "process_build_red.png", 100, false, false},
    {kBarTypeHeroHealing, "process_small_back.png", "process_build_red.png", 0, true, false},
};

constexpr float kLabelFontSize = 20;
constexpr float kIconScale = 0.6f;

// The icon frame of a troop's level-1 row, or null.
engine::SpriteFrame* troopIconFrame(UnitType unit) {
    const CharacterEntry* row = findCharacter(static_cast<uint32_t>(unit), 1);
    if (!row) return nullptr;
    return engine::spriteFrames().frameByName(row->IconExportName);
}

}  // namespace

const BarKind* findBarKind(int type) {
    for (const BarKind& kind : kKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

UnitProcessBarLayer* UnitProcessBarLayer::create(BarType type) { return create(type, UnitType{}); }

UnitProcessBarLayer* UnitProcessBarLayer::create(BarType type, UnitType unit) {
    auto* bar = new UnitProcessBarLayer();
    if (!bar->init(type, unit)) {
        delete bar;
        return nullptr;
    }
    return engine::manage(bar);
}

bool UnitProcessBarLayer::init(BarType type, UnitType unit) {
    if (!OnMapSprite::init()) return false;
    // Checked before anything is built, so create returns null for an unknown type.
    if (!findBarKind(type)) {
        engine::log("UnitProcessBarLayer: unknown bar type %d", static_cast<int>(type));
        return false;
    }
    type_ = type;
    unit_ = unit;
    initProcessUIByBarType(type);
    return true;
}

void UnitProcessBarLayer::initProcessUIByBarType(BarType type) {
    const BarKind* kind = findBarKind(type);
    if (!kind) return;
    if (background_) background_->removeFromParentAndCleanup(true);
    // These nodes were children of the removed background, so their pointers must not outlive it.
    background_ = nullptr;
    timer_ = nullptr;
    label_ = nullptr;
    icon_ = nullptr;
    percent_ = 100;

    background_ = engine::Sprite::createWithFrameName(kind->background);
    // An empty sprite stands in for a missing frame, so the code below can use the pointer without
    // a test; the fill and icon do the same.
    if (!background_) background_ = engine::Sprite::create();
    addChild(background_);
    const engine::Size size = background_->contentSize();

    engine::Sprite* fill = engine::Sprite::createWithFrameName(kind->fill);
    if (!fill) fill = engine::Sprite::create();
    if (kind->hasIcon) {
        if (engine::SpriteFrame* frame = troopIconFrame(unit_))
            icon_ = engine::Sprite::createWithFrame(frame);
        if (!icon_) icon_ = engine::Sprite::create();
        icon_->setScale(kIconScale);
        icon_->setAnchorPoint(engine::Vec2(0, 0.5f));
        // The anchor is the left edge and the icon is drawn at 0.6 of its size. A 100-wide icon
        // spans -70 to -10, which leaves a gap of 10 before the bar.
        icon_->setPosition(engine::Vec2(-0.7f * icon_->contentSize().width, size.height * 0.5f));
        background_->addChild(icon_, 0);
    }
    if (kind->hasLabel) {
        label_ = engine::TextLabel::create("", "main.ttf", kLabelFontSize);
        label_->setAnchorPoint(engine::Vec2(0.5f, 0));
        label_->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.7f));
        background_->addChild(label_, 3);
    }
    // Stored as well as shown, so that the first updatePercent jumps from the value on display.
    percent_ = static_cast<float>(kind->startPercent);
    timer_ = engine::ProgressNode::create(fill);
    timer_->setType(engine::ProgressNode::Type::Bar);
    timer_->setMidpoint(engine::Vec2(0, 0));
    timer_->setBarChangeRate(engine::Vec2(1, 0));
    timer_->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    background_->addChild(timer_, 1);
    timer_->runAction(engine::ProgressTo::create(0, percent_));
}

void UnitProcessBarLayer::changeProcessBarType(BarType type) {
    if (type == type_ || !findBarKind(type)) return;
    type_ = type;
    initProcessUIByBarType(type);
}

void UnitProcessBarLayer::updatePercent(float percent) {
    // Values outside 0 to 100 are dropped, not clamped, and the bar keeps its last value. timer_
    // and background_ are set and cleared together, so testing one covers both.
    if (percent > 100 || percent < 0 || !timer_) return;
    background_->setOpacity(255);
    background_->setVisible(true);
    timer_->setOpacity(255);
    timer_->setVisible(true);
    if (jump_ && jump_->target() == timer_) {
        jump_->setRange(percent_, percent);  // not stepped yet: it jumps to the latest value
    } else {
        // A jump without a target is free and is run again. One still bound to a different timer,
        // such as that of a bar since rebuilt, is replaced by a new action.
        if (!jump_ || jump_->target()) jump_ = engine::ProgressFromTo::create(0, percent_, percent);
        jump_->setRange(percent_, percent);
        timer_->runAction(jump_.get());
    }
    percent_ = percent;
}

void UnitProcessBarLayer::updateCDTime(const char* text) {
    // Kinds without a label ignore the text; null text clears it.
    if (!label_) return;
    label_->setString(text ? text : "");
    Base::addStroke(label_, engine::Color3B::BLACK);
}

void UnitProcessBarLayer::changeUnitIconWithUnitType(UnitType unit) {
    if (!icon_ || unit == unit_) return;
    // The unit is recorded even when it has no icon frame; the previous picture then stays.
    unit_ = unit;
    if (engine::SpriteFrame* frame = troopIconFrame(unit)) icon_->setDisplayFrame(frame);
}

// Afterwards updatePercent, updateCDTime and changeUnitIconWithUnitType return at their null
// tests. Changing to a different known type builds the bar again.
void UnitProcessBarLayer::close() {
    removeAllChildrenWithCleanup(true);
    background_ = nullptr;
    timer_ = nullptr;
    label_ = nullptr;
    icon_ = nullptr;
}

}  // namespace Game
