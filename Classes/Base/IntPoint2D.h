// A cell of the village grid (small tile or tile): column x, row y.
#pragma once

namespace Base {

struct IntPoint2D {
    int x = 0;
    int y = 0;

    IntPoint2D() = default;
    IntPoint2D(int x_, int y_) : x(x_), y(y_) {}
    IntPoint2D(const IntPoint2D&) = default;
    IntPoint2D& operator=(const IntPoint2D&) = default;

    void setPoint(int x_, int y_) {
        x = x_;
        y = y_;
    }
    IntPoint2D operator+(const IntPoint2D& o) const { return IntPoint2D(x + o.x, y + o.y); }
    IntPoint2D operator-(const IntPoint2D& o) const { return IntPoint2D(x - o.x, y - o.y); }
    bool equals(const IntPoint2D& o) const { return x == o.x && y == o.y; }
};

}  // namespace Base
