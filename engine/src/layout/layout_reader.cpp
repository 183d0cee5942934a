/*
 * Builds a tree of engine nodes from a layout text and connects it to the game's members,
 * callbacks and timelines. A read parses the text, or takes the cached document, then build()
 * walks the elements depth first and asks the registry for the loader that creates and configures
 * the node. Loaders work back through the reader: the current element, the current parent and the
 * file label are reader state that build() sets before calling them and restores afterwards. Order
 * matters throughout: creation, size, other attributes, binding, children, load notification, and
 * timelines after the whole tree.
 */
#include <cmath>
#include <exception>
#include <memory>
#include <unordered_map>

#include "../core/vtable_cast.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/layout/layout.h"
#include "engine/progress_node.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/scroll_view.h"
#include "layout_document.h"

namespace engine::layout {

using detail::Element;
using detail::parseFloat;
using detail::parseInt;
using detail::splitList;
using engine::detail::vtableCast;

namespace {
// Shared by all readers and applied while a value is parsed, so changing it affects later reads
// and leaves nodes already built where they are.
float g_resolutionScale = 1.0f;

// One part of a point, blanks around it allowed: a number, "N%" of `relative`, or "Ns" scaled by
// the resolution.
bool parseComponent(std::string_view s, float relative, float& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // Rejects "10," and ",10", whose missing half is empty, and keeps the back() call below from
    // touching an empty view.
    if (s.empty()) return false;
    // One suffix at most is taken off. With relative 320, "50%" gives 50 / 100 * 320 = 160; with a
    // resolution scale of 2, "10s" gives 20. "10s%" fails, because "10s" is left over for the
    // strict number parse.
    float factor = 1.0f;
    bool percent = false;
    if (s.back() == '%') {
        percent = true;
        s.remove_suffix(1);
    } else if (s.back() == 's') {
        factor = g_resolutionScale;
        s.remove_suffix(1);
    }
    float v = 0.0f;
    if (!parseFloat(s, v)) return false;
    // Written only on success, so a caller's default survives a bad component.
    out = percent ? v / 100.0f * relative : v * factor;
    return true;
}

// Parsed layout files by path, checked against the file's text on each read, so a file
// rewritten on disk is parsed anew. A read builds from the shared document it holds.
struct CachedDocument {
    // The full text the document was parsed from. Freshness is decided by comparing it with what
    // the file holds now, not by a time stamp.
    std::string text;
    // Shared so that a build in progress keeps its document when the entry is replaced or the
    // cache is cleared.
    std::shared_ptr<const detail::Document> doc;
};
// The map is created on first use and is not locked, so reads have to stay on one thread.
std::unordered_map<std::string, CachedDocument>& documentCache() {
    static std::unordered_map<std::string, CachedDocument> cache;
    return cache;
}
// Number of paths kept. Adding a new path at this limit empties the whole cache instead of
// evicting single entries; replacing a changed file does not count as an addition.
constexpr size_t kDocumentCacheLimit = 256;

// Pairs an attribute of a button element with the control event it subscribes to.
struct ControlEventName {
    const char* attribute;
    ui::ControlEvent event;
};
// Searched by ButtonLoader::applyProperty. An event listed here becomes available to layouts
// without further code, since the match is on the exact attribute text and the order has no
// effect.
constexpr ControlEventName kControlEvents[] = {
    {"on-touch-down", ui::ControlEvent::TouchDown},
    {"on-drag-inside", ui::ControlEvent::DragInside},
    {"on-drag-outside", ui::ControlEvent::DragOutside},
    {"on-drag-enter", ui::ControlEvent::DragEnter},
    {"on-drag-exit", ui::ControlEvent::DragExit},
    {"on-touch-up-inside", ui::ControlEvent::TouchUpInside},
    {"on-touch-up-outside", ui::ControlEvent::TouchUpOutside},
    {"on-touch-cancel", ui::ControlEvent::TouchCancel},
};

}  // namespace

// ---- LayoutReader: attribute helpers ----

void LayoutReader::setResolutionScale(float scale) { g_resolutionScale = scale; }
// The factor currently used for components with the "s" suffix.
float LayoutReader::resolutionScale() { return g_resolutionScale; }

// Parses "x,y", taking percentages of x from the width and of y from the height of relativeTo.
// With 640 by 960, "50%,10" gives (320, 10).
bool LayoutReader::parseVec2(const std::string& value, Vec2& out, Size relativeTo) const {
    // Two parts: exactly one comma.
    const std::string_view text(value);
    const size_t comma = text.find(',');
    // Both "5" and "1,2,3" are rejected here. The first test also guards the second, which starts
    // searching one past the comma.
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) return false;
    float x = 0, y = 0;
    if (!parseComponent(text.substr(0, comma), relativeTo.width, x) ||
        !parseComponent(text.substr(comma + 1), relativeTo.height, y))
        return false;
    // Reached only when both halves parsed; a failure in y does not leave a new x in the caller's
    // vector.
    out = Vec2(x, y);
    return true;
}

// Accepts the same forms as a point, with units. Negative results are passed on, not refused.
bool LayoutReader::parseSize(const std::string& value, Size& out, Size relativeTo) const {
    Vec2 v;
    if (!parseVec2(value, v, relativeTo)) return false;
    out = Size(v.x, v.y);
    return true;
}

