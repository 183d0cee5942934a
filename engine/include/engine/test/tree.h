// Node-tree inspection for tests: a stable text dump and queries by name, tag and path.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace engine::test {

struct DumpOptions {
    bool actions = true;   // running action kinds and tags
    bool timers = true;    // scheduled keys
    bool geometry = true;  // position, anchor, size, scale, rotation
    int maxDepth = -1;     // -1: whole tree
};

// One line per node, indented two spaces per level:
//   ClassName name="x" tag=1 z=0 pos=(0,0) anchor=(0,0) size=(0,0) scale=(1,1) rot=0
//   visible=1 running=1 [opacity=255] [kind details] [actions=[MoveTo#-1]] [timers=[key]]
std::string dump(const Node* node, const DumpOptions& options = {});
// The demangled class name ("engine::Node").
std::string className(const Node* node);

// Path of steps separated by "/": "tag:N", "name:S", or a bare name; each step looks among
// the children of the previous node. Null when a step finds nothing.
Node* find(const Node* root, const std::string& path);
// Depth first (the root included), first match.
Node* byName(const Node* root, const std::string& name);
Node* byTag(const Node* root, int tag);
std::vector<Node*> findAll(const Node* root, const std::function<bool(const Node*)>& pred);
template <class T>
std::vector<T*> findAllOf(const Node* root) {
    std::vector<T*> out;
    for (Node* n : findAll(root, [](const Node* x) { return dynamic_cast<const T*>(x) != nullptr; })) {
        out.push_back(dynamic_cast<T*>(n));
    }
    return out;
}
// The bounding box in world space.
struct WorldRect {
    float x, y, width, height;
};
WorldRect worldRect(const Node* node);
// Running, visible with every ancestor, and (for RGBA nodes) displayed opacity above 0.
bool isShown(const Node* node);

}  // namespace engine::test
