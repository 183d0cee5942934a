// The home village's rows of the dispatcher that reach the village model: the gem balance and
// the activity centre's invitation state.
#include "Village/Village.h"
#include "fixture.h"

using devserver::Payload;

namespace {

class HomeRows : public loadingtest::GameTest {
protected:
    void SetUp() override { ASSERT_NE(makeScene(), nullptr); }
    void TearDown() override {
        delete villages()->getHomeVillage();
        villages()->setHomeVillage(nullptr);
    }
};

class GemObserver final : public Game::IVillageObserver {
public:
    void onChangeGem(int gems, int previous) override { heard.push_back(gems); }
    std::vector<int> heard;
};

TEST_F(HomeRows, GemBalanceAndInvitationStateReachTheHomeVillage) {
    dispatch(0x0102, Payload().u32(5));  // no home village yet: dropped
    dispatch(0x004B, Payload().u32(1));
    auto* home = new Game::Village();
    villages()->setHomeVillage(home);
    GemObserver observer;
    home->registerVillageObserver(&observer);

    dispatch(0x0102, Payload().u32(250));
    dispatch(0x004B, Payload().u32(1));
    EXPECT_EQ(home->getGem(), 250);
    EXPECT_EQ(observer.heard, std::vector<int>{250});
    EXPECT_EQ(home->getActivityFlag(), 1u);
    EXPECT_FALSE(logged("unhandled msg"));

    dispatch(0x0102, Payload().u16(9));  // short: dropped before the handler
    EXPECT_TRUE(logged("short msg:258"));
    EXPECT_EQ(home->getGem(), 250);
    home->unregisterVillageObserver(&observer);
}

}  // namespace
