// Filling draw lists from the node tree.
#include "engine/fx/draw_context.h"

#include <vector>

#include <algorithm>

#include "engine/fx/render_target.h"
#include "engine/fx/shader_cache.h"
#include "engine/label.h"
#include "engine/progress_node.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/sprite.h"

namespace engine::fx {

namespace {
std::vector<DrawListContext::NodeDrawer>& drawers() {
    static std::vector<DrawListContext::NodeDrawer> d;
    return d;
}

std::string className(const Node& node) {
    std::string n = typeid(node).name();
    return n;
}
}  // namespace

Blend toBlend(BlendFunc f) { return Blend{f.src, f.dst}; }

Vertex makeVertex(Vec2 world, float u, float v, Color4B c) {
    Vertex r;
    r.x = world.x;
    r.y = world.y;
    r.u = u;
    r.v = v;
    r.r = c.r;
    r.g = c.g;
    r.b = c.b;
    r.a = c.a;
    return r;
}

namespace {
// Object id -> greyed with children.
std::map<uint32_t, bool>& greyed() {
    static std::map<uint32_t, bool> g;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        addServiceReset([] { greyed().clear(); });
    }
    return g;
}
}  // namespace

void greyNode(const Node* node, bool withChildren) {
    if (node) greyed()[node->objectId()] = withChildren;
}

void restoreNode(const Node* node) {
    if (node) greyed().erase(node->objectId());
}

bool isGreyed(const Node& node) {
    auto& g = greyed();
    if (g.empty()) return false;
    if (g.count(node.objectId())) return true;
    for (const Node* p = node.parent(); p; p = p->parent())
        if (auto it = g.find(p->objectId()); it != g.end() && it->second) return true;
    return false;
}

ShaderProgram* programOf(const Node& node) {
    if (auto* h = dynamic_cast<const ShaderProgramHolder*>(&node); h && h->shaderProgram()) return h->shaderProgram();
    if (node.parent() && dynamic_cast<const SpriteBatch*>(node.parent())) {
        if (auto* h = dynamic_cast<const ShaderProgramHolder*>(node.parent()); h && h->shaderProgram())
            return h->shaderProgram();
    }
    if (isGreyed(node)) return shaders().programForKey(kProgramGrey);
    return nullptr;
}

bool DrawListContext::markTargetEmitted(const void* target) {
    if (std::find(targets_.begin(), targets_.end(), target) != targets_.end()) return false;
    targets_.push_back(target);
    return true;
}

uint64_t textureKeyOf(const Texture2D* texture) {
    if (!texture) return 0;
    // Object ids start at 1, so a texture's key is never 0; 30 bits of reloads keep it below 2^62.
    uint64_t reloads = static_cast<uint64_t>(static_cast<uint32_t>(texture->reloadCount())) & 0x3FFFFFFFULL;
    return (reloads << 32) | texture->objectId();
}

namespace {
// Channel bits of the formats an image file can be read into (RGBA order); 8 keeps the value.
void reduceToFormatDepth(std::vector<uint8_t>& rgba, PixelFormat format) {
    int bits[4];
    switch (format) {
        case PixelFormat::RGBA4444: bits[0] = bits[1] = bits[2] = bits[3] = 4; break;
        case PixelFormat::RGB565: bits[0] = 5, bits[1] = 6, bits[2] = 5, bits[3] = 8; break;
        case PixelFormat::RGB5A1: bits[0] = bits[1] = bits[2] = 5, bits[3] = 1; break;
        default: return;
    }
    for (size_t i = 0; i < rgba.size(); ++i) {
        const int b = bits[i % 4];
        if (b == 8) continue;
        const int levels = (1 << b) - 1;
        rgba[i] = static_cast<uint8_t>((rgba[i] * levels + 127) / 255 * 255 / levels);
    }
}
}  // namespace

std::shared_ptr<const Image> imageOfTexture(Texture2D& texture) {
    if (texture.backendPicture()) return std::static_pointer_cast<const Image>(texture.backendPicture());
    auto image = std::make_shared<Image>();
    image->width = texture.pixelsWide();
    image->height = texture.pixelsHigh();
    const std::vector<uint8_t>& px = texture.pixels();
    size_t need = static_cast<size_t>(image->width) * image->height * 4;
    const PixelFormat format = texture.pixelFormat();
    const bool colour = format == PixelFormat::RGBA8888 || format == PixelFormat::RGBA4444 ||
                        format == PixelFormat::RGB565 || format == PixelFormat::RGB5A1;
    if (colour && need > 0 && px.size() >= need) {
        image->rgba.assign(px.begin(), px.begin() + static_cast<long>(need));
        // An image file read into a 16-bit format keeps only that many bits per channel.
        reduceToFormatDepth(image->rgba, format);
    }
    texture.setBackendPicture(image);  // only this file sets it, always to an Image
    return image;
}

TextureRef DrawListContext::textureRef(Texture2D* texture) {
    TextureRef ref;
    if (!texture) return ref;
    ref.smooth = texture->isAntiAliased();
    if (RenderTarget* target = RenderTarget::ofTexture(texture)) {
        ref.key = target->textureKey();
        if (markTargetEmitted(target)) {
            list_.beginTarget(ref.key, static_cast<float>(target->pixelWidth()), static_cast<float>(target->pixelHeight()));
            for (const DrawItem& item : target->draws().items()) list_.items().push_back(item);
            list_.endTarget(ref.key);
        }
        return ref;
    }
    ref.key = textureKeyOf(texture);
    ref.image = imageOfTexture(*texture);
    return ref;
}

