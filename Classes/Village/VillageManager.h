// Names the villages the client holds: the home village, the opponent (attacked in a battle, or
// the defender of a replay), the challenger (the attacker of a replay) and the visited player.
// The setters neither delete the previous village nor check anything.
#pragma once

#include "engine/ref.h"

namespace Game {

class Village;

// The player's own village (null before login and after a relogin).
extern Village* homeVillage;

class VillageManager : public engine::RefCounted {
public:
    Village* getHomeVillage() const;
    void setHomeVillage(Village* v);
    Village* getOpponentVillage() const;
    void setOpponentVillage(Village* v);
    Village* getPlayerVillage() const;
    void setPlayerVillage(Village* v);
    Village* getChallengerVillage() const;
    void setChallengerVillage(Village* v);

    // The app goes to the background / comes back: passed on to the home village.
    void onGamePause();
    void onGameResume();
};

}  // namespace Game
