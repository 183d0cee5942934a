/*
 * Reads a layout file into a node tree and starts its first timeline. A file without timelines
 * still gives its root, standing still; null comes back only when the file yields no root at all.
 */
#include "GameObject/UiEffectSprite.h"

#include "Widgets/WindowRegistry.h"
#include "engine/layout/layout.h"
#include "engine/log.h"

namespace Game {

engine::Node* UiEffectSprite::initWithLayoutEffectName(const std::string& fileName) {
    engine::Node* root = readWindow(fileName);
    if (!root) {
        engine::log("initWithLayoutEffectName: %s gives no effect", fileName.c_str());
        return nullptr;
    }
    // The file's first timeline stands for its default sequence.
    if (engine::layout::TimelinePlayer* player = engine::layout::timelines(root)) {
        const std::vector<std::string> names = player->names();
        if (!names.empty()) player->run(names.front());
    }
    return root;
}

}  // namespace Game
