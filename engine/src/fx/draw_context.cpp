// Filling draw lists from the node tree.
#include "engine/fx/draw_context.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/detail/node_gone.h"
#include "engine/fx/render_target.h"
#include "engine/fx/shader_cache.h"
#include "engine/fx/text_raster.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/progress_node.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/ui/nine_slice.h"

namespace engine::fx {

namespace {
constexpr size_t kShortLabel = 16;  // glyphs a bitmap label's item has room for at least

// A function-local static is built on first use, so a drawer can be registered while other globals
// are still being initialized.
std::vector<DrawListContext::NodeDrawer>& drawers() {
    static std::vector<DrawListContext::NodeDrawer> d;
    return d;
}

const char* className(const Node& node) { return typeid(node).name(); }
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
// Object id -> greyed with children. A node's entry goes with the node: windows grey their
// disabled controls, and a long session would otherwise keep one entry per control it ever made.
// Never destroyed: nodes freed during the program's exit still reach it.
std::map<uint32_t, bool>& greyed() {
    // Static, so the hook below can use the pointer without capturing it.
    static auto* g = new std::map<uint32_t, bool>;
    // Set before the two registrations, so they are made once. The reset empties the map but
    // leaves this flag alone.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        addServiceReset([] { greyed().clear(); });
        detail::setNodeGoneHook([](uint32_t id) {
            if (!g->empty()) g->erase(id);
        });
    }
    return *g;
}
}  // namespace

// Counts entries, not grey nodes on screen: one window greyed with its children counts as 1,
// however many controls it holds.
size_t greyedNodeCount() { return greyed().size(); }

// Greying a node again overwrites its flag, so the last call decides whether the children follow.
// Null is ignored.
void greyNode(const Node* node, bool withChildren) {
    if (node) greyed()[node->objectId()] = withChildren;
}

// Removes the node's own entry and nothing else; the node still reads as greyed while an ancestor
// is greyed with its children.
void restoreNode(const Node* node) {
    if (node) greyed().erase(node->objectId());
}

// A node's own entry counts whatever its flag says, but an ancestor's counts if the flag is true.
// Greying a panel with false thus greys the panel and not the button inside it.
bool isGreyed(const Node& node) {
    auto& g = greyed();
    // With nothing greyed, the usual walk up the parents is skipped for each drawn node.
    if (g.empty()) return false;
    if (g.count(node.objectId())) return true;
    for (const Node* p = node.parent(); p; p = p->parent())
        if (auto it = g.find(p->objectId()); it != g.end() && it->second) return true;
    return false;
}

// What the visit needs to know of a node's class, found once per class: a failed dynamic_cast
// walks the class tree comparing names, which a frame of thousands of nodes cannot afford.
enum class DrawnAs : uint8_t { Nothing, TextLabel, BitmapLabel, Progress, Sprite, NineSlice, ColorLayer };
// The answers kept per class: which built-in drawing applies, and whether the two casts made in
// programOf can succeed.
struct NodeClass {
    DrawnAs drawnAs = DrawnAs::Nothing;
    bool programHolder = false;
    bool batch = false;
};

// typeid of a polymorphic reference gives the object's actual class, so a subclass gets its own
// entry. The returned reference stays valid when later classes are added, because unordered_map
// does not move its elements on rehash.
const NodeClass& classOf(const Node& node) {
    // Keyed by the type_info object: a class seen through two of them only takes two entries.
    static std::unordered_map<const std::type_info*, NodeClass> classes;
    // One lookup both finds an old entry and inserts a default one; fresh tells which of the two
    // happened.
    auto [it, fresh] = classes.try_emplace(&typeid(node));
    if (fresh) {
        NodeClass& c = it->second;
        // Const is dropped for the class tests alone; the node is not changed.
        Node& n = const_cast<Node&>(node);
        // The first match wins, so the order matters: a class that passes several of these tests
        // is drawn as the earliest one. willDraw's static_casts rely on the test having succeeded
        // here.
        if (dynamic_cast<TextLabel*>(&n))
            c.drawnAs = DrawnAs::TextLabel;
        else if (dynamic_cast<BitmapLabel*>(&n))
            c.drawnAs = DrawnAs::BitmapLabel;
        else if (dynamic_cast<ProgressNode*>(&n))
            c.drawnAs = DrawnAs::Progress;
        else if (dynamic_cast<Sprite*>(&n))
            c.drawnAs = DrawnAs::Sprite;
        else if (dynamic_cast<ui::NineSlice*>(&n))
            c.drawnAs = DrawnAs::NineSlice;
        else if (dynamic_cast<ColorLayer*>(&n))
            c.drawnAs = DrawnAs::ColorLayer;
        // These two are found apart from drawnAs, since a node may hold a program or be a batch
        // without being drawn by this code.
        c.programHolder = dynamic_cast<const ShaderProgramHolder*>(&node) != nullptr;
        c.batch = dynamic_cast<const SpriteBatch*>(&node) != nullptr;
    }
    return it->second;
}

