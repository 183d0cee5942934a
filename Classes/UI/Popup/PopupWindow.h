// The shape every pop-up window of the HUD shares: a black backdrop layer read from its own
// layout, members and callbacks bound by its Bindings<W> table, the background panel dressed on
// loading, modal by a swallowing touch delegate, closed by a touch outside the panel or by its
// close button, both returning to the building's bar of the mode's manager.
//
//   class UIFooLayer : public PopupWindow<UIFooLayer> {
//   public:
//       static constexpr const char* kClassName = "UIFooLayer";
//       ENGINE_CREATE_FUNC(UIFooLayer)
//       static const engine::layout::Bindings<UIFooLayer>& bindings();
//       static UIFooNode* initUIFooLayer(Building* b);
//   };
//   const engine::layout::Bindings<UIFooLayer>& UIFooLayer::bindings() {
//       static const auto table = popupBindings().member("titleLabel", &UIFooLayer::titleLabel_);
//       return table;
//   }
//   UIFooNode* UIFooLayer::initUIFooLayer(Building* b) {
//       UIFooNode* owner = UIFooNode::create();
//       if (owner) owner->setBuilding(b);
//       return openIn(owner, "FooLayer.ccbi", [](UIFooLayer& w) { w.setStaticLabels(); });
//   }
//   REGISTER_WINDOW(UIFooLayer, "FooLayer", [] { return UIFooLayer::initUIFooLayer(nullptr); })
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "Base/ObserverList.h"
#include "DataManager/LabelFormat.h"
#include "Widgets/WindowRegistry.h"
#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/layout/layout.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/touch_layer.h"

namespace engine {
class TextLabel;
namespace ui {
class Button;
}
}  // namespace engine

namespace Game {

class Building;

// What a pop-up asks above itself beyond the game services; the application fills it at start.
// An unset hook does nothing; an unset HUD mode is the game services' (-1 without a HUD: nothing
// claimed, no bar reopened).
struct PopupServices {
    std::function<int()> hudMode;                                        // tests: a mode of their own
    std::function<void(int mode, Building* building)> showBuildingInfo;  // 0 build, 3 visit manager
    std::function<void(int effect)> playEffect;                          // tests: unset, the audio manager
    std::function<void(bool shown)> setShowBuildingInfoNode;             // the build manager's bar flag
};
PopupServices& popupServices();
int popupHudMode();

// The node that holds a window and the building it is about: what the opener adds to the scene
// and what closing removes.
class PopupOwner : public engine::Node {
public:
    ENGINE_CREATE_FUNC(PopupOwner)
    virtual Building* getBuilding() const { return building_; }
    virtual void setBuilding(Building* building) { building_ = building; }

private:
    Building* building_ = nullptr;
};

// The part of the pattern that does not depend on the window's class.
class PopupWindowBase : public engine::ui::TouchLayerOf<engine::ColorLayer>,
                        public engine::layout::LoadListener {
public:
    static constexpr int kTouchPriority = -128;
    static constexpr uint8_t kBackdropOpacity = 128;
    static constexpr int kWindowZ = 1;          // the window on its owner
    static constexpr int kBarWindowTag = 4028;  // a window the bar opened, on the mode HUD
    static constexpr int kBarWindowZ = 2;
    static constexpr int kCloseEffect = 40;     // the button click
    static constexpr size_t kTextBuffer = 512;  // texts are cut (at a character) to fit this
    static constexpr const char* kPanelFrame = "info_background9.png";
    static constexpr const char* kFont = "main.ttf";

    bool init() override;

    engine::Node* backgroundSprite() const { return backgroundSprite_.get(); }
    engine::ui::Button* closeButton() const { return closeButton_.get(); }
    // The panel stretched behind the background (null until loaded, or without the frame).
    engine::Node* panel() const { return panel_; }

    // The owner's building (null without an owner).
    Building* ownerBuilding() const;
    // The box a touch must end in to leave the window open, in the window's coordinates: the
    // background's content size, scaled by (scaleX, scaleY), centred on its position (empty
    // without a background).
    engine::Rect outsideTouchBox(float scaleX = 1, float scaleY = 1) const;
    // Whether the touch ended outside that box; false without a background.
    bool endedOutside(engine::ui::Touch* touch, float scaleX = 1, float scaleY = 1) const;

    // The touch priority of the window's delegate; its member controls go one lower.
    virtual int popupTouchPriority() const { return kTouchPriority; }
    // Whether touches are claimed (and swallowed) in this HUD mode: home and visit.
    virtual bool claimsTouchInMode(int mode) const { return mode == 0 || mode == 3; }

    // Keeps the window's village-observer registration; it goes on every way of closing.
    void holdVillageRegistration(Base::ObserverRegistration registration);
    bool observesVillage() const { return villageRegistration_.active(); }

    // A sound effect through the pop-up services (the audio manager when unset).
    static void playEffect(int effect);
    static void playClick() { playEffect(kCloseEffect); }

    // The "onClose" callback: the click, then back to the bar.
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    // Back to the bar of the HUD mode's manager with the owner's building; the owner goes.
    // Nothing without an owner.
    void closeToBar();

    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;
    void registerWithTouchDispatcher() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    // Texts: the label gets the text (cut to the buffer), the font and, when asked, a black
    // outline. A null label is skipped.
    static void setText(engine::TextLabel* label, const std::string& text, bool outline = false);
    template <class... A>
    static void setLabel(engine::TextLabel* label, bool outline, const char* key, const A&... args) {
        if (label) setText(label, formatLabel(key, args...), outline);
    }

protected:
    PopupWindowBase() = default;
    // The member controls (buttons, scroll views) the window holds, served before its backdrop.
    virtual void lowerControls() = 0;
    static void lowerControl(engine::Node* node, int priority);

    engine::RefPtr<engine::Node> backgroundSprite_;
    engine::RefPtr<engine::ui::Button> closeButton_;

private:
    void dressBackground();
    engine::Node* panel_ = nullptr;
    Base::ObserverRegistration villageRegistration_;
};

// Reads a layout with the window's loader registered under its class name in a fresh library,
// the owner being the file's owner; null (logged) when the file yields no node of that class.
engine::Node* readPopupLayout(const char* layoutFile, const char* className,
                              engine::layout::NodeLoader* loader, engine::RefCounted* owner);

template <class W>
class PopupWindow;

template <class P>
struct MemberKind;
template <class T, class C>
struct MemberKind<engine::RefPtr<T> C::*> {
    using type = T;
};

// Table rows for members W holds in its base C, found by name through C::fieldNamed (a variant
// of member pointers, null for a name C does not hold: logged and skipped).
template <class W, class C>
void bindNamedFields(engine::layout::Bindings<W>& table, const std::vector<const char*>& names,
                     engine::layout::SourceWhere where) {
    for (const char* name : names) {
        const typename C::Field* field = C::fieldNamed(name);
        if (!field) {
            engine::log("%s: no member field for \"%s\"", W::kClassName, name);
            continue;
        }
        std::visit(
            [&](auto f) {
                using T = typename MemberKind<decltype(f)>::type;
                engine::RefPtr<T> W::*g = f;
                table.member(name, g, where);
            },
            *field);
    }
}

// The loader of a window class (the reader's colour-layer loader building W::create()).
template <class W>
using PopupLoader = WindowLoader<W>;

template <class W>
class PopupWindow : public PopupWindowBase, public engine::layout::BoundByTable<W> {
public:
    // The rows every window's table starts with: "backgroundSprite" (any node), "closeButton"
    // and "onClose". Called from the window's own bindings() so a failed check names its file.
    static engine::layout::Bindings<W> popupBindings(
        engine::layout::SourceWhere where = engine::layout::SourceWhere::current()) {
        engine::layout::Bindings<W> table;
        table.member("backgroundSprite",
                     static_cast<engine::RefPtr<engine::Node> W::*>(&W::backgroundSprite_), where);
        table.member("closeButton", static_cast<engine::RefPtr<engine::ui::Button> W::*>(&W::closeButton_),
                     where);
        table.control("onClose", &W::onClose);
        return table;
    }

