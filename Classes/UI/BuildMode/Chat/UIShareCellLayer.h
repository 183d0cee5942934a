// The chat cell of a shared attack or defence replay.
#pragma once

#include "UI/BuildMode/Chat/UILeftPopCellNode.h"

namespace Game {

class UIShareCellLayer : public UILeftPopCellNode {
public:
    static constexpr float kHeight = 120;
    static UIShareCellLayer* initUIShareCellLayer(const protocol::clan_history_record_entry& record) {
        auto* cell = new UIShareCellLayer();
        if (!cell->initCell(record, kHeight, "")) {
            delete cell;
            return nullptr;
        }
        return engine::manage(cell);
    }
};

}  // namespace Game