// Takes four plain numbers; the "%" and "s" suffixes of points are not understood here. The values
// are gathered in a local array first, so a bad fourth part leaves out unchanged.
bool LayoutReader::parseRect(const std::string& value, Rect& out) const {
    auto parts = splitList(value);
    if (parts.size() != 4) return false;
    float f[4];
    for (int i = 0; i < 4; ++i)
        if (!parseFloat(parts[i], f[i])) return false;
    out = Rect(f[0], f[1], f[2], f[3]);
    return true;
}

// Takes exactly three whole numbers; there is no alpha part, and opacity has an attribute of its
// own.
bool LayoutReader::parseColor(const std::string& value, Color3B& out) const {
    auto parts = splitList(value);
    if (parts.size() != 3) return false;
    int c[3];
    // The range is checked before the narrowing cast, which would otherwise turn 256 into 0
    // without notice.
    for (int i = 0; i < 3; ++i)
        if (!parseInt(parts[i], c[i]) || c[i] < 0 || c[i] > 255) return false;
    out = Color3B{static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2])};
    return true;
}

// Matches the exact lower-case words or digits, so "True" and "yes" fail. The return value says
// whether the text was valid and out carries the result; on failure out keeps its old value.
bool LayoutReader::parseBool(const std::string& value, bool& out) {
    if (value == "true" || value == "1") {
        out = true;
        return true;
    }
    if (value == "false" || value == "0") {
        out = false;
        return true;
    }
    return false;
}

// Looks at the element build() is working on, which is how a loader's createNode sees its
// attributes. Outside a build there is no current element and the answer is null.
const std::string* LayoutReader::attribute(std::string_view name) const {
    return current_ ? current_->find(name) : nullptr;
}

// The fallback stands in for a missing attribute, not for an empty one: font="" yields an empty
// string, not the default font.
std::string LayoutReader::attributeOr(std::string_view name, std::string_view fallback) const {
    const std::string* v = attribute(name);
    return v ? *v : std::string(fallback);
}

// ---- LayoutReader: reading ----

LayoutReader::LayoutReader(LoaderRegistry* registry)
    : registry_(registry ? registry : LoaderRegistry::createDefault()) {}

LayoutReader::~LayoutReader() = default;

// Maps the names callers use onto layout files. "ccbi/Shop.ccbi" and plain "Shop" both become
// "layouts/Shop.layout", while "ui/Shop" keeps its folder and becomes "ui/Shop.layout".
std::string LayoutReader::resourcePathFor(const std::string& fileName) {
    std::string base = fileName;
    size_t slash = base.find_last_of('/');
    std::string dir;
    if (slash != std::string::npos) {
        dir = base.substr(0, slash + 1);
        base = base.substr(slash + 1);
    }
    // Removes one known extension at most. The size test leaves a name alone that consists of
    // nothing but the extension, so the base never becomes empty this way.
    for (const char* ext : {".ccbi", ".layout"}) {
        std::string e(ext);
        if (base.size() > e.size() && base.compare(base.size() - e.size(), e.size(), e) == 0) {
            base.resize(base.size() - e.size());
            break;
        }
    }
    // Only the exact folder "ccbi/" is redirected; a deeper path such as "ui/ccbi/" stays as
    // given.
    if (dir.empty() || dir == "ccbi/") dir = "layouts/";
    return dir + base + ".layout";
}

// For loaders that recognise an attribute but cannot use its value. They log here and still return
// true, so build() does not add a message that the attribute is unknown.
void LayoutReader::logBadValue(const std::string& key, const std::string& value) const {
    log("layout reader: %s: bad value \"%s\" for %s", fileLabel_.c_str(), value.c_str(), key.c_str());
}

// Returns the root node, or null after logging when the file cannot be read, does not parse or
// yields no root. The text is fetched even when the document is cached, because comparing it is
// what detects a changed file.
Node* LayoutReader::read(const std::string& fileName, RefCounted* owner) {
    std::string path = resourcePathFor(fileName);
    auto text = files().getText(path);
    if (!text) {
        log("layout reader: cannot read %s (for %s)", path.c_str(), fileName.c_str());
        return nullptr;
    }
    auto& cache = documentCache();
    auto it = cache.find(path);
    // True for a path not seen yet and for one whose text has changed. If parsing then fails, the
    // cache is left as it was, and the next read compares and parses again.
    if (it == cache.end() || it->second.text != *text) {
        std::string error;
        auto parsed = detail::parseDocument(*text, error);
        if (!parsed) {
            log("layout reader: %s: %s", path.c_str(), error.c_str());
            return nullptr;
        }
        // Clearing happens only when the path is new, so refreshing an existing entry never
        // empties the cache.
        if (it == cache.end() && cache.size() >= kDocumentCacheLimit) cache.clear();
        CachedDocument& entry = cache[path];
        entry.text = *text;
        entry.doc = std::make_shared<const detail::Document>(std::move(*parsed));
        // Looked up again because the earlier iterator is the end iterator for a new path, and
        // clearing or inserting may have invalidated it.
        it = cache.find(path);
    }
    // Held here: a nested read may replace the cache entry.
    std::shared_ptr<const detail::Document> doc = it->second.doc;
    return buildDocument(*doc, owner, path);
}

