#include "Base/Common/SingletonManager.h"

#include <new>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace Base {

SingletonManager* SingletonManager::singletonInstance_ = nullptr;

SingletonManager* SingletonManager::sharedInstance() {
    if (!singletonInstance_) singletonInstance_ = new (std::nothrow) SingletonManager();
    if (!singletonInstance_) {
        // The check line names the registry's source as the rest of the log does.
        engine::failedCheck("Classes/Base/Common/SingletonManager.cpp", "sharedInstance", 23);
        return nullptr;
    }
    return singletonInstance_;
}

void SingletonManager::addSingleton(SingletonDelegate* instance) {
    if (!instance) return;
    // An instance released for a restart is held by the list alone: it goes now that a fresh
    // one registers, or every relogin would add a set of dead managers. At the frame's end, not
    // here: the caller may still be running in the old instance.
    std::erase_if(singletons_, [](SingletonDelegate* s) {
        if (s->refCount() != 1) return false;
        s->releaseLater();
        return true;
    });
    instance->retain();
    singletons_.push_back(instance);
}

void SingletonManager::destroySingleton() {
    // A destructor may ask for another singleton, which registers into the fresh list.
    std::vector<SingletonDelegate*> list;
    list.swap(singletons_);
    for (SingletonDelegate* instance : list) instance->release();
}

SingletonManager::~SingletonManager() {
    destroySingleton();
    if (singletonInstance_ == this) singletonInstance_ = nullptr;
}

}  // namespace Base
