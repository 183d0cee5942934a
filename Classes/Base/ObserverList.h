// A list of observers that are not owned, notified by a walk that tolerates changes made by the
// observers themselves: an observer removed during the walk is not called afterwards, every other
// observer hears the event, and one added during the walk hears the next event. Nested walks and
// a list destroyed from inside a callback are safe. Registrations can also be held as handles
// (ObserverRegistration) that unregister when destroyed and know when their list is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Base {

namespace detail {
// Shared by a list and the handles of its registrations; `list` is null once the list is gone.
struct ObserverListLink {
    void* list = nullptr;
    void (*removeEntry)(void* list, uint64_t id) = nullptr;
    bool (*hasEntry)(const void* list, uint64_t id) = nullptr;
    // Calls asked for by handles, made when the list goes while their entry is registered.
    std::vector<std::pair<uint64_t, std::function<void()>>> goneCalls;
};
}  // namespace detail

// One registration on an ObserverList, removed when the handle is destroyed or reset. A handle
// whose list has been destroyed does nothing (active() is false).
class ObserverRegistration {
public:
    ObserverRegistration() = default;
    ObserverRegistration(std::shared_ptr<detail::ObserverListLink> link, uint64_t id)
        : link_(std::move(link)), id_(id) {}
    ObserverRegistration(const ObserverRegistration&) = delete;
    ObserverRegistration& operator=(const ObserverRegistration&) = delete;
    ObserverRegistration(ObserverRegistration&& o) noexcept
        : link_(std::move(o.link_)), id_(std::exchange(o.id_, 0)) {}
    ObserverRegistration& operator=(ObserverRegistration&& o) noexcept {
        if (this != &o) {
            reset();
            link_ = std::move(o.link_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    ~ObserverRegistration() { reset(); }

    // Unregisters now (nothing when the list is gone or the entry was already removed).
    void reset() {
        if (link_) std::erase_if(link_->goneCalls, [this](const auto& c) { return c.first == id_; });
        if (link_ && link_->list) link_->removeEntry(link_->list, id_);
        link_.reset();
        id_ = 0;
    }
    // Still registered on a list that still exists.
    bool active() const { return link_ && link_->list && link_->hasEntry(link_->list, id_); }
    // The list this handle registered on has been destroyed.
    bool listGone() const { return link_ && !link_->list; }
    // `call` runs once if the list goes while this registration is still on it (one per handle).
    void onListGone(std::function<void()> call) {
        if (!link_ || !link_->list) return;
        std::erase_if(link_->goneCalls, [this](const auto& c) { return c.first == id_; });
        link_->goneCalls.emplace_back(id_, std::move(call));
    }

private:
    std::shared_ptr<detail::ObserverListLink> link_;
    uint64_t id_ = 0;
};

template <class Observer>
class ObserverList {
public:
    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;
    ~ObserverList() { close(); }

    // What the destructor does, for an owner that must tell the handles before it tears down
    // what they observe: a walk in progress stops, the handles learn the list is gone (and run
    // their calls), and every entry is dropped.
    void close() {
        for (Walk* w = walks_; w; w = w->outer) w->listGone = true;
        walks_ = nullptr;  // those walks end at once without touching the list again
        if (link_) {
            std::vector<std::function<void()>> calls;
            for (auto& [id, call] : link_->goneCalls) {
                if (hasId(id)) calls.push_back(std::move(call));
            }
            link_->goneCalls.clear();
            link_->list = nullptr;
            link_.reset();
            for (auto& call : calls) call();
        }
        for (Entry& e : entries_) e.observer = nullptr;
        compactUnlessWalking();
    }

    // Appends an observer (the same one may be added twice and then hears every event twice).
    void add(Observer* observer) { entries_.push_back({observer, ++serial_}); }
    // Appends an observer and returns the handle that removes exactly this entry.
    [[nodiscard]] ObserverRegistration subscribe(Observer* observer) {
        add(observer);
        return ObserverRegistration(link(), serial_);
    }
    // Removes every entry of the observer; returns how many there were.
    size_t remove(const Observer* observer) {
        size_t removed = 0;
        for (Entry& e : entries_) {
            if (e.observer == observer && e.observer) {
                e.observer = nullptr;
                ++removed;
            }
        }
        if (removed) compactUnlessWalking();
        return removed;
    }
    void clear() {
        for (Entry& e : entries_) e.observer = nullptr;
        compactUnlessWalking();
    }

    bool contains(const Observer* observer) const {
        for (const Entry& e : entries_) {
            if (e.observer && e.observer == observer) return true;
        }
        return false;
    }
    // Registered entries (an observer added twice counts twice).
    size_t size() const {
        size_t n = 0;
        for (const Entry& e : entries_) n += e.observer != nullptr;
        return n;
    }
    bool empty() const { return size() == 0; }
    // The registered observers in order of registration.
    std::vector<Observer*> observers() const {
        std::vector<Observer*> out;
        for (const Entry& e : entries_) {
            if (e.observer) out.push_back(e.observer);
        }
        return out;
    }

    // Calls fn(observer) for every observer registered when the walk starts and still registered
    // when its turn comes.
    template <class Fn>
    void forEach(Fn&& fn) {
        Walk walk{walks_};
        walks_ = &walk;
        const size_t count = entries_.size();  // entries added during the walk wait for the next one
        for (size_t i = 0; i < count; ++i) {
            Observer* o = entries_[i].observer;
            if (!o) continue;
            fn(*o);
            if (walk.listGone) return;
        }
        walks_ = walk.outer;
        compactUnlessWalking();
    }
    // Calls one operation of the observer interface on every observer, as forEach does. The
    // arguments are taken by value (fields of packed wire records cannot be bound by reference).
    template <class... Params, class... Args>
    void notify(void (Observer::*op)(Params...), Args... args) {
        forEach([&](Observer& o) { (o.*op)(args...); });
    }

private:
    struct Entry {
        Observer* observer;  // null: removed, compacted away after the walks
        uint64_t id;
    };
    struct Walk {
        Walk* outer;
        bool listGone = false;
    };

    void compactUnlessWalking() {
        if (walks_) return;
        std::erase_if(entries_, [](const Entry& e) { return e.observer == nullptr; });
    }
    void removeId(uint64_t id) {
        for (Entry& e : entries_) {
            if (e.id == id) e.observer = nullptr;
        }
        compactUnlessWalking();
    }
    bool hasId(uint64_t id) const {
        for (const Entry& e : entries_) {
            if (e.id == id && e.observer) return true;
        }
        return false;
    }
    const std::shared_ptr<detail::ObserverListLink>& link() {
        if (!link_) {
            link_ = std::make_shared<detail::ObserverListLink>();
            link_->list = this;
            link_->removeEntry = [](void* list, uint64_t id) {
                static_cast<ObserverList*>(list)->removeId(id);
            };
            link_->hasEntry = [](const void* list, uint64_t id) {
                return static_cast<const ObserverList*>(list)->hasId(id);
            };
        }
        return link_;
    }

    std::vector<Entry> entries_;
    uint64_t serial_ = 0;
    Walk* walks_ = nullptr;  // innermost walk in progress
    std::shared_ptr<detail::ObserverListLink> link_;
};

}  // namespace Base