// Works like read() but without the cache: the document lives on the stack for the duration of the
// build, and label takes the place of the path in log messages.
Node* LayoutReader::readFromText(const std::string& text, RefCounted* owner, const std::string& label) {
    std::string error;
    auto doc = detail::parseDocument(text, error);
    if (!doc) {
        log("layout reader: %s: %s", label.c_str(), error.c_str());
        return nullptr;
    }
    return buildDocument(*doc, owner, label);
}

// Resets the state of the previous read, builds the tree and then attaches the timelines. These
// fields belong to the reader, so a read started from inside a build needs a reader of its own;
// otherwise it would clear the outer build's root and names.
Node* LayoutReader::buildDocument(const detail::Document& doc, RefCounted* owner, const std::string& label) {
    owner_ = owner;
    root_ = nullptr;
    // Names are cleared at the start of a read and not at its end, so the map still describes the
    // last tree after the read returns.
    byName_.clear();
    failed_ = false;
    fileLabel_ = label;
    Node* root = build(doc.root, nullptr, label);
    if (!root) {
        log("layout reader: %s yields no root node", label.c_str());
        root_ = nullptr;
        return nullptr;
    }
    // Comes after the tree is complete because a track refers to its node by name or id, and that
    // node may sit anywhere in the tree. The onLoaded calls have already been made by this point.
    attachTimelines(doc, root);
    // The raw pointers to root and owner serve to resolve targets during the build and are dropped
    // once it is done.
    root_ = nullptr;
    owner_ = nullptr;
    return root;
}

// Words other than "owner" and "none", misspelled ones included, mean the root. The root is still
// null while its own loader runs createNode, since build() records it only afterwards.
RefCounted* LayoutReader::targetFor(const std::string& kind) const {
    if (kind == "owner") return owner_;
    if (kind == "none") return nullptr;
    return root_;
}

// Asks the target itself first and the reader's resolver second, passing the same target to both.
// An empty function is returned, and logged, when neither knows the name.
ControlCallback LayoutReader::resolveControl(const std::string& name, const std::string& targetKind) {
    RefCounted* target = targetFor(targetKind);
    ControlCallback fn;
    if (auto* r = vtableCast<CallbackResolver>(target)) fn = r->resolveControl(target, name);
    if (!fn && resolver_) fn = resolver_->resolveControl(target, name);
    if (!fn) log("layout reader: %s: control callback %s not resolved", fileLabel_.c_str(), name.c_str());
    return fn;
}

// Same lookup order as resolveControl, for menu items. Their loaders call it from createNode,
// because the callback is an argument of the item's create function.
MenuCallback LayoutReader::resolveMenu(const std::string& name, const std::string& targetKind) {
    RefCounted* target = targetFor(targetKind);
    MenuCallback fn;
    if (auto* r = vtableCast<CallbackResolver>(target)) fn = r->resolveMenu(target, name);
    if (!fn && resolver_) fn = resolver_->resolveMenu(target, name);
    if (!fn) log("layout reader: %s: menu callback %s not resolved", fileLabel_.c_str(), name.c_str());
    return fn;
}

// Must run while the control's own element is current, as callback-target is read from there. One
// element has one callback-target, so all its events go to the same object. An unresolved name is
// logged and adds no target.
void LayoutReader::bindControlEvent(ui::Control* control, ui::ControlEvent event,
                                    const std::string& callbackName) {
    if (!control || callbackName.empty()) return;
    std::string targetKind = attributeOr("callback-target", "root");
    ControlCallback fn = resolveControl(callbackName, targetKind);
    if (fn) control->addTarget(targetFor(targetKind), std::move(fn), event);
}

