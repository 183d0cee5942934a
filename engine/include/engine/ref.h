// Intrusive reference counting, the frame pool and the retaining pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Base of every engine-managed object. The count starts at 1 (the creator's reference); the
// last release deletes the object.
class RefCounted {
public:
    RefCounted();
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted();

    void retain();
    void release();
    // Hands one release to the current frame pool (drained at the end of the frame).
    void releaseLater();

    int refCount() const { return refCount_; }
    // Unique, increasing over the process (reset by the test host).
    uint32_t objectId() const { return objectId_; }

    static void resetIdCounter();
    static size_t liveCount();

private:
    int refCount_ = 1;
    uint32_t objectId_;
};

// "Hand it to the engine's reference counting": one deferred release.
template <class T>
T* manage(T* p) {
    if (p) p->releaseLater();
    return p;
}

// Objects handed over with manage() during a frame, released when the frame ends.
class FramePool {
public:
    static FramePool& current();
    void add(RefCounted* object) { objects_.push_back(object); }
    // Releases everything added so far; objects added while draining are released too.
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<RefCounted*> objects_;
};

// Retaining smart pointer for members and containers.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }  // NOLINT: implicit on purpose
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() {
        if (p_) p_->release();
    }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset(T* p = nullptr) { *this = RefPtr(p); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* p) const { return p_ == p; }

private:
    T* p_ = nullptr;
};

}  // namespace engine
