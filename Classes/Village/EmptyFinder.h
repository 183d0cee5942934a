// The free-spot search of the village grid: a square spiral of tile positions around a start
// tile, testing each for a footprint of free cells in the building area. A loaded building whose
// place is taken moves to the first spot found; placing a bought building starts from here too.
#pragma once

namespace Game {

class Village;

class EmptyFinder {
public:
    // The spiral starts at tile (x, y) with a leg of 1 and stops when a leg reaches longestLeg.
    EmptyFinder(Village* village, int width, int height, int x, int y, int longestLeg);

    // The next position (from the current one on) where the footprint fits; false when the
    // spiral ends first. A finder that has found keeps its position: asking again gives it again.
    // Asked again after cells were only taken, it goes on where it stopped and finds what a new
    // finder would (the positions before it are still taken).
    bool find(int& x, int& y);

private:
    bool checkEmpty() const;

    Village* village_;
    int width_;
    int height_;
    int longestLeg_;
    int x_;
    int y_;
    int leg_ = 1;   // the first leg of the current pair of sides
    int side_ = 0;  // up, right (leg_ steps), down, left (leg_ + 1 steps)
    int step_ = 0;  // steps taken along the side
};

}  // namespace Game
