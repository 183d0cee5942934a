// The full-screen mask node of the main scene ("MaskLayer.ccbi").
#pragma once

#include "engine/node.h"

namespace Game {

class MaskLayer {
public:
    static engine::Node* initMaskLayer();
};

}  // namespace Game
