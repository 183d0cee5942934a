/*
 * Shows the home village's clan mails in a vertical table, acting as the table's data source and
 * delegate. Loading builds the table, stores the number of mails and then reloads; from there the
 * table asks back for sizes, counts and cells. Mails are read from the village each time a cell is
 * requested, while the count stays as it was at loading, so the two can drift apart until the next
 * load.
 */
#include "UI/UIBulletinLayer.h"

#include "Misc/Singleton.h"
#include "UI/UIBulletinItemLayer.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/WindowRegistry.h"
#include "engine/log.h"

namespace Game {

namespace {

Village* theHome() { return Misc::Singleton<VillageManager>::Instance()->getHomeVillage(); }

// Without a home village the count is 0, so the list loads empty.
size_t mailCount() {
    const Village* home = theHome();
    return home ? home->clanMails().size() : 0;
}

}  // namespace

bool UIBulletinLayer::init() { return engine::ColorLayer::initWithColor(engine::Color4B(0, 0, 0, 0)); }

UIBulletinLayer* UIBulletinLayer::create(engine::Size size, engine::Vec2 position) {
    UIBulletinLayer* layer = create();
    if (!layer) return nullptr;
    layer->loadTableView(size, position);
    return layer;
}

void UIBulletinLayer::loadTableView(engine::Size size, engine::Vec2 position) {
    // Loading again replaces the table; the old one leaves the layer first, so two lists never
    // overlap.
    if (tableView_) tableView_->removeFromParentAndCleanup(true);
    tableView_ = engine::ui::TableView::create(this, size);
    if (!tableView_) {
        engine::log("UIBulletinLayer: no list of %.0f x %.0f", size.width, size.height);
        return;
    }
    tableView_->setTableDelegate(this);
    tableView_->setDirection(engine::ui::ScrollDirection::Vertical);
    tableView_->setPosition(position);
    tableView_->setVerticalFillOrder(engine::ui::VerticalFillOrder::BottomUp);
    tableView_->setTouchPriority(kTableTouchPriority);
    addChild(tableView_.get());
    // This must come before reloadData(), since numberOfCellsInTableView() answers with rows_ and
    // not with the live list.
    rows_ = static_cast<long>(mailCount());
    tableView_->reloadData();
}

void UIBulletinLayer::setTableViewVisible(bool visible) {
    if (tableView_) tableView_->setVisible(visible);
}

engine::Size UIBulletinLayer::cellSizeForTable(engine::ui::TableView*) { return {kRowWidth, kRowHeight}; }

long UIBulletinLayer::numberOfCellsInTableView(engine::ui::TableView*) { return rows_; }

engine::ui::TableViewCell* UIBulletinLayer::tableCellAtIndex(engine::ui::TableView* table, long idx) {
    engine::ui::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = engine::ui::TableViewCell::create();
    if (!cell) return nullptr;
    // The count was taken at loading; a list a message has shortened since shows an empty row
    // where its records ended.
    const Village* home = theHome();
    // With 5 mails at loading and 3 now, rows 3 and 4 end here. The negative test comes before the
    // cast, which would turn -1 into a huge index.
    if (!home || idx < 0 || static_cast<size_t>(idx) >= home->clanMails().size()) {
        engine::log("UIBulletinLayer: row %ld is past the clan mails", idx);
        // A dequeued cell can still hold the row of another mail, which would show here if it were
        // left in.
        cell->removeChildByTag(kRowTag, true);
        return cell;
    }
    const protocol::clan_mail_record_entry& mail = home->clanMails()[static_cast<size_t>(idx)];
    // A reused cell keeps its row, so refilling it saves reading the layout again; a new cell has
    // none and gets one below.
    if (auto* row = dynamic_cast<UIBulletinItemLayer*>(cell->childByTag(kRowTag))) {
        row->setItemData(mail);
        return cell;
    }
    if (UIBulletinItemLayer* row = UIBulletinItemLayer::initUIBulletinItemLayer(mail))
        cell->addChild(row, kRowZ, kRowTag);
    return cell;
}

REGISTER_CODE_WINDOW(UIBulletinLayer, "UIBulletinLayer", []() -> engine::Node* {
    return UIBulletinLayer::create(engine::Size(UIBulletinLayer::kRowWidth, 400), engine::Vec2(0, 0));
})

}  // namespace Game
