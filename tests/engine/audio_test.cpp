/*
 * Checks the audio engine by its bookkeeping instead of by sound: each test makes calls on the
 * shared engine and then reads back its music state, its table of playing effects and its record
 * of operations. The record notes the calls themselves, including those that changed nothing. The
 * engine is shared by the whole process, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/log.h"

namespace {

// The reset makes effect ids start at 1 again and empties the record, and the exact ids and
// operation lists below rely on both.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { engine::audio().reset(); }
    void TearDown() override { engine::audio().reset(); }
};

using Names = std::vector<std::string>;

TEST_F(AudioTest, MusicStateFollowsTheCalls) {
    auto& a = engine::audio();
    EXPECT_FALSE(a.isMusicPlaying());
    a.playMusic("audio/android/bgm/home.mp3", true);
    EXPECT_TRUE(a.isMusicPlaying());
    EXPECT_EQ(a.musicPath(), "audio/android/bgm/home.mp3");
    EXPECT_TRUE(a.musicLoops());
    a.pauseMusic();
    EXPECT_FALSE(a.isMusicPlaying());
    EXPECT_TRUE(a.isMusicPaused());
    a.resumeMusic();
    EXPECT_TRUE(a.isMusicPlaying());
    a.stopMusic();
    EXPECT_FALSE(a.isMusicPlaying());
    EXPECT_FALSE(a.isMusicPaused());
    // The call still enters the record, which is why resumeMusic appears twice in the list below.
    a.resumeMusic();  // nothing to resume
    EXPECT_FALSE(a.isMusicPlaying());
    EXPECT_EQ(a.operationNames(),
              (Names{"playMusic", "pauseMusic", "resumeMusic", "stopMusic", "resumeMusic"}));
    EXPECT_TRUE(a.operations()[0].loop);
}

// Pausing is kept per effect: after all are paused, resuming e2 leaves e1 paused until all are
// resumed. Stopping removes the entry from the table.
TEST_F(AudioTest, EffectsHaveIdsAndPauseResumeStopTogether) {
    auto& a = engine::audio();
    unsigned e1 = a.playEffect("audio/android/effect/41.mp3");
    unsigned e2 = a.playEffect("audio/android/effect/87.mp3", true);
    EXPECT_EQ(e1, 1u);
    EXPECT_EQ(e2, 2u);
    a.pauseAllEffects();
    EXPECT_TRUE(a.effects().at(e1).paused);
    EXPECT_TRUE(a.effects().at(e2).paused);
    a.resumeEffect(e2);
    EXPECT_FALSE(a.effects().at(e2).paused);
    a.resumeAllEffects();
    EXPECT_FALSE(a.effects().at(e1).paused);
    a.stopEffect(e1);
    EXPECT_EQ(a.effects().size(), 1u);
    a.stopAllEffects();
    EXPECT_TRUE(a.effects().empty());
    EXPECT_EQ(a.playEffect("x.mp3"), 3u);  // ids are not reused
    EXPECT_EQ(a.operations()[1].id, 2u);
    EXPECT_EQ(a.operations()[1].path, "audio/android/effect/87.mp3");
}

// Volumes are clamped to 0..1, so 1.7 becomes 1 and -1 becomes 0. Shutdown drops the music, the
// effects and the preloaded names but keeps the record, whose last entry is the shutdown.
TEST_F(AudioTest, VolumesPreloadsAndShutdown) {
    auto& a = engine::audio();
    a.setMusicVolume(1.7f);
    a.setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(a.musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(a.effectsVolume(), 0.0f);
    a.preloadEffect("a.mp3");
    a.preloadEffect("b.mp3");
    a.unloadEffect("a.mp3");
    EXPECT_EQ(a.preloaded(), (std::set<std::string>{"b.mp3"}));
    a.playMusic("m.mp3");
    a.playEffect("b.mp3");
    a.shutdown();
    EXPECT_TRUE(a.isShutDown());
    EXPECT_FALSE(a.isMusicPlaying());
    EXPECT_TRUE(a.effects().empty());
    EXPECT_TRUE(a.preloaded().empty());
    EXPECT_EQ(a.operationNames().back(), "shutdown");
}

// The looping effect takes id 1 and the kMaxOperations + 10 short ones follow, so the last id is
// kMaxOperations + 11. Old entries are dropped from the record and from the one-shot effects; the
// looping effect is kept on top of the one-shot limit, hence the + 1.
TEST_F(AudioTest, ALongRunKeepsTheRecordBounded) {
    auto& a = engine::audio();
    unsigned looping = a.playEffect("loop.mp3", true);
    for (size_t i = 0; i < engine::AudioEngine::kMaxOperations + 10; ++i) a.playEffect("hit.mp3");
    EXPECT_LE(a.operations().size(), engine::AudioEngine::kMaxOperations);
    EXPECT_EQ(a.operations().back().id, engine::AudioEngine::kMaxOperations + 11);
    EXPECT_EQ(a.effects().size(), engine::AudioEngine::kMaxOneShotEffects + 1);
    EXPECT_TRUE(a.effects().count(looping));  // a looping effect plays until stopped
    EXPECT_TRUE(a.effects().count(engine::AudioEngine::kMaxOperations + 11));
}

TEST_F(AudioTest, CheckedFilesMissingStartNothing) {
    engine::LogCapture log;
    auto& a = engine::audio();
    a.setCheckFiles(true);
    // Ids start at 1, which leaves 0 free to mean that nothing was started.
    EXPECT_EQ(a.playEffect("no/such/effect.mp3"), 0u);
    a.playMusic("no/such/music.mp3");
    EXPECT_FALSE(a.isMusicPlaying());
    EXPECT_TRUE(a.effects().empty());
    EXPECT_TRUE(log.contains("audio file not found: no/such/effect.mp3"));
    EXPECT_EQ(a.operationNames(), (Names{"playEffect", "playMusic"}));  // still recorded
}

}  // namespace
