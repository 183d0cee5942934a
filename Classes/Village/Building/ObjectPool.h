// Fixed-size object pools: blocks of N slots, each a link word and S bytes of storage, handed
// out from a last-in first-out free list. Blocks are freed only with the pool, so loading a
// village of hundreds of walls, or re-creating villages for battles, allocates per block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/log.h"

namespace Game {

template <size_t S, size_t N = 64>
class ObjectPoolWithSize {
public:
    static constexpr size_t kObjectSize = S;
    static constexpr size_t kSlotsPerBlock = N;

    ObjectPoolWithSize() = default;
    ObjectPoolWithSize(const ObjectPoolWithSize&) = delete;
    ObjectPoolWithSize& operator=(const ObjectPoolWithSize&) = delete;
    ~ObjectPoolWithSize() {
        if (live_ != 0) {
            // Objects still out would point into freed blocks; keeping the blocks is the lesser harm.
            engine::log("object pool destroyed with %zu objects in use; its blocks are kept\n", live_);
            return;
        }
        while (blocks_) {
            Block* next = blocks_->next;
            delete blocks_;
            blocks_ = next;
        }
    }

    // Takes a block and pushes its slots in address order (its last slot is handed out first).
    void allocMemBlock() {
        Block* block = new Block();
        block->next = blocks_;
        blocks_ = block;
        ++blockCount_;
        for (Slot& slot : block->slots) {
            slot.next = free_;
            free_ = &slot;
        }
    }

    // A T constructed in a cleared slot.
    template <class T, class... Args>
    T* alloc(Args&&... args) {
        static_assert(sizeof(T) <= S, "the object does not fit the pool's slot");
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (!free_) allocMemBlock();
        Slot* slot = free_;
        free_ = slot->next;
        slot->next = nullptr;
        std::memset(slot->storage, 0, S);
        ++live_;
        return ::new (static_cast<void*>(slot->storage)) T(std::forward<Args>(args)...);
    }

    // Runs the object's destructor and puts its slot first on the free list.
    template <class T>
    void release(T* object) {
        if (!object) return;
        void* start;
        if constexpr (std::is_polymorphic_v<T>) {
            start = dynamic_cast<void*>(object);
        } else {
            start = object;
        }
        object->~T();
        Slot* slot = reinterpret_cast<Slot*>(static_cast<unsigned char*>(start) - offsetof(Slot, storage));
        slot->next = free_;
        free_ = slot;
        --live_;
    }

    size_t liveCount() const { return live_; }
    size_t blockCount() const { return blockCount_; }

private:
    struct Slot {
        Slot* next = nullptr;
        alignas(std::max_align_t) unsigned char storage[S] = {};
    };
    struct Block {
        Block* next = nullptr;
        Slot slots[N];
    };

    Block* blocks_ = nullptr;
    Slot* free_ = nullptr;
    size_t live_ = 0;
    size_t blockCount_ = 0;
};

}  // namespace Game