// Picks a program by precedence: the node's own, then that of a parent batch, then the grey one. A
// greyed node with its own program therefore keeps that program. Null means no special choice, and
// callers put in their default.
ShaderProgram* programOf(const Node& node) {
    if (classOf(node).programHolder)
        if (auto* h = dynamic_cast<const ShaderProgramHolder*>(&node); h && h->shaderProgram())
            return h->shaderProgram();
    // The parent must be both a batch and a program holder; an ordinary parent's program does not
    // pass down to its children.
    if (const Node* parent = node.parent();
        parent && classOf(*parent).batch && classOf(*parent).programHolder) {
        if (auto* h = dynamic_cast<const ShaderProgramHolder*>(parent); h && h->shaderProgram())
            return h->shaderProgram();
    }
    if (isGreyed(node)) return shaders().programForKey(kProgramGrey);
    return nullptr;
}

// Answers true the first time a target is seen since fill cleared the list, and false after that.
// Several sprites showing one target thus cause its draws to be put in once.
bool DrawListContext::markTargetEmitted(const void* target) {
    if (std::find(targets_.begin(), targets_.end(), target) != targets_.end()) return false;
    targets_.push_back(target);
    return true;
}

// Puts the reload count above the object id, so reloading changes the key though the texture
// object is the same. Id 7 after 2 reloads gives 2 * 2^32 + 7 = 8589934599. Key 0 stands for no
// texture.
uint64_t textureKeyOf(const Texture2D* texture) {
    if (!texture) return 0;
    // Object ids start at 1, so a texture's key is never 0; 30 bits of reloads keep it below 2^62.
    uint64_t reloads = static_cast<uint64_t>(static_cast<uint32_t>(texture->reloadCount())) & 0x3FFFFFFFULL;
    return (reloads << 32) | texture->objectId();
}

namespace {
// Channel bits of the formats an image file can be read into (RGBA order); 8 keeps the value.
void reduceToFormatDepth(std::vector<uint8_t>& rgba, PixelFormat format) {
    // Left unset at first: the default case returns before anything reads it.
    int bits[4];
    switch (format) {
        case PixelFormat::RGBA4444:
            bits[0] = bits[1] = bits[2] = bits[3] = 4;
            break;
        case PixelFormat::RGB565:
            bits[0] = 5, bits[1] = 6, bits[2] = 5, bits[3] = 8;
            break;
        case PixelFormat::RGB5A1:
            bits[0] = bits[1] = bits[2] = 5, bits[3] = 1;
            break;
        default:
            return;
    }
    // Each channel through a table of its depth: a division per byte made a sheet's picture
    // cost milliseconds.
    uint8_t table[4][256];
    // Rounds a value to the nearest level of the channel's depth, then spreads it back over 0 to
    // 255. At 4 bits there are 15 steps, so 200 becomes level (200 * 15 + 127) / 255 = 12, stored
    // as 12 * 255 / 15 = 204. At 1 bit, 127 becomes 0 and 128 becomes 255.
    for (int c = 0; c < 4; ++c) {
        const int levels = (1 << bits[c]) - 1;
        for (int v = 0; v < 256; ++v)
            table[c][v] = static_cast<uint8_t>(bits[c] == 8 ? v : (v * levels + 127) / 255 * 255 / levels);
    }
    // The bytes lie in RGBA order, so the index modulo 4 names the channel and its table.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = table[i % 4][rgba[i]];
}
}  // namespace