// Builds one element and its subtree and returns the node without adding it to the parent; the
// caller does that. A null result drops the element together with its children, while its siblings
// are still built.
Node* LayoutReader::build(const Element& e, Node* parent, const std::string& fileLabel) {
    using detail::CommonKey;
    const std::string* classAttr = e.find(CommonKey::Class);
    const std::string className = classAttr ? *classAttr : std::string();
    NodeLoader* loader = nullptr;
    // A class attribute selects a registered loader. Neither problem below stops the build: an
    // unknown class falls back to the loader for the element name, and a class of a different kind
    // is used despite the mismatch.
    if (!className.empty()) {
        loader = registry_->find(className);
        if (!loader)
            log("layout reader: %s: unknown class %s, built as %s", fileLabel.c_str(), className.c_str(),
                e.kind.c_str());
        else if (loader->kind() != e.kind)
            log("layout reader: %s: class %s is a %s, the file says %s", fileLabel.c_str(), className.c_str(),
                loader->kind().c_str(), e.kind.c_str());
    }
    // Consulted only without a class loader, so an element name that is not built in still works
    // when its class is registered.
    if (!loader) loader = registry_->builtIn(e.kind);
    if (!loader) {
        log("layout reader: %s: unknown node kind <%s>", fileLabel.c_str(), e.kind.c_str());
        return nullptr;
    }

    // build() is recursive, so the outer element and parent are saved here and put back on the way
    // out, including when the loader makes no node.
    const Element* savedElement = current_;
    Node* savedParent = currentParent_;
    // Set before createNode, which reads frame, text, font and similar attributes through the
    // reader.
    current_ = &e;
    currentParent_ = parent;
    Node* node = loader->createNode(parent, *this);
    if (!node) {
        log("layout reader: %s: the %s loader made no node", fileLabel.c_str(), e.kind.c_str());
        current_ = savedElement;
        currentParent_ = savedParent;
        return nullptr;
    }
    // Holds a reference until this function returns, so a binder or listener that retains and
    // releases the node cannot destroy it halfway through.
    RefPtr<Node> hold(node);
    // Set before the attributes are applied, so a callback attribute on the root element can
    // already resolve to the root.
    if (!parent) root_ = node;

    // The base for percentages. The parent has its size by now because its attributes are applied
    // before its children are built; under a 400 by 300 parent, "50%,100%" gives 200 by 300. The
    // root measures against the window.
    Size parentSize = parent ? parent->contentSize() : Director::instance().winSize();
    int z = 0;
    // The size first: percentages of children and the anchor refer to it.
    if (const std::string* size = e.find(CommonKey::Size)) {
        Size s;
        if (parseSize(*size, s, parentSize))
            node->setContentSize(s);
        else
            log("layout reader: %s: bad size \"%s\"", fileLabel.c_str(), size->c_str());
    }
    // Applies the attributes in document order. The name was classified at parse time, so only a
    // kind's own attributes still need text comparisons, inside the loader.
    for (const auto& [key, value, common] : e.attributes) {
        bool ok = true;
        switch (common) {
            // These are consumed elsewhere: size above, class when choosing the loader, bind and
            // id below, position-ref together with position, and callback-target when a callback
            // is resolved. The continue moves on to the next attribute.
            case CommonKey::Size:
            case CommonKey::Class:
            case CommonKey::Bind:
            case CommonKey::Id:
            case CommonKey::CallbackTarget:
            case CommonKey::PositionRef:
                continue;
            case CommonKey::Name:
                node->setName(value);
                break;
            case CommonKey::Tag: {
                int tag = 0;
                ok = parseInt(value, tag);
                if (ok) node->setTag(tag);
                break;
            }
            case CommonKey::Z:
                // Parsed here so that a bad number is logged. The order takes effect in the
                // parent's child loop, which reads the attribute again for addChild.
                ok = parseInt(value, z);
                break;
            case CommonKey::Position: {
                Vec2 p;
                // Percentages are resolved first and the reference point is applied to the result.
                // In a 400 by 300 parent, "10,20" becomes (390, 280) from top-right, (390, 20)
                // from bottom-right and (210, 170) from center.
                ok = parseVec2(value, p, parentSize);
                // Offsets measured inward from a corner (or the centre) of the parent.
                const std::string* refAttr = e.find(CommonKey::PositionRef);
                const std::string_view ref = refAttr ? std::string_view(*refAttr) : "bottom-left";
                const float w = parentSize.width, h = parentSize.height;
                if (ref == "top-left")
                    p = Vec2(p.x, h - p.y);
                else if (ref == "top-right")
                    p = Vec2(w - p.x, h - p.y);
                else if (ref == "bottom-right")
                    p = Vec2(w - p.x, p.y);
                else if (ref == "center")
                    p = Vec2(w / 2 + p.x, h / 2 + p.y);
                else if (ref != "bottom-left")
                    log("layout reader: %s: bad position-ref \"%.*s\"", fileLabel.c_str(),
                        static_cast<int>(ref.size()), ref.data());
                if (ok) node->setPosition(p);
                break;
            }
            case CommonKey::Anchor: {
                Vec2 a;
                ok = parseVec2(value, a);
                if (ok) node->setAnchorPoint(a);
                break;
            }
            case CommonKey::Scale: {
                auto parts = splitList(value);
                float sx = 1, sy = 1;
                // A single number serves both axes, so "2" means (2, 2), while "1,-1" flips
                // vertically. The setters run only after all parts have parsed, so "2,x" leaves
                // the scale untouched.
                ok = (parts.size() == 1 && parseFloat(parts[0], sx) && parseFloat(parts[0], sy)) ||
                     (parts.size() == 2 && parseFloat(parts[0], sx) && parseFloat(parts[1], sy));
                if (ok) {
                    node->setScaleX(sx);
                    node->setScaleY(sy);
                }
                break;
            }
            case CommonKey::Rotation: {
                float r = 0;
                ok = parseFloat(value, r);
                if (ok) node->setRotation(r);
                break;
            }
            case CommonKey::Visible: {
                bool v = true;
                ok = parseBool(value, v);
                if (ok) node->setVisible(v);
                break;
            }
            case CommonKey::IgnoreAnchor: {
                bool v = false;
                ok = parseBool(value, v);
                if (ok) node->ignoreAnchorPointForPosition(v);
                break;
            }
            case CommonKey::Opacity: {
                int o = 255;
                // Checked before the cast to eight bits, which would turn 300 into 44.
                ok = parseInt(value, o) && o >= 0 && o <= 255;
                // Opacity, color and cascade-opacity need an RgbaNode. On other nodes the
                // attribute is reported as a bad value even when the text itself is valid.
                auto* rgba = vtableCast<RgbaNode>(node);
                ok = ok && rgba;
                if (ok) rgba->setOpacity(static_cast<uint8_t>(o));
                break;
            }
            case CommonKey::Color: {
                Color3B c;
                auto* rgba = vtableCast<RgbaNode>(node);
                ok = parseColor(value, c) && rgba;
                if (ok) rgba->setColor(c);
                break;
            }
            case CommonKey::CascadeOpacity: {
                bool v = false;
                auto* rgba = vtableCast<RgbaNode>(node);
                ok = parseBool(value, v) && rgba;
                if (ok) rgba->setCascadeOpacityEnabled(v);
                break;
            }
            case CommonKey::None:
                // False means the loader did not take the attribute. Loaders also return false for
                // an unreadable boolean, so flip-x="yes" is logged as a missing attribute too.
                if (!loader->applyProperty(node, key, value, *this)) {
                    log("layout reader: %s: <%s> has no attribute %s", fileLabel.c_str(), e.kind.c_str(),
                        key.c_str());
                    continue;
                }
                break;
        }
        if (!ok)
            log("layout reader: %s: bad value \"%s\" for %s", fileLabel.c_str(), value.c_str(), key.c_str());
    }
    // The loader's last step on the node itself: the attributes are in place, but the node is not
    // bound yet and has no children from the file.
    loader->finishNode(node, *this);

    // Bind before the children (document order, depth first).
    const std::string* nameAttr = e.find(CommonKey::Name);
    if (nameAttr && !nameAttr->empty()) {
        const std::string& name = *nameAttr;
        // Later entries win: of two nodes with the same name, the one further on in the
        // depth-first walk stays in the map.
        byName_[name] = node;
        const std::string* bindAttr = e.find(CommonKey::Bind);
        const std::string bindKind = bindAttr ? *bindAttr : std::string("root");
        RefCounted* target = targetFor(bindKind);
        // With bind="none" the node is still entered in the name map but is not offered to a
        // binder.
        if (bindKind != "none") {
            bool handled = false;
            // The target gets the first chance to take the member, and the reader's binder is
            // asked only if the target did not handle it.
            if (auto* b = vtableCast<MemberBinder>(target)) handled = b->bindMember(target, name, node);
            if (!handled && binder_) handled = binder_->bindMember(target, name, node);
            if (!handled) log("layout reader: %s: member %s not bound", fileLabel.c_str(), name.c_str());
        }
    }
    // Ids share the map with names, so an id equal to another node's name replaces that entry. An
    // id alone does not bind a member.
    if (const std::string* id = e.find(CommonKey::Id)) byName_[*id] = node;

    for (const Element& child : e.children) {
        // Made current first so that a loader handling a special child can use the reader's
        // attribute helpers on it. If the loader takes the child, no node is built for it.
        current_ = &child;
        if (loader->readSpecialChild(node, child, *this)) continue;
        current_ = &e;
        // The child comes back complete, with its own children attached and its onLoaded already
        // called, before it is added here. Code in a child's onLoaded therefore runs while the
        // child has no parent yet.
        Node* c = build(child, node, fileLabel);
        if (!c) continue;
        int cz = 0;
        // Read from the element because build() returns just the node. A child without the
        // attribute is added at 0.
        if (const std::string* zs = child.find(CommonKey::Z)) parseInt(*zs, cz);
        Node* into = node;
        // Children of a scroll view go into its container, the part that scrolls. Their
        // percentages were still taken from the content size of the scroll view itself.
        if (auto* sv = vtableCast<ui::ScrollView>(node)) into = sv->container();
        into->addChild(c, cz);
    }
    // The loop may have ended on a special child, so this node's element is made current again for
    // the listener.
    current_ = &e;

    // A node that listens for itself is told at any depth, children before parents. The reader's
    // listener is a fallback for the root alone, used when the root is not a LoadListener.
    if (auto* l = vtableCast<LoadListener>(node))
        l->onLoaded(node, loader);
    else if (!parent && listener_)
        listener_->onLoaded(node, loader);

    current_ = savedElement;
    currentParent_ = savedParent;
    return node;
}

