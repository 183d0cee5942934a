// The rules of one battle between an attacking and a defending village; the same object runs a
// replay, which sends nothing.
#pragma once

#include <cstdint>

namespace Game {

class Village;

class VillageBattle {
public:
    // A search or a revenge has started: the previous battle is forgotten.
    void matchBegin();
    // Both villages are there: a live battle (with its waiting stage) or a replay of `seconds`.
    void matchEnd(Village* attacker, Village* defender, bool playback, uint32_t seconds);
    // Whole seconds elapsed on the battle's clock.
    void update(unsigned seconds);

    Village* getAttacker() const { return attacker_; }
    Village* getDefender() const { return defender_; }
    bool isPlayback() const { return playback_; }
    uint32_t getPlaybackTime() const { return playbackTime_; }
    bool isMatched() const { return matched_; }
    unsigned secondsElapsed() const { return elapsed_; }
    // 1 waiting for the first deployment, 2 fighting, 3 ended; 0 before a match.
    // PENDING: the stages' flow (waiting, fighting, ended) comes with the battle flow; until then
    // only a test sets the stage.
    int getBattleStage() const { return stage_; }
    void setBattleStage(int stage) { stage_ = stage; }

private:
    Village* attacker_ = nullptr;
    Village* defender_ = nullptr;
    bool playback_ = false;
    bool matched_ = false;
    uint32_t playbackTime_ = 0;
    unsigned elapsed_ = 0;
    int stage_ = 0;
};

}  // namespace Game