// Makes the picture once and keeps it on the texture, where later calls find it. Pixels that
// cannot be used as RGBA8 still give an Image with its size set and rgba empty, and that one is
// kept too, so the attempt is not repeated at each draw.
std::shared_ptr<const Image> imageOfTexture(Texture2D& texture) {
    if (texture.backendPicture()) return std::static_pointer_cast<const Image>(texture.backendPicture());
    auto image = std::make_shared<Image>();
    image->width = texture.pixelsWide();
    image->height = texture.pixelsHigh();
    const std::vector<uint8_t>& px = texture.pixels();
    // Widened before multiplying, so a large picture's byte count is not computed in int.
    size_t need = static_cast<size_t>(image->width) * image->height * 4;
    // Raw pixels are RGBA8 only in RGBA8888; a file's decode to RGBA8 in any colour format.
    const PixelFormat format = texture.pixelFormat();
    const bool fileColour =
        !texture.path().empty() &&
        (format == PixelFormat::RGBA4444 || format == PixelFormat::RGB565 || format == PixelFormat::RGB5A1);
    // A buffer shorter than the size calls for is refused, because the copy below takes exactly
    // need bytes.
    if ((format == PixelFormat::RGBA8888 || fileColour) && need > 0 && px.size() >= need) {
        image->rgba.assign(px.begin(), px.begin() + static_cast<long>(need));
        // An image file read into a 16-bit format keeps only that many bits per channel.
        reduceToFormatDepth(image->rgba, format);
    }
    texture.setBackendPicture(image);  // only this file sets it, always to an Image
    return image;
}

// Copies the draws of a render target into the list, between begin and end marks, when a texture
// belongs to one. Call it before taking the item that shows the texture: the target's block must
// come first in the list, or the picture would be used before it is drawn.
void DrawListContext::emitTargetOf(Texture2D* texture) {
    RenderTarget* target = texture ? RenderTarget::ofTexture(texture) : nullptr;
    // The target is marked as part of this test, so the order of the two conditions matters: a
    // plain texture leaves no mark.
    if (!target || !markTargetEmitted(target)) return;
    const uint64_t key = target->textureKey();
    list_.beginTarget(key, static_cast<float>(target->pixelWidth()),
                      static_cast<float>(target->pixelHeight()));
    for (const DrawItem& item : target->draws().items()) list_.append(item);
    list_.endTarget(key);
}

// Overwrites all three fields on each path, because the ref may sit in an item used before and
// still hold an earlier texture's key or image.
void DrawListContext::setTexture(TextureRef& ref, Texture2D* texture) {
    if (!texture) {
        ref.key = 0;
        if (ref.image) ref.image.reset();
        ref.smooth = true;
        return;
    }
    ref.smooth = texture->isAntiAliased();
    // A target's contents come from the draws recorded under the same key, so there is no image to
    // hand over.
    if (RenderTarget* target = RenderTarget::ofTexture(texture)) {
        ref.key = target->textureKey();
        if (ref.image) ref.image.reset();
        return;
    }
    ref.key = textureKeyOf(texture);
    // Compares raw pointers first: when the ref already holds the texture's picture, the
    // shared_ptr is left alone and its reference count is not touched.
    const void* picture = texture->backendPicture().get();
    if (!picture || ref.image.get() != picture) ref.image = imageOfTexture(*texture);
}

// Emits a target's draws at once, so get the ref before adding the item that will use it.
TextureRef DrawListContext::textureRef(Texture2D* texture) {
    emitTargetOf(texture);
    TextureRef ref;
    setTexture(ref, texture);
    return ref;
}

// Returns the context's own list, which the next fill clears; a caller that keeps the result
// longer needs a copy or must move it out, as buildDrawList does.
const DrawList& DrawListContext::fill(Node& root) {
    list_.clear();
    // Forgotten along with the items: a target still marked from the previous fill would have its
    // draws left out of the new list.
    targets_.clear();
    root.visit(*this);
    return list_;
}

