// The chat cell of a request to join the clan, for the members who may answer it.
#pragma once

#include "UI/BuildMode/Chat/UILeftPopCellNode.h"

namespace Game {

class UIJoinClanRequestCellLayer : public UILeftPopCellNode {
public:
    static constexpr float kHeight = 100;
    static UIJoinClanRequestCellLayer* initUIJoinClanRequestCellLayer(
        const protocol::clan_history_record_entry& record) {
        auto* cell = new UIJoinClanRequestCellLayer();
        if (!cell->initCell(record, kHeight, bodyText(record, 128))) {
            delete cell;
            return nullptr;
        }
        return engine::manage(cell);
    }
};

}  // namespace Game
