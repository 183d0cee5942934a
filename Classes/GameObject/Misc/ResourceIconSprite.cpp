/*
 * Builds a collect button with a resource icon and controls when it shows. initWithTarget has to
 * run before initButtonWithBuildingType, which reads the target's height to place the button. The
 * button starts hidden; onPopResouceIcon or a non-zero onChangeOpacity shows it, and a touch is
 * passed on to the target.
 */
#include "GameObject/Misc/ResourceIconSprite.h"

#include "Base/GameTypes.h"
#include "GameObject/Building/BuildingSprite.h"
#include "engine/actions.h"
#include "engine/sprite.h"

namespace Game {

namespace {
constexpr float kButtonScale = 1.5f;
constexpr float kBreathScale = 0.95f;
constexpr float kBreathTime = 0.3f;
}  // namespace

ResourceIconSprite* ResourceIconSprite::create() { return engine::createManaged<ResourceIconSprite>(); }

bool ResourceIconSprite::initWithTarget(BuildingSprite* target) {
    if (!init()) return false;
    target_ = target;
    setAnchorPoint(engine::Vec2(0, 0));
    return true;
}

bool ResourceIconSprite::initButtonWithBuildingType(int type) {
    background_ = engine::ui::NineSlice::createWithFrameName("icon_back.png");
    if (!background_) return false;
    const engine::Size size = background_->contentSize();
    float k = 0;
    const char* iconFrame = nullptr;
    if (type == kBuildingGoldCollector) {
        iconFrame = "icon_gold.png";
        k = 0.75f;
    } else if (type == kBuildingElixirCollector) {
        iconFrame = "icon_elixir.png";
        k = 0.7f;
    }
    if (iconFrame) {
        if (engine::Sprite* icon = engine::Sprite::createWithFrameName(iconFrame)) {
            icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            // The icon sits a little above the middle: on a back 103 high its centre is at 60.
            icon->setPosition(engine::Vec2(size.width * 0.5f, size.height * 60 / 103));
            background_->addChild(icon, 0, kTagIcon);
        }
    }
    button_ = engine::ui::Button::create(background_);
    if (!button_) return false;
    button_->setAdjustBackgroundImage(false);
    button_->addTarget(
        this, [this](engine::RefCounted*, engine::ui::ControlEvent) { onIconTouched(); },
        engine::ui::ControlEvent::TouchUpInside);
    button_->setAnchorPoint(engine::Vec2(0.5f, 0));
    const float h = target_ ? target_->getFrameRect().size.height : 0;
    // Height is a share of the view's frame height, divided by the button scale. For a gold
    // collector with a frame 150 high this is 0.75 * 150 / 1.5 = 75, plus half the button's
    // height. Without a target the first part is 0.
    button_->setPosition(engine::Vec2(5, k * h / kButtonScale + button_->contentSize().height * 0.5f));
    button_->setVisible(false);
    button_->setScale(kButtonScale);
    // The second factor is the inverse of the first, so each cycle ends where it began, 1.5 to
    // 1.425 to 1.5, and the size does not drift.
    button_->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleBy::create(kBreathTime, kBreathScale),
                                  engine::ScaleBy::create(kBreathTime, 1 / kBreathScale)})));
    addChild(button_, 1);
    return true;
}

void ResourceIconSprite::onIconTouched() {
    if (target_) target_->onResourceIconTouched();
}

void ResourceIconSprite::onPopResouceIcon(bool highlight) {
    // A button already shown is left as it is, so a highlight asked for then has no effect.
    if (!button_ || button_->isVisible()) return;
    button_->setVisible(true);
    if (highlight && background_) background_->setColor(kHighlight);
}

// Callers check background_ first. The cast keeps only the low eight bits, so opacity should be 0
// to 255. A back without an icon is handled by the null result of the cast.
void ResourceIconSprite::setBackgroundOpacity(int opacity) {
    const auto alpha = static_cast<uint8_t>(opacity);
    background_->setOpacity(alpha);
    if (auto* icon = dynamic_cast<engine::Sprite*>(background_->childByTag(kTagIcon)))
        icon->setOpacity(alpha);
}

void ResourceIconSprite::onChangeOpacity(int opacity) {
    if (!background_) return;
    setBackgroundOpacity(opacity);
    if (!button_) return;
    if (opacity != 0 && !button_->isVisible()) button_->setVisible(true);
    if (opacity == 0 && button_->isVisible()) button_->setVisible(false);
}

void ResourceIconSprite::onHideResouceIcon() {
    if (button_ && button_->isVisible()) button_->setVisible(false);
}

void ResourceIconSprite::collectResource(int opacity) {
    if (!background_) return;
    setBackgroundOpacity(opacity);
    // Unlike onChangeOpacity, this does not show a hidden button. Reaching 0 also resets the
    // highlight colour, which onHideResouceIcon leaves in place.
    if (opacity == 0 && button_ && button_->isVisible()) {
        button_->setVisible(false);
        background_->setColor(engine::Color3B::WHITE);
    }
}

}  // namespace Game