// Drawers are shared by all contexts and are asked in the order they were added.
void DrawListContext::addNodeDrawer(NodeDrawer drawer) { drawers().push_back(std::move(drawer)); }

// Adds the items for one node under the current transform. Registered drawers are asked first, and
// the first to return true takes the node over, so the built-in drawing below is skipped.
// Otherwise the remembered class picks the branch, and a class that matches none adds nothing.
void DrawListContext::willDraw(Node& node) {
    for (auto& d : drawers())
        if (d(*this, node)) return;
    const DrawnAs drawnAs = classOf(node).drawnAs;
    if (drawnAs == DrawnAs::Nothing) return;
    if (drawnAs == DrawnAs::TextLabel) {
        addTextLabel(static_cast<TextLabel&>(node));
        return;
    }
    if (drawnAs == DrawnAs::BitmapLabel) {
        addBitmapLabel(static_cast<BitmapLabel&>(node));
        return;
    }
    if (drawnAs == DrawnAs::Progress) {
        auto* progress = static_cast<ProgressNode*>(&node);
        // The visible part of the sprite (bars); radial progress shows the whole picture.
        Sprite* sprite = progress->sprite();
        Texture2D* tex = sprite ? sprite->texture() : nullptr;
        // Sizes of zero must be turned away here, since the texture coordinates are divided by
        // them.
        if (!tex || tex->pixelsWide() <= 0 || tex->pixelsHigh() <= 0 || progress->percentage() <= 0) return;
        Rect v = progress->visibleRect();
        const Rect& r = sprite->textureRect();
        float w = static_cast<float>(tex->pixelsWide()), h = static_cast<float>(tex->pixelsHigh());
        float u0 = (r.minX() + v.minX()) / w, u1 = (r.minX() + v.maxX()) / w;
        // The visible rectangle is measured upwards from the sprite's bottom, while texture rows
        // count down from the top, so the range is turned over. For a texture rect starting at row
        // 10 and 20 high, a visible part from 0 to 5 covers rows 25 to 30, the lowest quarter.
        float v0 = (r.minY() + r.size.height - v.maxY()) / h, v1 = (r.minY() + r.size.height - v.minY()) / h;
        // Colour, blend and program are taken from the inner sprite, though the quad is recorded
        // for the progress node.
        Color4B c(sprite->displayedColor(), sprite->displayedOpacity());
        ShaderProgram* program = programOf(*sprite);
        if (!program) program = shaders().programForKey(kProgramPositionTextureColor);
        addNodeQuad(node, v, tex, u0, v0, u1, v1, c, sprite->blendFunc(), program);
        return;
    }
    if (drawnAs == DrawnAs::Sprite) {
        auto* sprite = static_cast<Sprite*>(&node);
        Texture2D* tex = sprite->texture();
        if (!tex || tex->pixelsWide() <= 0 || tex->pixelsHigh() <= 0) return;
        const Rect& r = sprite->textureRect();
        float w = static_cast<float>(tex->pixelsWide()), h = static_cast<float>(tex->pixelsHigh());
        bool rotated = sprite->isTextureRectRotated();
        // The rect keeps the upright size, but a turned frame lies in the sheet with width and
        // height exchanged. A 30 by 50 sprite stored turned at column 100 covers columns 100 to
        // 150 and is 30 rows high.
        float tw = rotated ? r.size.height : r.size.width, th = rotated ? r.size.width : r.size.height;
        float u0 = r.minX() / w, v0 = r.minY() / h, u1 = (r.minX() + tw) / w, v1 = (r.minY() + th) / h;
        if (sprite->isFlipX()) std::swap(u0, u1);
        if (sprite->isFlipY()) std::swap(v0, v1);
        Color4B c(sprite->displayedColor(), sprite->displayedOpacity());
        ShaderProgram* program = programOf(node);
        if (!program) program = shaders().programForKey(kProgramPositionTextureColor);
        // The quad takes the upright size; the exchanged one serves for the texture coordinates
        // alone. The rotated flag lets placeQuad assign those to the right corners.
        addNodeQuad(node, Rect(sprite->offsetPosition(), r.size), tex, u0, v0, u1, v1, c, sprite->blendFunc(),
                    program, rotated);
        return;
    }
    if (drawnAs == DrawnAs::NineSlice) {
        addNineSlice(static_cast<ui::NineSlice&>(node));
        return;
    }
    if (drawnAs == DrawnAs::ColorLayer) {
        auto* layer = static_cast<ColorLayer*>(&node);
        Color4B c(layer->displayedColor(), layer->displayedOpacity());
        Size s = layer->contentSize();
        // There is no texture, and programOf is not asked: the layer gets the plain colour program
        // whether or not it is greyed.
        addNodeQuad(node, Rect(0, 0, s.width, s.height), {}, 0, 0, 1, 1, c, layer->blendFunc(),
                    shaders().programForKey(kProgramPositionColor));
    }
}

