// The mail box of the home village: the defence log, the attack log and the inbox of clan mails
// on one table, with red badges counting what arrived since the box was last closed.
#pragma once

#include <cstdint>
#include <string>

#include "Protocol/Clan.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Popup/PopupWindow.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"

namespace Game {

// The values start at 1, so a zeroed integer cast to this type matches none of the tabs.
enum TabType_MAIL {
    TabType_MAIL_Defense = 1,
    TabType_MAIL_Offense = 2,
    TabType_MAIL_Inbox = 3,
};

// One clan mail of the inbox: title, text, sender and age. It takes no touches.
class UIMailItemLayer : public engine::ColorLayer, public engine::layout::BoundByTable<UIMailItemLayer> {
public:
    static constexpr const char* kClassName = "UIMailItemLayer";
    static constexpr const char* kLayout = "MailItemLayer";
    static constexpr const char* kFrame = "mail_item_frame.png";
    static constexpr const char* kStamp = "mail_item_stamp.png";
    static constexpr int kFrameTag = 11;
    static constexpr size_t kTextBuffer = 1024;
    ENGINE_CREATE_FUNC(UIMailItemLayer)
    bool init() override;
    static const engine::layout::Bindings<UIMailItemLayer>& bindings();

    // A row of `mail`; the caller adds it.
    static UIMailItemLayer* initUIMailItemLayer(const protocol::clan_mail_record_entry& mail);
    void setItemData(const protocol::clan_mail_record_entry& mail);
    // The label is chosen by a name passed at run time, so a misspelled name still compiles and
    // shows up only when this is called.
    engine::TextLabel* label(const std::string& member) const;

private:
    friend class engine::layout::Bindings<UIMailItemLayer>;
    void setSprites();
    void setStaticText(const protocol::clan_mail_record_entry& mail);
    // These are counted references: they start empty, and once filled they keep the parts alive
    // even if a part is taken out of the node tree.
    engine::RefPtr<engine::Sprite> stampSprite_;
    engine::RefPtr<engine::TextLabel> titleLabel_, title_, content_, fromLabel_, from_, timeLabel_;
};

// The window implements both table interfaces itself, so a table that has it as source and
// delegate calls back here for the row count, the cells, touches on rows and scrolling. It must
// therefore outlive any such use by the table. Passing its own type to PopupWindow lets that base
// reach this class's static members without a virtual call.
class UIMailLayer : public PopupWindow<UIMailLayer>,
                    public engine::ui::TableViewDataSource,
                    public engine::ui::TableViewDelegate {
public:
    static constexpr const char* kClassName = "UIMailLayer";
    static constexpr const char* kLayout = "MailLayer";
    // Lower numbers are asked first, as with the message box, whose buttons sit one below the box.
    // The table at -131 thus comes before the window at -130, and a message box at -170 comes
    // before both.
    static constexpr int kMailTouchPriority = -130;
    static constexpr int kTableTouchPriority = -131;
    static constexpr float kCellHeight = 172;
    static constexpr int kBubbleZ = 100;
    static constexpr const char* kFrame = "background9sprite.png";
    static constexpr const char* kBadgeFrame = "icon_hint_red.png";
    static constexpr float kBadgeScale = 0.65f;
    ENGINE_CREATE_FUNC(UIMailLayer)
    ~UIMailLayer() override;
    static const engine::layout::Bindings<UIMailLayer>& bindings();
    engine::layout::MenuCallback resolveMenu(engine::RefCounted* target, std::string_view name) override;

    // The box on the defence log; the caller adds it.
    static UIMailLayer* initUIMailLayer();

    // A subclass can move or resize the list by overriding these four getters. Code that reads the
    // fields directly would miss such an override.
    virtual float getScrollViewPosX() const { return scrollViewX_; }
    virtual float getScrollViewPosY() const { return scrollViewY_; }
    virtual float getScrollViewSizeX() const { return scrollViewW_; }
    virtual float getScrollViewSizeY() const { return scrollViewH_; }
    // Despite the name this changes nothing in the window: it writes the stored scales into the
    // caller's two variables. Before anything sets them, the caller gets 1 and 1.
    void setScaleFactor(float& x, float& y) const {
        x = scaleX_;
        y = scaleY_;
    }

    void tweakForAndroid();
    void setStaticLabels();
    void setHeadsup();
    void loadLog(TabType_MAIL tab);
    void popoutOption(PopOutType type, uint32_t userId, const char* name, uint32_t clanId, float x, float y);
    void destroyOption();

    // The three handlers ignore the sender and differ only in the tab they pass on, so a null
    // sender is fine and work common to tab changes belongs in switchTab.
    void onTabDefense(engine::RefCounted* sender) { switchTab(TabType_MAIL_Defense); }
    void onTabOffense(engine::RefCounted* sender) { switchTab(TabType_MAIL_Offense); }
    void onTabInbox(engine::RefCounted* sender) { switchTab(TabType_MAIL_Inbox); }
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    int popupTouchPriority() const override { return kMailTouchPriority; }
    // The mode is ignored and the answer is true for each value, so no mode turns the window's
    // claim on touches off.
    bool claimsTouchInMode(int) const override { return true; }

    engine::Size cellSizeForTable(engine::ui::TableView* table) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long idx) override;
    // The table gets the stored count, not the current length of a list. cellCount_ must be
    // brought up to date before the table reloads, or the rows and the data disagree. Until it is
    // first set, the answer is 0 rows.
    long numberOfCellsInTableView(engine::ui::TableView* table) override { return cellCount_; }
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ui::ScrollView* view) override;

    TabType_MAIL tabShown() const { return tab_; }
    bool bubbleOpen() const { return bubbleOpen_; }
    // The pointer is borrowed: the window holds the reference, and the result is null while no
    // table has been set.
    engine::ui::TableView* table() const { return table_.get(); }
    engine::ui::MenuItem* tabItem(TabType_MAIL tab) const;
    engine::TextLabel* label(const std::string& member) const;
    // The badge of the defence tab or the inbox (null when none was made).
    engine::Sprite* badge(TabType_MAIL tab) const;
    engine::TextLabel* badgeLabel(TabType_MAIL tab) const;

