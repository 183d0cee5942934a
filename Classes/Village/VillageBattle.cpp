#include "Village/VillageBattle.h"

namespace Game {

void VillageBattle::matchBegin() {
    attacker_ = nullptr;
    defender_ = nullptr;
    playback_ = false;
    matched_ = false;
    playbackTime_ = 0;
    elapsed_ = 0;
    stage_ = 0;
}

void VillageBattle::matchEnd(Village* attacker, Village* defender, bool playback, uint32_t seconds) {
    attacker_ = attacker;
    defender_ = defender;
    playback_ = playback;
    playbackTime_ = seconds;
    matched_ = true;
    elapsed_ = 0;
}

void VillageBattle::update(unsigned seconds) {
    if (matched_) elapsed_ += seconds;
}

}  // namespace Game
