// A port installed for one scope: the setter takes the port when made and null when the scope
// ends, so a failed assertion cannot leave it installed for later tests. The setter is a free
// function or a member of the object that keeps the port (a manager, the village roles).
#pragma once

#include <functional>

namespace test_support {

template <class T>
class ScopedPort {
public:
    using Setter = void (*)(T*);
    ScopedPort(Setter set, T* port) : set_(set) { set_(port); }
    template <class Owner, class Holder>
    ScopedPort(Owner* owner, void (Holder::*set)(T*), T* port)
        : set_([owner, set](T* p) { (owner->*set)(p); }) {
        set_(port);
    }
    ~ScopedPort() { set_(nullptr); }
    ScopedPort(const ScopedPort&) = delete;
    ScopedPort& operator=(const ScopedPort&) = delete;

private:
    std::function<void(T*)> set_;
};

}  // namespace test_support
