// The audio engine: music and sound effects. No sound device here: it keeps the state a player
// would hear and a log of every operation, which tests read.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct AudioOperation {
    std::string op;    // "playMusic", "pauseMusic", "playEffect", "pauseAllEffects", ...
    std::string path;  // the file, when the operation names one
    bool loop = false;
    unsigned id = 0;      // effect id, when the operation concerns one effect
    float value = 0;      // volume, for the volume operations
    uint64_t millis = 0;  // engine clock (monotonic) at the call
    uint64_t frame = 0;   // the director's frame index at the call
};

struct EffectState {
    std::string path;
    bool loop = false;
    bool paused = false;
};

class AudioEngine {
public:
    // Background music.
    void preloadMusic(const std::string& path);
    void playMusic(const std::string& path, bool loop = false);
    void pauseMusic();
    void resumeMusic();
    void rewindMusic();
    void stopMusic(bool releaseData = false);
    // Playing and not paused.
    bool isMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
    bool isMusicPaused() const { return musicPlaying_ && musicPaused_; }
    const std::string& musicPath() const { return musicPath_; }
    bool musicLoops() const { return musicLoop_; }
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }

    // Sound effects. Ids start at 1 and are never reused; 0 means nothing was started.
    unsigned playEffect(const std::string& path, bool loop = false);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    // Effects started and not stopped. A one-shot effect has no length here, so it stays until
    // stopped; of the one-shot effects only the latest kMaxOneShotEffects are kept.
    static constexpr size_t kMaxOneShotEffects = 256;
    const std::map<unsigned, EffectState>& effects() const { return effects_; }
    const std::set<std::string>& preloaded() const { return preloaded_; }

    // Stops everything and forgets what was preloaded (the application's end).
    void shutdown();
    bool isShutDown() const { return shutDown_; }

    // When on, a play or preload of a file the file utilities cannot find is logged and starts
    // nothing. Off by default (no audio files are needed to run).
    void setCheckFiles(bool check) { checkFiles_ = check; }

    // The latest operations (at most kMaxOperations; the oldest go first in a long run).
    static constexpr size_t kMaxOperations = 10000;
    const std::vector<AudioOperation>& operations() const { return ops_; }
    // The operation names in order, e.g. {"playMusic", "pauseMusic"}.
    std::vector<std::string> operationNames() const;
    void clearOperations() { ops_.clear(); }

    // Back to a fresh engine (state, log, id counter, flags).
    void reset() { *this = AudioEngine(); }

private:
    void record(const char* op, const std::string& path = {}, bool loop = false, unsigned id = 0,
                float value = 0);
    bool fileMissing(const char* op, const std::string& path);

    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<unsigned, EffectState> effects_;
    std::set<std::string> preloaded_;
    unsigned nextEffectId_ = 1;
    bool shutDown_ = false;
    bool checkFiles_ = false;
    std::vector<AudioOperation> ops_;
};

// The process-wide audio engine.
AudioEngine& audio();

}  // namespace engine
