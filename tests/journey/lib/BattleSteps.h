// The battle's steps, which the new player's guide plays as the returning player does: search,
// deploy by touch, end the battle, read the result screen, go home.
#pragma once

#include <optional>

#include "Journey.h"

namespace journey {

// The point on the screen where a troop may land nearest its middle; none without an opponent.
std::optional<engine::Vec2> deployPoint(Journey& j);

StepResult search(Journey& j);
StepResult deployByTouch(Journey& j);
StepResult battleEnd(Journey& j);
// The battle end the server received (15 bytes), then the result screen with its counts run up.
StepResult endsWithTheResultScreen(Journey& j, const std::optional<Bytes>& end);
StepResult resultScreen(Journey& j);
StepResult goHome(Journey& j);

}  // namespace journey
