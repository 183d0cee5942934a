/*
 * Maps between the pixels of the physical frame and the units of a design resolution. Both setters
 * end in update, which derives the scales, the viewport and the effective design size from the
 * policy; the visible area and the conversions read those results. The requested design size is
 * stored apart from the effective one because two policies change the latter.
 */
#include "engine/surface.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

void Surface::setFrameSize(float width, float height) {
    frame_ = {width, height};
    // Until a design size is set it follows the frame, which gives a scale of 1.
    if (!designSet_) requestedDesign_ = frame_;
    update();
}

void Surface::setDesignResolution(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        logTagged(LogLevel::Error, kLogTag, "setDesignResolution: bad size %.1f x %.1f", width, height);
        return;
    }
    requestedDesign_ = {width, height};
    policy_ = policy;
    designSet_ = true;
    update();
}

void Surface::update() {
    // Starts again from the requested size, since FixedHeight and FixedWidth change design_ and a
    // second resize would otherwise build on the first.
    design_ = requestedDesign_;
    // Avoids division by zero, and the scale of 1 keeps convertToGL usable too.
    if (frame_.width <= 0 || frame_.height <= 0 || design_.width <= 0 || design_.height <= 0) {
        scaleX_ = scaleY_ = 1;
        viewport_ = Rect(0, 0, frame_.width, frame_.height);
        return;
    }
    scaleX_ = frame_.width / design_.width;
    scaleY_ = frame_.height / design_.height;
    // For a frame of 1200 x 600 and a design of 400 x 300 the raw scales are 3 and 2. NoBorder
    // takes 3 and overflows with a viewport of 1200 x 900 at y = -150; ShowAll takes 2 and leaves
    // bars with 800 x 600 at x = 200; FixedHeight takes 2 and widens the design to 600.
    switch (policy_) {
        case ResolutionPolicy::ExactFit:
            break;
        case ResolutionPolicy::NoBorder:
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::ShowAll:
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::FixedHeight:
            scaleX_ = scaleY_;
            design_.width = frame_.width / scaleX_;
            break;
        case ResolutionPolicy::FixedWidth:
            scaleY_ = scaleX_;
            design_.height = frame_.height / scaleY_;
            break;
    }
    float vw = design_.width * scaleX_;
    float vh = design_.height * scaleY_;
    viewport_ = Rect((frame_.width - vw) / 2, (frame_.height - vh) / 2, vw, vh);
}

Size Surface::visibleSize() const {
    // Only NoBorder cuts off part of the design. In the example in update, 400 x 200 stays visible
    // with its origin at (0, 50).
    if (policy_ == ResolutionPolicy::NoBorder && scaleX_ > 0 && scaleY_ > 0) {
        return {frame_.width / scaleX_, frame_.height / scaleY_};
    }
    return design_;
}

Vec2 Surface::visibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder) {
        Size v = visibleSize();
        return {(design_.width - v.width) / 2, (design_.height - v.height) / 2};
    }
    return {};
}

// Pixel y grows downwards and world y upwards, so y is flipped before the viewport origin is
// subtracted. convertToUI undoes the same steps in reverse.
Vec2 Surface::convertToGL(Vec2 pixel) const {
    float yUp = frame_.height - pixel.y;
    return {(pixel.x - viewport_.origin.x) / scaleX_, (yUp - viewport_.origin.y) / scaleY_};
}

Vec2 Surface::convertToUI(Vec2 world) const {
    float px = world.x * scaleX_ + viewport_.origin.x;
    float pyUp = world.y * scaleY_ + viewport_.origin.y;
    return {px, frame_.height - pyUp};
}

void Surface::recreate() {
    ++recreateCount_;
    if (onRecreate_) onRecreate_();
}

}  // namespace engine
