/*
 * Works out how a picture is cut into a 3 x 3 grid so that it can be stretched while its corners
 * keep their size. The factories record the original size and the insets, setPreferredSize()
 * changes the target size, and patchRect() combines them into one rectangle per cell. Insets are
 * measured from the picture's left and top, while the resulting rectangles have y pointing up.
 */
#include "engine/ui/nine_slice.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/sprite_frame.h"

namespace engine::ui {

NineSlice* NineSlice::createWithFrameName(const std::string& frameName, Rect insets) {
    SpriteFrame* frame = spriteFrames().frameByName(frameName);
    if (!frame) {
        log("nine-slice: sprite frame %s not found", frameName.c_str());
        return nullptr;
    }
    NineSlice* s = createWithFrame(frame, insets);
    if (s) s->frameName_ = frameName;
    return s;
}

NineSlice* NineSlice::createWithFrame(SpriteFrame* frame, Rect insets) {
    if (!frame) return nullptr;
    auto* s = new NineSlice();
    if (!s->initWithOriginal(frame->originalSize(), insets)) {
        delete s;
        return nullptr;
    }
    s->frame_ = frame;
    s->sourceRect_ = frame->rect();
    s->rotated_ = frame->isRotated();
    return manage(s);
}

NineSlice* NineSlice::createWithSize(Size originalSize, Rect insets) {
    auto* s = new NineSlice();
    if (!s->initWithOriginal(originalSize, insets)) {
        delete s;
        return nullptr;
    }
    return manage(s);
}

bool NineSlice::initWithOriginal(Size originalSize, Rect insets) {
    if (!Node::init()) return false;
    original_ = originalSize;
    insets_ = insets;
    preferredSize_ = originalSize;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    Node::setContentSize(originalSize);
    return true;
}

void NineSlice::updateWithBatchNode(Node* batch, Rect sourceRect, bool rotated, Rect insets) {
    Size keep = preferredSize_;
    batch_ = batch;
    sourceRect_ = sourceRect;
    rotated_ = rotated;
    // A rotated picture lies on its side in the source, so the sides are swapped back: a 20 x 50
    // source rect gives a 50 x 20 original.
    original_ = rotated ? Size(sourceRect.size.height, sourceRect.size.width) : sourceRect.size;
    insets_ = insets;
    setPreferredSize(keep);
}

void NineSlice::setCapInsets(Rect insets) { insets_ = insets; }

void NineSlice::setPreferredSize(Size size) {
    preferredSize_ = size;
    Node::setContentSize(size);
}

void NineSlice::setContentSize(Size size) {
    preferredSize_ = size;
    Node::setContentSize(size);
}

// The rectangle is the stretchable middle. With nothing set it is the middle third: a 30 x 30
// picture gives (10, 10, 10, 10), hence caps of 10 on each side.
Rect NineSlice::effectiveInsets() const {
    if (insets_.size.width <= 0.0f && insets_.size.height <= 0.0f && insets_.origin.x <= 0.0f &&
        insets_.origin.y <= 0.0f) {
        float w = original_.width / 3.0f;
        float h = original_.height / 3.0f;
        return Rect(w, h, w, h);
    }
    return insets_;
}

float NineSlice::capLeft() const { return std::clamp(effectiveInsets().origin.x, 0.0f, original_.width); }
float NineSlice::capTop() const { return std::clamp(effectiveInsets().origin.y, 0.0f, original_.height); }
float NineSlice::capRight() const {
    Rect r = effectiveInsets();
    return std::max(0.0f, original_.width - r.origin.x - r.size.width);
}
float NineSlice::capBottom() const {
    Rect r = effectiveInsets();
    return std::max(0.0f, original_.height - r.origin.y - r.size.height);
}

// Cells count row by row from 0 at the top left to 8 at the bottom right; other indexes give an
// empty rectangle. With caps of 10, a size of 100 x 60 puts cell 0 at (0, 50, 10, 10) and cell 4
// at (10, 10, 80, 40).
Rect NineSlice::patchRect(int i) const {
    if (i < 0 || i > 8) return Rect();
    Size s = contentSize();
    float l = capLeft(), r = capRight(), t = capTop(), b = capBottom();
    // A size below the caps shrinks the caps proportionally.
    float sx = (l + r) > s.width && (l + r) > 0 ? s.width / (l + r) : 1.0f;
    float sy = (t + b) > s.height && (t + b) > 0 ? s.height / (t + b) : 1.0f;
    // At 16 wide with caps of 10, sx is 16 / 20 = 0.8, so both caps become 8 and the middle column
    // gets no width.
    l *= sx;
    r *= sx;
    t *= sy;
    b *= sy;
    float cw = std::max(0.0f, s.width - l - r);
    float ch = std::max(0.0f, s.height - t - b);
    const float xs[3] = {0.0f, l, l + cw};
    const float ws[3] = {l, cw, r};
    const float ys[3] = {b + ch, b, 0.0f};  // top row first, y up
    const float hs[3] = {t, ch, b};
    int row = i / 3, col = i % 3;
    return Rect(xs[col], ys[row], ws[col], hs[row]);
}

}  // namespace engine::ui