// ---- LoaderRegistry ----

namespace {
template <class L>
L* makeLoader() {
    return manage(new L());
}
}  // namespace

// Registers the built-in loaders under the kind they report themselves, so a loader becomes
// reachable by element name once it is in this list. If two report the same kind, the later one
// replaces the earlier.
LoaderRegistry* LoaderRegistry::createDefault() {
    auto* r = manage(new LoaderRegistry());
    for (NodeLoader* l : std::initializer_list<NodeLoader*>{
             makeLoader<NodeLoader>(), makeLoader<LayerLoader>(), makeLoader<ColorLayerLoader>(),
             makeLoader<SpriteLoader>(), makeLoader<NineSliceLoader>(), makeLoader<TextLabelLoader>(),
             makeLoader<BitmapLabelLoader>(), makeLoader<ButtonLoader>(), makeLoader<MenuLoader>(),
             makeLoader<MenuItemImageLoader>(), makeLoader<MenuItemLabelLoader>(),
             makeLoader<ProgressLoader>(), makeLoader<ScrollViewLoader>()})
        r->kinds_[l->kind()] = l;
    return r;
}

// Ignores a null loader or an empty name. Adding a name again replaces the loader registered
// before.
void LoaderRegistry::add(const std::string& className, NodeLoader* loader) {
    if (!loader || className.empty()) return;
    classes_[className] = loader;
}

// Searches the classes added by the game. They are kept apart from the built-in kinds, so a class
// called "sprite" does not change what a plain sprite element builds.
NodeLoader* LoaderRegistry::find(const std::string& className) const {
    auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : it->second.get();
}

