// The information window of a building, picked by its type.
#pragma once

namespace engine {
class Node;
}

namespace Game {

class Building;

class UIInfoLayer {
public:
    // The window's owner node for the caller to add; null for a type without a window (nothing
    // to add) or when the window's layout yields none (logged).
    static engine::Node* create(Building* building);
};

}  // namespace Game
