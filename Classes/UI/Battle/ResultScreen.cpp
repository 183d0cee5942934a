/*
 * Lays out a centred row of item frames and supplies the step and text of a number counting up on
 * a label. SpentTroopRow fixes its spacing and first place from the item count given at
 * construction, and each add() then takes the next place. The count step is derived from the
 * engine's frame interval.
 */
#include "UI/Battle/ResultScreen.h"

#include <cstdio>

#include "UI/FrameSprite.h"
#include "Widgets/StrokeLabel.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"

namespace Game {

namespace {
constexpr const char* kFont = "main.ttf";
constexpr float kCaptionSize = 20;
constexpr float kIconScale = 0.62f;
}  // namespace

float resultFrameInterval() { return static_cast<float>(engine::Director::instance().animationInterval()); }

uint32_t resultCountStep(uint32_t goal) {
    // At 1/60 s a goal of 600 steps by 10, but 90 gives 1.5, cut to 1, and so needs 90 steps.
    const auto step = static_cast<uint32_t>(static_cast<float>(goal) * resultFrameInterval());
    // A step of 0 would never reach its goal; a goal of 0 also gets 1.
    return step ? step : 1;
}

std::string printedNumber(const char* format, int value) {
    // Holds 31 characters and the terminator; snprintf cuts longer text.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void showCount(engine::BitmapLabel* label, const char* format, int value) {
    if (label) label->setString(printedNumber(format, value));
}

SpentTroopRow::SpentTroopRow(float width, float y, int items) : pitch_(0.01f * width + 65), y_(y) {
    // Centred: an odd count puts its middle item at the centre, an even one straddles it.
    const int half = items / 2;
    // With width 960 the pitch is 74.6: three items start at 405.4 with the second at 480, four
    // start at 368.1.
    x0_ = items % 2 ? 0.5f * width - static_cast<float>(half) * pitch_
                    : 0.5f * width + (0.5f - static_cast<float>(half)) * pitch_;
}

engine::Vec2 SpentTroopRow::place(int k) const {
    return engine::Vec2(x0_ + pitch_ * static_cast<float>(k), y_);
}

engine::Sprite* SpentTroopRow::add(engine::Node* screen, const char* icon, const std::string& caption,
                                   int stars) {
    engine::Sprite* frame = frameSprite(kFrame);
    // Adding more than the `items` given to the constructor carries on to the right, off centre.
    frame->setPosition(place(drawn_++));
    screen->addChild(frame, 1);
    const engine::Size f = frame->contentSize();
    engine::Sprite* picture = frameSprite(icon);
    picture->setScale(kIconScale);
    picture->setPosition(engine::Vec2(0.5f * f.width, 0.41f * f.height));
    frame->addChild(picture, 1);
    engine::TextLabel* label = engine::TextLabel::create(caption, kFont, kCaptionSize);
    label->setColor({255, 70, 70});
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(engine::Vec2(0.17f * f.width, 0.84f * f.height));
    StrokeLabel::addStrokeLabel(label);
    frame->addChild(label, 1);
    for (int j = 0; j < stars; ++j) {
        engine::Sprite* star = frameSprite(kStar);
        star->setPosition(
            engine::Vec2(0.126f * f.width + 0.144f * f.width * static_cast<float>(j), 0.135f * f.height));
        frame->addChild(star, 1);
    }
    return frame;
}

}  // namespace Game
