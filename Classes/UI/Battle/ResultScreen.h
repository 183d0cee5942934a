// What both result screens share: the row of troops and heroes spent (item frames centred on
// the screen, each with the troop's icon, a red count or level caption and its level stars) and
// the counters that count a value up in about a second.
#pragma once

#include <cstdint>
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {
class BitmapLabel;
class Sprite;
}  // namespace engine

namespace Game {

// The engine's frame interval (1/60 s at 60 frames a second).
float resultFrameInterval();
// The step of a counter reaching `goal` in about a second: goal x frame interval, cut to a whole
// number, at least 1.
uint32_t resultCountStep(uint32_t goal);
// The counter's text, printf-style; a null label is skipped.
void showCount(engine::BitmapLabel* label, const char* format, int value);
// printf-style text of one number.
std::string printedNumber(const char* format, int value);

struct SpentTroopRow {
    static constexpr const char* kFrame = "avatar_frame_bs.png";
    static constexpr const char* kStar = "star_bs.png";

    // The row for `items` items on a screen `width` wide at the height `y`.
    SpentTroopRow(float width, float y, int items);
    // The place of item k (from 0).
    engine::Vec2 place(int k) const;
    // Adds the next item to `screen` at z 1: the frame with the icon, the caption and `stars`
    // level stars; returns the frame.
    engine::Sprite* add(engine::Node* screen, const char* icon, const std::string& caption, int stars);
    int drawn() const { return drawn_; }

private:
    float pitch_, x0_, y_;
    int drawn_ = 0;
};

}  // namespace Game
