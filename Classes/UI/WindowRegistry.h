// The windows of the game by layout name: how each is opened and what its binding table holds.
// A window reads its layout through readWindow, which registers its loader under its class name;
// the window test opens every entry and fails for a layout file that no entry names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/layout.h"

namespace Game {

enum class WindowKind {
    Window,  // a dialog or layer: members bound, callbacks resolved
    Effect,  // an effect or animation layout: its timelines are checked as well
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

const std::vector<WindowEntry>& windowRegistry();
const WindowEntry* findWindow(std::string_view name);

// Reads the layout of a registered window: null (logged) when the name is not registered or
// the file yields nothing.
engine::Node* readWindow(std::string_view name);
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

}  // namespace Game
