// Touch dispatch: targeted handlers (one touch at a time, with claims and swallowing) and set
// handlers (all touches at once).
//
// Order: lower priority number first; equal priorities, the later registration first; every
// targeted handler before every set handler. A targeted handler claims a touch by answering
// true to began; moved, ended and cancelled then reach only the handlers that claimed it. A
// swallowing handler that claims a touch keeps it from every later handler (targeted and set).
// Registrations, removals and priority changes made during a dispatch apply after it; a
// handler removed during a dispatch gets no further call. Entries are weak: the dispatcher
// never retains a handler, and a handler's destructor removes its entries.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ref.h"
#include "engine/ui/touch.h"

namespace engine::ui {

class TargetedTouchHandler {
public:
    TargetedTouchHandler() = default;
    TargetedTouchHandler(const TargetedTouchHandler&) = delete;
    TargetedTouchHandler& operator=(const TargetedTouchHandler&) = delete;
    virtual ~TargetedTouchHandler();

    // True claims the touch.
    virtual bool onTouchBegan(Touch* touch, TouchEvent* event) = 0;
    virtual void onTouchMoved(Touch* /*touch*/, TouchEvent* /*event*/) {}
    virtual void onTouchEnded(Touch* /*touch*/, TouchEvent* /*event*/) {}
    virtual void onTouchCancelled(Touch* /*touch*/, TouchEvent* /*event*/) {}
};

class SetTouchHandler {
public:
    SetTouchHandler() = default;
    SetTouchHandler(const SetTouchHandler&) = delete;
    SetTouchHandler& operator=(const SetTouchHandler&) = delete;
    virtual ~SetTouchHandler();

    virtual void onTouchesBegan(const TouchSet& /*touches*/, TouchEvent* /*event*/) {}
    virtual void onTouchesMoved(const TouchSet& /*touches*/, TouchEvent* /*event*/) {}
    virtual void onTouchesEnded(const TouchSet& /*touches*/, TouchEvent* /*event*/) {}
    virtual void onTouchesCancelled(const TouchSet& /*touches*/, TouchEvent* /*event*/) {}
};

// A targeted registration as the dispatcher keeps it (exposed for claim and steal).
struct TargetedEntry {
    TargetedTouchHandler* handler = nullptr;
    int priority = 0;
    bool swallows = false;
    uint64_t serial = 0;
    bool removed = false;
    std::vector<RefPtr<Touch>> claimed;

    bool hasClaimed(const Touch* t) const;
};

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // A second targeted registration of the same handler is refused with a log line (false).
    bool addTargeted(TargetedTouchHandler* handler, int priority, bool swallows);
    bool addSet(SetTouchHandler* handler, int priority);
    void remove(TargetedTouchHandler* handler);
    void remove(SetTouchHandler* handler);
    void removeAll();
    // Changes the priority of a registered handler; its registration order is kept.
    bool setPriority(TargetedTouchHandler* handler, int priority);
    bool setPriority(SetTouchHandler* handler, int priority);
    std::optional<int> priorityOf(const TargetedTouchHandler* handler) const;
    std::optional<int> priorityOf(const SetTouchHandler* handler) const;
    bool isRegistered(const TargetedTouchHandler* handler) const;
    bool isRegistered(const SetTouchHandler* handler) const;

    // The live entry of a handler (pending additions included), or null.
    TargetedEntry* findTargeted(const TargetedTouchHandler* handler);
    // Adds the touch to the handler's claimed touches (no call is made).
    void claimTouch(TargetedTouchHandler* handler, Touch* touch);
    // Sends a cancel for this one touch to every targeted handler that claimed it (except
    // `except`) and to every set handler, and drops those claims.
    void cancelForAll(Touch* touch, TouchEvent* event, const TargetedTouchHandler* except = nullptr);
    // Takes the touch away from every other handler and gives it to `thief`.
    void cancelAndSteal(TargetedTouchHandler* thief, Touch* touch, TouchEvent* event);

    // One phase for a set of touches (handled per touch in id order).
    void dispatch(TouchPhase phase, const TouchSet& touches, TouchEvent* event = nullptr);
    void dispatch(TouchPhase phase, Touch* touch, TouchEvent* event = nullptr);

    void setDispatchEnabled(bool enabled) { enabled_ = enabled; }
    bool isDispatchEnabled() const { return enabled_; }
    bool isDispatching() const { return depth_ > 0; }
    size_t targetedCount() const;
    size_t setCount() const;

private:
    struct SetEntry {
        SetTouchHandler* handler = nullptr;
        int priority = 0;
        uint64_t serial = 0;
        bool removed = false;
    };
    struct PendingPriority {
        const void* handler;
        bool targeted;
        int priority;
    };

    void applyPending();
    void sortEntries();
    template <class Fn>
    void callTargeted(TargetedEntry* e, Fn&& fn);
    template <class Fn>
    void callSet(SetEntry* e, Fn&& fn);

    std::vector<std::unique_ptr<TargetedEntry>> targeted_;
    std::vector<std::unique_ptr<SetEntry>> sets_;
    std::vector<std::unique_ptr<TargetedEntry>> pendingTargeted_;
    std::vector<std::unique_ptr<SetEntry>> pendingSets_;
    std::vector<PendingPriority> pendingPriorities_;
    uint64_t nextSerial_ = 1;
    int depth_ = 0;
    bool enabled_ = true;
};

// The process-wide dispatcher (never destroyed, so handler destructors may run at exit).
TouchDispatcher& touches();

}  // namespace engine::ui

namespace engine::ui {

// The platform's touch events in device pixels (y down), as the view reports them: each id keeps
// one Touch from its begin to its end or cancel; locations go through the director's conversion.
void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);

}  // namespace engine::ui
