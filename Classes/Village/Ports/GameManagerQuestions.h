// The few things the model asks of the game manager, and the revenge it starts. The game manager installs
// itself; the default answers as if no game were running (no village shown, no mode).
#pragma once

namespace Game {

class Village;

class GameManagerQuestions {
public:
    virtual ~GameManagerQuestions() = default;
    // The village the scene shows (the home, an opponent or a visited village), or null.
    virtual Village* villageInScene() const { return nullptr; }
    // 0 build, 1 battle, 2 replay, 3 visit; 4 while there is no village layer.
    virtual int gameMode() const { return kNoGameMode; }
    // The server allowed a revenge attack: the switch to its battle starts.
    virtual void revengeBegin() {}

    static constexpr int kNoGameMode = 4;
};

// The installed answers (not owned; null restores the default).
GameManagerQuestions& gameManagerQuestions();
void setGameManagerQuestions(GameManagerQuestions* questions);

}  // namespace Game
