// A port installed for one scope: the setter takes the port when made and null when the scope
// ends, so a failed assertion cannot leave it installed for later tests.
#pragma once

namespace test_support {

template <class T>
class ScopedPort {
public:
    using Setter = void (*)(T*);
    ScopedPort(Setter set, T* port) : set_(set) { set_(port); }
    ~ScopedPort() { set_(nullptr); }
    ScopedPort(const ScopedPort&) = delete;
    ScopedPort& operator=(const ScopedPort&) = delete;

private:
    Setter set_;
};

}  // namespace test_support
