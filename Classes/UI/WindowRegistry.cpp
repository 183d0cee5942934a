/*
 * Holds the table of layout windows and effects and reads a layout by its name. The table is built
 * on first use from eight entries written out by hand and twenty spell layouts generated from type
 * and level. readWindow looks up the entry, adds its class loader to a default loader registry and
 * reads the layout, without running the entry's own opener. When a WindowProbe is set, the reader
 * also gets it as binder and resolver, and the probe collects the names passed to it.
 */
#include "UI/WindowRegistry.h"

#include <array>
#include <string>
#include <utility>

#include "GameObject/MagicProjectileEffectSprite.h"
#include "GameObject/Projectile/SpellProjectileSprites.h"
#include "UI/MaskLayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/MessageBox/UIEditDialogueBoxLayer.h"
#include "UI/MessageBox/UISetNameLayer.h"
#include "UI/Transition/UITransitionLayer.h"
#include "Widgets/CursorTextInput.h"
#include "engine/log.h"

namespace Game {

namespace {

// Not owned: the probe has to stay alive until setWindowProbe replaces it or sets null, since
// every readWindow in between uses it.
WindowProbe* s_probe = nullptr;

// The unbound members of a window of class W (a node of another class: every member).
template <class W>
std::vector<std::string> unboundOf(engine::Node* node) {
    // A null node fails the cast as well, so a window that could not be opened is reported by the
    // same marker and not as an empty, successful list.
    auto* w = dynamic_cast<W*>(node);
    if (!w) return {"<not a window of its class>"};
    return W::bindings().unbound(*w);
}

// For entries whose node has no binding table to check; the empty list reads as nothing missing.
std::vector<std::string> nothingToBind(engine::Node*) { return {}; }

// The spells' area layouts, one per spell type and level of the spell table (levels 1 to 5).
constexpr int kSpellTypes = 4, kSpellLevels = 5, kSpellLayouts = kSpellTypes * kSpellLevels;

// Index 7 gives type 7 / 5 + 1 = 2 and level 7 % 5 + 1 = 3, so the five levels of a type lie side
// by side. The extension is cut off because entries are looked up without it. The array is static
// because addSpellLayouts passes on c_str() pointers into these strings, which must stay valid.
const std::array<std::string, kSpellLayouts>& spellLayoutNames() {
    static const std::array<std::string, kSpellLayouts> names = [] {
        std::array<std::string, kSpellLayouts> n;
        for (int i = 0; i < kSpellLayouts; ++i) {
            std::string file = MagicProjectileSprite::layoutFileOf(
                static_cast<ProjectileType>(i / kSpellLevels + 1), i % kSpellLevels + 1);
            n[i] = file.substr(0, file.rfind('.'));
        }
        return n;
    }();
    return names;
}

// The index is a template argument, so each layout gets a plain function that takes no arguments
// and captures nothing. The extension cut off in spellLayoutNames is put back here.
template <size_t I>
engine::Node* openSpellLayout() {
    return MagicProjectileEffectSprite::initWithSpellEffectName(spellLayoutNames()[I] + ".ccbi");
}

// The fold over the comma operator runs from left to right, so the entries are appended in index
// order, 0 to 19.
template <size_t... I>
void addSpellLayouts(std::vector<WindowEntry>& entries, std::index_sequence<I...>) {
    (entries.push_back({spellLayoutNames()[I].c_str(),
                        WindowKind::Effect,
                        MagicProjectileEffectSprite::kClassName,
                        [] {
                            // The cast makes the lambda return the base pointer, so the entries'
                            // loader functions share one return type whatever loader class they
                            // use.
                            return static_cast<engine::layout::NodeLoader*>(
                                MagicProjectileEffectSpriteLoader::loader());
                        },
                        openSpellLayout<I>,
                        nothingToBind,
                        {MagicProjectileEffectSprite::kTimeline}}),
     ...);
}

}  // namespace

// The static vector is const and never grows after this, so the entry pointers that findWindow
// gives out stay valid. A new window needs its name, kind, class, loader, opener, binding check
// and timeline list, in that order.
const std::vector<WindowEntry>& windowRegistry() {
    static const std::vector<WindowEntry> entries = [] {
        std::vector<WindowEntry> e = {
            {"EditDialogueBoxLayer",
             WindowKind::Window,
             "UIEditDialogueBoxLayer",
             [] { return static_cast<engine::layout::NodeLoader*>(UIEditDialogueBoxLayerLoader::loader()); },
             [] {
                 // Openers take no arguments, so the entry fixes the one this window needs; the
                 // message box below is opened with fixed arguments in the same way.
                 return static_cast<engine::Node*>(
                     UIEditDialogueBoxLayer::initUIEditDialogueBoxLayer("TROOP_REQUEST"));
             },
             unboundOf<UIEditDialogueBoxLayer>,
             {}},
            {"SetNameLayer",
             WindowKind::Window,
             "UISetNameLayer",
             [] { return static_cast<engine::layout::NodeLoader*>(UISetNameLayerLoader::loader()); },
             [] { return static_cast<engine::Node*>(UISetNameLayer::initSetingLayer()); },
             unboundOf<UISetNameLayer>,
             {}},
            {"MaskLayer", WindowKind::Window, nullptr, nullptr, MaskLayer::initMaskLayer, nothingToBind, {}},
            {"MessageBoxLayer",
             WindowKind::Window,
             "MessageBoxLayer",
             [] { return static_cast<engine::layout::NodeLoader*>(MessageBoxLayerLoader::loader()); },
             [] {
                 return static_cast<engine::Node*>(MessageBoxLayer::create("", MESSAGE_TYPE_CANCEL_CONFIRM));
             },
             unboundOf<MessageBoxLayer>,
             {}},
            {"WallBreakerExplosionEffect",
             WindowKind::Effect,
             MagicProjectileEffectSprite::kClassName,
             [] {
                 return static_cast<engine::layout::NodeLoader*>(MagicProjectileEffectSpriteLoader::loader());
             },
             [] {
                 return MagicProjectileEffectSprite::initWithSpellEffectName(
                     "WallBreakerExplosionEffect.ccbi");
             },
             nothingToBind,
             {MagicProjectileEffectSprite::kTimeline}},
            {"SpellForeWorkEffect",
             WindowKind::Effect,
             MagicProjectileEffectSprite::kClassName,
             [] {
                 return static_cast<engine::layout::NodeLoader*>(MagicProjectileEffectSpriteLoader::loader());
             },
             [] { return MagicProjectileEffectSprite::initWithSpellEffectName("SpellForeWorkEffect.ccbi"); },
             nothingToBind,
             {MagicProjectileEffectSprite::kTimeline}},
            {"cloud-open",
             WindowKind::Effect,
             UICloudOpenLayer::kClassName,
             [] { return static_cast<engine::layout::NodeLoader*>(UICloudOpenLayerLoader::loader()); },
             UICloudOpenLayer::initUICloudOpenLayer,
             unboundOf<UICloudOpenLayer>,
             {UICloudOpenLayer::kOpen}},
            {"cloud-close",
             WindowKind::Effect,
             UICloudCloseLayer::kClassName,
             [] { return static_cast<engine::layout::NodeLoader*>(UICloudCloseLayerLoader::loader()); },
             UICloudCloseLayer::initUICloudCloseLayer,
             unboundOf<UICloudCloseLayer>,
             {UICloudCloseLayer::kClose, UICloudCloseLayer::kSearch}},
        };
        // Appended last, so the entries written out above keep their places at the front and are
        // found first.
        addSpellLayouts(e, std::make_index_sequence<kSpellLayouts>());
        return e;
    }();
    return entries;
}

// The match is exact and the names carry no extension: "cloud-open" is found, "cloud-open.ccbi" is
// not.
const WindowEntry* findWindow(std::string_view name) {
    for (const WindowEntry& e : windowRegistry())
        if (name == e.name) return &e;
    return nullptr;
}

engine::Node* readWindow(std::string_view name) {
    const WindowEntry* entry = findWindow(name);
    if (!entry) {
        // A string_view need not end in a zero byte, so the length is passed as the precision,
        // which printf formats expect as an int.
        engine::log("readWindow: no layout window %.*s is registered", static_cast<int>(name.size()),
                    name.data());
        return nullptr;
    }
    auto* registry = engine::layout::LoaderRegistry::createDefault();
    // Only this window's own class joins the defaults. MaskLayer has neither class nor loader, so
    // nothing is added for it.
    if (entry->className && entry->loader) registry->add(entry->className, entry->loader());
    engine::layout::LayoutReader reader(registry);
    // Tested on each read, so setting or clearing the probe affects the next window and not one
    // already read.
    if (s_probe) {
        reader.setMemberBinder(s_probe);
        reader.setResolver(s_probe);
    }
    return reader.read(entry->name);
}

// Answering true reports the member as taken although only its name is stored; the node itself is
// not kept.
bool WindowProbe::bindMember(engine::RefCounted*, std::string_view name, engine::Node*) {
    unboundMembers.emplace_back(name);
    return true;
}

// The empty callback connects the control to nothing. All three resolve functions add to the same
// list, so it mixes control, menu and call names in the order they were asked for.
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

void setWindowProbe(WindowProbe* probe) { s_probe = probe; }

}  // namespace Game
