/*
 * Collects raw bytes in one growable block and hands them out as whole frames. Bytes join at the
 * end through append; new_object reads the 2-byte length at the front, waits until that many bytes
 * are there, then copies, unscrambles and drops the frame.
 */
#include "NetManager/SocketBuffer.h"

#include <cstdlib>
#include <cstring>

#include <engine/log.h>

#include "NetManager/Scrambler.h"
#include "Protocol/Wire.h"

namespace Game {

SocketBuffer::SocketBuffer(unsigned int size) { resize(size); }

SocketBuffer::SocketBuffer(char* src, unsigned int len) {
    if (resize(len) && len && src) {
        std::memcpy(data_, src, len);
        used_ = len;
    }
}

SocketBuffer::~SocketBuffer() { clear(); }

bool SocketBuffer::resize(unsigned int n) {
    if (capacity_ >= n) return true;
    // Computed in 64 bits so that n + 8 cannot wrap: 5 gives 8, and 8 gives 16.
    uint64_t want = (static_cast<uint64_t>(n) + 8) & ~uint64_t{7};
    if (want > UINT32_MAX) want = UINT32_MAX & ~uint32_t{7};
    void* p = std::realloc(data_, static_cast<size_t>(want));
    if (!ENGINE_CHECK(p != nullptr)) return false;
    data_ = static_cast<char*>(p);
    capacity_ = static_cast<uint32_t>(want);
    return true;
}

char* SocketBuffer::new_object() {
    if (used_ <= 1 || broken_) return nullptr;
    uint16_t len;
    std::memcpy(&len, data_, 2);
    if (len < protocol::kFrameHeader) {
        broken_ = true;
        return nullptr;
    }
    // The frame cannot fit yet, so make room for the rest of it and let a later call cut it.
    if (capacity_ < len) {
        resize(len);
        return nullptr;
    }
    if (used_ < len) return nullptr;
    char* frame = static_cast<char*>(std::malloc(len));
    if (!ENGINE_CHECK(frame != nullptr)) return nullptr;
    std::memcpy(frame, data_, len);
    // The length word travels unscrambled, so the key starts at byte 2.
    decrylight(frame + 2, len - 2);
    consume(len);
    return frame;
}

void SocketBuffer::clear() {
    std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
    used_ = 0;
}

bool SocketBuffer::append(const void* src, unsigned int len) {
    // Leaves room for resize to round up within 32 bits.
    if (static_cast<uint64_t>(used_) + len > UINT32_MAX - 8) return false;
    if (!resize(used_ + len)) return false;
    if (len) std::memcpy(data_ + used_, src, len);
    used_ += len;
    return true;
}

void SocketBuffer::consume(unsigned int n) {
    if (n >= used_) {
        used_ = 0;
        return;
    }
    std::memmove(data_, data_ + n, used_ - n);
    used_ -= n;
}

}  // namespace Game
