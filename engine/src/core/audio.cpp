/*
 * Keeps the state of music and sound effects: what plays, loops or is paused, what is preloaded,
 * and the volumes. Nothing in these methods produces sound; they update that state and append to a
 * bounded log stamped with clock time and the director's frame index. With file checks on, a play
 * or preload call for a file that is not found is logged but leaves the state alone.
 */
#include "engine/audio.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"

namespace engine {

namespace {
constexpr const char* kTag = "audio";

float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void AudioEngine::record(const char* op, const std::string& path, bool loop, unsigned id, float value) {
    // Dropping the older half at once, rather than one entry per call, keeps the cost of shifting
    // the vector rare. Readers of the log can count only on recent operations.
    if (ops_.size() >= kMaxOperations)
        ops_.erase(ops_.begin(), ops_.begin() + static_cast<long>(kMaxOperations / 2));
    ops_.push_back(AudioOperation{op, path, loop, id, value, clock().monotonicMillis(),
                                  Director::instance().frameIndex()});
}

bool AudioEngine::fileMissing(const char* op, const std::string& path) {
    // With checks off no file is looked up and every path counts as present.
    if (!checkFiles_ || files().isFileExist(path)) return false;
    logTagged(LogLevel::Warn, kTag, "%s: audio file not found: %s", op, path.c_str());
    return true;
}

void AudioEngine::preloadMusic(const std::string& path) {
    record("preloadMusic", path);
    if (fileMissing("preloadMusic", path)) return;
    shutDown_ = false;
}

void AudioEngine::playMusic(const std::string& path, bool loop) {
    record("playMusic", path, loop);
    // Returning here leaves music that was already playing untouched.
    if (fileMissing("playMusic", path)) return;
    shutDown_ = false;
    musicPath_ = path;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void AudioEngine::pauseMusic() {
    record("pauseMusic");
    // Paused is set only while music plays, so paused music is always also playing music.
    if (musicPlaying_) musicPaused_ = true;
}

void AudioEngine::resumeMusic() {
    record("resumeMusic");
    if (musicPlaying_) musicPaused_ = false;
}

void AudioEngine::rewindMusic() { record("rewindMusic", musicPath_); }

void AudioEngine::stopMusic(bool releaseData) {
    // Logged before the path is cleared, so the entry still names the music; the value is 1 when
    // data is released, else 0. Without release the path stays, and a later rewindMusic still logs
    // it.
    record("stopMusic", musicPath_, false, 0, releaseData ? 1.0f : 0.0f);
    musicPlaying_ = false;
    musicPaused_ = false;
    if (releaseData) musicPath_.clear();
}

void AudioEngine::setMusicVolume(float volume) {
    // Clamped before logging, so the log shows the volume in force: 1.5 is recorded as 1.
    musicVolume_ = clampVolume(volume);
    record("setMusicVolume", {}, false, 0, musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    if (fileMissing("playEffect", path)) {
        record("playEffect", path, loop, 0);
        // An id of 0 tells the caller that nothing was started.
        return 0;
    }
    shutDown_ = false;
    unsigned id = nextEffectId_++;
    effects_[id] = EffectState{path, loop, false};
    // Only one-shots are limited; looping effects are neither counted nor evicted. With a limit of
    // 2, a loop with id 1 and one-shots 3 and 5, adding one-shot 7 makes three: the walk passes
    // over 1, erases 3 and stops.
    if (!loop) {
        size_t oneShots = 0;
        for (const auto& [i, e] : effects_) oneShots += e.loop ? 0 : 1;
        // Ids grow, so the first one-shot in the map is the oldest.
        for (auto it = effects_.begin(); oneShots > kMaxOneShotEffects && it != effects_.end();) {
            if (!it->second.loop) {
                it = effects_.erase(it);
                --oneShots;
            } else {
                ++it;
            }
        }
    }
    record("playEffect", path, loop, id);
    return id;
}

void AudioEngine::pauseEffect(unsigned id) {
    record("pauseEffect", {}, false, id);
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.paused = true;
}

void AudioEngine::resumeEffect(unsigned id) {
    record("resumeEffect", {}, false, id);
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.paused = false;
}

void AudioEngine::stopEffect(unsigned id) {
    record("stopEffect", {}, false, id);
    // Erasing an id that is unknown or already evicted does nothing, so callers may stop an effect
    // twice.
    effects_.erase(id);
}

void AudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
    for (auto& [id, e] : effects_) e.paused = true;
}

void AudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
    for (auto& [id, e] : effects_) e.paused = false;
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects");
    effects_.clear();
}

void AudioEngine::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
    if (fileMissing("preloadEffect", path)) return;
    preloaded_.insert(path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    record("unloadEffect", path);
    preloaded_.erase(path);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record("setEffectsVolume", {}, false, 0, effectsVolume_);
}

void AudioEngine::shutdown() {
    record("shutdown");
    musicPlaying_ = false;
    musicPaused_ = false;
    musicPath_.clear();
    effects_.clear();
    preloaded_.clear();
    // Volumes, the id counter and the log survive a shutdown. A later playMusic, playEffect or
    // preloadMusic clears this flag once it gets past the file check.
    shutDown_ = true;
}

std::vector<std::string> AudioEngine::operationNames() const {
    std::vector<std::string> names;
    names.reserve(ops_.size());
    for (const auto& op : ops_) names.push_back(op.op);
    return names;
}

AudioEngine& audio() {
    static AudioEngine instance;
    return instance;
}

}  // namespace engine
