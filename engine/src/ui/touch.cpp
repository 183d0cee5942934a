/*
 * Tracks one touch in world and view coordinates, keeping the current and previous point in both
 * and the world point where it started. Each update moves the current pair into the previous pair
 * first, then stores the new point and its conversion through the Director. The node helpers
 * convert the world point and return a default Vec2 for a null touch.
 */
#include "engine/ui/touch.h"

#include "engine/director.h"
#include "engine/node.h"

namespace engine::ui {

Touch::Touch(int id, Vec2 worldLocation)
    : id_(id), location_(worldLocation), previous_(worldLocation), start_(worldLocation) {
    started_ = true;
    Vec2 view = Director::instance().convertToUI(worldLocation);
    viewLocation_ = previousView_ = view;
}

Touch* Touch::create(int id, Vec2 worldLocation) { return manage(new Touch(id, worldLocation)); }

void Touch::setTouchInfo(int id, float viewX, float viewY) {
    id_ = id;
    previousView_ = viewLocation_;
    viewLocation_ = Vec2(viewX, viewY);
    previous_ = location_;
    location_ = Director::instance().convertToGL(viewLocation_);
    // Without a start yet, the first point also becomes the previous one, so no movement shows.
    if (!started_) {
        started_ = true;
        start_ = location_;
        previous_ = location_;
        previousView_ = viewLocation_;
    }
}

void Touch::moveTo(Vec2 worldLocation) {
    previous_ = location_;
    previousView_ = viewLocation_;
    location_ = worldLocation;
    viewLocation_ = Director::instance().convertToUI(worldLocation);
}

}  // namespace engine::ui

namespace engine {

// Declared by the node; touches belong to this library.
Vec2 Node::convertTouchToNodeSpace(const ui::Touch* touch) const {
    return touch ? convertToNodeSpace(touch->location()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const ui::Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->location()) : Vec2();
}

}  // namespace engine