private:
    friend class engine::layout::Bindings<UIMailLayer>;
    void switchTab(TabType_MAIL tab);
    void close();
    // Takes the tab as an argument, so a list can be measured without being the one shown, while
    // cellCount_ holds a single count.
    long listSize(TabType_MAIL tab) const;
    // The badge sprite with its count on `item`, at the item's size times `at`.
    void addBadge(engine::ui::MenuItem* item, float at, uint32_t count,
                  engine::RefPtr<engine::Sprite>& sprite, engine::RefPtr<engine::TextLabel>& label);

    float backdropX_ = 0, backdropY_ = 0;
    float scrollViewX_ = 0, scrollViewY_ = 0, scrollViewW_ = 0, scrollViewH_ = 0;
    // Starts at -1 because 0 is a valid row index and would look like a touch on the first row.
    int lastTouched_ = -1;
    engine::Vec2 touchStart_;
    bool bubbleOpen_ = false;
    long cellCount_ = 0;
    TabType_MAIL tab_ = TabType_MAIL_Defense;
    // Kept apart from tab_, so the two can differ. Both start on the defence log.
    TabType_MAIL markedTab_ = TabType_MAIL_Defense;
    // The neutral scale, so multiplying by it before it is set leaves sizes unchanged.
    float scaleX_ = 1, scaleY_ = 1;
    engine::RefPtr<engine::ui::TableView> table_;
    engine::RefPtr<engine::Node> tableViewNode_;
    engine::RefPtr<engine::ui::Menu> tabMenu_;
    engine::RefPtr<engine::ui::MenuItem> tabDefense_, tabOffense_, tabInbox_;
    engine::RefPtr<engine::TextLabel> opponentLabel_, outcomeLabel_;
    // Only the defence log and the inbox have a badge pair. addBadge takes its sprite and label by
    // reference, so the same routine can fill either pair.
    engine::RefPtr<engine::Sprite> defenseBadge_, inboxBadge_;
    engine::RefPtr<engine::TextLabel> defenseBadgeLabel_, inboxBadgeLabel_;
};

}  // namespace Game
