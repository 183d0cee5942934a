// The channels' login tokens from the Java side reach the network manager with the game
// manager's login flag; the game package's token is only logged.
#include <gtest/gtest.h>

#include "Audio/AudioManager.h"
#include "Village/Village.h"
#include "fixture.h"
#include "platform/java.h"

namespace apptest {
namespace {

class TokensTest : public AppTest {};

TEST_F(TokensTest, QuorbelTokenCarriesTheLoginFlagAsRelogin) {
    launchToLoading();
    ASSERT_TRUE(connect());
    // Both rounds use the same connection, so the flag has to be read when the token arrives and
    // not once at the login.
    for (bool loggedIn : {false, true}) {
        gm()->setisLogin(loggedIn);
        // The id is wider than 32 bits on purpose: 0x100000007 loses its upper part in the frame
        // and arrives as 7.
        ASSERT_TRUE(platform::java::callNative("com/hanvelot/quorbel/HanvelotGame", "sendToken",
                                               "(JLjava/lang/String;)V",
                                               {int64_t{0x100000007}, std::string("tok-123")}));
        net()->update();
        auto frame = shard.readRequest(3000);
        ASSERT_TRUE(frame.has_value());
        devserver::FrameView v{&*frame};
        EXPECT_EQ(v.id(), 0x0B50);
        // 4 bytes of header, 4 of user id, 64 of token text and 4 for the flag make 76.
        EXPECT_EQ(v.length(), 76);
        EXPECT_EQ(v.u32(4), 7u) << "the low 32 bits of the uid";
        EXPECT_EQ(v.text(8, 64), "tok-123");
        EXPECT_EQ(v.u32(72), loggedIn ? 1u : 0u);
    }
    EXPECT_FALSE(host.log().contains("tok-123"));
}

TEST_F(TokensTest, TheTrevixProductRequestCarriesTheAccountOfItsLogin) {
    launchToLoading();
    ASSERT_TRUE(connect());
    // 0x0B11: result 0, channel uid, the account text at 76, relogin 0.
    ASSERT_TRUE(shard.send(
        0x0B11, devserver::Payload().u32(0).u32(31).zeros(64).text("acct-7", 128).zeros(64).u32(0).bytes()));
    // The answer needs some time to arrive, so the network is pumped until the account shows up,
    // for 5 seconds at most.
    ASSERT_TRUE(host.runUntil(
        [this] {
            net()->update();
            return gm()->getChannelAccount() == "acct-7";
        },
        5));
    // A fresh village, not the one of the running game: the account in the request must come from
    // the game manager.
    Game::Village village;
    village.buyProductForAndroidTrevix(3);
    net()->update();
    auto frame = shard.readRequest(3000);
    ASSERT_TRUE(frame.has_value());
    devserver::FrameView v{&*frame};
    EXPECT_EQ(v.id(), 0x0B12);
    // Header, product number and the 128-byte account field: 4 + 4 + 128.
    EXPECT_EQ(v.length(), 136);
    EXPECT_EQ(v.u32(4), 3u);
    EXPECT_EQ(v.text(8, 128), "acct-7");
}

TEST_F(TokensTest, GamePackageTokenOnlyLogs) {
    launchToLoading();
    ASSERT_TRUE(connect());
    ASSERT_TRUE(platform::java::callNative("com/hanvelot/game/HanvelotGame", "sendToken",
                                           "(JLjava/lang/String;)V", {int64_t{55}, std::string("tok-game")}));
    net()->update();
    // Absence can only be shown by waiting, here 300 milliseconds. The log then proves that the
    // call did arrive: it holds the user id but not the token.
    EXPECT_FALSE(shard.readRequest(300).has_value());
    EXPECT_TRUE(host.log().contains("55"));
    EXPECT_FALSE(host.log().contains("tok-game"));
}

TEST_F(TokensTest, VideoFinishResumesMusicAndEndsTheVideo) {
    launchToLoading();
    gm()->setisVideoPlayeing(true);
    gm()->pauseMusic();
    ASSERT_FALSE(Game::AudioManager::isPlayMusic());
    ASSERT_TRUE(platform::java::callNative("com/hanvelot/game/VideoActivity", "PlayVideoFinish", "()V", {}));
    EXPECT_FALSE(gm()->getisVideoPlayeing());
    EXPECT_TRUE(Game::AudioManager::isPlayMusic());
    // The first callback has cleared the flag, so it is set again; otherwise the second activity's
    // callback would have nothing to end.
    gm()->setisVideoPlayeing(true);
    ASSERT_TRUE(platform::java::callNative("com/hanvelot/game/CGActivity", "PlayVideoFinish", "()V", {}));
    EXPECT_FALSE(gm()->getisVideoPlayeing());
}

}  // namespace
}  // namespace apptest
