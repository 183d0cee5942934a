// The bulletin list: the home village's clan mails as bulletin rows in a list a window embeds at
// a size and position of its choice. The row count is taken when the list is loaded.
#pragma once

#include "engine/scene.h"
#include "engine/ui/scroll_view.h"

namespace Game {

class UIBulletinLayer : public engine::ColorLayer,
                        public engine::ui::TableViewDataSource,
                        public engine::ui::TableViewDelegate {
public:
    static constexpr const char* kClassName = "UIBulletinLayer";
    static constexpr int kTableTouchPriority = -134;
    static constexpr int kRowTag = 2014;
    static constexpr int kRowZ = 1;
    static constexpr float kRowWidth = 625;
    static constexpr float kRowHeight = 193.5f;

    ENGINE_CREATE_FUNC(UIBulletinLayer)
    bool init() override;
    // A list of `size` at `position`, loaded; null when it cannot be built.
    static UIBulletinLayer* create(engine::Size size, engine::Vec2 position);

    void loadTableView(engine::Size size, engine::Vec2 position);
    void setTableViewVisible(bool visible);

    engine::Size cellSizeForTable(engine::ui::TableView* table) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell*) override {}

    engine::ui::TableView* tableView() const { return tableView_.get(); }
    long rowCount() const { return rows_; }

private:
    engine::RefPtr<engine::ui::TableView> tableView_;
    long rows_ = 0;
};

}  // namespace Game
