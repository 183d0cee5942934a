// Objects kept after use for the next user, so that a steady scene makes none anew.
#pragma once

#include <memory>
#include <vector>

namespace engine {

// The last spare, or a new object when there is none; the caller sets it up again.
template <class T>
std::shared_ptr<T> takeSpare(std::vector<std::shared_ptr<T>>& spares) {
    if (spares.empty()) return std::make_shared<T>();
    std::shared_ptr<T> t = std::move(spares.back());
    spares.pop_back();
    return t;
}

}  // namespace engine
