// Touches as the dispatcher hands them to handlers.
#pragma once

#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine::ui {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger. Locations are world (design) points, y up; the view location is the device
// pixel the platform reported (y down). The same object is handed over from began to
// ended/cancelled, so handlers may compare touches by pointer.
class Touch : public RefCounted {
public:
    static Touch* create(int id, Vec2 worldLocation);

    int id() const { return id_; }
    int getID() const { return id_; }
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    Vec2 locationInView() const { return viewLocation_; }
    Vec2 previousLocationInView() const { return previousView_; }
    Vec2 delta() const { return location_ - previous_; }

    // Sets the touch from a device pixel: the world location follows through the director's
    // viewport conversion. The first call after create also fixes the start location.
    void setTouchInfo(int id, float viewX, float viewY);
    // Moves the touch to a world point (test injection); the previous location is kept.
    void moveTo(Vec2 worldLocation);

private:
    Touch(int id, Vec2 worldLocation);

    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
    Vec2 viewLocation_;
    Vec2 previousView_;
    bool started_ = false;
};

// The event object passed along with every touch call (no state of its own here).
class TouchEvent {
public:
    TouchPhase phase = TouchPhase::Began;
};

using TouchSet = std::vector<Touch*>;

}  // namespace engine::ui
