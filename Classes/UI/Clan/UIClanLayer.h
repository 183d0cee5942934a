// The clan window of a player in a clan: "my clan" shows the clan over its member table, with the
// quit button and, for the leader, the edit panel; "search" finds clans by name. It closes itself
// when the player's clan record changes while nobody edits it (the player left or was removed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Protocol/Clan.h"
#include "UI/Clan/ClanWindowParts.h"
#include "UI/Popup/PopupWindow.h"
#include "UI/VillageObserverAdapters.h"
#include "Widgets/CursorTextInput.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"

namespace Game {

// Couples one window object to two data flows. Clan responses come in through the observer
// overrides as raw arrays with a count, and the window holds its rows by value in vectors; the
// member table and the clan table then ask that same object for cells, sizes and touches.
// tableMode_, rowsAreMembers_ and cellCount_ describe what the rows currently are, so they have to
// agree with the vector being shown whenever a table asks for its rows. The holder node carries
// the borrowed clan record beside the window.
class Building;

// The holder the opener adds to the scene: the castle the window was opened for (or none) and the
// home village's own clan record.
class UIClanNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UIClanNode)
    virtual const protocol::clan_record_entry* getClanSummary() const { return clan_; }
    // Stores the pointer and copies nothing, so the record has to stay alive for as long as this
    // holder may hand it out. Passing null puts the holder back in its initial state of having no
    // clan.
    virtual void setClanSummary(const protocol::clan_record_entry* clan) { clan_ = clan; }

private:
    // Borrowed, never freed here; null until a caller sets it, so readers have to check it.
    const protocol::clan_record_entry* clan_ = nullptr;
};

// None is the state before a tab has been loaded; the other two values are what tab() reports once
// one is chosen.
enum TabType_CLAN { TabType_CLAN_None = 0, TabType_CLAN_MyClan = 1, TabType_CLAN_Search = 2 };