NodeLoader* LoaderRegistry::builtIn(const std::string& kind) const {
    auto it = kinds_.find(kind);
    return it == kinds_.end() ? nullptr : it->second.get();
}

// ---- Built-in loaders ----

Node* NodeLoader::createNode(Node*, LayoutReader&) { return Node::create(); }

// Attributes common to all nodes are handled in build() and do not get here, so whatever arrives
// is unknown to a plain node.
bool NodeLoader::applyProperty(Node*, const std::string&, const std::string&, LayoutReader&) { return false; }

Node* LayerLoader::createNode(Node*, LayoutReader&) { return Layer::create(); }

// Starts fully transparent, so the layer shows nothing until it is given a colour and an opacity.
Node* ColorLayerLoader::createNode(Node*, LayoutReader&) { return ColorLayer::create(Color4B(0, 0, 0, 0)); }

bool ColorLayerLoader::applyProperty(Node*, const std::string&, const std::string&, LayoutReader&) {
    return false;
}

// A frame takes precedence over a file, and neither gives an empty sprite. A missing image returns
// null, which makes build() skip the element and its children.
Node* SpriteLoader::createNode(Node*, LayoutReader& reader) {
    if (const std::string* frame = reader.attribute("frame")) {
        Sprite* s = Sprite::createWithFrameName(*frame);
        if (!s)
            log("layout reader: %s: sprite frame %s not found", reader.fileLabel().c_str(), frame->c_str());
        return s;
    }
    if (const std::string* file = reader.attribute("file")) {
        Sprite* s = Sprite::create(*file);
        if (!s) log("layout reader: %s: image %s not found", reader.fileLabel().c_str(), file->c_str());
        return s;
    }
    return Sprite::create();
}

bool SpriteLoader::applyProperty(Node* node, const std::string& name, const std::string& value,
                                 LayoutReader&) {
    auto* s = vtableCast<Sprite>(node);
    // Already used by createNode. Returning true marks them as known, so build() does not log
    // them; the other loaders do the same with their creation attributes.
    if (name == "frame" || name == "file") return true;
    bool b = false;
    if (name == "flip-x" && s && LayoutReader::parseBool(value, b)) {
        s->setFlipX(b);
        return true;
    }
    if (name == "flip-y" && s && LayoutReader::parseBool(value, b)) {
        s->setFlipY(b);
        return true;
    }
    return false;
}

// The insets are read first because both create calls need them. The original-size attribute
// matters only without a frame.
Node* NineSliceLoader::createNode(Node*, LayoutReader& reader) {
    Rect insets;
    if (const std::string* in = reader.attribute("insets")) reader.parseRect(*in, insets);
    if (const std::string* frame = reader.attribute("frame"))
        return ui::NineSlice::createWithFrameName(*frame, insets);
    Size original(0, 0);
    if (const std::string* o = reader.attribute("original-size")) reader.parseSize(*o, original);
    return ui::NineSlice::createWithSize(original, insets);
}

bool NineSliceLoader::applyProperty(Node* node, const std::string& name, const std::string& value,
                                    LayoutReader& reader) {
    if (name == "frame" || name == "insets" || name == "original-size") return true;
    if (name == "preferred-size") {
        Size s;
        // A bad size is logged here with its value and the attribute still counts as handled,
        // which avoids a second message from build().
        if (!reader.parseSize(value, s))
            reader.logBadValue(name, value);
        else if (auto* n = vtableCast<ui::NineSlice>(node))
            n->setPreferredSize(s);
        return true;
    }
    return false;
}

// Text, font and size go into the create call, so applyProperty merely acknowledges those
// attributes.
Node* TextLabelLoader::createNode(Node*, LayoutReader& reader) {
    float size = 20.0f;
    parseFloat(reader.attributeOr("font-size", "20"), size);
    return TextLabel::create(reader.attributeOr("text", ""), reader.attributeOr("font", "main.ttf"), size);
}

bool TextLabelLoader::applyProperty(Node* node, const std::string& name, const std::string& value,
                                    LayoutReader& reader) {
    if (name == "text" || name == "font" || name == "font-size") return true;
    auto* label = vtableCast<TextLabel>(node);
    if (!label) return false;
    if (name == "dimensions") {
        Size s;
        if (reader.parseSize(value, s)) label->setDimensions(s);
        return true;
    }
    // Anything other than "right" or "center" means left, without a message. Vertical alignment
    // treats unknown words as top in the same way.
    if (name == "h-align") {
        label->setHorizontalAlignment(value == "right"    ? TextHAlignment::Right
                                      : value == "center" ? TextHAlignment::Center
                                                          : TextHAlignment::Left);
        return true;
    }
    if (name == "v-align") {
        label->setVerticalAlignment(value == "bottom"   ? TextVAlignment::Bottom
                                    : value == "center" ? TextVAlignment::Center
                                                        : TextVAlignment::Top);
        return true;
    }
    return false;
}

Node* BitmapLabelLoader::createNode(Node*, LayoutReader& reader) {
    return BitmapLabel::create(reader.attributeOr("text", ""), reader.attributeOr("fnt", ""));
}

bool BitmapLabelLoader::applyProperty(Node*, const std::string& name, const std::string&, LayoutReader&) {
    return name == "text" || name == "fnt";
}

