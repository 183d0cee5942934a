// Runs the actions of every target, first in every scheduler tick. Targets are not retained
// (a node's destructor removes its actions); actions are.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` at once (startWithTarget); its first step comes with the
    // next update. `paused` applies when the target is new to the manager. An action runs on
    // one target at a time: adding a running action again is refused with a log line.
    void add(Action* action, Node* target, bool paused);
    void remove(Action* action);
    void removeAll(Node* target);
    void removeByTag(int tag, Node* target);
    void removeEverything();
    Action* getByTag(int tag, const Node* target) const;
    size_t runningCount(const Node* target) const;
    std::vector<Action*> actionsOf(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        uint64_t serial;
        bool alive = true;
    };
    struct TargetEntry {
        Node* target;
        bool paused = false;
        std::vector<std::shared_ptr<Entry>> actions;
        uint64_t serial;
    };
    TargetEntry* find(const Node* target) const;
    void compact();

    static constexpr size_t kSpare = 256;

    std::vector<std::unique_ptr<TargetEntry>> targets_;  // by first registration
    std::vector<std::unique_ptr<TargetEntry>> spareTargets_;
    std::vector<std::shared_ptr<Entry>> spareEntries_;
    uint64_t serial_ = 0;
    bool updating_ = false;
    bool dirty_ = false;
    bool compacting_ = false;
};

}  // namespace engine
