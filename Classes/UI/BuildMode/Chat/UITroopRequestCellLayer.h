// The chat cell of a troop request: the node in the list, keeping the record, and its cell layer
// (the child with tag 100) showing the donations.
#pragma once

#include <cstdint>

#include "UI/BuildMode/Chat/UILeftPopCellNode.h"

namespace Game {

class UITroopRequestCellNode;

class UITroopRequestCellLayer : public engine::Node {
public:
    ENGINE_CREATE_FUNC(UITroopRequestCellLayer)
    // The cell node of a troop request, this layer inside it.
    static UITroopRequestCellNode* initUITroopRequestCellLayer(
        const protocol::clan_history_record_entry& record);
    void setDonateProgress(int held) { progress_ = held; }
    int donateProgress() const { return progress_; }

private:
    int progress_ = 0;
};

class UITroopRequestCellNode : public UILeftPopCellNode {
public:
    static constexpr float kHeight = 140;
    static constexpr int kCellLayerTag = 100;
    uint32_t getUserID() const { return getRecord().uid; }
    UITroopRequestCellLayer* cellLayer() const {
        return dynamic_cast<UITroopRequestCellLayer*>(childByTag(kCellLayerTag));
    }

private:
    friend class UITroopRequestCellLayer;
    bool initTroopCell(const protocol::clan_history_record_entry& record) {
        if (!initCell(record, kHeight, bodyText(record, sizeof(protocol::clan_donate_body::text))))
            return false;
        UITroopRequestCellLayer* layer = UITroopRequestCellLayer::create();
        if (!layer) return false;
        layer->setDonateProgress(record.body[48]);  // the housing held, byte 92 of the record
        addChild(layer, 0, kCellLayerTag);
        return true;
    }
};

inline UITroopRequestCellNode* UITroopRequestCellLayer::initUITroopRequestCellLayer(
    const protocol::clan_history_record_entry& record) {
    auto* cell = new UITroopRequestCellNode();
    if (!cell->initTroopCell(record)) {
        delete cell;
        return nullptr;
    }
    return engine::manage(cell);
}

}  // namespace Game
