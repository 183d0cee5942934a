// The announcement page of the activity centre: the rows of announcement.csv on a vertical
// table, the highest id first. Notices show their one or two paragraphs, activities their time
// span and content. Ids 1 to 3 keep their designed row heights and text places; any other id
// gets a row as high as its texts.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui/scroll_view.h"

namespace Game {

struct AnnouncementEntry;

// One row, built in code.
class UIAnnouncementItemLayer : public engine::Layer {
public:
    static constexpr float kWidth = 648;
    static constexpr float kFontSize = 25;
    static constexpr float kContentWidth = 424;
    static constexpr float kParagraphWidth = 484;
    static constexpr float kParagraphGap = 15;
    static constexpr float kDividerY = 30;
    // The fixed captions of an activity.
    static constexpr const char* kTimeCaption = "活动时间:";
    static constexpr const char* kContentCaption = "内容：";
    static constexpr const char* kTilde = "~";
    static constexpr const char* kDivider = "dividing_Line.png";

    static UIAnnouncementItemLayer* create(engine::Size listSize, uint32_t id);
    // The row's height for an announcement: the designed one for ids 1 to 3, else its texts'.
    static float rowHeight(const AnnouncementEntry& entry);
    // Refills a reused row with another announcement.
    void setCell(uint32_t id);

    uint32_t announcementId() const { return id_; }
    engine::Sprite* divider() const { return divider_.get(); }
    engine::TextLabel* title() const { return title_.get(); }
    engine::TextLabel* timeCaption() const { return timeCaption_.get(); }
    engine::TextLabel* startTime() const { return startTime_.get(); }
    engine::TextLabel* tilde() const { return tilde_.get(); }
    engine::TextLabel* endTime() const { return endTime_.get(); }
    engine::TextLabel* contentCaption() const { return contentCaption_.get(); }
    engine::TextLabel* contentText() const { return contentText_.get(); }
    const std::vector<engine::RefPtr<engine::TextLabel>>& paragraphs() const { return paragraphs_; }

private:
    bool initWith(engine::Size listSize, uint32_t id);
    void setCellSprite();
    void setItemData();
    void setStaticText(const AnnouncementEntry& entry);
    void layOutActivity(const AnnouncementEntry& entry);
    void layOutNotice(const AnnouncementEntry& entry);
    engine::TextLabel* addText(const char* text, engine::Color3B colour, int z, float width = 0);

    engine::Size listSize_;
    uint32_t id_ = 0;
    engine::RefPtr<engine::Sprite> divider_;
    engine::RefPtr<engine::TextLabel> title_, timeCaption_, startTime_, tilde_, endTime_, contentCaption_,
        contentText_;
    std::vector<engine::RefPtr<engine::TextLabel>> paragraphs_;
};

// The list, a colour layer that feeds and hears its table.
class UIAnnouncementLayer : public engine::ColorLayer,
                            public engine::ui::TableViewDataSource,
                            public engine::ui::TableViewDelegate {
public:
    static constexpr int kTableTouchPriority = -134;
    static constexpr int kItemTag = 2014;

    // Null when the layer cannot be made.
    static UIAnnouncementLayer* create(engine::Size size, engine::Vec2 point);
    void loadTableView(engine::Size size, engine::Vec2 point);
    void setTableViewVisible(bool shown);

    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, long idx) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell*) override {}

    engine::ui::TableView* table() const { return table_.get(); }
    // The announcement id cell `idx` shows (the highest first); 0 outside the list.
    uint32_t idAt(long idx) const;

private:
    bool init() override;

    engine::Size size_;
    engine::RefPtr<engine::ui::TableView> table_;
    std::vector<uint32_t> ids_;  // highest first
};

}  // namespace Game