// Draws the label as one quad showing its rasterized text. The item's rect is the label's content
// box carried through the current transform.
void DrawListContext::addTextLabel(TextLabel& label) {
    const Size size = label.contentSize();
    Rect box = transform().applyRect(Rect(0, 0, size.width, size.height));
    const TextPicture& picture = textPicture(label);
    if (!picture.image) {
        // No text or no face: the item records the box that would have been drawn.
        DrawItem& item = list_.next();
        setTexture(item.texture, nullptr);
        list_.takeProgram(item, nullptr);
        item.source.assign("TextLabel:").append(label.string());
        item.node = &label;
        item.rect = {box.origin.x, box.origin.y, box.size.width, box.size.height};
        item.blend = toBlend(label.blendFunc());
        return;
    }
    // The picture can be larger than the label, so the quad shows just the part the label covers:
    // 100 units of a picture 128 wide give u1 = 0.78125.
    const float u1 = size.width / static_cast<float>(picture.image->width);
    const float v1 = size.height / static_cast<float>(picture.image->height);
    ShaderProgram* program = programOf(label);
    if (!program) program = shaders().programForKey(kProgramPositionTextureColor);
    // Uses placeQuad directly, because the key and image come from the text picture and not from a
    // Texture2D.
    DrawItem& item = placeQuad(label, Rect(0, 0, size.width, size.height), 0, 0, u1, v1,
                               vertexColour(label, label.blendFunc()), label.blendFunc(), program, false);
    item.texture.key = picture.key;
    item.texture.image = picture.image;  // the label's picture of the last frame: nothing to count
    item.texture.smooth = true;
    item.source.assign("TextLabel:").append(label.string());
    item.rect = {box.origin.x, box.origin.y, box.size.width, box.size.height};
}

