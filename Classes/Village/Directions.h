// The facing of a unit, a hero or a tower's top unit.
#pragma once

namespace Game {

enum DirectionX : int { DIRECTION_X_LEFT = 0, DIRECTION_X_RIGHT = 1 };
enum DirectionY : int { DIRECTION_Y_DOWN = 0, DIRECTION_Y_MIDDLE = 1, DIRECTION_Y_UP = 2 };

}  // namespace Game
