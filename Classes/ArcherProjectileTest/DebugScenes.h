// What the two debug scenes share: their layer's background and object nodes, and the layer's
// place in the scene.
#pragma once

#include "engine/node.h"

namespace Game::debugscenes {

// Touch on, the background node (z 0, holding the background picture) and the object node (z 1);
// false when the background picture cannot be shown.
bool buildLayer(engine::Node& layer, engine::Node*& background, engine::Node*& object);
// The layer at the visible centre, scale 1.2, z 0; false (a failed check) without one.
bool placeLayer(engine::Node& scene, engine::Node* layer, const char* source);

// "game_data/gfx/sprite/vom.png" on a window wider than 960, else "vom_iphone.png".
const char* backgroundFor(float windowWidth);

}  // namespace Game::debugscenes
