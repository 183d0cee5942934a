// The drawing context that fills a draw list while the node tree is visited, and the helpers
// nodes use to put their quads, shapes and scissor rectangles into it.
#pragma once

#include <functional>
#include <map>

#include "engine/draw.h"
#include "engine/fx/draw_list.h"
#include "engine/geometry.h"

namespace engine {
class BitmapLabel;
class Scene;
class Node;
class RgbaNode;
class TextLabel;
class Texture2D;
namespace ui {
class NineSlice;
}
}  // namespace engine

namespace engine::fx {

Blend toBlend(BlendFunc f);

// A node that draws with a program of its own (grey sprites, shader batches); the program is
// retained. Sprites inside a batch that holds a program draw with the batch's.
class ShaderProgramHolder {
public:
    virtual ~ShaderProgramHolder() = default;
    virtual void setShaderProgram(ShaderProgram* program) { program_ = program; }
    ShaderProgram* shaderProgram() const { return program_.get(); }

private:
    RefPtr<ShaderProgram> program_;
};

// The program a node draws with: its own, its batch's, the grey one when the node (or an
// ancestor greyed with its children) is greyed, or null for the standard one.
ShaderProgram* programOf(const Node& node);

// Grey tinting of a node alone or with its children (textured quads draw with the grey
// program); restoreNode undoes it. Kept by object id, so nothing could match a later node, and
// dropped when the node is destroyed.
void greyNode(const Node* node, bool withChildren);
void restoreNode(const Node* node);
bool isGreyed(const Node& node);
// The nodes greyed now.
size_t greyedNodeCount();

Vertex makeVertex(Vec2 world, float u, float v, Color4B c);
// The vertex colour of a node's displayed colour and opacity for a blend: premultiplied by the
// opacity under the premultiplied blend.
Color4B vertexColour(const RgbaNode& node, BlendFunc blend);

class DrawListContext : public DrawContext {
public:
    // Visits the scene into this context's list, which takes the storage of the list it held
    // before: a context kept from frame to frame draws a frame like the last without allocating.
    const DrawList& fill(Node& root);

    DrawList& list() { return list_; }
    const DrawList& list() const { return list_; }

    // Nodes that draw themselves through draw() (sprites, labels, particles ...) skip this; it
    // covers the engine's plain kinds that carry no draw of their own (colour layers).
    void willDraw(Node& node) override;

    // A quad over `rect` of node space under the current transform.
    DrawItem& addNodeQuad(const Node& node, const Rect& rect, const TextureRef& texture, float u0, float v0,
                          float u1, float v1, Color4B color, BlendFunc blend, ShaderProgram* program,
                          bool rotated = false);
    // The same with an engine texture's draw-list texture (a render target's picture emitted
    // before the quad when it is its first use in this list).
    DrawItem& addNodeQuad(const Node& node, const Rect& rect, Texture2D* texture, float u0, float v0,
                          float u1, float v1, Color4B color, BlendFunc blend, ShaderProgram* program,
                          bool rotated = false);
    // A text label's picture in its box (a record of the box alone when it has no picture), and
    // a bitmap label's glyphs from its font's texture.
    void addTextLabel(TextLabel& label);
    void addBitmapLabel(BitmapLabel& label);
    // The nine patches of a nine-slice picture.
    void addNineSlice(ui::NineSlice& slice);
    // Scissor rectangles in world points; nested ones intersect.
    void pushScissor(const Rect& world);
    void popScissor();
    void pushClip(const Rect& world) override { pushScissor(world); }
    void popClip() override { popScissor(); }

    // Extra recorders for kinds of other libraries (looked up by dynamic type in order).
    using NodeDrawer = std::function<bool(DrawListContext&, Node&)>;
    static void addNodeDrawer(NodeDrawer drawer);

    // The draw-list texture of an engine texture (its picture shared, see imageOfTexture), or
    // of a render target (its picture is emitted into the list before first use).
    TextureRef textureRef(Texture2D* texture);
    // `ref` made the draw-list texture of `texture` in place, a picture it holds already kept as it
    // is; a render target's picture must have been emitted (textureRef) before.
    static void setTexture(TextureRef& ref, Texture2D* texture);

    // Render targets emitted into this list already (each once per list).
    bool markTargetEmitted(const void* target);

private:
    void emitTargetOf(Texture2D* texture);
    DrawItem& placeQuad(const Node& node, const Rect& rect, float u0, float v0, float u1, float v1,
                        Color4B color, BlendFunc blend, ShaderProgram* program, bool rotated);

    DrawList list_;
    std::vector<const void*> targets_;
};

// Visits the scene into a fresh draw list (DrawListContext::fill reuses one).
DrawList buildDrawList(Node& root);

// The draw context of a visit, when it fills a draw list (null for headless visits).
inline DrawListContext* drawListOf(DrawContext& ctx) { return dynamic_cast<DrawListContext*>(&ctx); }

// The draw-list picture of an engine texture: its RGBA8888 pixels (raw pixels in RGBA8888, or an
// image file read into RGBA8888, RGBA4444, RGB565 or RGB5A1 at that format's depth per channel),
// or only its size (drawn as plain colour) when it has no such pixels. Made once per texture and
// reload and kept on the
// texture, so every frame shares it.
std::shared_ptr<const Image> imageOfTexture(Texture2D& texture);

// Texture key of an engine texture: its object id and reload count, so a reloaded texture is
// uploaded again and a texture made later never matches an earlier one (addresses are reused).
// Always below 2^62, where the keys of newTextureKey() start. 0 for null.
uint64_t textureKeyOf(const Texture2D* texture);

}  // namespace engine::fx
