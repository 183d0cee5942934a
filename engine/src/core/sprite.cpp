/*
 * Builds sprites from an image file, a texture or a cached frame, and keeps the texture rectangle,
 * content size and drawing offset in step as the picture changes. The create functions pass an
 * init function to one helper, and a successful init ends in setTextureRect, which recomputes the
 * offset. The displayed frame is stored as a description of the current state and compared with
 * that state before it is reused. A batch takes sprites that share its texture object and raises
 * its capacity as they are added.
 */
#include "engine/sprite.h"

#include "engine/log.h"

namespace engine {

namespace {
constexpr const char* kTag = "sprite";

// Runs init before the object is handed to manage, so a failed object can be deleted directly and
// the caller gets null. init must therefore not leave the raw pointer with anyone when it returns
// false.
template <class T, class F>
T* makeSprite(F&& init) {
    T* s = new T();
    if (!init(s)) {
        delete s;
        return nullptr;
    }
    return manage(s);
}

Rect wholeTexture(const Texture2D* t) {
    return Rect(0, 0, static_cast<float>(t->pixelsWide()), static_cast<float>(t->pixelsHigh()));
}
}  // namespace

// --- Sprite ---

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

// Actions stop while the sprite is whole (an animation may put back a frame as it stops).
Sprite::~Sprite() { stopAllActions(); }

Sprite* Sprite::create() {
    return makeSprite<Sprite>([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return makeSprite<Sprite>([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeSprite<Sprite>([&](Sprite* s) { return s->initWithFile(file, rect); });
}

// The name is looked up in the shared frame cache and nothing is loaded here, so the frame must
// have been added before this call.
Sprite* Sprite::createWithFrameName(const std::string& frameName) {
    SpriteFrame* frame = spriteFrames().frameByName(frameName);
    if (!frame) {
        logTagged(LogLevel::Error, kTag, "createWithFrameName: no sprite frame named %s", frameName.c_str());
        return nullptr;
    }
    return createWithFrame(frame);
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    return makeSprite<Sprite>([&](Sprite* s) { return s->initWithFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) {
        logTagged(LogLevel::Error, kTag, "createWithTexture: no texture");
        return nullptr;
    }
    return createWithTexture(texture, wholeTexture(texture), false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

// Leaves a sprite with no texture and an empty rectangle. That is the state setTexture looks for
// when it decides to adopt the full size of a first texture.
bool Sprite::init() {
    texture_.reset();
    frame_.reset();
    setTextureRect(Rect(), false, Size());
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* t = textures().addImage(file);
    if (!t) {
        logTagged(LogLevel::Error, kTag, "Sprite::create: cannot load %s", file.c_str());
        return false;
    }
    return initWithTexture(t, wholeTexture(t), false);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* t = textures().addImage(file);
    if (!t) {
        logTagged(LogLevel::Error, kTag, "Sprite::create: cannot load %s", file.c_str());
        return false;
    }
    return initWithTexture(t, rect, false);
}

// The order matters: initWithTexture clears the frame, the flips and the offset, and
// setDisplayFrame then fills in the frame's own offset and original size. Run the other way round,
// the frame data would be wiped.
bool Sprite::initWithFrame(SpriteFrame* frame) {
    if (!frame) {
        logTagged(LogLevel::Error, kTag, "createWithFrame: no frame");
        return false;
    }
    if (!initWithTexture(frame->texture(), frame->rect(), frame->isRotated())) return false;
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        logTagged(LogLevel::Error, kTag, "createWithTexture: no texture");
        return false;
    }
    texture_ = texture;
    frame_.reset();
    // Flips and offset are cleared before setTextureRect, because updateOffset reads them while it
    // runs.
    flipX_ = flipY_ = false;
    unflippedOffset_ = Vec2();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) {
        logTagged(LogLevel::Error, kTag, "setDisplayFrame: no frame");
        return;
    }
    // Holds a reference until the switch is done, so the frame cannot be freed while its fields
    // are still being read.
    RefPtr<SpriteFrame> keep(frame);
    // A texture mismatch with the batch is logged, but the frame is applied all the same.
    if (SpriteBatch* b = batch(); b && b->texture() != frame->texture()) {
        logTagged(LogLevel::Warn, kTag, "setDisplayFrame: frame %s is not on the texture of its batch",
                  frame->name().c_str());
    }
    // Must be set before setTextureRect, which computes the final offset from it.
    unflippedOffset_ = frame->offset();
    texture_ = frame->texture();
    frame_ = frame;
    setTextureRect(frame->rect(), frame->isRotated(), frame->originalSize());
}

bool Sprite::setDisplayFrameWithName(const std::string& frameName) {
    SpriteFrame* frame = spriteFrames().frameByName(frameName);
    if (!frame) {
        logTagged(LogLevel::Error, kTag, "setDisplayFrame: no sprite frame named %s", frameName.c_str());
        return false;
    }
    setDisplayFrame(frame);
    return true;
}

// The stored frame is returned while it still matches the texture, rectangle and rotation. After a
// call such as setTextureRect with a smaller rectangle it no longer matches, so a new unnamed
// frame is built from the current state and stored for later calls. Without a texture the result
// is null.
SpriteFrame* Sprite::displayFrame() {
    if (frame_ && frame_->texture() == texture_.get() && frame_->rect() == rect_ &&
        frame_->isRotated() == rectRotated_)
        return frame_.get();
    if (!texture_) return nullptr;
    // A sprite set up by texture and rectangle: describe that as a frame.
    frame_ = SpriteFrame::create(texture_.get(), rect_, rectRotated_, unflippedOffset_, contentSize());
    return frame_.get();
}

// Compares by content, not by pointer: two frame objects for the same region of the same texture
// both count as displayed. Name, offset and original size play no part.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->texture() == texture_.get() && frame->rect() == rect_ &&
           frame->isRotated() == rectRotated_;
}

// Prefers the name of a frame that still matches what is shown, then falls back to the texture
// key, and gives an empty string when there is no texture.
std::string Sprite::displayName() const {
    if (frame_ && isFrameDisplayed(frame_.get()) && !frame_->name().empty()) return frame_->name();
    return texture_ ? texture_->key() : std::string();
}

void Sprite::setTexture(Texture2D* texture) {
    // Read before the assignment below, which would hide whether the sprite had a texture. Only a
    // first texture on a sprite with an empty rectangle sets the size; later swaps keep the
    // rectangle, so the new texture needs the same layout.
    bool hadNone = !texture_;
    texture_ = texture;
    if (texture && hadNone && rect_.size.width == 0 && rect_.size.height == 0)
        setTextureRect(wholeTexture(texture), false, wholeTexture(texture).size);
}

// Treats the rectangle as unrotated and untrimmed, so the content size becomes the size of the
// rectangle.
void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// untrimmedSize becomes the content size and may be larger than rect when empty borders were cut
// from the picture. The offset is computed last because it depends on both sizes.
void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
    updateOffset();
}

// Centres the rectangle in the content size and then shifts it by the offset, mirrored on a
// flipped axis. With content 100 x 80, a rectangle of 60 x 40 and offset (5, -3) the result is
// (25, 17); with flipX it is (15, 17).
void Sprite::updateOffset() {
    Vec2 off = unflippedOffset_;
    if (flipX_) off.x = -off.x;
    if (flipY_) off.y = -off.y;
    Size content = contentSize();
    offsetPosition_ = Vec2(off.x + (content.width - rect_.size.width) / 2,
                           off.y + (content.height - rect_.size.height) / 2);
}

// Derived from the parent at each call, so there is no link to maintain. It is null without a
// parent or under a parent of another kind.
SpriteBatch* Sprite::batch() const { return dynamic_cast<SpriteBatch*>(parent()); }

void Sprite::describe(std::string& out) const {
    std::string name = displayName();
    if (!name.empty()) out += " sprite=" + name;
    if (flipX_) out += " flipX";
    if (flipY_) out += " flipY";
}

// --- SpriteBatch ---

SpriteBatch* SpriteBatch::create(const std::string& file, unsigned capacity) {
    Texture2D* t = textures().addImage(file);
    if (!t) {
        logTagged(LogLevel::Error, kTag, "SpriteBatch::create: cannot load %s", file.c_str());
        return nullptr;
    }
    return createWithTexture(t, capacity);
}

SpriteBatch* SpriteBatch::createWithTexture(Texture2D* texture, unsigned capacity) {
    return makeSprite<SpriteBatch>([&](SpriteBatch* b) { return b->initWithTexture(texture, capacity); });
}

bool SpriteBatch::initWithTexture(Texture2D* texture, unsigned capacity) {
    if (!texture) {
        logTagged(LogLevel::Error, kTag, "SpriteBatch: no texture");
        return false;
    }
    texture_ = texture;
    // A capacity of 0 asks for the default.
    capacity_ = capacity == 0 ? kDefaultCapacity : capacity;
    return true;
}

void SpriteBatch::addChild(Node* child, int z, int tag) {
    // A null child also fails this cast and is refused with the same message.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        logTagged(LogLevel::Error, kTag, "SpriteBatch: only sprites can be children of a batch");
        return;
    }
    // Textures are compared by pointer, so a second texture object holding the same picture is
    // refused. A refused child is logged and not added.
    if (sprite->texture() != texture_.get()) {
        logTagged(LogLevel::Error, kTag, "SpriteBatch: a child sprite must use the batch's texture (%s)",
                  texture_ ? texture_->key().c_str() : "none");
        return;
    }
    // Added first, so that the growth loop sees the new count. With capacity 29 and 30 children
    // the new capacity is 29 + 9 + 1 = 39; the + 1 keeps the loop moving when the third rounds
    // down to 0.
    Node::addChild(child, z, tag);
    while (childCount() > capacity_) capacity_ = capacity_ + capacity_ / 3 + 1;
}

void SpriteBatch::describe(std::string& out) const {
    out +=
        " batch=" + (texture_ ? texture_->key() : std::string()) + " capacity=" + std::to_string(capacity_);
}

}  // namespace engine
