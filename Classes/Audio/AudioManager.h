// The sound front end: one looping music track per game mode, and sound effects requested by
// index and played by the per-frame tick at most once per tenth of a second.
#pragma once

#include "Base/Common/SingletonManager.h"

namespace Game {

class Setting;

using AudioEffectIndex = int;
using AudioMusicIndex = int;

inline constexpr int kAudioEffectCount = 134;
inline constexpr int kAudioMusicCount = 6;

// Effect indices the user interface uses by name.
inline constexpr AudioEffectIndex kAudioEffectButtonClick = 40;

extern const char* const audioEffectFiles[kAudioEffectCount];
extern const char* const audioMusicFiles[kAudioMusicCount];

// Made on first use (getInstance) and never destroyed.
class AudioManager : public Base::Singleton<AudioManager> {
public:
    AudioManager();
    ~AudioManager() override;

    // Per-frame tick (called by the game manager's frame).
    virtual void update(float dt);
    virtual bool getenableShock() const { return enableShock_; }
    virtual void setenableShock(bool on) { enableShock_ = on; }

    // tickTime 0, all requests and counters 0, shock on, music and effects on.
    void reset();

    // Requests effect i for the next tick; indices outside the table are ignored with a log line.
    static void audioPlayEffect(AudioEffectIndex i);
    static void audioPlayBuildingDropEffect(int buildingType);
    static void audioPlayBuildingPickupEffect(int buildingType);
    // -1 does nothing; a track started while music is off is paused at once.
    static void audioPlayMusic(AudioMusicIndex m);
    static void audioPlayMusic(AudioMusicIndex m, bool loop);
    static void pausePlayMusic();
    static void resumePlayMusic();
    // Playing effects are not stopped; later requests are ignored until resumed.
    static void pausePlayEffect();
    static void resumePlayEffect();
    // The music and sound switches of the settings file ("music", "sound").
    static void applySettings(const Setting& setting);
    static bool isPlayMusic() { return enablePlayMusic; }
    static bool isPlayEffect() { return enablePlayEffect; }

    static AudioMusicIndex getMusicOfGameMode(int gameMode);
    static AudioEffectIndex getUnitDeployAudio(int unitType);
    static AudioEffectIndex getUnitDieAudio(int unitType);
    static AudioEffectIndex getUnitHitAudio(int unitType);
    static AudioEffectIndex getHeroDeployAudio(int heroType);
    static AudioEffectIndex getHeroDieAudio(int heroType);
    static AudioEffectIndex getHeroHitAudio(int heroType);
    static AudioEffectIndex getBuildingPickupAudio(int buildingType);
    static AudioEffectIndex getBuildingDropAudio(int buildingType);

    // For tests and inspection.
    bool isRequested(AudioEffectIndex i) const;
    int cooldownOf(AudioEffectIndex i) const;
    float tickTime() const { return tickTime_; }

    static bool enablePlayMusic;
    static bool enablePlayEffect;

private:
    bool enableShock_ = true;
    float tickTime_ = 0.0f;
    bool requested_[kAudioEffectCount] = {};
    int cooldown_[kAudioEffectCount] = {};
};

}  // namespace Game