void DrawListContext::addNodeDrawer(NodeDrawer drawer) { drawers().push_back(std::move(drawer)); }

void DrawListContext::willDraw(Node& node) {
    for (auto& d : drawers())
        if (d(*this, node)) return;
    if (auto* label = dynamic_cast<TextLabel*>(&node)) {
        // Text has no pixels without a font backend; the item records what was drawn.
        DrawItem item;
        item.source = "TextLabel:" + label->string();
        item.node = &node;
        Rect box = transform().applyRect(Rect(0, 0, label->contentSize().width, label->contentSize().height));
        item.rect = {box.origin.x, box.origin.y, box.size.width, box.size.height};
        item.blend = toBlend(label->blendFunc());
        list_.items().push_back(std::move(item));
        return;
    }
    if (auto* bitmap = dynamic_cast<BitmapLabel*>(&node)) {
        DrawItem item;
        item.source = "BitmapLabel:" + bitmap->string();
        item.node = &node;
        Rect box = transform().applyRect(Rect(0, 0, bitmap->contentSize().width, bitmap->contentSize().height));
        item.rect = {box.origin.x, box.origin.y, box.size.width, box.size.height};
        list_.items().push_back(std::move(item));
        return;
    }
    if (auto* progress = dynamic_cast<ProgressNode*>(&node)) {
        // The visible part of the sprite (bars); radial progress shows the whole picture.
        Sprite* sprite = progress->sprite();
        Texture2D* tex = sprite ? sprite->texture() : nullptr;
        if (!tex || tex->pixelsWide() <= 0 || tex->pixelsHigh() <= 0 || progress->percentage() <= 0) return;
        Rect v = progress->visibleRect();
        const Rect& r = sprite->textureRect();
        float w = static_cast<float>(tex->pixelsWide()), h = static_cast<float>(tex->pixelsHigh());
        float u0 = (r.minX() + v.minX()) / w, u1 = (r.minX() + v.maxX()) / w;
        float v0 = (r.minY() + r.size.height - v.maxY()) / h, v1 = (r.minY() + r.size.height - v.minY()) / h;
        Color4B c(sprite->displayedColor(), sprite->displayedOpacity());
        ShaderProgram* program = programOf(*sprite);
        if (!program) program = shaders().programForKey(kProgramPositionTextureColor);
        addNodeQuad(node, v, textureRef(tex), u0, v0, u1, v1, c, sprite->blendFunc(), program);
        return;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
        Texture2D* tex = sprite->texture();
        if (!tex || tex->pixelsWide() <= 0 || tex->pixelsHigh() <= 0) return;
        const Rect& r = sprite->textureRect();
        float w = static_cast<float>(tex->pixelsWide()), h = static_cast<float>(tex->pixelsHigh());
        bool rotated = sprite->isTextureRectRotated();
        float tw = rotated ? r.size.height : r.size.width, th = rotated ? r.size.width : r.size.height;
        float u0 = r.minX() / w, v0 = r.minY() / h, u1 = (r.minX() + tw) / w, v1 = (r.minY() + th) / h;
        if (sprite->isFlipX()) std::swap(u0, u1);
        if (sprite->isFlipY()) std::swap(v0, v1);
        Color4B c(sprite->displayedColor(), sprite->displayedOpacity());
        ShaderProgram* program = programOf(node);
        if (!program) program = shaders().programForKey(kProgramPositionTextureColor);
        addNodeQuad(node, Rect(sprite->offsetPosition(), r.size), textureRef(tex), u0, v0, u1, v1, c,
                    sprite->blendFunc(), program, rotated);
        return;
    }
    if (auto* layer = dynamic_cast<ColorLayer*>(&node)) {
        Color4B c(layer->displayedColor(), layer->displayedOpacity());
        Size s = layer->contentSize();
        addNodeQuad(node, Rect(0, 0, s.width, s.height), {}, 0, 0, 1, 1, c, layer->blendFunc(),
                    shaders().programForKey(kProgramPositionColor));
    }
}

void DrawListContext::addNodeQuad(const Node& node, const Rect& r, const TextureRef& texture, float u0, float v0,
                                  float u1, float v1, Color4B color, BlendFunc blend, ShaderProgram* program,
                                  bool rotated) {
    const AffineTransform& t = transform();
    Vec2 bl = t.apply({r.minX(), r.minY()}), br = t.apply({r.maxX(), r.minY()});
    Vec2 tl = t.apply({r.minX(), r.maxY()}), tr = t.apply({r.maxX(), r.maxY()});
    Vertex q[4];
    if (!rotated) {
        q[0] = makeVertex(bl, u0, v1, color);
        q[1] = makeVertex(br, u1, v1, color);
        q[2] = makeVertex(tl, u0, v0, color);
        q[3] = makeVertex(tr, u1, v0, color);
    } else {
        // The frame lies turned by 90 degrees clockwise in the texture.
        q[0] = makeVertex(bl, u0, v0, color);
        q[1] = makeVertex(br, u0, v1, color);
        q[2] = makeVertex(tl, u1, v0, color);
        q[3] = makeVertex(tr, u1, v1, color);
    }
    list_.addQuad(q, texture, program, toBlend(blend), className(node), &node);
}

void DrawListContext::pushScissor(const Rect& world) {
    list_.pushScissor({world.origin.x, world.origin.y, world.size.width, world.size.height});
}

void DrawListContext::popScissor() { list_.popScissor(); }

DrawList buildDrawList(Node& root) {
    DrawListContext ctx;
    root.visit(ctx);
    return std::move(ctx.list());
}

}  // namespace engine::fx
