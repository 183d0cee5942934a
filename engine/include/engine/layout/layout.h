// The layout reader: builds a node tree from a layout file (our XML format, see
// engine/README.md), binds named nodes to members of the window, resolves callbacks by name,
// tells loaded listeners when a node's subtree is complete and attaches the file's timelines.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/ui/control.h"
#include "engine/ui/menu.h"

namespace engine::layout {

namespace detail {
struct Element;
struct Document;
struct Timeline;
}  // namespace detail

class LayoutReader;
class NodeLoader;

using ControlCallback = ui::ControlCallback;
using MenuCallback = ui::MenuCallback;
using CallCallback = std::function<void(Node* node)>;

// Implemented by windows (or given to the reader): one call per named node, with the target
// being the root (or the owner given to read) as the file asks. Return true when handled.
class MemberBinder {
public:
    virtual ~MemberBinder() = default;
    virtual bool bindMember(RefCounted* target, std::string_view name, Node* node) = 0;
};

class CallbackResolver {
public:
    virtual ~CallbackResolver() = default;
    virtual ControlCallback resolveControl(RefCounted* /*target*/, std::string_view /*name*/) { return {}; }
    virtual MenuCallback resolveMenu(RefCounted* /*target*/, std::string_view /*name*/) { return {}; }
    virtual CallCallback resolveCall(RefCounted* /*target*/, std::string_view /*name*/) { return {}; }
};

class LoadListener {
public:
    virtual ~LoadListener() = default;
    // The node and all its children are built, bound and added.
    virtual void onLoaded(Node* node, NodeLoader* loader) = 0;
};

// Casts a bound node to a member's kind, keeps a counted reference and releases the previous
// one. A wrong kind logs the failed check at the caller's place and stores null. True when
// the member now holds the node.
template <class T>
bool bindAs(RefPtr<T>& member, Node* node, const char* file, const char* function, int line) {
    T* typed = dynamic_cast<T*>(node);
    if (!typed) {
        failedCheck(file, function, line);
        member.reset();
        return false;
    }
    member.reset(typed);
    return true;
}
#define LAYOUT_BIND(member, node) ::engine::layout::bindAs(member, node, __FILE__, __func__, __LINE__)

// Makes the node of one element kind and applies the kind's attributes. Subclass one of the
// built-in loaders and override createNode to build a custom class ("the window's create()").
class NodeLoader : public RefCounted {
public:
    // The element name this loader builds ("node", "sprite", "button" ...).
    virtual std::string kind() const { return "node"; }
    virtual Node* createNode(Node* parent, LayoutReader& reader);
    // Applies one attribute; false when it is not one of this kind's attributes.
    virtual bool applyProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader& reader);
    // Called once all attributes are applied, before the children are read.
    virtual void finishNode(Node* /*node*/, LayoutReader& /*reader*/) {}
    // A child element that is part of this node's description rather than a node of its own
    // (a button's <background>); true when consumed.
    virtual bool readSpecialChild(Node* /*node*/, const detail::Element& /*child*/,
                                  LayoutReader& /*reader*/) {
        return false;
    }
};

class LayerLoader : public NodeLoader {
public:
    std::string kind() const override { return "layer"; }
    Node* createNode(Node* parent, LayoutReader& reader) override;
};

class ColorLayerLoader : public LayerLoader {
public:
    std::string kind() const override { return "color-layer"; }
    Node* createNode(Node* parent, LayoutReader& reader) override;
    bool applyProperty(Node* node, const std::string& name, const std::string& value,
                       LayoutReader& reader) override;
};

class SpriteLoader : public NodeLoader {
public:
    std::string kind() const override { return "sprite"; }
    Node* createNode(Node* parent, LayoutReader& reader) override;
    bool applyProperty(Node* node, const std::string& name, const std::string& value,
                       LayoutReader& reader) override;
};

