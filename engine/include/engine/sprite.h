// Sprites (a textured quad node) and sprite batches (one texture shared by its child sprites).
#pragma once

#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace engine {

class SpriteBatch;

class Sprite : public Node, public RgbaNode {
public:
    // An empty sprite (no texture, size 0 x 0).
    static Sprite* create();
    // The whole image of a file (through the texture cache). Null with a log line when the file
    // is missing or no PNG.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // A frame of the sprite-frame cache. Null with a log line when no frame has the name.
    static Sprite* createWithFrameName(const std::string& frameName);
    static Sprite* createWithFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);

    // Shows another frame: texture, rectangle, rotation, offset and untrimmed size.
    void setDisplayFrame(SpriteFrame* frame);
    // By name; false (with a log line, nothing changed) when the cache has no such frame.
    bool setDisplayFrameWithName(const std::string& frameName);
    // The frame shown (a frame made from the texture and rectangle when none was set).
    SpriteFrame* displayFrame();
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // The cache name of the frame shown, or the texture's key.
    std::string displayName() const;

    Texture2D* texture() const { return texture_.get(); }
    // Changes the texture and keeps the rectangle (the whole texture when the sprite had none).
    void setTexture(Texture2D* texture);
    // The part of the texture shown, in texture pixels; the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
    const Rect& textureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Where the trimmed rectangle sits inside the content (lower-left corner, points).
    Vec2 offsetPosition() const { return offsetPosition_; }

    // Mirrors the picture (and the frame offset) without changing the node's scale.
    void setFlipX(bool flip) {
        flipX_ = flip;
        updateOffset();
    }
    void setFlipY(bool flip) {
        flipY_ = flip;
        updateOffset();
    }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(BlendFunc f) { blend_ = f; }
    BlendFunc blendFunc() const { return blend_; }

    // The batch it belongs to (its parent when that is a batch), or null.
    SpriteBatch* batch() const;

    void describe(std::string& out) const override;

    Sprite();
    ~Sprite() override;

private:
    void updateOffset();

    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;  // of the frame, points
    Vec2 offsetPosition_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

// A node whose children are sprites of one texture, drawn together. A child of another texture
// (or not a sprite) is refused with a log line.
class SpriteBatch : public Node {
public:
    static constexpr unsigned kDefaultCapacity = 29;
    // Null with a log line when the image cannot be loaded.
    static SpriteBatch* create(const std::string& file, unsigned capacity = kDefaultCapacity);
    static SpriteBatch* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultCapacity);

    bool initWithTexture(Texture2D* texture, unsigned capacity);

    Texture2D* texture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    // The capacity asked for; it grows when more children arrive.
    unsigned capacity() const { return capacity_; }
    void setBlendFunc(BlendFunc f) { blend_ = f; }
    BlendFunc blendFunc() const { return blend_; }

    void addChild(Node* child) override { addChild(child, 0, kInvalidTag); }
    void addChild(Node* child, int z) override { addChild(child, z, kInvalidTag); }
    void addChild(Node* child, int z, int tag) override;

    void describe(std::string& out) const override;

    SpriteBatch() = default;

private:
    RefPtr<Texture2D> texture_;
    unsigned capacity_ = kDefaultCapacity;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
