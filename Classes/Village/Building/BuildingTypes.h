// Small state types of buildings and their views.
#pragma once

namespace Game {

// 1 while a laboratory researches or a spell forge brews.
enum BuildingState : int { BUILDING_STATE_IDLE = 0, BUILDING_STATE_WORKING = 1 };
// The bomb trap's state; 0 for every other building.
enum BombTrapState : int { BOMB_TRAP_STATE_NONE = 0 };
// The direction of a row of walls selected together; its values belong to the build mode.
enum WallSelectDirection : int { WALL_SELECT_DIRECTION_NONE = 0 };
// Which top sprite of a barracks the view shows.
enum BarrackTopTagVisible : int { BARRACK_TOP_NONE = 0 };
// Where the guide's arrow stands over a building.
enum GameGuideArrowPos : int { GAME_GUIDE_ARROW_TOP = 0 };

}  // namespace Game
