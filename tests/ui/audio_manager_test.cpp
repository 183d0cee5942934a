/*
 * Drives the audio manager by hand and reads the result from the operations that engine::audio()
 * records. A request for an effect only marks its index; the next update() plays it and raises a
 * counter that holds back repeats until a tenth of a second has passed. Music goes to the engine
 * at once, without a tick. The manager and the engine's audio are shared by the whole process, so
 * both are reset before each test.
 */
#include <gtest/gtest.h>

#include "Audio/AudioManager.h"
#include "DataManager/Setting.h"
#include "engine/audio.h"
#include "engine/test/host.h"

namespace {

using Game::AudioManager;

struct Audio : ::testing::Test {
    engine::test::TestHost host;
    AudioManager* am = AudioManager::getInstance();
    void SetUp() override {
        // The manager goes first, so that any operation its reset causes is wiped by the engine's
        // reset after it.
        am->reset();
        engine::audio().reset();
    }
    // The paths of the effects played, oldest first; music operations are left out.
    std::vector<std::string> played() {
        std::vector<std::string> out;
        for (const auto& op : engine::audio().operations())
            if (op.op == "playEffect") out.push_back(op.path);
        return out;
    }
};

TEST_F(Audio, TenRequestsWithinATenthPlayOnce) {
    // The requests fall at 0.00 to 0.09 seconds, all inside the first tenth. The first one plays,
    // and the counter it raised holds back the other nine.
    for (int i = 0; i < 10; ++i) {
        AudioManager::audioPlayEffect(24);
        am->update(0.01f);
    }
    EXPECT_EQ(played(), (std::vector<std::string>{"audio/android/effect/barbarian_die.mp3"}));
    // The counter goes down on the next tenth: the effect may sound again.
    am->update(0.1f);
    AudioManager::audioPlayEffect(24);
    // A step of zero plays what is waiting without letting any time pass.
    am->update(0.0f);
    EXPECT_EQ(played().size(), 2u);
}

TEST_F(Audio, TickKeepsTheRemainderAndLowersCountersOnce) {
    AudioManager::audioPlayEffect(1);
    am->update(0.0f);
    EXPECT_EQ(am->cooldownOf(1), 1);
    am->update(0.35f);  // three tenths and a half pass: the counter drops by one only
    EXPECT_EQ(am->cooldownOf(1), 0);
    // 0.35 less three whole tenths leaves 0.05, which is carried into the next update; the
    // comparison is approximate because of float rounding.
    EXPECT_NEAR(am->tickTime(), 0.05f, 1e-5f);
}

TEST_F(Audio, DisabledEffectsIgnoreRequests) {
    AudioManager::pausePlayEffect();
    EXPECT_FALSE(AudioManager::isPlayEffect());
    AudioManager::audioPlayEffect(40);
    // Effects are back on before the tick, so the silence shows that the request was dropped when
    // it was made, not merely held back at the tick.
    AudioManager::resumePlayEffect();
    am->update(0.2f);
    EXPECT_TRUE(played().empty());
}

TEST_F(Audio, IndexOutsideTheTableIsIgnoredWithALogLine) {
    AudioManager::audioPlayEffect(-1);
    // 133 is the last index of the table, so 134 is the first one past its end. Each bad request
    // logs one line.
    AudioManager::audioPlayEffect(134);
    am->update(0.2f);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(host.log().count("outside the table"), 2u);
}

TEST_F(Audio, BuildingSoundsOfTheHeroThrone) {
    // Type 19 has a pickup sound but no drop sound, so the drop must play nothing.
    AudioManager::audioPlayBuildingDropEffect(19);
    am->update(0.0f);
    EXPECT_TRUE(played().empty());
    AudioManager::audioPlayBuildingPickupEffect(19);
    am->update(0.0f);
    EXPECT_EQ(played(), (std::vector<std::string>{"audio/android/effect/hero_altar_pickup.mp3"}));
}

TEST_F(Audio, MusicStartedWhileOffIsPausedAtOnceAndResumedLater) {
    AudioManager::pausePlayMusic();
    // Forgets the operations of the pause itself, leaving only those of the start to compare.
    engine::audio().clearOperations();
    AudioManager::audioPlayMusic(AudioManager::getMusicOfGameMode(0));
    // The track is started and then paused rather than skipped, so a later resume has something to
    // continue.
    EXPECT_EQ(engine::audio().operationNames(), (std::vector<std::string>{"playMusic", "pauseMusic"}));
    EXPECT_EQ(engine::audio().musicPath(), "audio/android/bgm/home_music.mp3");
    EXPECT_TRUE(engine::audio().musicLoops());
    EXPECT_TRUE(engine::audio().isMusicPaused());
    AudioManager::resumePlayMusic();
    EXPECT_TRUE(engine::audio().isMusicPlaying());
    engine::audio().clearOperations();
    // -1 is what the lookups return for "none"; playing it must not reach the engine.
    AudioManager::audioPlayMusic(-1);
    EXPECT_TRUE(engine::audio().operations().empty());
}

TEST_F(Audio, LookupTables) {
    // Pairs of game mode and music index. Modes 0 and 3 share index 2, and modes outside 0 to 4
    // give -1.
    const int modes[][2] = {{0, 2}, {1, 1}, {2, 0}, {3, 2}, {4, 4}, {5, -1}, {-1, -1}};
    for (auto [mode, music] : modes) EXPECT_EQ(AudioManager::getMusicOfGameMode(mode), music) << mode;
    EXPECT_EQ(AudioManager::getUnitDeployAudio(1), 30);
    EXPECT_EQ(AudioManager::getUnitHitAudio(8), 71);
    // Type 13 has a deploy sound but no die sound, so a type can be known and still return -1 for
    // one of its events.
    EXPECT_EQ(AudioManager::getUnitDeployAudio(13), 5);
    EXPECT_EQ(AudioManager::getUnitDieAudio(13), -1);
    EXPECT_EQ(AudioManager::getUnitDieAudio(11), -1);
    EXPECT_EQ(AudioManager::getUnitDeployAudio(14), -1);
    EXPECT_EQ(AudioManager::getHeroHitAudio(1), 96);
    EXPECT_EQ(AudioManager::getHeroHitAudio(2), -1);
    EXPECT_EQ(AudioManager::getHeroDieAudio(4), 130);
    EXPECT_EQ(AudioManager::getHeroDeployAudio(5), -1);
    EXPECT_EQ(AudioManager::getBuildingPickupAudio(13), 1);
    EXPECT_EQ(AudioManager::getBuildingDropAudio(21), 76);
    EXPECT_EQ(AudioManager::getBuildingDropAudio(20), -1);
    EXPECT_EQ(AudioManager::getBuildingPickupAudio(0), -1);
    // Two indices may name the same file, so a path does not identify an index.
    EXPECT_STREQ(Game::audioEffectFiles[74], Game::audioEffectFiles[131]);
    EXPECT_STREQ(Game::audioEffectFiles[133], "audio/android/effect/completionTask.mp3");
    EXPECT_STREQ(Game::audioMusicFiles[5], "audio/android/bgm/win.mp3");
}

TEST_F(Audio, SwitchesFollowTheSettingsFile) {
    Game::Setting setting;  // in the host's writable directory
    setting.setMusicSetting(false);
    setting.setSoundSetting(false);
    AudioManager::applySettings(setting);
    EXPECT_FALSE(AudioManager::isPlayMusic());
    EXPECT_FALSE(AudioManager::isPlayEffect());
    // Only the sound setting changes before the second call: each switch follows its own setting,
    // and music stays off.
    setting.setSoundSetting(true);
    AudioManager::applySettings(setting);
    EXPECT_TRUE(AudioManager::isPlayEffect());
    EXPECT_FALSE(AudioManager::isPlayMusic());
}

TEST_F(Audio, ResetTurnsEverythingBackOn) {
    // All the switches are turned off first, so finding them on afterwards is the work of reset()
    // and not of their starting values.
    AudioManager::pausePlayMusic();
    AudioManager::pausePlayEffect();
    am->setenableShock(false);
    AudioManager::audioPlayEffect(3);
    am->reset();
    EXPECT_TRUE(AudioManager::isPlayMusic());
    EXPECT_TRUE(AudioManager::isPlayEffect());
    EXPECT_TRUE(am->getenableShock());
    EXPECT_FALSE(am->isRequested(3));
}

}  // namespace