class NineSliceLoader : public NodeLoader {
public:
    std::string kind() const override { return "nine-slice"; }
    Node* createNode(Node* parent, LayoutReader& reader) override;
    bool applyProperty(Node* node, const std::string& name, const std::string& value,
                       LayoutReader& reader) override;
};

class TextLabelLoader : public NodeLoader {
public:
    std::string kind() const override { return "text-label"; }
    Node* createNode(Node* parent, LayoutReader& reader) override;
    bool applyProperty(Node* node, const std::string& name, const std::string& value,
                       LayoutReader& reader) override;
};

class BitmapLabelLoader : public NodeLoader {
public:
    std::string kind() const override { return "bitmap-label"; }
    Node* createNode(Node* parent, LayoutReader& reader) override;
    bool applyProperty(Node* node, const std::string& name, const std::string& value,
                       LayoutReader& reader) override;
};

class ButtonLoader : public NodeLoader {
public:
    std::string kind() const override { return "button"; }
    Node* createNode(Node* parent, LayoutReader& reader) override;
    bool applyProperty(Node* node, const std::string& name, const std::string& value,
                       LayoutReader& reader) override;
    bool readSpecialChild(Node* node, const detail::Element& child, LayoutReader& reader) override;
};

class MenuLoader : public LayerLoader {
public:
    std::string kind() const override { return "menu"; }
    Node* createNode(Node* parent, LayoutReader& reader) override;
    bool applyProperty(Node* node, const std::string& name, const std::string& value,
                       LayoutReader& reader) override;
};

class MenuItemImageLoader : public NodeLoader {
public:
    std::string kind() const override { return "menu-item-image"; }
    Node* createNode(Node* parent, LayoutReader& reader) override;
    bool applyProperty(Node* node, const std::string& name, const std::string& value,
                       LayoutReader& reader) override;
};

class MenuItemLabelLoader : public NodeLoader {
public:
    std::string kind() const override { return "menu-item-label"; }
    Node* createNode(Node* parent, LayoutReader& reader) override;
    bool applyProperty(Node* node, const std::string& name, const std::string& value,
                       LayoutReader& reader) override;
};

// A bar or radial progress over a sprite frame.
class ProgressLoader : public NodeLoader {
public:
    std::string kind() const override { return "progress"; }
    Node* createNode(Node* parent, LayoutReader& reader) override;
    bool applyProperty(Node* node, const std::string& name, const std::string& value,
                       LayoutReader& reader) override;
};

class ScrollViewLoader : public LayerLoader {
public:
    std::string kind() const override { return "scroll-view"; }
    Node* createNode(Node* parent, LayoutReader& reader) override;
    bool applyProperty(Node* node, const std::string& name, const std::string& value,
                       LayoutReader& reader) override;
};

// Loaders by element kind (the built-ins) and by class name (custom classes).
class LoaderRegistry : public RefCounted {
public:
    // A fresh, engine-managed registry holding the built-in loaders.
    static LoaderRegistry* createDefault();
    void add(const std::string& className, NodeLoader* loader);
    NodeLoader* find(const std::string& className) const;
    NodeLoader* builtIn(const std::string& kind) const;

private:
    std::map<std::string, RefPtr<NodeLoader>> classes_;
    std::map<std::string, RefPtr<NodeLoader>> kinds_;
};

class TimelinePlayer;

class LayoutReader {
public:
    explicit LayoutReader(LoaderRegistry* registry);
    ~LayoutReader();
    LayoutReader(const LayoutReader&) = delete;
    LayoutReader& operator=(const LayoutReader&) = delete;

    // Used when the target implements none of the interfaces or leaves the name unhandled.
    void setMemberBinder(MemberBinder* binder) { binder_ = binder; }
    void setResolver(CallbackResolver* resolver) { resolver_ = resolver; }
    void setLoadListener(LoadListener* listener) { listener_ = listener; }

