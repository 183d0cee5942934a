// Building draw lists.
#include "engine/fx/draw_list.h"

#include <algorithm>
#include <atomic>

namespace engine::fx {

uint64_t newTextureKey() {
    // Far from the keys derived from texture objects, so the two never meet.
    static std::atomic<uint64_t> next{1ULL << 62};
    return next++;
}

namespace {
// Room a source text gets when it grows: class names and short label texts fit, so items that
// trade places stop growing.
constexpr size_t kSourceRoom = 64;
// Quads kept beyond the last fill's.
constexpr size_t kQuadHeadroom = 64;

std::vector<DrawItem>& sparesOf(std::vector<DrawItem> (&spares)[4], ItemStorage storage) {
    return spares[static_cast<size_t>(storage)];
}
}  // namespace

void DrawList::clear() {
    // The first item of this fill goes to the back, so the next fill's first item of each kind
    // takes its storage.
    std::vector<DrawItem>& quads = sparesOf(spare_, ItemStorage::Quad);
    const size_t unused = quads.size();
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        sparesOf(spare_, it->storage).push_back(std::move(*it));
    items_.clear();
    if (spareUniforms_.size() < kQuadHeadroom / 2) {
        // Uniform entries likewise, for items whose program has more of them than their last.
        while (spareUniforms_.size() < kQuadHeadroom) {
            UniformMap one;
            one.emplace(std::string(), UniformValue{});
            spareUniforms_.push_back(one.extract(one.begin()));
        }
    }
    if (unused >= kQuadHeadroom / 2) return;
    // Quads with their storage for what joins the scene (a troop out of a barrack, a bar shown):
    // they wait under the spares in use, made again once half of them were taken.
    std::vector<DrawItem> fresh(kQuadHeadroom - unused);
    for (DrawItem& item : fresh) {
        item.storage = ItemStorage::Quad;
        item.vertices.reserve(6);
        item.source.reserve(kSourceRoom);
    }
    quads.insert(quads.begin(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
}

DrawItem& DrawList::next(ItemStorage storage) {
    std::vector<DrawItem>* spares = &sparesOf(spare_, storage);
    if (spares->empty()) {
        // More of this kind than before: another kind's spare, the most plentiful one.
        for (std::vector<DrawItem>& other : spare_)
            if (other.size() > spares->size()) spares = &other;
    }
    if (spares->empty()) {
        DrawItem& fresh = items_.emplace_back();
        fresh.storage = storage;
        return fresh;
    }
    DrawItem& item = items_.emplace_back(std::move(spares->back()));
    spares->pop_back();
    item.storage = storage;
    item.kind = DrawKind::Triangles;
    item.vertices.clear();
    item.blend = Blend{};
    item.lineWidth = 1.0f;
    item.rect = Box{};
    item.targetKey = 0;
    item.clear = true;
    item.source.clear();
    item.node = nullptr;
    return item;
}

void DrawList::takeProgram(DrawItem& item, ShaderProgram* program) {
    if (item.program.get() != program) item.program = program;
    UniformMap& to = item.uniforms;
    if (!program) {
        while (!to.empty()) spareUniforms_.push_back(to.extract(to.begin()));
        return;
    }
    const UniformMap& from = program->uniformValues();
    if (to.size() == from.size()) {
        to = from;  // assignment reuses the item's entries
        return;
    }
    // Another count than the item's last: its entries and spare ones are filled in again, so the
    // entries move between items instead of being freed and made anew.
    while (!to.empty()) spareUniforms_.push_back(to.extract(to.begin()));
    for (const auto& [name, value] : from) {
        if (spareUniforms_.empty()) {
            to.emplace_hint(to.end(), name, value);
            continue;
        }
        UniformMap::node_type entry = std::move(spareUniforms_.back());
        spareUniforms_.pop_back();
        entry.key() = name;
        entry.mapped() = value;
        to.insert(to.end(), std::move(entry));
    }
}

DrawItem& DrawList::add(DrawItem item) {
    DrawItem& slot = next();
    ShaderProgram* program = item.program.get();
    slot = std::move(item);
    takeProgram(slot, program);
    return slot;
}

DrawItem& DrawList::append(const DrawItem& item) { return next(item.storage) = item; }

namespace {
DrawItem& drawn(DrawList& list, DrawItem& item, DrawKind kind, ShaderProgram* program, Blend blend,
                std::string_view source, const void* node) {
    item.kind = kind;
    list.takeProgram(item, program);
    item.blend = blend;
    if (item.source.capacity() < source.size()) item.source.reserve(std::max(source.size(), kSourceRoom));
    item.source.assign(source);
    item.node = node;
    return item;
}

void noTexture(DrawItem& item) {
    item.texture.key = 0;
    if (item.texture.image) item.texture.image.reset();
    item.texture.smooth = true;
}
}  // namespace

DrawItem& DrawList::addQuad(const Vertex c[4], ShaderProgram* program, Blend blend, std::string_view source,
                            const void* node) {
    DrawItem& item = next(ItemStorage::Quad);
    item.vertices.assign({c[0], c[1], c[2], c[2], c[1], c[3]});
    return drawn(*this, item, DrawKind::Triangles, program, blend, source, node);
}

DrawItem& DrawList::addQuad(const Vertex c[4], const TextureRef& texture, ShaderProgram* program, Blend blend,
                            std::string_view source, const void* node) {
    DrawItem& item = addQuad(c, program, blend, source, node);
    item.texture = texture;  // the same picture as the item's last: no reference taken or dropped
    return item;
}

DrawItem& DrawList::addPolygon(std::span<const Vertex> outline, ShaderProgram* program, Blend blend,
                               std::string_view source, const void* node) {
    DrawItem& item = next(ItemStorage::Shape);
    noTexture(item);
    // A fan from the first point; callers pass convex outlines.
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        item.vertices.push_back(outline[0]);
        item.vertices.push_back(outline[i]);
        item.vertices.push_back(outline[i + 1]);
    }
    return drawn(*this, item, DrawKind::Triangles, program, blend, source, node);
}

DrawItem& DrawList::addLines(std::span<const Vertex> points, float width, bool closed, ShaderProgram* program,
                             std::string_view source, const void* node) {
    DrawItem& item = next(ItemStorage::Shape);
    noTexture(item);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        item.vertices.push_back(points[i]);
        item.vertices.push_back(points[i + 1]);
    }
    if (closed && points.size() > 2) {
        item.vertices.push_back(points.back());
        item.vertices.push_back(points.front());
    }
    drawn(*this, item, DrawKind::Lines, program, Blend{}, source, node);
    item.lineWidth = width;
    return item;
}

namespace {
DrawItem& bare(DrawList& list, DrawKind kind) {
    DrawItem& item = list.next();
    noTexture(item);
    list.takeProgram(item, nullptr);
    item.kind = kind;
    return item;
}
}  // namespace

void DrawList::pushScissor(const Box& rect) { bare(*this, DrawKind::ScissorPush).rect = rect; }

void DrawList::popScissor() { bare(*this, DrawKind::ScissorPop); }

void DrawList::beginTarget(uint64_t targetKey, float width, float height, bool clear) {
    DrawItem& item = bare(*this, DrawKind::TargetBegin);
    item.targetKey = targetKey;
    item.rect = {0, 0, width, height};
    item.clear = clear;
}

void DrawList::endTarget(uint64_t targetKey) { bare(*this, DrawKind::TargetEnd).targetKey = targetKey; }

std::vector<const DrawItem*> DrawList::screenItems() const {
    std::vector<const DrawItem*> out;
    int depth = 0;
    for (const auto& item : items_) {
        if (item.kind == DrawKind::TargetBegin)
            ++depth;
        else if (item.kind == DrawKind::TargetEnd)
            --depth;
        else if (depth == 0)
            out.push_back(&item);
    }
    return out;
}

}  // namespace engine::fx
