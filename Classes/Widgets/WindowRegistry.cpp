/*
 * Keeps the list of window entries and reads layouts through it. Registrations append to one
 * vector; readWindow finds the entry for a name, settles the loader and passes both to
 * readLayoutWith, which makes a new reader for the file. An installed probe is shared by later
 * reads and collects the names they report to it.
 */
#include "Widgets/WindowRegistry.h"

#include <string>
#include <utility>

#include "engine/log.h"

namespace Game {

namespace {

WindowProbe* s_probe = nullptr;

// Filled by the registrations before main, so held where the first of them finds it built.
std::vector<WindowEntry>& entries() {
    static std::vector<WindowEntry> all;
    return all;
}

}  // namespace

const std::vector<WindowEntry>& windowRegistry() { return entries(); }

void registerWindow(WindowEntry entry) { entries().push_back(std::move(entry)); }

// A linear search in which the first entry of a name wins. The pointer leads into the vector, so a
// later registerWindow may invalidate it.
const WindowEntry* findWindow(std::string_view name) {
    for (const WindowEntry& e : windowRegistry())
        if (name == e.name) return &e;
    return nullptr;
}

engine::Node* readWindow(std::string_view name, engine::layout::NodeLoader* loader) {
    // Cuts at the last dot only: "A.ccbi" becomes "A", and a name without a dot stays whole.
    if (size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    const WindowEntry* entry = findWindow(name);
    if (!entry) {
        engine::log("readWindow: no layout window %.*s is registered", static_cast<int>(name.size()),
                    name.data());
        return nullptr;
    }
    // A loader passed in wins; the entry's own is made only when none was given.
    if (!loader && entry->loader) loader = entry->loader();
    return readLayoutWith(entry->name, entry->className, loader);
}

engine::Node* readLayoutWith(std::string_view file, const char* className, engine::layout::NodeLoader* loader,
                             engine::RefCounted* owner) {
    auto* registry = engine::layout::LoaderRegistry::createDefault();
    if (className && loader) registry->add(className, loader);
    engine::layout::LayoutReader reader(registry);
    if (s_probe) {
        reader.setMemberBinder(s_probe);
        reader.setResolver(s_probe);
    }
    return reader.read(std::string(file), owner);
}

bool WindowProbe::bindMember(engine::RefCounted*, std::string_view name, engine::Node*) {
    unboundMembers.emplace_back(name);
    return true;
}

engine::layout::ControlCallback WindowProbe::resolveControl(engine::RefCounted*, std::string_view name) {
    unresolvedCallbacks.emplace_back(name);
    return {};
}

engine::layout::MenuCallback WindowProbe::resolveMenu(engine::RefCounted*, std::string_view name) {
    unresolvedCallbacks.emplace_back(name);
    return {};
}

engine::layout::CallCallback WindowProbe::resolveCall(engine::RefCounted*, std::string_view name) {
    unresolvedCallbacks.emplace_back(name);
    return {};
}

// Only the pointer is kept, so the probe must stay alive until it is replaced or cleared with
// null.
void setWindowProbe(WindowProbe* probe) { s_probe = probe; }

WindowProbe* windowProbe() { return s_probe; }

}  // namespace Game
