// Growable byte buffer between a socket and the rest of the client; cuts frames from the front.
#pragma once

#include <cstdint>

namespace Game {

class SocketBuffer {
public:
    SocketBuffer() = default;
    explicit SocketBuffer(unsigned int size);
    SocketBuffer(char* src, unsigned int len);
    ~SocketBuffer();
    SocketBuffer(const SocketBuffer&) = delete;
    SocketBuffer& operator=(const SocketBuffer&) = delete;

    // Grows to the next multiple of 8 strictly above n when the capacity is below n; keeps the
    // content; never shrinks. False when memory cannot be had (logged as a failed check).
    bool resize(unsigned int n);
    // One complete frame cut from the front (unscrambled, a malloc block the caller frees), or
    // null. A length word below 4 cannot start a frame: null, and broken() becomes true.
    char* new_object();
    void clear();

    // Appends bytes (growing as needed).
    bool append(const void* src, unsigned int len);
    // Drops n bytes from the front.
    void consume(unsigned int n);

    char* data() const { return data_; }
    unsigned int capacity() const { return capacity_; }
    unsigned int used() const { return used_; }
    void setUsed(unsigned int n) { used_ = n; }
    // The stream held a length word below 4; it cannot be resynchronised.
    bool broken() const { return broken_; }

private:
    char* data_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t used_ = 0;
    bool broken_ = false;
};

}  // namespace Game
