/*
 * Collects effect requests during a frame and plays them in update(), while music goes straight to
 * the engine. A request sets one flag per effect, so several in one frame give one sound; update()
 * clears the flags and holds back quick repeats with a counter per effect. The lookups from type
 * to sound answer -1 for silence, which the play calls ignore. Two static switches gate music and
 * effects.
 */
#include "Audio/AudioManager.h"

#include "DataManager/Setting.h"
#include "engine/audio.h"
#include "engine/log.h"

namespace Game {

// The position is the effect index. A list shorter than kAudioEffectCount would still compile and
// leave null pointers at the end; a longer one would not compile.
const char* const audioEffectFiles[kAudioEffectCount] = {
#include "Audio/AudioFiles.inc"
};

// Positions matter: getMusicOfGameMode returns them as bare numbers, so reordering this list
// changes which mode gets which track.
const char* const audioMusicFiles[kAudioMusicCount] = {
    "audio/android/bgm/combat_music.mp3", "audio/android/bgm/combat_planning_music.mp3",
    "audio/android/bgm/home_music.mp3",   "audio/android/bgm/lost.mp3",
    "audio/android/bgm/monster.mp3",      "audio/android/bgm/win.mp3",
};

bool AudioManager::enablePlayMusic = true;
bool AudioManager::enablePlayEffect = true;

namespace {

constexpr float kTick = 0.1f;

bool inEffectRange(int i) { return i >= 0 && i < kAudioEffectCount; }

// Tables by type; index 0 is unused, -1 means no sound.
constexpr int kUnitDeploy[] = {-1, 30, 9, 60, 55, 37, 21, 85, 71, 94, 46, -1, -1, 5};
constexpr int kUnitDie[] = {-1, 24, 10, 61, 56, 38, 22, 113, 72, 95, 47};
constexpr int kUnitHit[] = {-1, 25, 18, 58, 57, 36, 23, 117, 71, 96, 46, -1, -1, 5};
constexpr int kHeroDeploy[] = {-1, 118, 121, 127, 124};
constexpr int kHeroDie[] = {-1, 130, 130, 130, 130};
constexpr int kHeroHit[] = {-1, 96, -1, 18, 57};
constexpr int kBuildingPickup[] = {-1, 68,  111, 64, 66, 49,  52, 28,  82,  43, 13,
                                   16, 114, 1,   91, 8,  103, 35, 106, 131, -1, 77};
constexpr int kBuildingDrop[] = {-1, 67,  110, 63, 65, 50,  51, 27,  81, 42, 12,
                                 15, 115, 4,   88, 6,  102, 34, 105, -1, -1, 76};

template <size_t N>
int lookup(const int (&table)[N], int type) {
    // The tables differ in length, and a type past the end means no sound: unit type 13 has deploy
    // sound 5, but kUnitDie stops at type 10 and gives -1.
    if (type < 1 || static_cast<size_t>(type) >= N) return -1;
    return table[type];
}

}  // namespace

AudioManager::AudioManager() { reset(); }

AudioManager::~AudioManager() = default;

// The constructor runs this, so making the first instance turns both static switches on, whatever
// they held before. Sounds already playing are not touched.
void AudioManager::reset() {
    tickTime_ = 0.0f;
    for (int i = 0; i < kAudioEffectCount; ++i) {
        requested_[i] = false;
        cooldown_[i] = 0;
    }
    enableShock_ = true;
    enablePlayMusic = true;
    enablePlayEffect = true;
}

void AudioManager::update(float dt) {
    tickTime_ += dt;
    // A long frame uses up the whole backlog but lowers each counter once: starting from 0, a dt
    // of 0.35 leaves about 0.05. One step is enough, as a counter never goes above 1.
    if (tickTime_ > kTick) {
        while (tickTime_ > kTick) tickTime_ -= kTick;
        for (int& c : cooldown_)
            if (c > 0) --c;
    }
    for (int i = 0; i < kAudioEffectCount; ++i) {
        if (!requested_[i]) continue;
        // Cleared before the counter is tested, so a request during the hold is dropped, not
        // played late.
        requested_[i] = false;
        if (cooldown_[i] <= 0) {
            // Holds this effect until the next step of the clock all effects share, which can come
            // sooner than 0.1 s after the sound.
            cooldown_[i] += 1;
            engine::audio().playEffect(audioEffectFiles[i], false);
        }
    }
}

void AudioManager::audioPlayEffect(AudioEffectIndex i) {
    if (!enablePlayEffect) return;
    // Lookups answer -1 for "no sound" and callers pass it on: never index the table with it.
    if (!inEffectRange(i)) {
        engine::log("audioPlayEffect: effect index %d outside the table, ignored", i);
        return;
    }
    getInstance()->requested_[i] = true;
}

void AudioManager::audioPlayBuildingDropEffect(int buildingType) {
    if (!enablePlayEffect) return;
    int e = getBuildingDropAudio(buildingType);
    if (e != -1) audioPlayEffect(e);
}

void AudioManager::audioPlayBuildingPickupEffect(int buildingType) {
    if (!enablePlayEffect) return;
    int e = getBuildingPickupAudio(buildingType);
    if (e != -1) audioPlayEffect(e);
}

void AudioManager::audioPlayMusic(AudioMusicIndex m) { audioPlayMusic(m, true); }

void AudioManager::audioPlayMusic(AudioMusicIndex m, bool loop) {
    if (m == -1) return;
    if (m < 0 || m >= kAudioMusicCount) {
        engine::log("audioPlayMusic: music index %d outside the table, ignored", m);
        return;
    }
    engine::audio().playMusic(audioMusicFiles[m], loop);
    // The track is started even while music is off, so that resumePlayMusic later continues the
    // right one.
    if (!enablePlayMusic) engine::audio().pauseMusic();
}

void AudioManager::pausePlayMusic() {
    enablePlayMusic = false;
    engine::audio().pauseMusic();
}

void AudioManager::resumePlayMusic() {
    enablePlayMusic = true;
    engine::audio().resumeMusic();
}

void AudioManager::applySettings(const Setting& setting) {
    if (setting.getMusicSetting())
        resumePlayMusic();
    else
        pausePlayMusic();
    if (setting.getSoundSetting())
        resumePlayEffect();
    else
        pausePlayEffect();
}

// A request already flagged still plays at the next update(), which does not read this switch.
void AudioManager::pausePlayEffect() { enablePlayEffect = false; }

void AudioManager::resumePlayEffect() { enablePlayEffect = true; }

AudioMusicIndex AudioManager::getMusicOfGameMode(int gameMode) {
    switch (gameMode) {
        case 0:
            return 2;
        case 1:
            return 1;
        case 2:
            return 0;
        case 3:
            return 2;
        case 4:
            return 4;
        default:
            // audioPlayMusic ignores -1, so for other modes the current track goes on.
            return -1;
    }
}

AudioEffectIndex AudioManager::getUnitDeployAudio(int t) { return lookup(kUnitDeploy, t); }
AudioEffectIndex AudioManager::getUnitDieAudio(int t) { return lookup(kUnitDie, t); }
AudioEffectIndex AudioManager::getUnitHitAudio(int t) { return lookup(kUnitHit, t); }
AudioEffectIndex AudioManager::getHeroDeployAudio(int t) { return lookup(kHeroDeploy, t); }
AudioEffectIndex AudioManager::getHeroDieAudio(int t) { return lookup(kHeroDie, t); }
AudioEffectIndex AudioManager::getHeroHitAudio(int t) { return lookup(kHeroHit, t); }
AudioEffectIndex AudioManager::getBuildingPickupAudio(int t) { return lookup(kBuildingPickup, t); }
AudioEffectIndex AudioManager::getBuildingDropAudio(int t) { return lookup(kBuildingDrop, t); }

bool AudioManager::isRequested(AudioEffectIndex i) const { return inEffectRange(i) && requested_[i]; }

int AudioManager::cooldownOf(AudioEffectIndex i) const { return inEffectRange(i) ? cooldown_[i] : 0; }

}  // namespace Game
