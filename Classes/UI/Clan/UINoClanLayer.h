// The clan window of a player without a clan: "join" lists the clans the server recommends,
// "create" founds a clan for gold, "search" finds clans by name. A clan chosen in either list
// shows its panel, its members and the join button; each list keeps its chosen clan while the
// player visits the other tabs. Any change of the player's clan record (founded, joined) closes
// the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Protocol/Clan.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Clan/ClanWindowParts.h"
#include "UI/Popup/PopupWindow.h"
#include "UI/VillageObserverAdapters.h"
#include "Widgets/ControlButtons.h"
#include "Widgets/CursorTextInput.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"

namespace Game {

class Building;

// The holder the opener adds to the scene, with the castle the window was opened for (or none).
class UINoClanNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UINoClanNode)
};

// TabType_NOCLAN_None is the start value of tab_. It differs from each of the three tabs, so a
// window that has not opened a tab yet can be told from one that shows the join tab.
enum TabType_NOCLAN {
    TabType_NOCLAN_None = 0,
    TabType_NOCLAN_Join = 1,
    TabType_NOCLAN_Create = 2,
    TabType_NOCLAN_Search = 3
};

// One object is data source and delegate for its tables, so the table callbacks have no state of
// their own: they answer from listMode_, the chosen flags and cellCount_. Those fields must
// therefore be right before a table is created or reloaded.
class UINoClanLayer : public PopupWindow<UINoClanLayer>,
                      public IClanObserver,
                      public engine::ui::TableViewDataSource,
                      public engine::ui::TableViewDelegate {
public:
    // These are static so that the base template, which gets this class as its parameter, can read
    // them without an object.
    static constexpr const char* kClassName = "UINoClanLayer";
    static constexpr const char* kLayout = "NoClanLayer";
    static constexpr int kWindowTouchPriority = -130;
    static constexpr int kStartBadge = 8;
    static constexpr int kMinNameLength = 2, kMaxNameLength = 10;
    static constexpr float kExpand = 1.2f;
    static constexpr int kMemberRowTag = 200;
    static constexpr int kBubbleZ = 100;
    // The lists: recommended clans, search results.
    static constexpr int kListRecommended = 1, kListSearched = 2;

    ENGINE_CREATE_FUNC(UINoClanLayer)
    UINoClanLayer();
    static const engine::layout::Bindings<UINoClanLayer>& bindings();
    // The tab handlers take only a sender while the button handlers also take a ControlEvent, so
    // the layout's menu callbacks need this lookup of their own.
    engine::layout::MenuCallback resolveMenu(engine::RefCounted* target, std::string_view name) override;

    // The window for `castle` (or none) in its holder; the caller adds the holder.
    static UINoClanNode* initUINoClanLayer(Building* castle);

    void tweakForAndroid();
    void setStaticLabels();
    void setEditBox();
    void loadContent(int tab);

    void onBack(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onSearch(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onBrowseClanLogos(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onSelectLogo(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onLeftRequirement(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onRightRequirement(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onLeftPointRequirement(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onRightPointRequirement(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onCreateClan(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onJoinClan(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onTabJoin(engine::RefCounted* sender);
    void onTabCreate(engine::RefCounted* sender);
    void onTabSearch(engine::RefCounted* sender);

    // Why a name cannot found a clan: the label key, or null when it can.
    static const char* nameRefusal(const char* name);

    int popupTouchPriority() const override { return kWindowTouchPriority; }
    // The mode is ignored: the window claims touches whichever mode the game is in.
    bool claimsTouchInMode(int) const override { return true; }
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) override {}
    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;

    void onClanUpdate(protocol::clan_record_entry* clan) override;
    // The answer carries the tag its request was sent with. The clan bubble, for one, sends
    // kViewClanTag and tests for it, so `code` is what tells one request's clans from another's.
    void onClanGoogleResponse(uint32_t code, protocol::clan_summary_record_entry* clans,
                              uint32_t count) override;
    void onClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* members,
                              uint32_t count) override;
    void clearClanDetailDisplayed() override;
    void displayClanDetailSelected(protocol::clan_summary_record_entry& clan,
                                   ClanListScrollView list) override;
    void popoutOption(uint32_t userId, const char* name, uint8_t title, float x, float y) override;
    void destroyOption() override;
    void setScaleFactorAndScrollViewPosition(float& scaleX, float& scaleY, float& x, float& y) override;

    // Valid indices run from 0 to cellCount_ - 1. Whether a row stands for a clan or for a member
    // depends on showsMembers(), not on the index.
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long idx) override;
    // The table argument is ignored, so whichever table asks gets the same count.
    long numberOfCellsInTableView(engine::ui::TableView*) override { return cellCount_; }
    engine::Size cellSizeForTable(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ui::ScrollView* view) override;

    int tab() const { return tab_; }
    int listMode() const { return listMode_; }
    // Like clans() and members(), this takes any id but kListRecommended for the search list:
    // chosen(0) answers for the search, not for "no list".
    bool chosen(int list) const { return list == kListRecommended ? chosenRecommended_ : chosenSearched_; }
    uint32_t chosenClanId() const { return chosenId_; }
    int badge() const { return badge_; }
    int joinType() const { return joinType_; }
    int trophyRequirement() const { return trophies_; }
    // Hands out the window's own vector, not a copy. References to its elements stop being valid
    // once the list is filled again, so copy a record that must last longer.
    const std::vector<protocol::clan_summary_record_entry>& clans(int list) const {
        return list == kListRecommended ? recommended_ : searched_;
    }
    const std::vector<protocol::clan_member_record_entry>& members(int list) const {
        return list == kListRecommended ? recommendedMembers_ : searchedMembers_;
    }
    // The pointer is borrowed. renewClanTable() puts another table in its place, so fetch it again
    // after a change of content instead of storing it.
    engine::ui::TableView* clanTable() const { return clanTable_.get(); }
    engine::ui::TableView* listTable() const { return listTable_.get(); }
    Base::CursorTextField* nameField() const { return nameField_.get(); }
    Base::CursorTextArea* descriptionArea() const { return descriptionArea_.get(); }
    Base::CursorTextField* searchField() const { return searchField_.get(); }
    ExpandControlButton* ownCloseButton() const { return ownClose_.get(); }
    ExpandControlButton* ownBackButton() const { return ownBack_.get(); }
    engine::TextLabel* joinCaption() const { return joinCaption_.get(); }
    engine::ui::Button* badgeButton(int n) const;

protected:
    void lowerControls() override;

private:
    friend class engine::layout::Bindings<UINoClanLayer>;
    // Null while the window has no parent or hangs under a node of another type, so test the
    // result before using it.
    UINoClanNode* holder() const { return dynamic_cast<UINoClanNode*>(parent()); }
    void close();
    // Replaces a table with a new one (so it starts at its top); the clan table is as high as
    // the detail panel.
    void renewClanTable();
    void renewListTable();
    // Takes the wanted state of all three inputs at once, so that a tab switch has to decide about
    // the previous tab's inputs too.
    void showInputs(bool name, bool description, bool search);
    void setBack(bool visible);
    // True when the current list has a chosen clan, whose members then take the place of the
    // clans. With listMode_ 2 and chosenSearched_ set it is true; back in list 1 with nothing
    // chosen it is false, although the search keeps its clan.
    bool showsMembers() const { return chosen(listMode_); }
    clanwindow::DetailPanel detailPanel() const;
    // Shows a chosen clan's panel and keeps what joining it checks.
    void showChosen(const protocol::clan_summary_record_entry& clan);
    // The bubble goes with the tab it was opened in.
    void leaveTab();

    int tab_ = TabType_NOCLAN_None;
    // Kept apart from tab_ because its two values name lists only: it cannot say that the create
    // tab is open, which has no list.
    int listMode_ = kListRecommended;
    bool chosenRecommended_ = false, chosenSearched_ = false;
    // Records are held by value, one vector per list, so switching lists does not overwrite what
    // the other one has received.
    std::vector<protocol::clan_summary_record_entry> recommended_, searched_;
    std::vector<protocol::clan_member_record_entry> recommendedMembers_, searchedMembers_;
    // The list ids are 1 and 2 but the slots are 0 and 1, so index with the id minus one:
    // kListSearched goes to slot 1, and using 2 itself would read past the end. A slot starts
    // zeroed and means something only while chosen() is true for its list.
    protocol::clan_summary_record_entry chosenClans_[2] = {};  // per list
    // Must change together with the rows it counts. A count above the size of the vector in use
    // would let a table ask for a row that does not exist.
    long cellCount_ = 0;
    // There is one set of these for the window, not one per list. When the other list's chosen
    // clan comes up they have to be set anew, or joining would be checked against the clan shown
    // before.
    uint32_t chosenId_ = 0, chosenRequired_ = 0;
    int chosenJoinType_ = 0, chosenFree_ = 0;
    // Settings for a clan about to be founded, separate from the chosen... fields that describe an
    // existing one.
    int badge_ = kStartBadge, joinType_ = ClanJoinType_Free, trophies_ = 0;
    bool bubbleShown_ = false, rebuild_ = false;
    // -1 stands for no row, since 0 is already the first row.
    long lastTouched_ = -1;
    engine::Vec2 lastTouchPoint_;
    float scaleX_ = 1, scaleY_ = 1;
    // The window shares ownership of its tables, so a table taken out of the scene lives on until
    // its pointer here is replaced as well.
    engine::RefPtr<engine::ui::TableView> clanTable_, listTable_;
    std::vector<engine::RefPtr<engine::ui::Button>> badgeButtons_;
    engine::RefPtr<Base::CursorTextField> nameField_, searchField_;
    engine::RefPtr<Base::CursorTextArea> descriptionArea_;
    engine::RefPtr<ExpandControlButton> ownClose_, ownBack_;
    engine::RefPtr<engine::TextLabel> joinCaption_;

    engine::RefPtr<engine::ui::Button> backButton_, browseClanLogosButton_, leftRequirementButton_,
        rightRequirementButton_, leftPointRequirementButton_, rightPointRequirementButton_, createClanButton_,
        searchButton_, joinButton_;
    engine::RefPtr<engine::ui::Menu> tabMenu_;
    engine::RefPtr<engine::ui::MenuItem> tabJoin_, tabCreate_, tabSearch_;
    engine::RefPtr<engine::Node> tableViewNode_, createClanLayer_, creationLayer_, logoSelectionLayer_,
        searchClanLayer_, clanDetailLayer_;
    engine::RefPtr<engine::Sprite> clanNameEditSprite_, clanLogoSprite_, clanDescripEditSprite_,
        searchEditSprite_, myClanBackgroundSprite_, detail_clanLogoSprite_;
    engine::RefPtr<engine::TextLabel> clanNameLabel_, logoLabel_, descriptionLabel_, requirementLabel_,
        requirement_, pointRequiredLabel_, pointRequirement_, logoSelectionLabel_, searchLabel_,
        detail_clanNameLabel_, pointLabel_, point_, memberLabel_, member_, typeLabel_, type_,
        detail_requirementLabel_, detail_requirement_, detail_descriptionLabel_;
};

}  // namespace Game