    // Reads "X.ccbi", "X.layout" or the bare base name "X" from "layouts/X.layout" through the
    // file utilities. The root comes back engine-managed, or null (logged) for a missing or
    // malformed file or an unknown root kind.
    Node* read(const std::string& fileName, RefCounted* owner = nullptr);
    // The same from text (tests, tools).
    Node* readFromText(const std::string& text, RefCounted* owner = nullptr,
                       const std::string& label = "<text>");

    // "X.ccbi" -> "layouts/X.layout".
    static std::string resourcePathFor(const std::string& fileName);

    // Multiplies components written with a trailing "s" (set to 2.0 at start of game).
    static void setResolutionScale(float scale);
    static float resolutionScale();

    // Attribute helpers for loaders: points, "50%" of the parent's size, "12s" scaled.
    bool parseVec2(const std::string& value, Vec2& out, Size relativeTo = Size()) const;
    bool parseSize(const std::string& value, Size& out, Size relativeTo = Size()) const;
    bool parseRect(const std::string& value, Rect& out) const;
    bool parseColor(const std::string& value, Color3B& out) const;
    static bool parseBool(const std::string& value, bool& out);
    // The log line of an attribute whose value does not parse (the attribute is left unset).
    void logBadValue(const std::string& key, const std::string& value) const;
    Node* currentParent() const { return currentParent_; }
    // An attribute of the element being built (loaders read their construction arguments).
    const std::string* attribute(std::string_view name) const;
    std::string attributeOr(std::string_view name, std::string_view fallback) const;
    const std::string& fileLabel() const { return fileLabel_; }
    RefCounted* owner() const { return owner_; }
    Node* root() const { return root_; }
    // Control and menu callbacks of an element, resolved against the root or the owner.
    ControlCallback resolveControl(const std::string& name, const std::string& targetKind);
    MenuCallback resolveMenu(const std::string& name, const std::string& targetKind);
    void bindControlEvent(ui::Control* control, ui::ControlEvent event, const std::string& callbackName);

private:
    // The nodes of a parsed file (read's cached document or readFromText's own).
    Node* buildDocument(const detail::Document& doc, RefCounted* owner, const std::string& label);
    Node* build(const detail::Element& e, Node* parent, const std::string& fileLabel);
    RefCounted* targetFor(const std::string& kind) const;
    void attachTimelines(const detail::Document& doc, Node* root);

    RefPtr<LoaderRegistry> registry_;
    MemberBinder* binder_ = nullptr;
    CallbackResolver* resolver_ = nullptr;
    LoadListener* listener_ = nullptr;
    RefCounted* owner_ = nullptr;
    Node* root_ = nullptr;
    Node* currentParent_ = nullptr;
    std::string currentBindTarget_;
    std::map<std::string, Node*> byName_;
    const detail::Element* current_ = nullptr;
    std::string fileLabel_;
    bool failed_ = false;
};

// The named timelines of a layout, attached to its root by the reader.
class TimelinePlayer : public RefCounted {
public:
    using Completion = std::function<void(const std::string& name)>;

    // Starts the named timeline (replacing the running one); false when there is none.
    bool run(const std::string& name, float tween = 0.0f);
    void stop();
    const std::string& running() const { return running_; }
    const std::string& lastCompleted() const { return lastCompleted_; }
    std::vector<std::string> names() const;
    bool has(const std::string& name) const;
    float duration(const std::string& name) const;
    void setCompletion(Completion fn) { completion_ = std::move(fn); }
    Node* root() const { return root_; }

    // Driven by the timeline's action on the root.
    void advanceTo(float seconds);
    void finish();

    struct Impl;
    ~TimelinePlayer() override;

private:
    friend class LayoutReader;
    TimelinePlayer();
    std::unique_ptr<Impl> impl_;
    Node* root_ = nullptr;  // the player lives as long as the root (the root holds it)
    std::string running_;
    std::string lastCompleted_;
    Completion completion_;
    float time_ = 0.0f;
};

// The timeline player the reader attached to a root; null when the node has none.
TimelinePlayer* timelines(Node* root);

}  // namespace engine::layout
