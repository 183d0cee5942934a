/*
 * Gives chat cells the sender's name and closes option bubbles across a whole list, starting from
 * any one of its nodes.
 */
#include "UI/BuildMode/Chat/UILeftPopCellNode.h"

#include <vector>

#include "UI/Clan/ClanScreen.h"
#include "UI/Clan/UILeftPopOutCell.h"

namespace Game {

std::string UILeftPopCellNode::senderName(const protocol::clan_history_record_entry& record) {
    return recordText(record.name);
}

void UILeftPopCellNode::removeOptionPop() {
    engine::Node* list = parent();
    if (!list) return;
    // Iterates over its own copy of the child list.
    const std::vector<engine::Node*> cells = list->children();
    for (engine::Node* node : cells) {
        if (!node) break;
        if (node->childByTag(kOptionBubbleTag)) node->removeChildByTag(kOptionBubbleTag, true);
        // The join request layer is no UILeftPopOutCell, so the cast passes over it.
        if (auto* cell = dynamic_cast<UILeftPopOutCell*>(node->childByTag(kCellLayerTag)))
            cell->setoptionPop(false);
    }
}

}  // namespace Game
