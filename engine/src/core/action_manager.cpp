/*
 * Runs the actions of all nodes, grouped in one TargetEntry per node. add() files and starts an
 * action, update() steps the entries and stops those that are done, and the remove calls stop them
 * early. Because actions can call back into the manager, an ended entry is only marked dead and
 * dirty_ set; compact() takes it out, after the outermost update() or at once when none runs.
 * Serial numbers keep newcomers out of the update in which they were added.
 */
#include "engine/action_manager.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/log.h"
#include "engine/node.h"
#include "spares.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() = default;

ActionManager::TargetEntry* ActionManager::find(const Node* target) const {
    for (const auto& e : targets_) {
        if (e->target == target) return e.get();
    }
    return nullptr;
}

// The same action object cannot run twice, on one node or on two, as it holds a single target and
// clock; run a clone instead. paused counts only for a node without an entry; an existing entry
// keeps its state.
void ActionManager::add(Action* action, Node* target, bool paused) {
    if (!ENGINE_CHECK(action != nullptr) || !ENGINE_CHECK(target != nullptr)) return;
    for (const auto& e : targets_) {
        for (const auto& a : e->actions) {
            if (a->alive && a->action.get() == action) {
                logTagged(LogLevel::Error, kLogTag, "runAction: the %s action already runs", action->kind());
                return;
            }
        }
    }
    TargetEntry* entry = find(target);
    if (!entry) {
        if (spareTargets_.empty()) {
            targets_.push_back(std::make_unique<TargetEntry>());
        } else {
            targets_.push_back(std::move(spareTargets_.back()));
            spareTargets_.pop_back();
        }
        entry = targets_.back().get();
        entry->target = target;
        entry->paused = paused;
        entry->serial = ++serial_;
    }
    std::shared_ptr<Entry> e = takeSpare(spareEntries_);
    e->alive = true;
    e->action = action;
    e->serial = ++serial_;
    entry->actions.push_back(std::move(e));
    // Started last, when the entry is already filed, so a call back into the manager from the
    // start finds it.
    action->startWithTarget(target);
}

void ActionManager::remove(Action* action) {
    if (!action) return;
    for (auto& t : targets_) {
        for (auto& a : t->actions) {
            if (a->alive && a->action.get() == action) {
                // Marked dead before stop(), so a nested removal passes over it and does not stop
                // it a second time.
                a->alive = false;
                dirty_ = true;
                // Keeps the action alive through stop(), even if a nested call drops its entry.
                RefPtr<Action> hold = a->action;
                action->stop();
                if (!updating_) compact();
                return;
            }
        }
    }
}

void ActionManager::removeAll(Node* target) {
    TargetEntry* entry = find(target);
    if (!entry) return;
    // Collected first, since a stop() may call back and change the lists being walked.
    std::vector<RefPtr<Action>> stopped;
    for (auto& a : entry->actions) {
        if (a->alive) {
            a->alive = false;
            stopped.push_back(a->action);
        }
    }
    entry->target = nullptr;  // forgotten at once; a destroyed node may reuse the address
    dirty_ = true;
    for (auto& a : stopped) a->stop();
    if (!updating_) compact();
}

// Ends only the first live action with the tag; others with the same tag run on.
void ActionManager::removeByTag(int tag, Node* target) {
    TargetEntry* entry = find(target);
    if (!entry) return;
    for (auto& a : entry->actions) {
        if (a->alive && a->action->tag() == tag) {
            RefPtr<Action> hold = a->action;
            a->alive = false;
            dirty_ = true;
            hold->stop();
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeEverything() {
    std::vector<RefPtr<Action>> stopped;
    for (auto& t : targets_) {
        for (auto& a : t->actions) {
            if (a->alive) {
                a->alive = false;
                stopped.push_back(a->action);
            }
        }
        t->target = nullptr;
    }
    dirty_ = true;
    for (auto& a : stopped) a->stop();
    if (!updating_) compact();
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
    TargetEntry* entry = find(target);
    if (!entry) return nullptr;
    for (const auto& a : entry->actions) {
        if (a->alive && a->action->tag() == tag) return a->action.get();
    }
    return nullptr;
}

size_t ActionManager::runningCount(const Node* target) const {
    TargetEntry* entry = find(target);
    if (!entry) return 0;
    return static_cast<size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](const auto& a) { return a->alive; }));
}

std::vector<Action*> ActionManager::actionsOf(const Node* target) const {
    std::vector<Action*> out;
    if (TargetEntry* entry = find(target)) {
        for (const auto& a : entry->actions) {
            if (a->alive) out.push_back(a->action.get());
        }
    }
    return out;
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    TargetEntry* e = find(target);
    return e && e->paused;
}

// Ended entries and emptied targets are kept for the next actions (up to kSpare of each), so a
// steady scene that runs short actions allocates nothing for them.
void ActionManager::compact() {
    // Releasing an action below can lead back here; the nested call returns and leaves dirty_ set
    // for the next pass.
    if (!dirty_ || compacting_) return;
    compacting_ = true;
    // Entries before this index gave up their actions in earlier passes; only those after it need
    // releasing.
    const size_t fresh = spareEntries_.size();
    for (auto& t : targets_) {
        // Closes the gaps in place, keeping the order: dead A, live B and C become B and C, and A
        // moves to the spares.
        size_t kept = 0;
        for (auto& a : t->actions) {
            if (a->alive)
                t->actions[kept++] = std::move(a);
            else
                spareEntries_.push_back(std::move(a));
        }
        t->actions.resize(kept);
    }
    size_t keptTargets = 0;
    for (auto& t : targets_) {
        if (t->target != nullptr && !t->actions.empty()) {
            targets_[keptTargets++] = std::move(t);
            continue;
        }
        for (auto& a : t->actions) spareEntries_.push_back(std::move(a));
        t->actions.clear();
        t->target = nullptr;
        spareTargets_.push_back(std::move(t));
    }
    targets_.resize(keptTargets);
    dirty_ = false;
    // The actions go once the lists are whole again: one may hold the last reference to a node
    // whose end removes that node's actions.
    for (size_t i = fresh; i < spareEntries_.size(); ++i) {
        RefPtr<Action> last = std::move(spareEntries_[i]->action);
    }
    if (spareEntries_.size() > kSpare) spareEntries_.resize(kSpare);
    if (spareTargets_.size() > kSpare) spareTargets_.resize(kSpare);
    compacting_ = false;
}

void ActionManager::update(float dt) {
    bool outer = !updating_;
    updating_ = true;
    // If serial_ is 7 here, a node first added during the update gets 8 and its action 9, so both
    // wait for the next one.
    uint64_t limit = serial_;
    // Walked by index because add() may grow targets_; the entry pointer stays good, as each is
    // its own heap object and compact() waits until updating_ is false.
    for (size_t i = 0; i < targets_.size(); ++i) {
        TargetEntry* entry = targets_[i].get();
        if (entry->paused || entry->target == nullptr || entry->serial > limit) continue;
        // The target may remove itself from inside one of its actions.
        RefPtr<Node> hold(entry->target);
        for (size_t j = 0; j < entry->actions.size(); ++j) {
            std::shared_ptr<Entry> a = entry->actions[j];
            if (!a->alive || a->serial > limit || entry->target == nullptr || entry->paused) continue;
            RefPtr<Action> action = a->action;
            action->step(dt);
            // An action removed during its own step was already stopped, so alive is checked
            // again.
            if (a->alive && action->isDone()) {
                a->alive = false;
                dirty_ = true;
                action->stop();
            }
        }
    }
    if (outer) {
        updating_ = false;
        compact();
    }
}

}  // namespace engine
