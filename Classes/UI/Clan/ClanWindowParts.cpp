/*
 * Builds and fills the pieces that clan windows are put together from: the badge grid, tables,
 * text inputs, captions and the detail panel of a clan. The builders return null, or an empty
 * list, when there is no parent to attach to, and otherwise add the new node to that parent before
 * handing it back. Positions are fractions of the parent's content size, so the parent must have
 * its final size before a builder runs. A full clan record reaches the detail panel by way of
 * summaryOf, which cuts it down to the form showDetail reads.
 */
#include "UI/Clan/ClanWindowParts.h"

#include <algorithm>
#include <cstring>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Popup/PopupWindow.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/UiResolutionSetup.h"
#include "engine/director.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch_dispatcher.h"

namespace Game {
namespace clanwindow {

// Lays the badges out row by row from the top left. A badge whose frame or button can't be made is
// skipped and leaves a gap, because the place is worked out from n and not from the buttons made
// so far. After a skip the list index no longer matches the badge number, so identify a button by
// its tag.
std::vector<engine::RefPtr<engine::ui::Button>> buildBadgeBrowser(engine::Node* layer, int touchPriority,
                                                                  engine::RefCounted* target,
                                                                  engine::ui::ControlCallback onSelect) {
    std::vector<engine::RefPtr<engine::ui::Button>> buttons;
    if (!layer) return buttons;
    const engine::Size size = layer->contentSize();
    for (int n = 1; n <= kBadgeCount; ++n) {
        // Zero-based row and column: badge 1 gives r = 0, c = 0 and sits at 0.08 of the width and
        // 0.8 of the height; the next column is at 0.20, the next row down at 0.62.
        const int r = (n - 1) / kBadgeColumns, c = (n - 1) % kBadgeColumns;
        engine::ui::NineSlice* frame = engine::ui::NineSlice::createWithFrameName(getLogoFile(n));
        engine::ui::Button* b = frame ? engine::ui::Button::create(frame) : nullptr;
        if (!b) continue;
        b->setPreferredSize(frame->contentSize());
        b->setAdjustBackgroundImage(false);
        b->addTarget(target, onSelect, engine::ui::ControlEvent::TouchUpInside);
        b->setTouchPriority(touchPriority);
        // The tag is the badge number, not the picture number: badge 1 shows 40.png but carries
        // tag 1.
        b->setTag(n);
        b->setPosition(engine::Vec2((0.08f + 0.12f * c) * size.width, (0.8f - 0.18f * r) * size.height));
        layer->addChild(b);
        buttons.emplace_back(b);
    }
    return buttons;
}

engine::ui::TableView* addTable(engine::Node* area, engine::Size size,
                                engine::ui::TableViewDataSource* source,
                                engine::ui::TableViewDelegate* delegate, int touchPriority) {
    if (!area) return nullptr;
    engine::ui::TableView* t = engine::ui::TableView::create(source, size);
    if (!t) return nullptr;
    t->setTableDelegate(delegate);
    t->setVerticalFillOrder(engine::ui::VerticalFillOrder::TopDown);
    t->setTouchPriority(touchPriority);
    t->setAnchorPoint(engine::Vec2(0, 0));
    t->setPosition(engine::Vec2(0, 0));
    area->addChild(t);
    return t;
}

engine::Size rowSize(const engine::Node* area) {
    // A missing area gives width 0 but still the proper row height.
    return engine::Size(area ? area->contentSize().width : 0, isPhoneScreen() ? kPhoneRowHeight : kRowHeight);
}

Base::CursorTextField* addLineField(engine::Sprite* sprite, const char* key, int limit) {
    if (!sprite) return nullptr;
    const engine::Size s = sprite->contentSize();
    // The field takes 95% of the width and starts at 2.5%, which leaves equal margins: on a sprite
    // 400 wide it runs from x = 10 to 390.
    Base::CursorTextField* f = Base::CursorTextField::textFieldWithPlaceHolder(
        uiLabelFind(key), engine::Size(0.95f * s.width, s.height), PopupWindowBase::kFont, kInputFontSize);
    if (!f) return nullptr;
    sprite->addChild(f, 1);
    f->setAnchorPoint(engine::Vec2(0, 0.5f));
    f->setColor(engine::Color3B::BLACK);
    f->setPosition(engine::Vec2(0.025f * s.width, 0.5f * s.height));
    // A limit of zero or less leaves the field's own length limit as it was.
    if (limit > 0) f->setLengthLimit(limit);
    f->setFieldVisible(true);
    return f;
}

Base::CursorTextArea* addDescriptionArea(engine::Sprite* sprite) {
    if (!sprite) return nullptr;
    const engine::Size s = sprite->contentSize();
    // The area is 93% of the sprite each way and hangs from its top left corner at 3.5% and 96.5%,
    // so all four margins are equal in proportion: at height 200 it spans 193 down to 7.
    Base::CursorTextArea* a = Base::CursorTextArea::textAreaWithPlaceHolder(
        uiLabelFind("PLACEHOLDER_CLANDESCRIPTION"), s * 0.93f, PopupWindowBase::kFont, kInputFontSize);
    if (!a) return nullptr;
    sprite->addChild(a, 1);
    a->setAnchorPoint(engine::Vec2(0, 1));
    a->setColor(engine::Color3B::BLACK);
    a->setPosition(engine::Vec2(0.035f * s.width, 0.965f * s.height));
    a->setLengthLimit(kDescriptionBytes);
    a->setAreaVisible(true);
    return a;
}

void showInput(Base::CursorTextField* field, bool visible) {
    if (!field) return;
    // The keyboard is closed before the field is hidden, so that typing doesn't go on into a field
    // nobody can see. Showing the field doesn't open the keyboard.
    if (!visible) field->closeIME();
    field->setVisible(visible);
    field->setFieldVisible(visible);
}

void showInput(Base::CursorTextArea* area, bool visible) {
    if (!area) return;
    if (!visible) area->closeIME();
    area->setVisible(visible);
    area->setAreaVisible(visible);
}

// Scales both axes by one factor, so the height fits exactly while the width follows: a background
// 640 high on a visible height of 768 gets 1.2. The content size stays unscaled, so on-screen
// distances need the returned factor, as in bubblePoint. A return of 0 means nothing was scaled
// and must not be used as a divisor.
float fitToScreenHeight(engine::Node* background) {
    if (!background) return 0;
    const float h = background->contentSize().height;
    if (h <= 0) return 0;
    const float s = engine::Director::instance().visibleSize().height / h;
    background->setScale(s);
    return s;
}

void raiseInput(engine::ui::TargetedTouchHandler* input) {
    if (input) engine::ui::touches().setPriority(input, kInputTouchPriority);
}

engine::TextLabel* addCaption(engine::Node* node, const std::string& text, float size, int z) {
    if (!node) return nullptr;
    engine::TextLabel* caption = engine::TextLabel::create(text, PopupWindowBase::kFont, size);
    if (!caption) return nullptr;
    Base::addStroke(caption, engine::Color3B{0, 0, 0});
    const engine::Size s = node->contentSize();
    caption->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    node->addChild(caption, z);
    return caption;
}

// Wraps at both ends: 3 + 1 gives 1, and 1 - 1 gives 3. It is meant for single steps, as an
// overshoot lands on the end value and isn't carried on: 3 + 2 also gives 1.
int stepJoinType(int type, int step) {
    const int next = type + step;
    if (next < ClanJoinType_Free) return ClanJoinType_Close;
    if (next > ClanJoinType_Close) return ClanJoinType_Free;
    return next;
}

// Stops at the limits instead of wrapping as the join type does.
int stepTrophies(int trophies, int step) { return std::clamp(trophies + step, kMinTrophies, kMaxTrophies); }

void showDetail(const DetailPanel& panel, const protocol::clan_summary_record_entry& clan) {
    // Packed fields: copied before use.
    const uint8_t badge = clan.symbol, joinType = clan.joinType;
    const uint32_t required = clan.requiredPoint;
    const int32_t points = clan.totalPoint;
    const uint16_t members = clan.memberCurrent, capacity = clan.memberCapacity;
    // An out-of-range symbol shows badge 1, while an unknown join type below leaves its line
    // empty.
    if (panel.logo) panel.logo->setDisplayFrameWithName(getLogoFile(badge));
    const size_t buffer = PopupWindowBase::kTextBuffer;
    PopupWindowBase::setText(panel.name, recordText(clan.name), true);
    PopupWindowBase::setText(panel.point, formatTextCut(buffer, "%d", points), true);
    PopupWindowBase::setText(panel.member, formatTextCut(buffer, "%d / %d", int{members}, int{capacity}),
                             true);
    PopupWindowBase::setText(panel.type, clanJoinTypeText(joinType), true);
    PopupWindowBase::setText(panel.requirement, formatTextCut(buffer, "%d", required), true);
    PopupWindowBase::setText(panel.description, recordText(clan.desc), true);
}

// The logo isn't touched, so the last badge stays in place until the next showDetail.
void clearDetail(const DetailPanel& panel) {
    for (engine::TextLabel* l :
         {panel.name, panel.point, panel.member, panel.type, panel.requirement, panel.description})
        if (l) l->setString("");
}

engine::Vec2 bubblePoint(const engine::Node* layer, const engine::Node* background, float scaleY,
                         engine::Vec2 world) {
    engine::Vec2 p = layer ? layer->convertToNodeSpace(world) : world;
    // Moves the point down by 5% of the background's on-screen height: 640 high at scale 1.2 gives
    // 38.4. The shift comes after the conversion, so it is in the layer's units.
    if (background) p.y -= background->contentSize().height * scaleY * 0.05f;
    return p;
}

protocol::clan_summary_record_entry summaryOf(const protocol::clan_record_entry& clan) {
    protocol::clan_summary_record_entry s{};
    // The copy takes the leading bytes of the full record, so that record must begin with the
    // summary's fields in the same order, types and packing. The assert guards only against
    // reading past the end; a reordered field would still compile and yield wrong values.
    static_assert(sizeof s <= sizeof clan);
    std::memcpy(&s, &clan, sizeof s);
    return s;
}

}  // namespace clanwindow
}  // namespace Game
