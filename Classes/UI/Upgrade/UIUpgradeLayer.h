// The upgrade window of a building, picked by its type.
#pragma once

namespace engine {
class Node;
}

namespace Game {

class Building;

class UIUpgradeLayer {
public:
    // The window's owner node for the caller to add; a new empty node for a type without an
    // upgrade window; null (logged) when the building's rows are missing.
    static engine::Node* create(Building* building);
};

}  // namespace Game
