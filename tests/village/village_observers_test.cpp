// The village's observers: a notify walks a snapshot, so observers that unregister during an
// event cost nobody else that event, and a registration handle outlives its village harmlessly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Village/Village.h"

namespace {

class GemObserver final : public Game::IVillageObserver {
public:
    explicit GemObserver(std::vector<int>* heard, int name) : heard_(heard), name_(name) {}
    void onChangeGem(int gems, int previous) override {
        heard_->push_back(name_);
        if (onGem) onGem();
    }
    std::function<void()> onGem;

private:
    std::vector<int>* heard_;
    int name_;
};

TEST(VillageObservers, UnregisteringDuringAnEventCostsTheOthersNothing) {
    Game::Village v;
    std::vector<int> heard;
    GemObserver a(&heard, 1), b(&heard, 2), c(&heard, 3), d(&heard, 4);
    for (GemObserver* o : {&a, &b, &c, &d}) v.registerVillageObserver(o);
    // b leaves and takes c with it; a and d hear the event once, c never.
    b.onGem = [&] {
        v.unregisterVillageObserver(&b);
        v.unregisterVillageObserver(&c);
    };
    v.unserializeUpdateGem(40);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(v.getGem(), 40);
    heard.clear();
    v.notifyChangeGem();
    EXPECT_EQ(heard, (std::vector<int>{1, 4}));
}

TEST(VillageObservers, TwiceRegisteredHearsTwiceAndOneUnregisterRemovesBoth) {
    Game::Village v;
    std::vector<int> heard;
    GemObserver a(&heard, 1);
    v.registerVillageObserver(&a);
    v.registerVillageObserver(&a);
    v.notifyChangeGem();
    EXPECT_EQ(heard, (std::vector<int>{1, 1}));
    v.unregisterVillageObserver(&a);
    heard.clear();
    v.notifyChangeGem();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(v.observers().empty());
}

TEST(VillageObservers, AHandleThatOutlivesItsVillageIsHarmless) {
    std::vector<int> heard;
    GemObserver a(&heard, 1), b(&heard, 2);
    auto v = std::make_unique<Game::Village>();
    Base::ObserverRegistration ra = v->subscribeVillageObserver(&a);
    Base::ObserverRegistration rb = v->subscribeVillageObserver(&b);
    int told = 0;
    ra.onListGone([&] { ++told; });
    v->notifyChangeGem();
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    rb.reset();  // unregisters now
    heard.clear();
    v->notifyChangeGem();
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_TRUE(ra.active());

    v.reset();  // the village goes first, as at a relogin
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(ra.active());
    EXPECT_TRUE(ra.listGone());
    ra.reset();  // the window's late unregister reaches nothing
    rb.reset();
    EXPECT_EQ(told, 1);
}

TEST(VillageObservers, AVillageDeletedDuringItsOwnEventStopsTheWalk) {
    std::vector<int> heard;
    GemObserver a(&heard, 1), b(&heard, 2);
    auto* v = new Game::Village();
    Base::ObserverRegistration rb = v->subscribeVillageObserver(&b);
    v->registerVillageObserver(&a);
    v->registerVillageObserver(&b);
    b.onGem = [&] { delete v; };  // a relogin from inside a callback
    v->notifyChangeGem();
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_TRUE(rb.listGone());
}

}  // namespace
