/*
 * Routes touches from the platform to two kinds of handler. The platform entry points go through
 * handle(), which matches ids to live Touch objects, and then to dispatch(). There each touch is
 * offered to targeted handlers in priority order; one that claims it receives its later phases,
 * and may swallow it so that nobody further down sees it. What is left goes to the set handlers as
 * a group. Handlers may register, unregister or change priority from inside a call: depth_ counts
 * the calls in progress, and these changes are flagged or queued until applyPending() runs when
 * the outermost one finishes.
 */
#include "engine/ui/touch_dispatcher.h"

#include <algorithm>
#include <map>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/services.h"

namespace engine::ui {

namespace {
// Stays null until touches() is first called; the handler destructors test it so that destroying a
// handler does not create a dispatcher.
TouchDispatcher* g_dispatcher = nullptr;

// Holds a handler that is also an engine object for the duration of a call, so that it may
// remove (and release) itself from inside the call.
template <class H>
struct HoldDuringCall {
    // The cast gives null for a handler that is not a RefCounted, and then nothing is retained or
    // released.
    explicit HoldDuringCall(H* h) : ref(dynamic_cast<RefCounted*>(h)) {
        if (ref) ref->retain();
    }
    ~HoldDuringCall() {
        if (ref) ref->release();
    }
    // A copy would release a reference it had never retained.
    HoldDuringCall(const HoldDuringCall&) = delete;
    HoldDuringCall& operator=(const HoldDuringCall&) = delete;
    RefCounted* ref;
};
}  // namespace

TouchDispatcher& touches() {
    if (!g_dispatcher) {
        g_dispatcher = new TouchDispatcher();
        // A fresh engine starts without handlers.
        addServiceReset([] { g_dispatcher->removeAll(); });
    }
    return *g_dispatcher;
}

// Entries hold plain handler pointers, so a dying handler has to take itself out. During a
// dispatch its entry is only flagged, and the loops skip it from then on.
TargetedTouchHandler::~TargetedTouchHandler() {
    if (g_dispatcher) g_dispatcher->remove(this);
}

SetTouchHandler::~SetTouchHandler() {
    if (g_dispatcher) g_dispatcher->remove(this);
}

// Compares the objects, not their ids. A claim holds a reference, so the address cannot be reused
// by another touch while the claim lasts.
bool TargetedEntry::hasClaimed(const Touch* t) const {
    return std::any_of(claimed.begin(), claimed.end(), [t](const RefPtr<Touch>& c) { return c.get() == t; });
}

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

// Returns false for a null handler or one already registered, whether active or pending.
// Registering during a dispatch puts the entry in the pending list, so the new handler does not
// receive the touch being delivered.
bool TouchDispatcher::addTargeted(TargetedTouchHandler* handler, int priority, bool swallows) {
    if (!handler) return false;
    if (findTargeted(handler)) {
        log("touch dispatcher: handler %p is already registered as targeted", static_cast<void*>(handler));
        return false;
    }
    auto e = std::make_unique<TargetedEntry>();
    e->handler = handler;
    e->priority = priority;
    e->swallows = swallows;
    e->serial = nextSerial_++;
    if (depth_ > 0) {
        pendingTargeted_.push_back(std::move(e));
    } else {
        targeted_.push_back(std::move(e));
        sortEntries();
    }
    return true;
}

bool TouchDispatcher::addSet(SetTouchHandler* handler, int priority) {
    if (!handler) return false;
    // Flagged entries do not count, so a handler removed during a call can be added again within
    // the same call.
    auto live = [handler](const std::unique_ptr<SetEntry>& e) {
        return e->handler == handler && !e->removed;
    };
    if (std::any_of(sets_.begin(), sets_.end(), live) ||
        std::any_of(pendingSets_.begin(), pendingSets_.end(), live)) {
        log("touch dispatcher: handler %p is already registered for touch sets", static_cast<void*>(handler));
        return false;
    }
    auto e = std::make_unique<SetEntry>();
    e->handler = handler;
    e->priority = priority;
    e->serial = nextSerial_++;
    if (depth_ > 0) {
        pendingSets_.push_back(std::move(e));
    } else {
        sets_.push_back(std::move(e));
        sortEntries();
    }
    return true;
}

// Flags the entry instead of erasing it, because a dispatch in progress may hold a pointer to it.
// Pending entries are in no snapshot and can be erased at once. Claims disappear with the entry,
// without a cancel call to the handler.
void TouchDispatcher::remove(TargetedTouchHandler* handler) {
    for (auto& e : targeted_)
        if (e->handler == handler) e->removed = true;
    std::erase_if(pendingTargeted_, [handler](const auto& e) { return e->handler == handler; });
    if (depth_ == 0) applyPending();
}

void TouchDispatcher::remove(SetTouchHandler* handler) {
    for (auto& e : sets_)
        if (e->handler == handler) e->removed = true;
    std::erase_if(pendingSets_, [handler](const auto& e) { return e->handler == handler; });
    if (depth_ == 0) applyPending();
}

void TouchDispatcher::removeAll() {
    for (auto& e : targeted_) e->removed = true;
    for (auto& e : sets_) e->removed = true;
    pendingTargeted_.clear();
    pendingSets_.clear();
    pendingPriorities_.clear();
    if (depth_ == 0) applyPending();
}

bool TouchDispatcher::setPriority(TargetedTouchHandler* handler, int priority) {
    TargetedEntry* e = findTargeted(handler);
    if (!e) return false;
    if (depth_ > 0) {
        // Until the queue is applied, priorityOf() still reports the old value.
        pendingPriorities_.push_back({handler, true, priority});
    } else {
        e->priority = priority;
        sortEntries();
    }
    return true;
}

bool TouchDispatcher::setPriority(SetTouchHandler* handler, int priority) {
    SetEntry* found = nullptr;
    for (auto& e : sets_)
        if (e->handler == handler && !e->removed) found = e.get();
    for (auto& e : pendingSets_)
        if (e->handler == handler) found = e.get();
    if (!found) return false;
    if (depth_ > 0) {
        pendingPriorities_.push_back({handler, false, priority});
    } else {
        found->priority = priority;
        sortEntries();
    }
    return true;
}

// Counts a pending entry as registered; an empty result means the handler is not registered.
std::optional<int> TouchDispatcher::priorityOf(const TargetedTouchHandler* handler) const {
    for (auto& e : targeted_)
        if (e->handler == handler && !e->removed) return e->priority;
    for (auto& e : pendingTargeted_)
        if (e->handler == handler) return e->priority;
    return std::nullopt;
}

std::optional<int> TouchDispatcher::priorityOf(const SetTouchHandler* handler) const {
    for (auto& e : sets_)
        if (e->handler == handler && !e->removed) return e->priority;
    for (auto& e : pendingSets_)
        if (e->handler == handler) return e->priority;
    return std::nullopt;
}

bool TouchDispatcher::isRegistered(const TargetedTouchHandler* handler) const {
    return priorityOf(handler).has_value();
}

bool TouchDispatcher::isRegistered(const SetTouchHandler* handler) const {
    return priorityOf(handler).has_value();
}

TargetedEntry* TouchDispatcher::findTargeted(const TargetedTouchHandler* handler) {
    for (auto& e : targeted_)
        if (e->handler == handler && !e->removed) return e.get();
    for (auto& e : pendingTargeted_)
        if (e->handler == handler) return e.get();
    return nullptr;
}

// Gives the handler a touch without asking its onTouchBegan(), so later phases reach it. A claim
// made on a pending entry moves with that entry into the active list.
void TouchDispatcher::claimTouch(TargetedTouchHandler* handler, Touch* touch) {
    TargetedEntry* e = findTargeted(handler);
    if (!e || !touch || e->hasClaimed(touch)) return;
    e->claimed.emplace_back(touch);
}

// Ends the touch for the targeted handlers that claimed it, apart from the excepted one, which
// keeps its claim. Set handlers have no claims to check, so each registered one is told.
void TouchDispatcher::cancelForAll(Touch* touch, TouchEvent* event, const TargetedTouchHandler* except) {
    if (!touch) return;
    // Erasing claims below may drop the other references to the touch, so one is held here.
    RefPtr<Touch> hold(touch);
    TouchEvent local;
    if (!event) event = &local;
    event->phase = TouchPhase::Cancelled;
    ++depth_;
    std::vector<TargetedEntry*> snapshot;
    for (auto& e : targeted_) snapshot.push_back(e.get());
    for (TargetedEntry* e : snapshot) {
        if (e->removed || e->handler == except || !e->hasClaimed(touch)) continue;
        // The claim goes before the call, so a nested cancel of the same touch from inside the
        // handler does not reach it twice.
        std::erase_if(e->claimed, [touch](const RefPtr<Touch>& c) { return c.get() == touch; });
        callTargeted(e, [&](TargetedTouchHandler* h) { h->onTouchCancelled(touch, event); });
    }
    std::vector<SetEntry*> sets;
    for (auto& e : sets_) sets.push_back(e.get());
    TouchSet one{touch};
    for (SetEntry* e : sets) {
        if (e->removed) continue;
        callSet(e, [&](SetTouchHandler* h) { h->onTouchesCancelled(one, event); });
    }
    if (--depth_ == 0) applyPending();
}

// The other claims end first, then the thief gains a claim or keeps the one it had. If it is not
// registered, the others are still cancelled and nobody gains the touch.
void TouchDispatcher::cancelAndSteal(TargetedTouchHandler* thief, Touch* touch, TouchEvent* event) {
    cancelForAll(touch, event, thief);
    claimTouch(thief, touch);
}

// Callers raise depth_ first. That keeps the entry allocated even if the handler unregisters
// inside the call, so they can read its flags afterwards.
template <class Fn>
void TouchDispatcher::callTargeted(TargetedEntry* e, Fn&& fn) {
    HoldDuringCall<TargetedTouchHandler> hold(e->handler);
    fn(e->handler);
}

template <class Fn>
void TouchDispatcher::callSet(SetEntry* e, Fn&& fn) {
    HoldDuringCall<SetTouchHandler> hold(e->handler);
    fn(e->handler);
}

void TouchDispatcher::dispatch(TouchPhase phase, Touch* touch, TouchEvent* event) {
    if (!touch) return;
    dispatch(phase, TouchSet{touch}, event);
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& input, TouchEvent* event) {
    if (!enabled_ || input.empty()) return;
    // Claims and the caller may let go of a touch during delivery; these references last until the
    // end of the dispatch.
    std::vector<RefPtr<Touch>> hold(input.begin(), input.end());
    TouchSet remaining(input);
    // Handlers see touches in id order, whatever order the input had.
    std::stable_sort(remaining.begin(), remaining.end(),
                     [](Touch* a, Touch* b) { return a->id() < b->id(); });
    TouchEvent local;
    if (!event) event = &local;
    event->phase = phase;

    ++depth_;
    // Plain pointers are enough here: while depth_ is above zero, removal only flags entries and
    // additions go to the pending lists.
    std::vector<TargetedEntry*> snapshot;
    for (auto& e : targeted_) snapshot.push_back(e.get());
    std::vector<SetEntry*> sets;
    for (auto& e : sets_) sets.push_back(e.get());

    TouchSet afterTargeted;
    // Say A has priority -1 and swallows, and B has priority 0. If A claims touch 7, the loop
    // breaks and neither B nor the set handlers see it; later moves stop at A through its claim.
    // If A did not swallow, B would be asked too and the set handlers would also receive the
    // touch.
    for (Touch* touch : remaining) {
        bool swallowed = false;
        for (TargetedEntry* e : snapshot) {
            if (e->removed) continue;
            if (phase == TouchPhase::Began) {
                bool claimed = false;
                callTargeted(e, [&](TargetedTouchHandler* h) { claimed = h->onTouchBegan(touch, event); });
                // A handler that unregistered inside onTouchBegan() gets no claim and swallows
                // nothing, even if it returned true.
                if (claimed && !e->removed) {
                    // The handler may already have claimed the touch through claimTouch() during
                    // the call.
                    if (!e->hasClaimed(touch)) e->claimed.emplace_back(touch);
                    if (e->swallows) swallowed = true;
                }
            } else {
                if (!e->hasClaimed(touch)) continue;
                if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
                    // The claim ends with the touch, even when the handler goes away during the call.
                    RefPtr<Touch> keep(touch);
                    std::erase_if(e->claimed, [touch](const RefPtr<Touch>& c) { return c.get() == touch; });
                    callTargeted(e, [&](TargetedTouchHandler* h) {
                        if (phase == TouchPhase::Ended)
                            h->onTouchEnded(touch, event);
                        else
                            h->onTouchCancelled(touch, event);
                    });
                } else {
                    callTargeted(e, [&](TargetedTouchHandler* h) { h->onTouchMoved(touch, event); });
                }
                // Read even if the handler has just been removed: the touch was its own, so it
                // does not fall through to others halfway.
                if (e->swallows) swallowed = true;
            }
            if (swallowed) break;
        }
        if (!swallowed) afterTargeted.push_back(touch);
    }