// The tables keep calling back into this object as their data source and delegate, so the state
// behind the rows has to be valid whenever a table is alive, not only while a response is being
// handled.
class UIClanLayer : public PopupWindow<UIClanLayer>,
                    public IClanObserver,
                    public engine::ui::TableViewDataSource,
                    public engine::ui::TableViewDelegate {
public:
    static constexpr const char* kClassName = "UIClanLayer";
    static constexpr const char* kLayout = "ClanLayer";
    static constexpr int kWindowTouchPriority = -130;
    // This limit and the trophy limits below are aliases of the clanwindow values, so a change
    // belongs there and reaches the other users of those constants too.
    static constexpr int kBadgeCount = clanwindow::kBadgeCount;
    static constexpr int kMaxTrophies = clanwindow::kMaxTrophies, kTrophyStep = clanwindow::kTrophyStep;
    // Table modes beside the own members (1): the search results and a searched clan's members.
    static constexpr int kTableClans = 2, kTableSearchedMembers = 3;
    static constexpr int kBubbleZ = 100;

    ENGINE_CREATE_FUNC(UIClanLayer)
    UIClanLayer();
    // One table for the class, returned by reference; it ties names in the layout to the private
    // fields at the end of the class.
    static const engine::layout::Bindings<UIClanLayer>& bindings();
    engine::layout::MenuCallback resolveMenu(engine::RefCounted* target, std::string_view name) override;

    // The window for `castle` (or none) in its holder; the caller adds the holder.
    static UIClanNode* initUIClanLayer(Building* castle);

    void tweakForAndroid();
    void setStaticLabels();
    void setEditBox();
    void loadContent(int tab);

    // The button handlers down to onJoinClan share this signature of sender and control event.
    // Keep it when adding one, since a handler of another shape can't be used in the same way.
    void onBack(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onQuit(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onEdit(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onLeftRequirement(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onRightRequirement(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onLeftPointRequirement(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onRightPointRequirement(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onConfirm(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onBrowseClanLogos(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onSelectLogo(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onSearch(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onJoinClan(engine::RefCounted* sender, engine::ui::ControlEvent event);
    // The two tab handlers take no control event because tabs are menu items and not buttons.
    void onTabMyClan(engine::RefCounted* sender);
    void onTabSearch(engine::RefCounted* sender);

    // Returned through a virtual so that the popup base works with this window's own priority
    // instead of a general one.
    int popupTouchPriority() const override { return kWindowTouchPriority; }
    // The mode argument is ignored: the answer is true in every mode, so the window claims touches
    // whatever state it is in.
    bool claimsTouchInMode(int) const override { return true; }
    // Keeps the touch point a bubble opens at.
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    // Deliberately empty: the end of a touch changes nothing in the window, as the point a bubble
    // needs was already taken when the touch began.
    void onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) override {}

    void onClanUpdate(protocol::clan_record_entry* clan) override;
    // The array is a bare pointer that is only meaningful together with count. Rows needed after
    // the call belong in one of the member vectors, which hold records by value.
    void onClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* members,
                              uint32_t count) override;
    void onClanGoogleResponse(uint32_t code, protocol::clan_summary_record_entry* clans,
                              uint32_t count) override;
    void clearClanDetailDisplayed() override;
    void displayClanDetailSelected(protocol::clan_summary_record_entry& clan,
                                   ClanListScrollView list) override;
    void popoutOption(uint32_t userId, const char* name, uint8_t title, float x, float y) override;
    void destroyOption() override;
    // A member row after a kick-out: the own member list again.
    void removeMember(engine::Node* member, float x, float y);
    // The quit box's answer: leaves the clan on its confirm button.
    static void quitClan(engine::Node* pressed, void* data);
    // All four arguments are references to non-const floats, through which results can be handed
    // back to the caller.
    void setScaleFactorAndScrollViewPosition(float& scaleX, float& scaleY, float& x, float& y) override;

    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long idx) override;
    // Ignores which table asks and gives both the same count. Set cellCount_ for the list about to
    // be shown before reloading a table: with 12 members followed by 3 found clans, a stale 12
    // would ask for cells 3 to 11, which have no clan behind them.
    long numberOfCellsInTableView(engine::ui::TableView* table) override { return cellCount_; }
    engine::Size cellSizeForTable(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ui::ScrollView* view) override;

    int tab() const { return tab_; }
    int tableMode() const { return tableMode_; }
    bool editing() const { return editing_; }
    int badge() const { return badge_; }
    int joinType() const { return joinType_; }
    int trophyRequirement() const { return trophies_; }
    bool showingSearched() const { return showingSearched_; }
    bool bubbleShown() const { return bubbleShown_; }
    // Returns the live vector and not a copy. References and iterators into it stop being valid
    // once the list is refilled, so don't keep them across a response.
    const std::vector<protocol::clan_member_record_entry>& ownMembers() const { return ownMembers_; }
    const std::vector<protocol::clan_summary_record_entry>& clans() const { return clans_; }
    // This and the other pointer getters lend the object without adding a reference, and give null
    // while the field is empty.
    Base::CursorTextArea* descriptionArea() const { return descriptionArea_.get(); }
    Base::CursorTextField* searchField() const { return searchField_.get(); }
    const std::vector<protocol::clan_member_record_entry>& searchedMembers() const {
        return searchedMembers_;
    }
    engine::ui::TableView* memberTable() const { return memberTable_.get(); }
    engine::ui::TableView* clanTable() const { return clanTable_.get(); }
    // The badge browser's button of badge n (1..40).
    engine::ui::Button* badgeButton(int n) const;

protected:
    // The tab menu is no control: it goes below the window by hand.
    void lowerControls() override;

private:
    // The binding template needs this to reach the private fields it fills.
    friend class engine::layout::Bindings<UIClanLayer>;
    UIClanNode* holder() const;
    void close();
    void showJoinType(bool outline);
    void showTrophies();
    void fillClan(const protocol::clan_record_entry& clan);
    engine::ui::TableView* makeTable();
    clanwindow::DetailPanel searchedPanel() const;
    // Static, so the bubble, its parent, the point and the depth all come from the arguments and
    // no window state takes part.
    static void addBubble(engine::Node* bubble, engine::Node* layer, engine::Vec2 at, int z);

    int tab_ = TabType_CLAN_None;
    // An int and not the enum, because it also takes kTableClans and kTableSearchedMembers, which
    // are declared in this class.
    int tableMode_ = MemberListScrollView_None;
    // Shared by both tables, and zero at first, so a table that asks before data has arrived shows
    // no rows.
    long cellCount_ = 0;
    // The own and the searched members are kept apart, so looking at another clan need not
    // overwrite the player's own list.
    std::vector<protocol::clan_member_record_entry> ownMembers_, searchedMembers_;
    std::vector<protocol::clan_summary_record_entry> clans_;
    bool rowsAreMembers_ = true, rebuild_ = false, bubbleShown_ = false, showingSearched_ = false,
         editing_ = false;
    // Row indices start at 0, so -1 can stand for no row touched yet.
    long lastTouched_ = -1;
    engine::Vec2 lastTouchPoint_;
    engine::RefPtr<Base::CursorTextArea> descriptionArea_;
    engine::RefPtr<Base::CursorTextField> searchField_;
    // Badges are numbered from 1, which is why the default is 1 and not 0.
    int badge_ = 1, joinType_ = 1, trophies_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    // Counted references: the tables stay alive while the window holds them, even when they are
    // taken out of the scene.
    engine::RefPtr<engine::ui::TableView> memberTable_, clanTable_;
    std::vector<engine::RefPtr<engine::ui::Button>> badgeButtons_;

    engine::RefPtr<engine::ui::Button> backButton_, quitButton_, editButton_, browseClanLogosButton_,
        leftRequirementButton_, rightRequirementButton_, leftPointRequirementButton_,
        rightPointRequirementButton_, confirmButton_, searchButton_, joinButton_;
    engine::RefPtr<engine::ui::Menu> tabMenu_;
    engine::RefPtr<engine::ui::MenuItem> tabMyClan_, tabSearch_;
    engine::RefPtr<engine::Node> tableViewNode_, myClanLayer_, clanDetailLayer_, editClanLayer_,
        logoSelectionLayer_, searchLayer_, searchClanLayer_, search_clanDetailLayer_;
    engine::RefPtr<engine::Sprite> myClanBackgroundSprite_, myClanLogoSprite_, clanLogoSprite_,
        textAreaSprite_, searchEditSprite_, search_clanLogoSprite_;
    // The edit_ and search_ labels are separate objects beside the unprefixed ones. Text set on
    // one set does not show on the others, so a change to the clan panel may have to be made for
    // the searched clan as well.
    engine::RefPtr<engine::TextLabel> clanNameLabel_, pointLabel_, point_, memberLabel_, member_, typeLabel_,
        type_, requirementLabel_, requirement_, descriptionLabel_, edit_clanNameLabel_, edit_clanName_,
        edit_logoLabel_, edit_descriptionLabel_, edit_requirementLabel_, edit_requirement_,
        edit_pointRequiredLabel_, pointRequirement_, logoSelectionLabel_, searchLabel_, search_clanNameLabel_,
        search_pointLabel_, search_point_, search_memberLabel_, search_member_, search_typeLabel_,
        search_type_, search_requirementLabel_, search_requirement_, search_descriptionLabel_;
};

}  // namespace Game
