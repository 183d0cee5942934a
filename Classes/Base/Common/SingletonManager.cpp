#include "Base/Common/SingletonManager.h"

#include <new>
#include <utility>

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
