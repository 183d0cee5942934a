/*
 * Inspects node trees for tests: prints them as text, finds nodes and checks what is on screen.
 * dump writes one indented line per node, parents before children, with the options choosing
 * geometry, actions and timers. Lookups work either by a path of direct children or by a
 * depth-first search of the whole tree. The functions take const nodes, but the searches return
 * mutable pointers so that a test can act on what it finds.
 */
#include "engine/test/tree.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/node.h"

namespace engine::test {

namespace {

std::string num(float v) {
    char buf[32];
    // Negative zero compares equal to 0.0 and is replaced by it, so a dump shows "0" and never
    // "-0", which would upset text comparisons.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v) == 0.0 ? 0.0 : static_cast<double>(v));
    return buf;
}

std::string pair(float a, float b) { return "(" + num(a) + "," + num(b) + ")"; }

// Appends the node's line and then recurses into its children, indenting two spaces per level.
void dumpInto(std::string& out, const Node* node, const DumpOptions& o, int depth) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += className(node);
    if (!node->name().empty()) out += " name=\"" + node->name() + "\"";
    out += " tag=" + std::to_string(node->tag()) + " z=" + std::to_string(node->zOrder());
    if (o.geometry) {
        Vec2 p = node->position();
        Vec2 a = node->anchorPoint();
        Size s = node->contentSize();
        out += " pos=" + pair(p.x, p.y) + " anchor=" + pair(a.x, a.y) + " size=" + pair(s.width, s.height) +
               " scale=" + pair(node->scaleX(), node->scaleY()) + " rot=" + num(node->rotation());
        if (node->isIgnoreAnchorPointForPosition()) out += " ignore-anchor=1";
    }
    out += std::string(" visible=") + (node->isVisible() ? "1" : "0") +
           " running=" + (node->isRunning() ? "1" : "0");
    if (auto* rgba = dynamic_cast<const RgbaNode*>(node))
        out += " opacity=" + std::to_string(rgba->opacity());
    // Lets the node type add its own details to the line.
    node->describe(out);
    Director& d = Director::instance();
    if (o.actions) {
        auto actions = d.actions().actionsOf(node);
        if (!actions.empty()) {
            out += " actions=[";
            for (size_t i = 0; i < actions.size(); ++i) {
                if (i) out += ",";
                out += std::string(actions[i]->kind()) + "#" + std::to_string(actions[i]->tag());
            }
            out += "]";
        }
    }
    if (o.timers) {
        auto timers = d.scheduler().timersOf(node);
        // The per-frame update is not part of the timer list, so it is queried separately and
        // printed first.
        if (!timers.empty() || d.scheduler().hasUpdate(node)) {
            out += " timers=[";
            bool first = true;
            if (d.scheduler().hasUpdate(node)) {
                out += "update";
                first = false;
            }
            for (auto& t : timers) {
                if (!first) out += ",";
                out += t.key;
                first = false;
            }
            out += "]";
        }
    }
    out += "\n";
    // Checked after the node's own line: a limit of 0 prints just the root, and a negative one
    // prints the whole tree.
    if (o.maxDepth >= 0 && depth >= o.maxDepth) return;
    for (const Node* child : node->children()) dumpInto(out, child, o, depth + 1);
}

// Visits a node before its children, which fixes the order of findAll's results.
void collect(const Node* n, const std::function<bool(const Node*)>& pred, std::vector<Node*>& out) {
    if (pred(n)) out.push_back(const_cast<Node*>(n));
    for (const Node* c : n->children()) collect(c, pred, out);
}

}  // namespace

std::string className(const Node* node) {
    if (!node) return "null";
    const char* raw = typeid(*node).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence the free deleter. If demangling fails, the
    // raw type name is returned.
    std::unique_ptr<char, decltype(&std::free)> d(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                  &std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(raw);
}

std::string dump(const Node* node, const DumpOptions& options) {
    if (!node) return "null\n";
    std::string out;
    dumpInto(out, node, options, 0);
    return out;
}

// Follows a path such as "menu/tag:3/ok", where each step picks a direct child by name or by tag.
// A step without a match ends the walk with null.
Node* find(const Node* root, const std::string& path) {
    const Node* cur = root;
    size_t pos = 0;
    while (cur && pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string step = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        // After the last step pos becomes one past the size, which ends the loop.
        pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
        // Empty steps are skipped, so "a//b" equals "a/b" and an empty path returns the root
        // itself.
        if (step.empty()) continue;
        const Node* next = nullptr;
        if (step.rfind("tag:", 0) == 0) {
            char* end = nullptr;
            long tag = std::strtol(step.c_str() + 4, &end, 10);
            // The whole rest of the step must be a number; "tag:3x" matches nothing.
            if (end && *end == '\0') next = cur->childByTag(static_cast<int>(tag));
        } else {
            // The explicit prefix reaches children whose names look like tags: "name:tag:5" finds
            // the child named "tag:5". Among equal names the first child wins.
            std::string name = step.rfind("name:", 0) == 0 ? step.substr(5) : step;
            for (const Node* c : cur->children()) {
                if (c->name() == name) {
                    next = c;
                    break;
                }
            }
        }
        cur = next;
    }
    return const_cast<Node*>(cur);
}

// Searches the whole tree including root itself and returns the first match in depth-first order,
// or null.
Node* byName(const Node* root, const std::string& name) {
    auto all = findAll(root, [&](const Node* n) { return n->name() == name; });
    return all.empty() ? nullptr : all.front();
}

Node* byTag(const Node* root, int tag) {
    auto all = findAll(root, [&](const Node* n) { return n->tag() == tag; });
    return all.empty() ? nullptr : all.front();
}

std::vector<Node*> findAll(const Node* root, const std::function<bool(const Node*)>& pred) {
    std::vector<Node*> out;
    if (root) collect(root, pred, out);
    return out;
}

// The node must not be null, because it is dereferenced at once.
WorldRect worldRect(const Node* node) {
    Size s = node->contentSize();
    Rect r = node->nodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

// Needs the node to be running and visible along with its ancestors. Nodes with opacity must also
// have a displayed opacity above 0; others have no such check. Being outside the screen is not
// considered.
bool isShown(const Node* node) {
    if (!node || !node->isRunning() || !node->isVisibleWithAncestors()) return false;
    if (auto* rgba = dynamic_cast<const RgbaNode*>(node)) return rgba->displayedOpacity() > 0;
    return true;
}

}  // namespace engine::test
