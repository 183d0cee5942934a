/*
 * Keeps frames in order under one mutex, taken anew by each call; a pushed frame belongs to the
 * queue until pop_front hands it over.
 */
#include "NetManager/MessageQueue.h"

#include <cstdlib>

namespace Game {

MessageQueue::~MessageQueue() { clear(); }

void MessageQueue::push_back(void* msg) {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(msg);
}

void MessageQueue::push_front(void* msg) {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_front(msg);
}

bool MessageQueue::empty() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_.empty();
}

void* MessageQueue::pop_front() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (messages_.empty()) return nullptr;
    void* m = messages_.front();
    messages_.pop_front();
    return m;
}

// A null message would end the loop early, so none may be pushed.
void MessageQueue::clear() {
    while (void* m = pop_front()) std::free(m);
}

}  // namespace Game
