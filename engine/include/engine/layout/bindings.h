// The binding table of a window: its members and control callbacks by the names its layout
// gives them, written once (static) and consulted by the layout reader through BoundByTable.
//
//   const engine::layout::Bindings<MyLayer>& MyLayer::bindings() {
//       static const auto table = engine::layout::Bindings<MyLayer>()
//           .member("titleLabel", &MyLayer::titleLabel_)      // RefPtr<TextLabel> member
//           .control("onConfirm", &MyLayer::onConfirm);       // void (RefCounted*, ControlEvent)
//       return table;
//   }
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/layout.h"

namespace engine::layout {

template <class W>
class Bindings {
public:
    using Handler = void (W::*)(RefCounted* sender, ui::ControlEvent event);

    // A named node into a counted member of its kind (a node of another kind stores null).
    template <class T>
    Bindings& member(const char* name, RefPtr<T> W::*field) {
        members_.push_back(Member{
            name,
            [field, name](W& w, Node* node) { return bindAs(w.*field, node, "layout bindings", name, 0); },
            [field](const W& w) { return static_cast<bool>(w.*field); },
        });
        return *this;
    }
    Bindings& control(const char* name, Handler fn) {
        controls_.push_back(Control{name, fn});
        return *this;
    }

    // False for a name the table does not hold.
    bool bind(W& w, std::string_view name, Node* node) const {
        for (const Member& m : members_)
            if (name == m.name) return m.bind(w, node), true;
        return false;
    }
    // Empty for a name the table does not hold.
    ControlCallback resolve(W& w, std::string_view name) const {
        for (const Control& c : controls_) {
            if (name != c.name) continue;
            Handler fn = c.fn;
            W* self = &w;
            return [self, fn](RefCounted* sender, ui::ControlEvent event) { (self->*fn)(sender, event); };
        }
        return {};
    }
    // The members still null on `w` (after a read: the names its layout did not provide).
    std::vector<std::string> unbound(const W& w) const {
        std::vector<std::string> out;
        for (const Member& m : members_)
            if (!m.held(w)) out.emplace_back(m.name);
        return out;
    }
    std::vector<std::string> controlNames() const {
        std::vector<std::string> out;
        for (const Control& c : controls_) out.emplace_back(c.name);
        return out;
    }

private:
    struct Member {
        const char* name;
        std::function<bool(W&, Node*)> bind;
        std::function<bool(const W&)> held;
    };
    struct Control {
        const char* name;
        Handler fn;
    };
    std::vector<Member> members_;
    std::vector<Control> controls_;
};

// The reader's binder and resolver for a window W with `static const Bindings<W>& bindings()`:
// names bound to the window itself go through the table; other targets are not the window's.
template <class W>
class BoundByTable : public MemberBinder, public CallbackResolver {
public:
    bool bindMember(RefCounted* target, std::string_view name, Node* node) override {
        W* self = static_cast<W*>(this);
        if (target != static_cast<RefCounted*>(self)) return true;
        return W::bindings().bind(*self, name, node);
    }
    ControlCallback resolveControl(RefCounted* target, std::string_view name) override {
        W* self = static_cast<W*>(this);
        if (target != static_cast<RefCounted*>(self)) return {};
        return W::bindings().resolve(*self, name);
    }
};

}  // namespace engine::layout