// The button starts with a title and an empty background, since child elements are read only after
// the node exists. ButtonLoader::readSpecialChild puts the real backgrounds in later.
Node* ButtonLoader::createNode(Node*, LayoutReader& reader) {
    // The normal background comes from the first <background> child (or none: an empty slice).
    ui::NineSlice* bg = ui::NineSlice::createWithSize(Size(0, 0));
    float fontSize = 20.0f;
    parseFloat(reader.attributeOr("font-size", "20"), fontSize);
    TextLabel* title =
        TextLabel::create(reader.attributeOr("title", ""), reader.attributeOr("font", "main.ttf"), fontSize);
    return ui::Button::create(title, bg);
}

bool ButtonLoader::applyProperty(Node* node, const std::string& name, const std::string& value,
                                 LayoutReader& reader) {
    auto* b = vtableCast<ui::Button>(node);
    if (!b) return false;
    if (name == "title" || name == "font" || name == "font-size") return true;
    bool flag = false;
    for (const auto& ev : kControlEvents) {
        // Compares text, not pointers, because name is a std::string.
        if (name == ev.attribute) {
            // Counts as handled even if the callback is not found, as the resolver lookup has
            // logged that already.
            reader.bindControlEvent(b, ev.event, value);
            return true;
        }
    }
    if (name == "title-color") {
        Color3B c;
        if (reader.parseColor(value, c))
            b->setTitleColorForState(c, ui::ControlState::Normal);
        else
            reader.logBadValue(name, value);
        return true;
    }
    if (name == "preferred-size") {
        Size s;
        if (reader.parseSize(value, s))
            b->setPreferredSize(s);
        else
            reader.logBadValue(name, value);
        return true;
    }
    // An unreadable boolean falls through to the final return false, here and in the other flags
    // below.
    if (name == "adjust-background" && LayoutReader::parseBool(value, flag)) {
        b->setAdjustBackgroundImage(flag);
        return true;
    }
    if (name == "zoom" && LayoutReader::parseBool(value, flag)) {
        b->setZoomOnTouchDown(flag);
        return true;
    }
    if (name == "enabled" && LayoutReader::parseBool(value, flag)) {
        b->setEnabled(flag);
        return true;
    }
    if (name == "touch-priority") {
        int p = 0;
        if (parseInt(value, p))
            b->setTouchPriority(p);
        else
            reader.logBadValue(name, value);
        return true;
    }
    return false;
}

// Returns true for a background element even when it cannot be used. Otherwise build() would try
// to create a node from it and log an unknown kind as well.
bool ButtonLoader::readSpecialChild(Node* node, const Element& child, LayoutReader& reader) {
    if (child.kind != "background") return false;
    auto* b = vtableCast<ui::Button>(node);
    if (!b) return true;
    std::string state = child.get("state", "normal");
    // Unknown states count as normal, the same as a missing state attribute.
    ui::ControlState s = state == "highlighted" ? ui::ControlState::Highlighted
                         : state == "disabled"  ? ui::ControlState::Disabled
                         : state == "selected"  ? ui::ControlState::Selected
                                                : ui::ControlState::Normal;
    Rect insets;
    if (const std::string* in = child.find("insets")) reader.parseRect(*in, insets);
    ui::NineSlice* bg = ui::NineSlice::createWithFrameName(child.get("frame"), insets);
    if (!bg) {
        log("layout reader: %s: button background %s not found", reader.fileLabel().c_str(),
            child.get("frame").c_str());
        return true;
    }
    // Taken before the new background is set, so the test below judges the size the button had on
    // its own.
    Size before = b->preferredSize();
    b->setBackgroundForState(bg, s);
    // The normal background gives its size to a button that has none: with a 120 by 48 slice, a
    // button at 0 by 0 becomes 120 by 48. An explicit preferred-size of "200,60" stays, because
    // attributes are applied before children. Backgrounds for other states never resize the
    // button.
    if (s == ui::ControlState::Normal && (before.width <= 0 || before.height <= 0))
        b->setPreferredSize(bg->originalSize());
    return true;
}

Node* MenuLoader::createNode(Node*, LayoutReader&) {
    ui::Menu* m = ui::Menu::create();
    if (m) {
        // Menus in layouts are placed like plain nodes.
        m->setContentSize(Size(0, 0));
        // Only starting values: build() applies the element's size and position attributes after
        // createNode and so overrides them.
        m->setPosition(Vec2(0, 0));
    }
    return m;
}

bool MenuLoader::applyProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader& reader) {
    auto* m = vtableCast<ui::Menu>(node);
    if (!m) return false;
    if (name == "touch-priority") {
        int p = 0;
        if (parseInt(value, p))
            m->setTouchPriority(p);
        else
            reader.logBadValue(name, value);
        return true;
    }
    bool flag = false;
    if (name == "swallow" && LayoutReader::parseBool(value, flag)) {
        m->setSwallowsTouches(flag);
        return true;
    }
    if (name == "enabled" && LayoutReader::parseBool(value, flag)) {
        m->setEnabled(flag);
        return true;
    }
    return false;
}

// The callback has to be resolved here because create takes it. Without on-activate the item gets
// an empty callback.
Node* MenuItemImageLoader::createNode(Node*, LayoutReader& reader) {
    MenuCallback cb;
    if (const std::string* on = reader.attribute("on-activate"))
        cb = reader.resolveMenu(*on, reader.attributeOr("callback-target", "root"));
    return ui::MenuItemImage::create(reader.attributeOr("normal", ""), reader.attributeOr("selected", ""),
                                     reader.attributeOr("disabled", ""), std::move(cb));
}

