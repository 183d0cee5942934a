// One frame's drawing as data: what a visit of the node tree produces and a backend consumes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fx/image.h"
#include "engine/fx/shader.h"
#include "engine/ref.h"

namespace engine::fx {

// GL blend factors (same values as GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA ...).
struct Blend {
    uint32_t src = 0x0302;  // SRC_ALPHA
    uint32_t dst = 0x0303;  // ONE_MINUS_SRC_ALPHA
    bool operator==(const Blend&) const = default;
    static Blend alphaPremultiplied() { return {1, 0x0303}; }
    static Blend normal() { return {0x0302, 0x0303}; }
    static Blend additive() { return {0x0302, 1}; }
};

struct Vertex {
    float x = 0, y = 0;  // world points
    float u = 0, v = 0;  // texture coordinates, v = 0 at the top row of the image
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box&) const = default;
};

// A texture the renderer can upload: a stable key plus its pixels (or the key of a render
// target whose pixels exist only on the GPU).
struct TextureRef {
    uint64_t key = 0;  // 0: no texture (plain colour)
    std::shared_ptr<const Image> image;
    bool smooth = true;
    bool operator==(const TextureRef& o) const { return key == o.key; }
};

enum class DrawKind { Triangles, Lines, ScissorPush, ScissorPop, TargetBegin, TargetEnd };

// What an item's storage is shaped for: a cleared item goes back to the spares of its kind, so a
// quad takes a quad's storage and a bitmap label a label's, however the items of a fill shift.
enum class ItemStorage : uint8_t { Quad, Glyphs, Shape, Bare };

struct DrawItem {
    DrawKind kind = DrawKind::Triangles;
    std::vector<Vertex> vertices;  // triangles: 3 per triangle; lines: 2 per segment
    TextureRef texture;
    RefPtr<ShaderProgram> program;
    std::map<std::string, UniformValue> uniforms;  // the program's values when drawn
    Blend blend;
    float lineWidth = 1.0f;
    Box rect;                // scissor rectangle (world points), or the target's size for TargetBegin
    uint64_t targetKey = 0;  // TargetBegin/TargetEnd: the texture key the target renders into
    bool clear = true;       // TargetBegin: clear to transparent first
    std::string source;      // what produced the item (class name), for tests
    const void* node = nullptr;
    ItemStorage storage = ItemStorage::Bare;  // the spares it goes back to when the list is cleared
};

// A list is meant to be filled again every frame: clear() keeps every item's storage (vertices,
// uniforms, source text) for the items of the next fill, so a frame like the last one allocates
// nothing and assigns each texture to the item that held it before.
class DrawList {
public:
    DrawList() = default;
    DrawList(const DrawList& o) : items_(o.items_) {}
    DrawList& operator=(const DrawList& o) {
        if (this != &o) {
            clear();
            for (const DrawItem& item : o.items_) next() = item;
        }
        return *this;
    }
    DrawList(DrawList&&) noexcept = default;
    DrawList& operator=(DrawList&&) noexcept = default;

    void clear();
    const std::vector<DrawItem>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    // A new last item: a cleared one's storage with every field at its default except the texture
    // and program, which the caller sets (assigning the one it held costs nothing). The storage is
    // a spare of the kind asked for where one is left, so each kind's storage stays at the size its
    // items reached.
    DrawItem& next(ItemStorage storage = ItemStorage::Bare);
    DrawItem& add(DrawItem item);
    // A copy of `item` as the new last item.
    DrawItem& append(const DrawItem& item);

    // A textured (or plain, with an empty texture) quad from its four corners in the order
    // bottom-left, bottom-right, top-left, top-right.
    DrawItem& addQuad(const Vertex corners[4], const TextureRef& texture, ShaderProgram* program, Blend blend,
                      std::string_view source = "", const void* node = nullptr);
    // The same with the texture left for the caller to set: it holds what the recycled item held.
    DrawItem& addQuad(const Vertex corners[4], ShaderProgram* program, Blend blend, std::string_view source,
                      const void* node);
    DrawItem& addPolygon(std::span<const Vertex> outline, ShaderProgram* program, Blend blend,
                         std::string_view source = "", const void* node = nullptr);
    DrawItem& addLines(std::span<const Vertex> points, float width, bool closed, ShaderProgram* program,
                       std::string_view source = "", const void* node = nullptr);
    void pushScissor(const Box& rect);
    void popScissor();
    void beginTarget(uint64_t targetKey, float width, float height, bool clear = true);
    void endTarget(uint64_t targetKey);

    // Items drawn into the screen (outside every render target), in order.
    std::vector<const DrawItem*> screenItems() const;

    // The program and its uniform values onto an item drawn with it (none without one).
    void takeProgram(DrawItem& item, ShaderProgram* program);

private:
    using UniformMap = std::map<std::string, UniformValue>;

    std::vector<DrawItem> items_;
    // Cleared items by storage kind, the first of the last fill at the back of each.
    std::vector<DrawItem> spare_[4];
    // Uniform entries an item gave up, for the next item that needs more than it holds.
    std::vector<UniformMap::node_type> spareUniforms_;
};

// A fresh texture key for images made at run time (render targets, decoded files).
uint64_t newTextureKey();

}  // namespace engine::fx
