// The node half of Base/Coordinates.h: the scale-plus-translation transforms read from and
// applied to engine nodes live on the view side, which links the engine's nodes.
#include "Base/Coordinates.h"
#include "engine/node.h"

namespace Base {

void nodeGetIST(const engine::Node* node, Math::IsotropicScalingTranslation& out) {
    out.scale = node->scale();
    out.translation = node->position();
}

void nodeApplyIST(engine::Node* node, const Math::IsotropicScalingTranslation& ist) {
    node->setScale(ist.scale);
    node->setPosition(ist.translation);
}

void nodeCombineIST(engine::Node* node, const Math::IsotropicScalingTranslation& ist) {
    Math::IsotropicScalingTranslation current;
    nodeGetIST(node, current);
    current.combine(ist);
    nodeApplyIST(node, current);
}

}  // namespace Base
