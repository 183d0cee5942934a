/*
 * Exercises an observer list whose observers change it, walk it again or destroy it while it is
 * notifying them. Probes append name and value to one shared log, then run an action from inside
 * the callback, and the tests compare that log with the expected order of calls. Registration
 * handles are checked the same way, including ones that outlive their list.
 */
#include "Base/ObserverList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Listener {
    virtual ~Listener() = default;
    virtual void onEvent(int value) = 0;
};

// Records what it heard and runs an optional action from inside the callback.
struct Probe : Listener {
    Probe(std::string n, std::vector<std::string>* log) : name(std::move(n)), heard(log) {}
    void onEvent(int value) override {
        // Logged before the action runs, so the entry stands ahead of whatever a nested walk
        // writes: a:1 comes before a:9.
        heard->push_back(name + ":" + std::to_string(value));
        // An empty std::function throws when called, so probes without an action skip this.
        if (action) action();
    }
    std::string name;
    std::vector<std::string>* heard;
    std::function<void()> action;
};

using List = Base::ObserverList<Listener>;
using Heard = std::vector<std::string>;

// Three probes that write to one log, and a list.
struct Probes {
    Heard heard;
    Probe a{"a", &heard}, b{"b", &heard}, c{"c", &heard};
    // Declared last and therefore destroyed first, while the probes it points to still exist.
    List list;
};

// Inherits the probes as well, so test bodies can name a, b, c, heard and list directly.
struct ObserverListTest : ::testing::Test, Probes {};

TEST_F(ObserverListTest, NotifiesInOrderOfRegistrationAndTwiceForADoubleEntry) {
    list.add(&a);
    list.add(&b);
    list.add(&a);
    list.notify(&Listener::onEvent, 1);
    EXPECT_EQ(heard, (Heard{"a:1", "b:1", "a:1"}));
    // One call takes out both entries of a and reports 2; the next finds none and reports 0.
    EXPECT_EQ(list.remove(&a), 2u);
    EXPECT_EQ(list.remove(&a), 0u);
    EXPECT_EQ(list.observers(), (std::vector<Listener*>{&b}));
}

// Changes made by observers during a walk: who hears the event and who hears the next one.
TEST(ObserverList, WalkSeesTheListAsItWasExceptForRemovals) {
    struct Case {
        const char* what;
        std::function<void(Probes&)> duringA;  // run from a's callback, once
        Heard first, second;
    };
    const std::vector<Case> cases = {
        {"a removes itself", [](Probes& p) { p.list.remove(&p.a); }, {"a:1", "b:1", "c:1"}, {"b:2", "c:2"}},
        {"a removes c", [](Probes& p) { p.list.remove(&p.c); }, {"a:1", "b:1"}, {"a:2", "b:2"}},
        {"a adds c again",
         [](Probes& p) { p.list.add(&p.c); },
         {"a:1", "b:1", "c:1"},
         {"a:2", "b:2", "c:2", "c:2"}},
        {"a clears the list", [](Probes& p) { p.list.clear(); }, {"a:1"}, {}},
        {"a removes b and adds it back",
         [](Probes& p) {
             // The walk skips b's old entry, and the new one goes to the end, beyond what this
             // walk covers. So b misses event 1 and hears event 2 after c.
             p.list.remove(&p.b);
             p.list.add(&p.b);
         },
         {"a:1", "c:1"},
         {"a:2", "c:2", "b:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probes p;
        for (Probe* probe : {&p.a, &p.b, &p.c}) p.list.add(probe);
        bool once = true;
        p.a.action = [&] {
            // The flag is cleared before the change runs, so the second notify shows the effect of
            // one change, not two.
            if (std::exchange(once, false)) c.duringA(p);
        };
        p.list.notify(&Listener::onEvent, 1);
        EXPECT_EQ(p.heard, c.first);
        p.heard.clear();
        p.list.notify(&Listener::onEvent, 2);
        EXPECT_EQ(p.heard, c.second);
    }
}

TEST_F(ObserverListTest, NestedWalkAndRemovalInsideIt) {
    list.add(&a);
    list.add(&b);
    bool nested = false;
    a.action = [&] {
        // The inner walk calls a again; without this return it would start another walk without
        // end.
        if (std::exchange(nested, true)) return;
        list.notify(&Listener::onEvent, 9);  // b hears the inner event, then leaves
        // The outer walk has not reached b yet, so b:1 never appears.
        list.remove(&b);
    };
    list.notify(&Listener::onEvent, 1);
    EXPECT_EQ(heard, (Heard{"a:1", "a:9", "b:9"}));
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(ObserverListTest, ListDestroyedByAnObserverEndsTheWalk) {
    auto owned = std::make_unique<List>();
    // The handle's entry comes first, giving the order b, a, b. The first callback destroys the
    // list, so neither a nor the second b is called.
    Base::ObserverRegistration handle = owned->subscribe(&b);
    owned->add(&a);
    owned->add(&b);
    b.action = [&] { owned.reset(); };
    owned->notify(&Listener::onEvent, 1);
    EXPECT_EQ(heard, (Heard{"b:1"}));
    EXPECT_FALSE(handle.active());
    EXPECT_TRUE(handle.listGone());
}

TEST_F(ObserverListTest, HandleRemovesItsOwnEntryOnlyAndOutlivesTheList) {
    list.add(&a);
    {
        Base::ObserverRegistration handle = list.subscribe(&a);
        EXPECT_TRUE(handle.active());
        EXPECT_EQ(list.size(), 2u);
        // The move hands over the registration, so at the end of the block just one handle removes
        // the entry, and the one made by add stays.
        Base::ObserverRegistration moved = std::move(handle);
        EXPECT_FALSE(handle.active());
        EXPECT_TRUE(moved.active());
    }
    EXPECT_EQ(list.observers(), (std::vector<Listener*>{&a}));

    Base::ObserverRegistration late;
    {
        List gone;
        // The handle is declared outside this block, so the list dies first and the handle must
        // notice it.
        late = gone.subscribe(&a);
        EXPECT_FALSE(late.listGone());
    }
    EXPECT_TRUE(late.listGone());
    late.reset();  // reaches nothing
    EXPECT_FALSE(late.active());
}

TEST_F(ObserverListTest, HandleResetDuringAWalkSkipsThatEntry) {
    list.add(&a);
    Base::ObserverRegistration handle = list.subscribe(&b);
    // Resetting the handle in mid-walk acts like a removal: b is registered but not yet reached,
    // so it is skipped.
    a.action = [&] { handle.reset(); };
    list.notify(&Listener::onEvent, 1);
    EXPECT_EQ(heard, (Heard{"a:1"}));
    EXPECT_TRUE(list.observers() == std::vector<Listener*>{&a});
}

}  // namespace
