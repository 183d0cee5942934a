// The outline of the ground round the buildings on the 44 x 44 tile grid: a band one tile wide
// round every building and group of buildings, closed by edge pieces on its outer side only.
// Red in battle (where troops may not be dropped), white in build mode (a flash after a move);
// no pieces in replay and visit modes. A pictureless sprite inside the ground batch, so its
// pieces must be frames of the ground texture.
#pragma once

#include <functional>

#include "Base/IntPoint2D.h"
#include "engine/sprite.h"

namespace Game {

class Village;

class OutlineNode : public engine::Sprite {
public:
    static constexpr int kTileMin = -22;
    static constexpr int kTileMax = 21;
    static constexpr int kZFill = 1;
    static constexpr int kZEdge = 2;
    static constexpr int kTagDisplay = 1;
    static constexpr int kTagBlink = 2;

    // Whether a tile on the grid holds a building (the village's tile grid, or a test's).
    using HasBuilding = std::function<bool(const Base::IntPoint2D&)>;

    // Null when the sprite cannot be made.
    static OutlineNode* create(engine::Texture2D* texture, int mode);
    bool initWithTextureAndMode(engine::Texture2D* texture, int mode);

    int getGameMode() const { return mode_; }
    // Stores the mode and rebuilds the pieces (none in modes 2 and 3; hidden in mode 0).
    void setGameMode(Village* village, int mode);
    void setGameMode(const HasBuilding& grid, int mode);
    void outline(Village* village);
    void outline(const HasBuilding& grid);
    static bool isBorder(const HasBuilding& grid, int x, int y, int dx, int dy);
    bool isBorder(Village* village, int x, int y, int dx, int dy) const;

    // Mode 1: solid at once. Mode 0: rebuilt, then faded out over 1 s.
    void display(Village* village);
    void display(const HasBuilding& grid);
    // Mode 1: hidden at once. Mode 0: faded out over 1 s.
    void disappear();
    // Mode 1: shown, blinking forever under action tag 2.
    void displayBattleBegin(Village* village);
    // Mode 1: every action stopped, faded out over 1.5 s.
    void disappearBattleBegin();

    static bool onGrid(int x, int y) {
        return x >= kTileMin && x <= kTileMax && y >= kTileMin && y <= kTileMax;
    }

private:
    static HasBuilding gridOf(Village* village);
    // The tiles off the grid count as empty.
    static bool buildingAt(const HasBuilding& grid, int x, int y) { return onGrid(x, y) && grid({x, y}); }
    void addPiece(const char* frame, int tileX, int tileY, int z);
    void fadeOutPieces(float seconds);

    int mode_ = 0;
};

}  // namespace Game