    // Each set handler gets all the unswallowed touches in one call, and none of them can withhold
    // touches from the next.
    if (!afterTargeted.empty()) {
        for (SetEntry* e : sets) {
            if (e->removed) continue;
            callSet(e, [&](SetTouchHandler* h) {
                switch (phase) {
                    case TouchPhase::Began:
                        h->onTouchesBegan(afterTargeted, event);
                        break;
                    case TouchPhase::Moved:
                        h->onTouchesMoved(afterTargeted, event);
                        break;
                    case TouchPhase::Ended:
                        h->onTouchesEnded(afterTargeted, event);
                        break;
                    case TouchPhase::Cancelled:
                        h->onTouchesCancelled(afterTargeted, event);
                        break;
                }
            });
        }
    }
    // A nested dispatch leaves the changes to the outermost one, whose snapshots still point at
    // the entries.
    if (--depth_ == 0) applyPending();
}

// The order matters. Flagged entries go first, so a handler that was removed and added again has
// one entry left. Additions come before priorities, so a queued priority also reaches a handler
// added during the same dispatch. Sorting is last, once the priorities are final.
void TouchDispatcher::applyPending() {
    std::erase_if(targeted_, [](const auto& e) { return e->removed; });
    std::erase_if(sets_, [](const auto& e) { return e->removed; });
    for (auto& e : pendingTargeted_) targeted_.push_back(std::move(e));
    for (auto& e : pendingSets_) sets_.push_back(std::move(e));
    pendingTargeted_.clear();
    pendingSets_.clear();
    // Applied in the order queued, so the last request for a handler wins.
    for (const PendingPriority& p : pendingPriorities_) {
        if (p.targeted) {
            for (auto& e : targeted_)
                if (e->handler == p.handler) e->priority = p.priority;
        } else {
            for (auto& e : sets_)
                if (e->handler == p.handler) e->priority = p.priority;
        }
    }
    pendingPriorities_.clear();
    sortEntries();
}

