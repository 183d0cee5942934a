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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/layout.h"

namespace engine::layout {

// Where a binding row was written, taken at the caller as std::source_location would be (Debian
// 12's clang has no std::source_location with libstdc++; both compilers have these builtins).
class SourceWhere {
public:
    static constexpr SourceWhere current(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return SourceWhere(file, line);
    }
    constexpr const char* file_name() const { return file_; }
    constexpr unsigned line() const { return static_cast<unsigned>(line_); }

private:
    constexpr SourceWhere(const char* file, int line) : file_(file), line_(line) {}
    const char* file_;
    int line_;
};

namespace detail {
// A source file as the failed-check line of a binding names it: relative to the repository
// (found from this header's own place) and without its extension, "Classes/UI/X/UIXLayer".
inline std::string bindingSourcePath(const char* file) {
    std::string path = file ? file : "";
    std::string self = __FILE__;
    const std::string tail = "engine/include/engine/layout/bindings.h";
    if (self.size() >= tail.size() && self.compare(self.size() - tail.size(), tail.size(), tail) == 0) {
        std::string root = self.substr(0, self.size() - tail.size());
        if (!root.empty() && path.compare(0, root.size(), root) == 0) path.erase(0, root.size());
    }
    size_t slash = path.rfind('/'), dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path;
}
}  // namespace detail

template <class W>
class Bindings {
public:
    using Handler = void (W::*)(RefCounted* sender, ui::ControlEvent event);

    // A named node into a counted member of its kind. A node of another kind stores null and
    // logs the failed check at the table's row (`where`: the window's source file and line).
    template <class T>
    Bindings& member(const char* name, RefPtr<T> W::*field, SourceWhere where = SourceWhere::current()) {
        auto file = std::make_shared<const std::string>(detail::bindingSourcePath(where.file_name()));
        int line = static_cast<int>(where.line());
        members_.push_back(Member{
            name,
            [field, file, line](W& w, Node* node) {
                return bindAs(w.*field, node, file->c_str(), "bindMember", line);
            },
            [field](const W& w) { return static_cast<bool>(w.*field); },
            [field](const W& w) -> Node* { return (w.*field).get(); },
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
    // Every member node the window holds now, in the table's order.
    template <class Fn>
    void forEachBound(const W& w, Fn&& fn) const {
        for (const Member& m : members_)
            if (Node* n = m.node(w)) fn(n);
    }
    std::vector<std::string> memberNames() const {
        std::vector<std::string> out;
        for (const Member& m : members_) out.emplace_back(m.name);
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
        std::function<Node*(const W&)> node;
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
