// A mutex-guarded list of received frames (malloc blocks).
#pragma once

#include <list>
#include <mutex>

namespace Game {

class MessageQueue {
public:
    MessageQueue() = default;
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    void push_back(void* msg);
    void push_front(void* msg);
    bool empty();
    // The first message, unlinked, or null when empty.
    void* pop_front();
    // Pops every message and frees it.
    void clear();

private:
    std::mutex mutex_;
    std::list<void*> messages_;
};

}  // namespace Game
