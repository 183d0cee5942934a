/*
 * Builds the announcement rows and the table that scrolls them. The list copies the announcement
 * ids once at creation, and the table then asks it for each cell's size and content by index. A
 * row looks its entry up by id, discards its old labels, makes new ones and places them as a
 * notice or an activity. Heights come either from fixed values or from measuring a finished row,
 * so the layout code also decides how tall a cell is.
 */
#include "UI/ActivityCenter/UIAnnouncementLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "DataManager/ShopTable.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/FrameSprite.h"
#include "engine/log.h"

namespace Game {

namespace {

using Item = UIAnnouncementItemLayer;

constexpr engine::Color3B kGreen{154, 255, 168};
constexpr engine::Color3B kCyan{150, 255, 255};
constexpr engine::Color3B kOrange{255, 194, 150};
constexpr engine::Color3B kWhite{255, 255, 255};
// The Type value that selects the paragraph layout; any other value is laid out as an activity.
constexpr uint8_t kNotice = 1;
// These margins count only in rows measured from their texts; designed rows don't use them.
constexpr float kTopMargin = 10, kLineGap = 8, kBottomMargin = 10;

// The designed heights of ids 1 to 3: the row and the table cell holding it (0: none).
float designedRow(uint32_t id) {
    switch (id) {
        case 1:
            return 232.5f;
        case 2:
            return 263.5f;
        case 3:
            return 387.5f;
        default:
            return 0;
    }
}
// Id 1 gets a cell 15.5 higher than its row (248 against 232.5). A 0 passes through and tells
// rowHeight to measure instead.
float designedCell(uint32_t id) { return id == 1 ? 248.0f : designedRow(id); }

bool isEmpty(const char* text) { return !text || text[0] == '\0'; }

// The end time is stored behind a blank; it counts as given only with more than blanks.
bool hasEndTime(const AnnouncementEntry& e) {
    const std::string end = recordText(e.EndTime);
    return end.find_first_not_of(' ') != std::string::npos;
}

}  // namespace

// ---- the row ----

UIAnnouncementItemLayer* UIAnnouncementItemLayer::create(engine::Size listSize, uint32_t id) {
    auto* item = new UIAnnouncementItemLayer();
    if (item->initWith(listSize, id)) return engine::manage(item);
    delete item;
    return nullptr;
}

// The divider has to exist before the texts are set, because both layouts take their left edge
// from it.
bool UIAnnouncementItemLayer::initWith(engine::Size listSize, uint32_t id) {
    if (!engine::Layer::init()) return false;
    listSize_ = listSize;
    id_ = id;
    setCellSprite();
    setItemData();
    return true;
}

// Without a designed height, a whole row is built just to read the size its layout gave it. The
// list height of 0 does no harm, since no layout reads it.
float UIAnnouncementItemLayer::rowHeight(const AnnouncementEntry& entry) {
    if (const float h = designedCell(entry.Id)) return h;
    Item* probe = create(engine::Size(kWidth, 0), entry.Id);
    return probe ? probe->contentSize().height : 0;
}

// The divider stays and only the texts are replaced. For an unknown id the row keeps its previous
// size and shows no text.
void UIAnnouncementItemLayer::setCell(uint32_t id) {
    id_ = id;
    setItemData();
}

void UIAnnouncementItemLayer::setCellSprite() {
    if (divider_) return;
    divider_ = frameSprite(kDivider);
    divider_->setPosition(engine::Vec2(listSize_.width / 2, kDividerY));
    addChild(divider_.get(), 0);
}

engine::TextLabel* UIAnnouncementItemLayer::addText(const char* text, engine::Color3B colour, int z,
                                                    float width) {
    engine::TextLabel* label =
        engine::TextLabel::create(text ? text : "", "main.ttf", kFontSize, engine::Size(width, 0));
    label->setColor(colour);
    // With the anchor at the lower left, a label's position is its bottom-left corner, which the
    // layout sums rely on.
    label->setAnchorPoint(engine::Vec2(0, 0));
    addChild(label, z);
    return label;
}

void UIAnnouncementItemLayer::setItemData() {
    for (auto* field :
         {&title_, &timeCaption_, &startTime_, &tilde_, &endTime_, &contentCaption_, &contentText_}) {
        // Dropping the reference alone would leave the old label attached to the row, so it is
        // detached first.
        if (*field) (*field)->removeFromParent();
        *field = nullptr;
    }
    for (auto& p : paragraphs_) p->removeFromParent();
    paragraphs_.clear();
    const AnnouncementEntry* entry = findAnnouncement(id_);
    if (!entry) {
        engine::log("announcement:%d not exist", id_);
        return;
    }
    setStaticText(*entry);
}

void UIAnnouncementItemLayer::setStaticText(const AnnouncementEntry& entry) {
    // Set before the layout runs, because a notice hangs its title from the row's height.
    if (const float h = designedRow(entry.Id)) setContentSize(engine::Size(kWidth, h));
    title_ = addText(recordText(entry.AnouncementName).c_str(), kGreen, 2100);
    title_->setAnchorPoint(engine::Vec2(0.5f, 0));
    if (entry.Type == kNotice) {
        layOutNotice(entry);
    } else {
        layOutActivity(entry);
    }
}

void UIAnnouncementItemLayer::layOutActivity(const AnnouncementEntry& entry) {
    timeCaption_ = addText(kTimeCaption, kCyan, 2101);
    startTime_ = addText(recordText(entry.StartTime).c_str(), kOrange, 2102);
    tilde_ = addText(kTilde, kOrange, 2103);
    endTime_ = addText(recordText(entry.EndTime).c_str(), kOrange, 2104);
    contentCaption_ = addText(kContentCaption, kGreen, 2105);
    contentText_ = addText(recordText(entry.Content).c_str(), kWhite, 2106, kContentWidth);
    // A hidden tilde still takes its width in the time line and still supplies the y for the
    // content below.
    tilde_->setVisible(hasEndTime(entry));

    const float th = title_->contentSize().height, ch = timeCaption_->contentSize().height;
    const float cap = contentCaption_->contentSize().height, text = contentText_->contentSize().height;
    const bool designed = entry.Id == 1 || entry.Id == 2;
    float titleY, timeY;
    if (designed) {
        // Designed places are multiples of the label's own height: a title 30 high sits at 6.8 *
        // 30 = 204 for id 1 and at 234 for id 2.
        titleY = (entry.Id == 2 ? 7.8f : 6.8f) * th;
        timeY = (entry.Id == 2 ? 6.3f : 5.3f) * ch;
    } else {
        // From the top down, then the row as high as what it holds above the divider.
        const float bottom = -(kTopMargin + th + kLineGap + ch + std::max(cap, text));
        // With title, time and caption 30 high, content 90 and a divider 4 high, bottom is -168
        // and the height 168 + 30 + 2 + 10 = 210. The title then lands at 170, the time at 132 and
        // the content at 42, just the bottom margin above the divider.
        const float height =
            -bottom + kDividerY + (divider_ ? divider_->contentSize().height / 2 : 0) + kBottomMargin;
        setContentSize(engine::Size(kWidth, height));
        titleY = height - kTopMargin - th;
        timeY = titleY - kLineGap - ch;
    }
    const float x0 = divider_->position().x - divider_->contentSize().width / 2;
    // The title is anchored at its centre, so half its width is added to start it flush with the
    // divider's left end.
    title_->setPosition(engine::Vec2(x0 + title_->contentSize().width / 2, titleY));
    timeCaption_->setPosition(engine::Vec2(x0, timeY));
    float x = x0 + timeCaption_->contentSize().width;
    for (engine::TextLabel* l : {startTime_.get(), tilde_.get(), endTime_.get()}) {
        l->setPosition(engine::Vec2(x, timeY));
        x += l->contentSize().width;
    }
    const float capY = tilde_->position().y - cap;
    contentCaption_->setPosition(engine::Vec2(x0, capY));
    // Lines up the top of the content with the top of its caption, however many lines the content
    // wraps to.
    contentText_->setPosition(engine::Vec2(x0 + contentCaption_->contentSize().width, capY - text + cap));
}

void UIAnnouncementItemLayer::layOutNotice(const AnnouncementEntry& entry) {
    for (const char* text : {entry.AnnouncementOne, entry.AnnouncementTwo}) {
        if (isEmpty(text)) break;  // a second paragraph only under a first
        // A plain pointer carries no length, so the first field's size is passed for both
        // paragraphs.
        paragraphs_.push_back(
            addText(recordText(text, sizeof entry.AnnouncementOne).c_str(), kWhite, 2107, kParagraphWidth));
    }
    const float th = title_->contentSize().height;
    if (!designedRow(entry.Id)) {
        // A title 30 high, a divider 4 high and paragraphs of 60 and 90 give 72 + 75 + 105 = 252.
        float height = th + kDividerY + (divider_ ? divider_->contentSize().height / 2 : 0) + kBottomMargin;
        for (auto& p : paragraphs_) height += kParagraphGap + p->contentSize().height;
        setContentSize(engine::Size(kWidth, height));
    }
    title_->setPosition(engine::Vec2(listSize_.width / 2, contentSize().height - th));
    engine::Node* above = title_.get();
    const float x = std::trunc(divider_->position().x - divider_->contentSize().width / 2);
    for (auto& p : paragraphs_) {
        // Each paragraph hangs 15 below the bottom of the label before it, starting from the
        // title.
        p->setPosition(engine::Vec2(x, above->position().y - p->contentSize().height - kParagraphGap));
        above = p.get();
    }
}

// ---- the list ----

UIAnnouncementLayer* UIAnnouncementLayer::create(engine::Size size, engine::Vec2 point) {
    auto* layer = new UIAnnouncementLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    engine::manage(layer);
    // Runs after init, because loading the table at once asks for the ids collected there.
    layer->loadTableView(size, point);
    return layer;
}

bool UIAnnouncementLayer::init() {
    if (!engine::ColorLayer::initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    ids_.clear();
    const AnnouncementTable& table = getAnnouncementTable();
    // Walks the table backwards so that index 0 is the last key. The ids are not refreshed later.
    for (auto it = table.rbegin(); it != table.rend(); ++it) ids_.push_back(it->first);
    return true;
}

uint32_t UIAnnouncementLayer::idAt(long idx) const {
    return idx >= 0 && idx < static_cast<long>(ids_.size()) ? ids_[static_cast<size_t>(idx)] : 0;
}

void UIAnnouncementLayer::loadTableView(engine::Size size, engine::Vec2 point) {
    // Kept because rows created later are centred on this width.
    size_ = size;
    table_ = engine::ui::TableView::create(this, size);
    table_->setDirection(engine::ui::ScrollDirection::Vertical);
    table_->setPosition(point);
    table_->setVerticalFillOrder(engine::ui::VerticalFillOrder::TopDown);
    table_->setTableDelegate(this);
    table_->setTouchPriority(kTableTouchPriority);
    addChild(table_.get());
    // Comes last, so the fill order and delegate are in place when the cells are requested.
    table_->reloadData();
}

void UIAnnouncementLayer::setTableViewVisible(bool shown) {
    if (table_) table_->setVisible(shown);
}

long UIAnnouncementLayer::numberOfCellsInTableView(engine::ui::TableView*) {
    return static_cast<long>(ids_.size());
}

engine::Size UIAnnouncementLayer::tableCellSizeForIndex(engine::ui::TableView*, long idx) {
    const AnnouncementEntry* entry = findAnnouncement(idAt(idx));
    // An index outside the list or an id without an entry gives a cell of height 0.
    return engine::Size(UIAnnouncementItemLayer::kWidth,
                        entry ? UIAnnouncementItemLayer::rowHeight(*entry) : 0);
}

engine::ui::TableViewCell* UIAnnouncementLayer::tableCellAtIndex(engine::ui::TableView* table, long idx) {
    const uint32_t id = idAt(idx);
    // A recycled cell keeps its row, found by tag, and only the row's announcement changes.
    if (engine::ui::TableViewCell* cell = table->dequeueCell()) {
        if (auto* item = dynamic_cast<UIAnnouncementItemLayer*>(cell->childByTag(kItemTag)))
            item->setCell(id);
        return cell;
    }
    engine::ui::TableViewCell* cell = engine::ui::TableViewCell::create();
    if (UIAnnouncementItemLayer* item = UIAnnouncementItemLayer::create(size_, id))
        cell->addChild(item, 0, kItemTag);
    return cell;
}

}  // namespace Game
