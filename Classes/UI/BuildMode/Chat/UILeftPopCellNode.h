// A cell of the clan chat list: it keeps a copy of its clan-history record and answers its
// height; cells that show how long ago their event happened are chat delegates.
#pragma once

#include <cstring>
#include <string>

#include "Protocol/Clan.h"
#include "engine/label.h"
#include "engine/node.h"

namespace Game {

class IChatDelegate {
public:
    virtual ~IChatDelegate() = default;
    // Refreshes the text that tells how long ago the event happened.
    virtual void onUpdateTime() = 0;
};

// PENDING: the cells' pictures and buttons come with the clan screens; until then a cell shows
// its sender and text under its tap layer and counts its time refreshes and option closes.
class UILeftPopCellNode : public engine::Node, public IChatDelegate {
public:
    float getCellHeight() const { return height_; }
    const protocol::clan_history_record_entry& getRecord() const { return record_; }
    void setRecord(const protocol::clan_history_record_entry& record) { record_ = record; }
    // Closes the option bubbles of every cell of the list that holds this one.
    virtual void removeOptionPop();
    void onUpdateTime() override { ++timeUpdates_; }
    int optionCloses() const { return optionCloses_; }
    int timeUpdates() const { return timeUpdates_; }

    // The sender's name, read within its field.
    static std::string senderName(const protocol::clan_history_record_entry& record) {
        return std::string(record.name, strnlen(record.name, sizeof record.name));
    }

protected:
    // Keeps the record, takes the height and shows "sender: text" (`text` may be empty).
    bool initCell(const protocol::clan_history_record_entry& record, float height, const std::string& text) {
        if (!engine::Node::init()) return false;
        record_ = record;
        height_ = height;
        setContentSize(engine::Size(kWidth, height));
        addTapLayer();
        std::string line = senderName(record);
        if (!text.empty()) line += ": " + text;
        if (engine::TextLabel* label = engine::TextLabel::create(line, "main.ttf", 20)) {
            label->setAnchorPoint(engine::Vec2(0, 0.5f));
            label->setPosition(engine::Vec2(12, height / 2));
            addChild(label);
        }
        return true;
    }
    // A text of the record's body, read within its field.
    static std::string bodyText(const protocol::clan_history_record_entry& record, size_t field) {
        const char* text = reinterpret_cast<const char*>(record.body);
        return std::string(text, strnlen(text, std::min(field, sizeof record.body)));
    }
    static constexpr float kWidth = 378;
    // The layer that opens the sender's bubble (tag 100), over the whole cell.
    void addTapLayer();

private:
    protocol::clan_history_record_entry record_{};
    float height_ = 0;
    int optionCloses_ = 0;
    int timeUpdates_ = 0;
};

}  // namespace Game