// Puts the whole label into a single item with two triangles per visible glyph. Without a usable
// font texture the item is still added, with its text and box but no program, and no glyphs are
// laid out.
void DrawListContext::addBitmapLabel(BitmapLabel& label) {
    BitmapFont* font = label.font();
    Texture2D* tex = font ? font->texture() : nullptr;
    const bool drawn = tex && tex->pixelsWide() > 0 && tex->pixelsHigh() > 0;
    // Has to precede list_.next below, so that a target's draws land ahead of the label's item.
    if (drawn) emitTargetOf(tex);
    DrawItem& item = list_.next(ItemStorage::Glyphs);
    item.source.assign("BitmapLabel:").append(label.string());
    item.node = &label;
    const Size size = label.contentSize();
    Rect box = transform().applyRect(Rect(0, 0, size.width, size.height));
    item.rect = {box.origin.x, box.origin.y, box.size.width, box.size.height};
    item.blend = Blend::normal();  // the glyph picture has straight alpha
    setTexture(item.texture, drawn ? tex : nullptr);
    list_.takeProgram(item, drawn ? shaders().programForKey(kProgramPositionTextureColor) : nullptr);
    if (!drawn) return;
    const float tw = static_cast<float>(tex->pixelsWide()), th = static_cast<float>(tex->pixelsHigh());
    const Color4B c(label.displayedColor(), label.displayedOpacity());
    const AffineTransform& t = transform();
    // At most six vertices a byte; an item's storage grows once with room for a short label, so
    // items that trade places as the scene changes stop growing.
    size_t bytes = 0;
    for (const TextLine& line : label.lines()) bytes += line.text.size();
    // A 10-byte label needs 60 vertices but reserves 96, the room for 16 glyphs; a 20-byte label
    // reserves 120.
    if (item.vertices.capacity() < 6 * bytes)
        item.vertices.reserve(std::max<size_t>(6 * bytes, 6 * kShortLabel));
    // Y points up in the label, so lines start at its full height and each one moves down by the
    // line height.
    float lineTop = size.height;
    for (const TextLine& line : label.lines()) {
        float pen = 0;
        if (label.alignment() == TextHAlignment::Center)
            pen = (size.width - line.width) / 2;
        else if (label.alignment() == TextHAlignment::Right)
            pen = size.width - line.width;
        // There is no step in the loop header because nextUtf8 moves i past the bytes it reads.
        for (size_t i = 0; i < line.text.size();) {
            const char32_t cp = nextUtf8(line.text, i);
            const BitmapFont::Glyph* g = font->glyph(cp);
            // A character without a glyph, or with an empty one such as a space, adds no vertices,
            // yet the pen below still moves on by its advance.
            if (g && g->rect.size.width > 0 && g->rect.size.height > 0) {
                // The glyph's offset is measured down from the top of the line, hence the
                // subtraction.
                const float x0 = pen + g->offset.x, y1 = lineTop - g->offset.y;
                const float x1 = x0 + g->rect.size.width, y0 = y1 - g->rect.size.height;
                const float u0 = g->rect.minX() / tw, u1 = g->rect.maxX() / tw;
                const float v0 = g->rect.minY() / th, v1 = g->rect.maxY() / th;
                const Vertex bl = makeVertex(t.apply({x0, y0}), u0, v1, c);
                const Vertex br = makeVertex(t.apply({x1, y0}), u1, v1, c);
                const Vertex tl = makeVertex(t.apply({x0, y1}), u0, v0, c);
                const Vertex tr = makeVertex(t.apply({x1, y1}), u1, v0, c);
                // The two triangles share the edge from top left to bottom right, and both run
                // counter-clockwise in the label's own space.
                item.vertices.insert(item.vertices.end(), {bl, br, tl, tl, br, tr});
            }
            pen += font->advance(cp);
        }
        lineTop -= font->lineHeight();
    }
}

// Cuts the picture into a 3 by 3 grid along the caps and adds one quad per patch. The slice
// supplies where each patch goes, and this code works out which part of the texture it shows.
void DrawListContext::addNineSlice(ui::NineSlice& slice) {
    // The picture: its frame, or the rectangle of the batch it was rebuilt over.
    Texture2D* tex = nullptr;
    Rect source;
    bool rotated = false;
    // A frame takes precedence; the batch is looked at when there is none. With neither, tex stays
    // null and nothing is drawn.
    if (SpriteFrame* frame = slice.frame()) {
        tex = frame->texture();
        source = frame->rect();
        rotated = frame->isRotated();
    } else if (auto* batch = dynamic_cast<SpriteBatch*>(slice.batchNode())) {
        tex = batch->texture();
        source = slice.sourceRect();
        rotated = slice.isSourceRotated();
    }
    // Frames turned in their sheet are not cut here (the shipped sheets have none).
    if (!tex || tex->pixelsWide() <= 0 || tex->pixelsHigh() <= 0 || rotated) return;
    const Size original = slice.originalSize();
    const float l = slice.capLeft(), r = slice.capRight(), t = slice.capTop(), b = slice.capBottom();
    // Four edges bound three columns: a picture 60 wide with caps of 20 and 10 gives 0, 20, 50 and
    // 60.
    const float xs[4] = {0, l, original.width - r, original.width};    // picture columns, from the left
    const float ys[4] = {0, t, original.height - b, original.height};  // picture rows, from the top
    const float tw = static_cast<float>(tex->pixelsWide()), th = static_cast<float>(tex->pixelsHigh());
    // Found once, since the patches all belong to the same node.
    ShaderProgram* program = programOf(slice);
    if (!program) program = shaders().programForKey(kProgramPositionTextureColor);
    for (int i = 0; i < 9; ++i) {
        const Rect dest = slice.patchRect(i);
        // Patches are numbered row by row from the top left, so patch 5 is column 2, row 1.
        // patchRect must use the same numbering, or corners would show the wrong part of the
        // picture.
        const int col = i % 3, row = i / 3;
        // Skips a patch with no area on either side. Caps that add up to the picture's full width,
        // for example, leave no middle column to stretch.
        if (dest.size.width <= 0 || dest.size.height <= 0 || xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row])
            continue;
        addNodeQuad(slice, dest, tex, (source.minX() + xs[col]) / tw, (source.minY() + ys[row]) / th,
                    (source.minX() + xs[col + 1]) / tw, (source.minY() + ys[row + 1]) / th,
                    vertexColour(slice, BlendFunc::ALPHA_PREMULTIPLIED), BlendFunc::ALPHA_PREMULTIPLIED,
                    program);
    }
}

