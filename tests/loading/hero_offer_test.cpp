// The fifth hero's offer (0x0391): both flags of the home village at once, the congratulation
// box two seconds later. This fixture carries no dialog sprite frames, so the box reads its
// layout and is refused: the read marks the moment the congratulation comes.
#include <memory>

#include "Village/Village.h"
#include "VillageFixture.h"
#include "fixture.h"
#include "support/scoped_port.h"

using devserver::Payload;

namespace {

using HeroOffer = loadingtest::GameTest;

TEST_F(HeroOffer, FlagsAtOnceAndTheCongratulationAfterTwoSeconds) {
    ASSERT_NE(makeScene(), nullptr);
    auto home = std::make_unique<Game::Village>();
    test_support::ScopedPort<Game::Village> homePort(villages(), &Game::VillageManager::setHomeVillage,
                                                     home.get());
    dispatch(0x0391, Payload().u32(7));
    EXPECT_TRUE(home->getIsBuyFenTor());
    EXPECT_TRUE(home->getFenTorTag());
    host.advance(1.5);
    EXPECT_FALSE(logged("layouts/MessageBoxLayer.layout"));
    host.advance(1.0);
    EXPECT_TRUE(logged("layouts/MessageBoxLayer.layout"));

    dispatch(0x0391, Payload().u32(0));
    EXPECT_FALSE(home->getIsBuyFenTor());
    EXPECT_FALSE(home->getFenTorTag());
}

}  // namespace
