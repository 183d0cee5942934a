/*
 * Copies scale and position between a node and a plain transform value; combining works on a
 * temporary copy and writes the result back in one go, leaving the node's other properties alone.
 */
#include "Widgets/NodeTransforms.h"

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
