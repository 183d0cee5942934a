// The free-spot spiral of the village grid.
#include "Village/EmptyFinder.h"

#include "Base/IntPoint2D.h"
#include "Village/VillageGrid.h"

namespace Game {

EmptyFinder::EmptyFinder(Village* village, int width, int height, int x, int y, int longestLeg)
    : village_(village), width_(width), height_(height), longestLeg_(longestLeg), x_(x), y_(y) {}

bool EmptyFinder::checkEmpty() const {
    return checkBuildingOfTilePos(village_, width_, height_, Base::IntPoint2D{x_, y_});
}

bool EmptyFinder::find(int& x, int& y) {
    // Legs of 1, 1, 2, 2, ...: up, right, then down, left, each pair one step longer.
    const auto walk = [&](int dx, int dy) {
        for (int i = 0; i < leg_; ++i) {
            if (checkEmpty()) {
                x = x_;
                y = y_;
                return true;
            }
            x_ += dx;
            y_ += dy;
        }
        return false;
    };
    while (leg_ < longestLeg_) {
        if (walk(0, 1) || walk(1, 0)) return true;
        ++leg_;
        if (walk(0, -1) || walk(-1, 0)) return true;
        ++leg_;
    }
    return false;
}

}  // namespace Game