// Gives the node's colour in the form its blend expects. With premultiplied blending, red 200 at
// opacity 128 becomes 200 * 128 / 255 = 100; with other blends the channels stay as they are and
// alpha alone carries the fading.
Color4B vertexColour(const RgbaNode& node, BlendFunc blend) {
    const Color3B c = node.displayedColor();
    const uint8_t a = node.displayedOpacity();
    // A premultiplied picture needs a premultiplied colour, or a faded one would add light.
    if (blend == BlendFunc::ALPHA_PREMULTIPLIED)
        return Color4B(static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
                       static_cast<uint8_t>(c.b * a / 255), a);
    return Color4B(c, a);
}

// For a caller that already has a TextureRef. No target draws are emitted here, so the ref should
// come from textureRef, which has emitted them.
DrawItem& DrawListContext::addNodeQuad(const Node& node, const Rect& r, const TextureRef& texture, float u0,
                                       float v0, float u1, float v1, Color4B color, BlendFunc blend,
                                       ShaderProgram* program, bool rotated) {
    DrawItem& item = placeQuad(node, r, u0, v0, u1, v1, color, blend, program, rotated);
    item.texture = texture;
    return item;
}

DrawItem& DrawListContext::addNodeQuad(const Node& node, const Rect& r, Texture2D* texture, float u0,
                                       float v0, float u1, float v1, Color4B color, BlendFunc blend,
                                       ShaderProgram* program, bool rotated) {
    // Comes before placeQuad, so a target's draws stand ahead of the quad that shows them.
    emitTargetOf(texture);
    DrawItem& item = placeQuad(node, r, u0, v0, u1, v1, color, blend, program, rotated);
    setTexture(item.texture, texture);
    return item;
}

// Transforms the four corners and adds the quad, leaving its texture for the caller to set right
// after. Corners go in the order bottom left, bottom right, top left, top right, which addQuad is
// given in each case.
DrawItem& DrawListContext::placeQuad(const Node& node, const Rect& r, float u0, float v0, float u1, float v1,
                                     Color4B color, BlendFunc blend, ShaderProgram* program, bool rotated) {
    const AffineTransform& t = transform();
    // Each corner is transformed by itself, so a turned or skewed node keeps its shape and does
    // not become an upright box.
    Vec2 bl = t.apply({r.minX(), r.minY()}), br = t.apply({r.maxX(), r.minY()});
    Vec2 tl = t.apply({r.minX(), r.maxY()}), tr = t.apply({r.maxX(), r.maxY()});
    Vertex q[4];
    if (!rotated) {
        // The bottom corners take v1, because texture rows run downwards while the node's y runs
        // up.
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
    return list_.addQuad(q, program, toBlend(blend), className(node), &node);
}

// The rectangle is in world coordinates and is passed on without applying the current transform.
void DrawListContext::pushScissor(const Rect& world) {
    list_.pushScissor({world.origin.x, world.origin.y, world.size.width, world.size.height});
}

void DrawListContext::popScissor() { list_.popScissor(); }

// Builds a list the caller owns, with a context made for this one call.
DrawList buildDrawList(Node& root) {
    DrawListContext ctx;
    ctx.fill(root);
    // Moved out because the context, and the list inside it, end with this function.
    return std::move(ctx.list());
}

}  // namespace engine::fx
