// Readable values of geometry types in test failure messages (found by argument lookup).
#pragma once

#include <ostream>

#include "engine/geometry.h"

namespace engine {

// Uses the stream's current precision, six significant digits by default, so two values that
// compare unequal can print alike.
inline std::ostream& operator<<(std::ostream& os, const Vec2& v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Size& s) {
    return os << s.width << " x " << s.height;
}
// Streams the origin and size through the two operators above, which must stay declared before it;
// origin (1, 2) with size 3 x 4 gives "[(1, 2) 3 x 4]".
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "[" << r.origin << " " << r.size << "]";
}
// The int casts make channels print as numbers, since a byte-sized value would stream as a
// character.
inline std::ostream& operator<<(std::ostream& os, const Color3B& c) {
    return os << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Color4B& c) {
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

}  // namespace engine