// Lower numbers come first. Priority 0 with serial 1, priority 0 with serial 2 and priority -1
// with serial 3 end up as serials 3, 2, 1.
void TouchDispatcher::sortEntries() {
    auto before = [](const auto& a, const auto& b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->serial > b->serial;  // equal priorities: the later registration first
    };
    std::stable_sort(targeted_.begin(), targeted_.end(), before);
    std::stable_sort(sets_.begin(), sets_.end(), before);
}

// Pending entries count and flagged ones do not, giving the number that will remain once the
// changes are applied.
size_t TouchDispatcher::targetedCount() const {
    size_t n = pendingTargeted_.size();
    for (auto& e : targeted_)
        if (!e->removed) ++n;
    return n;
}

size_t TouchDispatcher::setCount() const {
    size_t n = pendingSets_.size();
    for (auto& e : sets_)
        if (!e->removed) ++n;
    return n;
}

}  // namespace engine::ui

namespace engine::ui {

namespace {

std::map<int, RefPtr<Touch>>& liveTouches() {
    // The map is allocated once and not destroyed at exit, so the pointer captured by the reset
    // stays usable.
    static auto* live = [] {
        auto* m = new std::map<int, RefPtr<Touch>>();
        addServiceReset([m] { m->clear(); });
        return m;
    }();
    return *live;
}

// The three arrays run in parallel, with count elements each.
void handle(TouchPhase phase, int count, const int ids[], const float xs[], const float ys[]) {
    if (count <= 0 || !ids || !xs || !ys) return;
    auto& live = liveTouches();
    TouchSet set;
    std::vector<RefPtr<Touch>> hold;
    for (int i = 0; i < count; ++i) {
        auto it = live.find(ids[i]);
        if (phase == TouchPhase::Began) {
            if (it != live.end()) continue;  // already down: the platform repeated itself
            // Made at its own point: the start and the first previous location are where it went down.
            Touch* t = Touch::create(ids[i], Director::instance().convertToGL(Vec2(xs[i], ys[i])));
            // Repeating the point makes the previous world location equal the current one and
            // stores the platform's own view numbers in place of converted ones.
            t->setTouchInfo(ids[i], xs[i], ys[i]);
            // Stored inside the loop, so an id repeated within one call is skipped as well.
            live[ids[i]] = t;
            set.push_back(t);
            hold.emplace_back(t);
            continue;
        }
        if (it == live.end()) continue;  // an id that never began
        // Keeps the touch alive once its map entry is erased below.
        RefPtr<Touch> t = it->second;
        t->setTouchInfo(ids[i], xs[i], ys[i]);
        // Erased before the dispatch, so the id is free to begin again, even from inside a
        // handler.
        if (phase != TouchPhase::Moved) live.erase(it);
        set.push_back(t.get());
        hold.push_back(t);
    }
    // The accepted touches travel together in one dispatch; if every id was skipped, nothing is
    // sent.
    if (!set.empty()) touches().dispatch(phase, set);
}

}  // namespace

void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    handle(TouchPhase::Began, count, ids, xs, ys);
}
void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    handle(TouchPhase::Moved, count, ids, xs, ys);
}
void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    handle(TouchPhase::Ended, count, ids, xs, ys);
}
void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    handle(TouchPhase::Cancelled, count, ids, xs, ys);
}

}  // namespace engine::ui
