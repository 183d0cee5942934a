// The holder node of one clan-chat cell: it owns its copy of the history record, knows the size
// of its cell layer after fitting (the chat panel stacks by the height) and closes the option
// bubbles of every cell of its list. Cells that show how long ago their event happened are chat
// delegates.
#pragma once

#include <memory>
#include <string>

#include "Protocol/Clan.h"
#include "engine/node.h"

namespace Game {

class IChatDelegate {
public:
    virtual ~IChatDelegate() = default;
    // Rewrites the text that tells how long ago the event happened.
    virtual void onUpdateTime() = 0;
};

class UILeftPopCellNode : public engine::Node {
public:
    UILeftPopCellNode() : record_(std::make_unique<protocol::clan_history_record_entry>()) {}

    virtual const protocol::clan_history_record_entry& getRecord() const { return *record_; }
    // Copies the record (the caller keeps its own).
    virtual void setRecord(const protocol::clan_history_record_entry& record) { *record_ = record; }
    virtual float getCellWidth() const { return width_; }
    virtual void setCellWidth(float width) { width_ = width; }
    virtual float getCellHeight() const { return height_; }
    virtual void setCellHeight(float height) { height_ = height; }
    // Closes the option bubbles of every cell of the list that holds this node.
    void removeOptionPop();

    // The sender's name, read within its field.
    static std::string senderName(const protocol::clan_history_record_entry& record);

private:
    std::unique_ptr<protocol::clan_history_record_entry> record_;
    float width_ = 0;
    float height_ = 0;
};

}  // namespace Game