    // The open function's steps: reads `layoutFile` with `owner` as its owner, adds the window at
    // z 1, dims the backdrop, runs the fill-ins and returns the owner. Null (logged) when there is
    // no owner or the file yields no window: nothing is added then.
    template <class Owner>
    static Owner* openIn(Owner* owner, const char* layoutFile, const std::function<void(W&)>& fill = {}) {
        if (!owner) {
            engine::log("%s: no owner to open %s in", W::kClassName, layoutFile);
            return nullptr;
        }
        W* window = read(layoutFile, owner);
        if (!window) {
            engine::log("%s: %s yields no window", W::kClassName, layoutFile);
            return nullptr;
        }
        owner->addChild(window, kWindowZ);
        window->setOpacity(kBackdropOpacity);
        if (fill) fill(*window);
        return owner;
    }
    // A window read alone (windows without an owner), dimmed and filled; null when none.
    static W* openAlone(const char* layoutFile, const std::function<void(W&)>& fill = {}) {
        W* window = read(layoutFile, nullptr);
        if (!window) {
            engine::log("%s: %s yields no window", W::kClassName, layoutFile);
            return nullptr;
        }
        window->setOpacity(kBackdropOpacity);
        if (fill) fill(*window);
        return window;
    }
    static W* read(const char* layoutFile, engine::RefCounted* owner) {
        return dynamic_cast<W*>(readPopupLayout(layoutFile, W::kClassName, PopupLoader<W>::loader(), owner));
    }

    // The node bound under the layout's member name `name` (a text label for label()); null
    // when the window binds none under it.
    engine::Node* member(const std::string& name) const {
        engine::Node* found = nullptr;
        W::bindings().forEachBound(static_cast<const W&>(*this), [&](engine::Node* n) {
            if (!found && n->name() == name) found = n;
        });
        return found;
    }
    engine::TextLabel* label(const std::string& name) const {
        return dynamic_cast<engine::TextLabel*>(member(name));
    }

protected:
    void lowerControls() override {
        const int priority = popupTouchPriority() - 1;
        W::bindings().forEachBound(static_cast<const W&>(*this),
                                   [priority](engine::Node* n) { lowerControl(n, priority); });
    }
};

}  // namespace Game