bool MenuItemImageLoader::applyProperty(Node* node, const std::string& name, const std::string& value,
                                        LayoutReader&) {
    if (name == "normal" || name == "selected" || name == "disabled" || name == "on-activate") return true;
    bool flag = false;
    if (name == "enabled" && LayoutReader::parseBool(value, flag)) {
        if (auto* item = vtableCast<ui::MenuItem>(node)) item->setEnabled(flag);
        return true;
    }
    return false;
}

// Builds the label first and hands it to the item together with the callback, which is resolved as
// for image items.
Node* MenuItemLabelLoader::createNode(Node*, LayoutReader& reader) {
    MenuCallback cb;
    if (const std::string* on = reader.attribute("on-activate"))
        cb = reader.resolveMenu(*on, reader.attributeOr("callback-target", "root"));
    float size = 20.0f;
    parseFloat(reader.attributeOr("font-size", "20"), size);
    TextLabel* label =
        TextLabel::create(reader.attributeOr("text", ""), reader.attributeOr("font", "main.ttf"), size);
    return ui::MenuItemLabel::create(label, std::move(cb));
}

bool MenuItemLabelLoader::applyProperty(Node* node, const std::string& name, const std::string& value,
                                        LayoutReader&) {
    if (name == "text" || name == "font" || name == "font-size" || name == "on-activate") return true;
    bool flag = false;
    if (name == "enabled" && LayoutReader::parseBool(value, flag)) {
        if (auto* item = vtableCast<ui::MenuItem>(node)) item->setEnabled(flag);
        return true;
    }
    return false;
}

// A progress node is drawn from a sprite frame, so without a usable frame it returns null and
// build() leaves the element out.
Node* ProgressLoader::createNode(Node*, LayoutReader& reader) {
    Sprite* sprite = nullptr;
    if (const std::string* frame = reader.attribute("frame")) sprite = Sprite::createWithFrameName(*frame);
    if (!sprite) {
        log("layout reader: %s: progress without a sprite frame", reader.fileLabel().c_str());
        return nullptr;
    }
    ProgressNode* p = ProgressNode::create(sprite);
    // Any type other than "radial" gives a bar.
    if (p)
        p->setType(reader.attributeOr("type", "bar") == "radial" ? ProgressNode::Type::Radial
                                                                 : ProgressNode::Type::Bar);
    return p;
}

bool ProgressLoader::applyProperty(Node* node, const std::string& name, const std::string& value,
                                   LayoutReader& reader) {
    auto* p = vtableCast<ProgressNode>(node);
    if (!p) return false;
    if (name == "frame" || name == "type") return true;
    Vec2 v;
    if (name == "midpoint") {
        if (reader.parseVec2(value, v))
            p->setMidpoint(v);
        else
            reader.logBadValue(name, value);
        return true;
    }
    if (name == "change-rate") {
        if (reader.parseVec2(value, v))
            p->setBarChangeRate(v);
        else
            reader.logBadValue(name, value);
        return true;
    }
    // A plain number is expected: "50" is accepted, while "50%" is logged as a bad value because
    // the parse is strict.
    if (name == "percentage") {
        float f = 0;
        if (parseFloat(value, f))
            p->setPercentage(f);
        else
            reader.logBadValue(name, value);
        return true;
    }
    return false;
}

// The view size is needed at creation, before the node has a parent, so the base for percentages
// comes from the reader's current parent. It follows the rule of the size attribute: in a 640 by
// 960 parent, "100%,50%" gives 640 by 480, and a root uses the window.
Node* ScrollViewLoader::createNode(Node*, LayoutReader& reader) {
    Size view(0, 0);
    if (const std::string* v = reader.attribute("view-size"))
        reader.parseSize(
            *v, view,
            reader.currentParent() ? reader.currentParent()->contentSize() : Director::instance().winSize());
    return ui::ScrollView::create(view);
}

bool ScrollViewLoader::applyProperty(Node* node, const std::string& name, const std::string& value,
                                     LayoutReader& reader) {
    auto* sv = vtableCast<ui::ScrollView>(node);
    if (!sv) return false;
    if (name == "view-size") return true;
    bool flag = false;
    // Unrecognised words allow scrolling both ways, without a message.
    if (name == "direction") {
        sv->setDirection(value == "horizontal" ? ui::ScrollDirection::Horizontal
                         : value == "vertical" ? ui::ScrollDirection::Vertical
                         : value == "none"     ? ui::ScrollDirection::None
                                               : ui::ScrollDirection::Both);
        return true;
    }
    if (name == "bounce" && LayoutReader::parseBool(value, flag)) {
        sv->setBounceable(flag);
        return true;
    }
    if (name == "clip" && LayoutReader::parseBool(value, flag)) {
        sv->setClippingToBounds(flag);
        return true;
    }
    if (name == "touch-enabled" && LayoutReader::parseBool(value, flag)) {
        sv->setTouchEnabled(flag);
        return true;
    }
    if (name == "touch-priority") {
        int p = 0;
        if (parseInt(value, p))
            sv->setTouchPriority(p);
        else
            reader.logBadValue(name, value);
        return true;
    }
    return false;
}

}  // namespace engine::layout
