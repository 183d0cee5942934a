// The notification centre: observers by name, posts recorded for tests. A post walks a
// snapshot of the observers; one removed during the walk is not called afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RefCounted;

class Notifications {
public:
    using Handler = std::function<void(RefCounted* object)>;
    struct Post {
        std::string name;
        RefCounted* object;
        uint64_t frame;
    };

    // One observer per (target, name); a second add replaces nothing and returns false.
    bool addObserver(const void* target, const std::string& name, Handler fn);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    bool hasObserver(const void* target, const std::string& name) const;
    // Calls every observer of `name` in registration order.
    void post(const std::string& name, RefCounted* object = nullptr);

    const std::vector<Post>& posts() const { return posts_; }
    size_t postCount(const std::string& name) const;
    void clearPosts() { posts_.clear(); }
    void reset();

private:
    struct Observer {
        const void* target;
        std::string name;
        Handler fn;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
    std::vector<Post> posts_;
};

Notifications& notifications();

}  // namespace engine
