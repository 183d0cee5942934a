// A hook the node's destructor calls with the node's object id, for a module that keeps
// something per node outside it (the grey tint) and must not keep it past the node.
#pragma once

#include <cstdint>

namespace engine::detail {

using NodeGoneHook = void (*)(uint32_t objectId);
// One hook (null: none); the latest set wins.
void setNodeGoneHook(NodeGoneHook hook);

}  // namespace engine::detail
