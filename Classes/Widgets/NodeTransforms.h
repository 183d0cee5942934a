// The scale-plus-translation transforms of Base/Coordinates.h read from and applied to engine
// nodes: the view side, which links the engine's nodes.
#pragma once

#include "Base/Coordinates.h"

namespace engine {
class Node;
}

namespace Base {

void nodeGetIST(const engine::Node* node, Math::IsotropicScalingTranslation& out);
void nodeApplyIST(engine::Node* node, const Math::IsotropicScalingTranslation& ist);
// The node's transform, then `ist`.
void nodeCombineIST(engine::Node* node, const Math::IsotropicScalingTranslation& ist);

}  // namespace Base
