// The drawing surface (the GL view): frame size in pixels, the design resolution with its
// policy, and the visible part of the design area.
#pragma once

#include <functional>
#include <vector>

#include "engine/geometry.h"

namespace engine {

// Values fixed by the game's calls ("policy 1" = fill the screen without borders).
enum class ResolutionPolicy {
    ExactFit = 0,     // stretched: both scales apply separately
    NoBorder = 1,     // one scale, the larger: the screen is filled, the design area is cut
    ShowAll = 2,      // one scale, the smaller: the design area is whole, with borders
    FixedHeight = 3,  // the height fits; the design width follows the frame
    FixedWidth = 4,   // the width fits; the design height follows the frame
};

class Surface {
public:
    void setFrameSize(float width, float height);
    Size frameSize() const { return frame_; }

    void setDesignResolution(float width, float height, ResolutionPolicy policy);
    ResolutionPolicy resolutionPolicy() const { return policy_; }
    // The design size in effect (for fixed width or height, adjusted to the frame).
    Size designSize() const { return design_; }
    // The part of the design area that is on screen.
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Where the design area lands on the frame, in pixels (y up).
    Rect viewport() const { return viewport_; }

    // A touch position in pixels (y down from the top of the frame) to a world point.
    Vec2 convertToGL(Vec2 pixel) const;
    // A world point to pixels (y down).
    Vec2 convertToUI(Vec2 world) const;

    // The GL context was lost and the surface made again.
    void recreate();
    int recreateCount() const { return recreateCount_; }
    // Called on every recreate() (the game's renderer start entry registers here).
    void setRecreateHandler(std::function<void()> fn) { onRecreate_ = std::move(fn); }
    bool hasContext() const { return frame_.width > 0 && frame_.height > 0; }

private:
    void update();

    Size frame_;
    Size requestedDesign_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    bool designSet_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_;
    int recreateCount_ = 0;
    std::function<void()> onRecreate_;
};

}  // namespace engine
