// The chat cell of a clan comment, a join, a leave or another notice.
#pragma once

#include "UI/BuildMode/Chat/UILeftPopCellNode.h"

namespace Game {

class UICommentCellLayer : public UILeftPopCellNode {
public:
    static constexpr float kHeight = 60;
    static UICommentCellLayer* initUICommentCellLayer(const protocol::clan_history_record_entry& record) {
        auto* cell = new UICommentCellLayer();
        if (!cell->initCell(record, kHeight, bodyText(record, 128))) {
            delete cell;
            return nullptr;
        }
        return engine::manage(cell);
    }
};

}  // namespace Game
