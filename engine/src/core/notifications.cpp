/*
 * Delivers named posts to observers registered per target and name. An observer's alive flag links
 * removal with delivery: a post calls handlers from a copy of the list, so a handler may add or
 * remove observers meanwhile, and the flag stops a removed one from being called later in that
 * pass. Each post is also recorded, and the count per name lasts until a reset.
 */
#include "engine/notifications.h"

#include <algorithm>

#include "engine/director.h"

namespace engine {

bool Notifications::addObserver(const void* target, const std::string& name, Handler fn) {
    if (!fn || hasObserver(target, name)) return false;
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, std::move(fn)}));
    return true;
}

void Notifications::removeObserver(const void* target, const std::string& name) {
    for (auto& o : observers_) {
        if (o->alive && o->target == target && o->name == name) o->alive = false;
    }
    std::erase_if(observers_, [](const auto& o) { return !o->alive; });
}

void Notifications::removeAllObservers(const void* target) {
    for (auto& o : observers_) {
        if (o->target == target) o->alive = false;
    }
    std::erase_if(observers_, [](const auto& o) { return !o->alive; });
}

bool Notifications::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const auto& o) { return o->alive && o->target == target && o->name == name; });
}

void Notifications::post(const std::string& name, RefCounted* object) {
    posts_.push_back({name, object, Director::instance().frameIndex()});
    std::vector<std::shared_ptr<Observer>> snapshot = observers_;
    for (auto& o : snapshot) {
        if (o->alive && o->name == name) o->fn(object);
    }
}

size_t Notifications::postCount(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(posts_.begin(), posts_.end(), [&](const Post& p) { return p.name == name; }));
}

void Notifications::reset() {
    // A post still under way holds these observers in its own copy, so clearing the list alone
    // would not stop their handlers.
    for (auto& o : observers_) o->alive = false;
    observers_.clear();
    posts_.clear();
}

Notifications& notifications() {
    static Notifications centre;
    return centre;
}

}  // namespace engine
