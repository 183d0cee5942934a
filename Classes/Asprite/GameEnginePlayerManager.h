// The registry of animation players: stopAll ends every registered animation, removeAll empties
// the registry without destroying the players.
#pragma once

#include <cstddef>
#include <vector>

namespace Game {

class IAnimationPlayer {
public:
    virtual ~IAnimationPlayer() = default;
    virtual void stopAnimation() = 0;
};

class GameEnginePlayerManager {
public:
    static GameEnginePlayerManager* getInstance();

    void add(IAnimationPlayer* player);
    void remove(IAnimationPlayer* player);
    void stopAll();
    void removeAll();
    size_t count() const { return players_.size(); }

private:
    std::vector<IAnimationPlayer*> players_;
};

}  // namespace Game
