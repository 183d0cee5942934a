// The windows and effects of the game by layout name: how each is opened and what its binding
// table holds. Every window registers itself with one line in its own .cpp, inside namespace Game:
//
//   REGISTER_WINDOW(UISetNameLayer, "SetNameLayer", &UISetNameLayer::initSetingLayer)
//   REGISTER_EFFECT(MagicProjectileEffectSprite, "SpellForeWorkEffect", openWork,
//                   MagicProjectileEffectSprite::kTimeline)
//
// The class names the layout's root class (its kClassName when it has one), its loader (the
// engine's loader of its base making the class; `static W* createFromLayout()` when W::create()
// is not how its root is made) and, with `static const Bindings<W>& bindings()`, the members
// the window test checks. A class that is no node (a built-in root) registers no loader. The
// third argument opens the window as the game does: a function or a captureless lambda.
// Effects name the timelines the window test runs to their end.
//
// A window reads its layout through readWindow; the window test opens every entry and fails for
// a layout file that no entry names.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/layout/layout.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace Game {

enum class WindowKind {
    Window,  // a dialog or layer: members bound, callbacks resolved
    Effect,  // an effect or animation layout: its timelines are checked as well
    Code,    // a window built in code: no layout file, opened and checked like the others
};

struct WindowEntry {
    const char* name;  // the layout's base name ("SetNameLayer" for layouts/SetNameLayer.layout)
    WindowKind kind;
    const char* className;                    // the root's class in the layout; null for a built-in kind
    engine::layout::NodeLoader* (*loader)();  // the class's loader; null with className
    // Opens the window the way the game does (texts, touch, priorities); null when it cannot.
    engine::Node* (*open)();
    // The binding table's members still null on an opened window (all bound: empty).
    std::vector<std::string> (*unbound)(engine::Node* window);
    std::vector<const char*> timelines;  // Effect: the timelines the layout must hold
};

// Every registered entry (in no particular order).
const std::vector<WindowEntry>& windowRegistry();
const WindowEntry* findWindow(std::string_view name);
// Adds an entry; the registration lines call it before main.
void registerWindow(WindowEntry entry);

// Reads the layout of a registered window (the name may carry the file's extension, as the
// effect files' ".ccbi" does): null (logged) when the name is not registered or the file yields
// nothing. `loader`, when given, makes the entry's class instead of its own loader (a subclass).
engine::Node* readWindow(std::string_view name, engine::layout::NodeLoader* loader = nullptr);
// Reads a layout file with `loader` registered under `className` (none: null) in a fresh loader
// library, `owner` being the file's owner; the probe hears what the window leaves unhandled.
engine::Node* readLayoutWith(std::string_view file, const char* className, engine::layout::NodeLoader* loader,
                             engine::RefCounted* owner = nullptr);

// Hears every member and callback name that a window read through readWindow left unhandled
// (the window test installs one; null: none).
struct WindowProbe : engine::layout::MemberBinder, engine::layout::CallbackResolver {
    std::vector<std::string> unboundMembers, unresolvedCallbacks;
    bool bindMember(engine::RefCounted*, std::string_view name, engine::Node*) override;
    engine::layout::ControlCallback resolveControl(engine::RefCounted*, std::string_view name) override;
    engine::layout::MenuCallback resolveMenu(engine::RefCounted*, std::string_view name) override;
    engine::layout::CallCallback resolveCall(engine::RefCounted*, std::string_view name) override;
};
void setWindowProbe(WindowProbe* probe);
// The probe installed (null: none), for windows that read their layouts with a library of their own.
WindowProbe* windowProbe();

// The engine's loader for the base of W, the one a layout describes W's root with.
template <class W>
using WindowLoaderBase = std::conditional_t<
    std::is_base_of_v<engine::ColorLayer, W>, engine::layout::ColorLayerLoader,
    std::conditional_t<std::is_base_of_v<engine::Layer, W>, engine::layout::LayerLoader,
                       std::conditional_t<std::is_base_of_v<engine::Sprite, W>, engine::layout::SpriteLoader,
                                          engine::layout::NodeLoader>>>;

// The layout reader's loader of window class W.
template <class W>
class WindowLoader : public WindowLoaderBase<W> {
public:
    static WindowLoader* loader() { return engine::manage(new WindowLoader()); }
    engine::Node* createNode(engine::Node*, engine::layout::LayoutReader&) override {
        if constexpr (requires { W::createFromLayout(); })
            return W::createFromLayout();
        else
            return W::create();
    }
};

// The entry of class W, its loader and unbound list derived from the class.
template <class W>
WindowEntry windowEntryOf(const char* className, const char* name, WindowKind kind, engine::Node* (*open)(),
                          std::initializer_list<const char*> timelines = {}) {
    WindowEntry e{name,     kind, nullptr,
                  nullptr,  open, [](engine::Node*) { return std::vector<std::string>{}; },
                  timelines};
    if constexpr (std::is_base_of_v<engine::Node, W>) {
        if constexpr (requires { W::kClassName; })
            e.className = W::kClassName;
        else
            e.className = className;
        e.loader = [] { return static_cast<engine::layout::NodeLoader*>(WindowLoader<W>::loader()); };
    }
    if constexpr (requires(const W& w) { W::bindings().unbound(w); }) {
        e.unbound = [](engine::Node* node) {
            auto* w = dynamic_cast<W*>(node);
            if (!w) return std::vector<std::string>{"<not a window of its class>"};
            return W::bindings().unbound(*w);
        };
    }
    return e;
}

// One registration, made by the macros below.
struct WindowRegistration {
    explicit WindowRegistration(WindowEntry entry) { registerWindow(std::move(entry)); }
};

}  // namespace Game

#define VILLAGE_WINDOW_JOIN2(a, b) a##b
#define VILLAGE_WINDOW_JOIN(a, b) VILLAGE_WINDOW_JOIN2(a, b)
#define VILLAGE_WINDOW_REGISTRATION(W, NAME, KIND, OPEN, ...)                                       \
    static const ::Game::WindowRegistration VILLAGE_WINDOW_JOIN(windowRegistration_,                \
                                                                __LINE__)(::Game::windowEntryOf<W>( \
        #W, NAME, KIND, +[]() -> ::engine::Node* { return std::invoke(OPEN); }, {__VA_ARGS__}));

// Registers window class W under its layout's base name, opened by OPEN.
#define REGISTER_WINDOW(W, NAME, OPEN) VILLAGE_WINDOW_REGISTRATION(W, NAME, ::Game::WindowKind::Window, OPEN)
// Registers window class W, built in code without a layout, under NAME, opened by OPEN.
#define REGISTER_CODE_WINDOW(W, NAME, OPEN) \
    VILLAGE_WINDOW_REGISTRATION(W, NAME, ::Game::WindowKind::Code, OPEN)
// Registers an effect layout whose root is of class W, opened by OPEN, with the timelines it holds.
#define REGISTER_EFFECT(W, NAME, OPEN, ...) \
    VILLAGE_WINDOW_REGISTRATION(W, NAME, ::Game::WindowKind::Effect, OPEN, __VA_ARGS__)
