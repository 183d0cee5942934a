// Registered lazy singletons: Base::Singleton<T> makes its instance on first use, runs init()
// and hands one reference to Base::SingletonManager, which keeps it until a restart replaces it.
#pragma once

#include <vector>

#include "engine/ref.h"

namespace Base {

class SingletonDelegate : public engine::RefCounted {
public:
    virtual bool init() { return true; }
    virtual void unInit() {}
};

class SingletonManager {
public:
    // The registry, made on first use; null (with the failed-check line) when it cannot be made.
    static SingletonManager* sharedInstance();

    // Takes one reference to the instance and appends it (released ones let go); null ignored.
    void addSingleton(SingletonDelegate* instance);
    // Drops the registry's reference of every instance, in registration order, then empties the list.
    void destroySingleton();

    const std::vector<SingletonDelegate*>& singletons() const { return singletons_; }

    ~SingletonManager();

private:
    SingletonManager() = default;

    static SingletonManager* singletonInstance_;
    std::vector<SingletonDelegate*> singletons_;
};

template <class T>
class Singleton : public SingletonDelegate {
public:
    // The instance; the first call (or the first after releaseInstance) makes it with its
    // constructor, runs its init() and registers it.
    static T* getInstance() {
        if (!s_instance_) {
            T* instance = new T();
            s_instance_ = instance;
            s_base_ = instance;
            instance->init();
            if (SingletonManager* registry = SingletonManager::sharedInstance())
                registry->addSingleton(instance);
        }
        return s_instance_;
    }

    // Whether an instance exists now (asking makes none).
    static bool hasInstance() { return s_instance_ != nullptr; }

    // The release for a full restart: unInit() and drop the accessor's reference. The registry
    // keeps its own until the next registration (then to the frame's end): the old one stays.
    static void releaseInstance() {
        getInstance();
        if (T* instance = s_instance_) {
            instance->unInit();
            s_instance_ = nullptr;
            s_base_ = nullptr;
            instance->release();
        }
    }

protected:
    Singleton() = default;
    ~Singleton() override {
        // When the registry lets go of the current instance, the accessor must not keep a
        // dangling pointer.
        if (s_base_ == static_cast<SingletonDelegate*>(this)) {
            s_instance_ = nullptr;
            s_base_ = nullptr;
        }
    }

    static inline T* s_instance_ = nullptr;

private:
    static inline SingletonDelegate* s_base_ = nullptr;
};

}  // namespace Base
