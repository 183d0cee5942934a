#include "engine/ref.h"

#include "engine/log.h"

namespace engine {

namespace {
uint32_t g_nextObjectId = 1;
size_t g_liveObjects = 0;
}  // namespace

RefCounted::RefCounted() : objectId_(g_nextObjectId++) { ++g_liveObjects; }

RefCounted::~RefCounted() { --g_liveObjects; }

void RefCounted::retain() { ++refCount_; }

void RefCounted::release() {
    ENGINE_CHECK(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

void RefCounted::releaseLater() { FramePool::current().add(this); }

void RefCounted::resetIdCounter() { g_nextObjectId = 1; }

size_t RefCounted::liveCount() { return g_liveObjects; }

FramePool& FramePool::current() {
    static FramePool pool;
    return pool;
}

void FramePool::drain() {
    // Index loop: a destructor may hand further objects to the pool while we drain.
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->release();
    objects_.clear();
}

}  // namespace engine
