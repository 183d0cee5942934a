// Nine-slice (scale-9) sprite: a picture cut by cap insets into nine patches; the corners keep
// their size, the edges stretch in one direction and the centre in both.
#pragma once

#include <array>
#include <string>

#include "engine/node.h"

namespace engine {
class SpriteFrame;
}

namespace engine::ui {

// It has a colour and an opacity like a sprite: its patches are drawn tinted and faded by them.
class NineSlice : public Node, public RgbaNode {
public:
    // The insets rectangle is the centre patch in the picture, measured from its top-left corner
    // (x, y, width, height). A zero rectangle means the default division into thirds.
    // Null (with a log line) when the frame or file is missing.
    static NineSlice* createWithFrameName(const std::string& frameName, Rect insets = Rect());
    static NineSlice* createWithFrame(SpriteFrame* frame, Rect insets = Rect());
    // A picture of `size` without a frame (tests, code-built panels).
    static NineSlice* createWithSize(Size originalSize, Rect insets = Rect());
    bool initWithOriginal(Size originalSize, Rect insets);

    // Rebuilds the slice over another source (a batch node's texture rectangle) keeping the
    // preferred size: the grey buttons of the game draw through such a batch.
    void updateWithBatchNode(Node* batch, Rect sourceRect, bool rotated, Rect insets);
    Node* batchNode() const { return batch_.get(); }
    Rect sourceRect() const { return sourceRect_; }
    bool isSourceRotated() const { return rotated_; }

    void setCapInsets(Rect insets);
    Rect capInsets() const { return insets_; }
    void setPreferredSize(Size size);
    Size preferredSize() const { return preferredSize_; }
    Size originalSize() const { return original_; }
    const std::string& frameName() const { return frameName_; }
    // The picture it was made from (null for a size alone or a batch source).
    SpriteFrame* frame() const { return frame_.get(); }
    void setContentSize(Size size) override;

    // Left, right, top, bottom cap widths in the picture (after the default division).
    float capLeft() const;
    float capRight() const;
    float capTop() const;
    float capBottom() const;
    // Destination of patch i in node space (row-major from the top-left: 0 top-left ... 8
    // bottom-right), for inspection and drawing.
    Rect patchRect(int i) const;

protected:
    NineSlice() = default;

private:
    Rect effectiveInsets() const;

    Size original_;
    Rect insets_;
    Size preferredSize_;
    std::string frameName_;
    RefPtr<Node> batch_;
    Rect sourceRect_;
    bool rotated_ = false;
    RefPtr<SpriteFrame> frame_;
};

}  // namespace engine::ui
