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
    static constexpr int kDx[] = {0, 1, 0, -1};
    static constexpr int kDy[] = {1, 0, -1, 0};
    while (leg_ < longestLeg_) {
        const int length = side_ < 2 ? leg_ : leg_ + 1;
        for (; step_ < length; ++step_) {
            if (checkEmpty()) {
                x = x_;
                y = y_;
                return true;
            }
            x_ += kDx[side_];
            y_ += kDy[side_];
        }
        step_ = 0;
        if (++side_ == 4) {
            side_ = 0;
            leg_ += 2;
        }
    }
    return false;
}

}  // namespace Game
