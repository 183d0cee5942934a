// dynamic_cast remembered by the source object's vtable, for casts made on every node built or
// added. Under the Itanium ABI a cast's outcome depends on the vtable alone (its offset to the
// complete object and its type), so the offset found once holds for every object sharing that
// vtable, construction vtables included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine::detail {

template <class To, class From>
To* vtableCast(From* p) {
    static_assert(std::is_polymorphic_v<From>);
    if (!p) return nullptr;
    struct Entry {
        const void* vptr = nullptr;
        std::ptrdiff_t offset = 0;
        bool found = false;
    };
    constexpr size_t kSlots = 64;
    thread_local Entry cache[kSlots];
    const void* vptr = *reinterpret_cast<const void* const*>(p);
    Entry& e = cache[(reinterpret_cast<uintptr_t>(vptr) >> 3) % kSlots];
    if (e.vptr != vptr) {
        To* r = dynamic_cast<To*>(p);
        e.vptr = vptr;
        e.found = r != nullptr;
        e.offset =
            r ? reinterpret_cast<const volatile char*>(r) - reinterpret_cast<const volatile char*>(p) : 0;
        return r;
    }
    if (!e.found) return nullptr;
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    return reinterpret_cast<To*>(reinterpret_cast<Byte*>(p) + e.offset);
}

}  // namespace engine::detail
