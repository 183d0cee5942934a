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
        heard->push_back(name + ":" + std::to_string(value));
        if (action) action();
    }
    std::string name;
    std::vector<std::string>* heard;
    std::function<void()> action;
};

using List = Base::ObserverList<Listener>;

TEST(ObserverList, NotifiesInOrderOfRegistrationAndTwiceForADoubleEntry) {
    std::vector<std::string> heard;
    Probe a("a", &heard), b("b", &heard);
    List list;
    list.add(&a);
    list.add(&b);
    list.add(&a);
    list.notify(&Listener::onEvent, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
    EXPECT_EQ(list.remove(&a), 2u);
    EXPECT_EQ(list.remove(&a), 0u);
    EXPECT_EQ(list.observers(), (std::vector<Listener*>{&b}));
}

// Changes made by observers during a walk: who hears the event and who hears the next one.
TEST(ObserverList, WalkSeesTheListAsItWasExceptForRemovals) {
    struct Case {
        const char* what;
        std::function<void(List&, Probe&, Probe&, Probe&)> duringA;  // run from a's callback
        std::vector<std::string> first, second;
    };
    const std::vector<Case> cases = {
        {"a removes itself",
         [](List& l, Probe& a, Probe&, Probe&) { l.remove(&a); },
         {"a:1", "b:1", "c:1"},
         {"b:2", "c:2"}},
        {"a removes c",
         [](List& l, Probe&, Probe&, Probe& c) { l.remove(&c); },
         {"a:1", "b:1"},
         {"a:2", "b:2"}},
        {"a adds c again",
         [](List& l, Probe&, Probe&, Probe& c) { l.add(&c); },
         {"a:1", "b:1", "c:1"},
         {"a:2", "b:2", "c:2", "c:2"}},
        {"a clears the list", [](List& l, Probe&, Probe&, Probe&) { l.clear(); }, {"a:1"}, {}},
        {"a removes b and adds it back",
         [](List& l, Probe&, Probe& b, Probe&) {
             l.remove(&b);
             l.add(&b);
         },
         {"a:1", "c:1"},
         {"a:2", "c:2", "b:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> heard;
        Probe a("a", &heard), b("b", &heard), cc("c", &heard);
        List list;
        list.add(&a);
        list.add(&b);
        list.add(&cc);
        bool once = true;
        a.action = [&] {
            if (std::exchange(once, false)) c.duringA(list, a, b, cc);
        };
        list.notify(&Listener::onEvent, 1);
        EXPECT_EQ(heard, c.first);
        heard.clear();
        list.notify(&Listener::onEvent, 2);
        EXPECT_EQ(heard, c.second);
    }
}

TEST(ObserverList, NestedWalkAndRemovalInsideIt) {
    std::vector<std::string> heard;
    Probe a("a", &heard), b("b", &heard);
    List list;
    list.add(&a);
    list.add(&b);
    bool nested = false;
    a.action = [&] {
        if (std::exchange(nested, true)) return;
        list.notify(&Listener::onEvent, 9);  // b hears the inner event, then leaves
        list.remove(&b);
    };
    list.notify(&Listener::onEvent, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "a:9", "b:9"}));
    EXPECT_EQ(list.size(), 1u);
}

TEST(ObserverList, ListDestroyedByAnObserverEndsTheWalk) {
    std::vector<std::string> heard;
    Probe a("a", &heard), b("b", &heard);
    auto list = std::make_unique<List>();
    Base::ObserverRegistration handle = list->subscribe(&b);
    list->add(&a);
    list->add(&b);
    b.action = [&] { list.reset(); };
    list->notify(&Listener::onEvent, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"b:1"}));
    EXPECT_FALSE(handle.active());
    EXPECT_TRUE(handle.listGone());
}

TEST(ObserverRegistration, RemovesItsOwnEntryOnlyAndOutlivesTheList) {
    std::vector<std::string> heard;
    Probe a("a", &heard);
    List list;
    list.add(&a);
    {
        Base::ObserverRegistration handle = list.subscribe(&a);
        EXPECT_TRUE(handle.active());
        EXPECT_EQ(list.size(), 2u);
        Base::ObserverRegistration moved = std::move(handle);
        EXPECT_FALSE(handle.active());
        EXPECT_TRUE(moved.active());
    }
    EXPECT_EQ(list.observers(), (std::vector<Listener*>{&a}));

    Base::ObserverRegistration late;
    {
        List gone;
        late = gone.subscribe(&a);
        EXPECT_FALSE(late.listGone());
    }
    EXPECT_TRUE(late.listGone());
    late.reset();  // reaches nothing
    EXPECT_FALSE(late.active());
}

TEST(ObserverRegistration, HandleResetDuringAWalkSkipsThatEntry) {
    std::vector<std::string> heard;
    Probe a("a", &heard), b("b", &heard);
    List list;
    list.add(&a);
    Base::ObserverRegistration handle = list.subscribe(&b);
    a.action = [&] { handle.reset(); };
    list.notify(&Listener::onEvent, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1"}));
    EXPECT_TRUE(list.observers() == std::vector<Listener*>{&a});
}

}  // namespace
