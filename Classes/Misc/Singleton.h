// Plain lazy singleton: made on first use, never registered, never freed.
#pragma once

namespace Misc {

template <class T>
class Singleton {
public:
    static T* Instance() {
        if (!instance) instance = new T();
        return instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

    static inline T* instance = nullptr;
};

}  // namespace Misc
