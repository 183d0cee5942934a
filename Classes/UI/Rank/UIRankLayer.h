// The ranks window: the players' and the clans' rankings on one table, each in a tab. A player
// row opens the visit bubble; a clan row shows the clan's detail with a join button and its
// member list in place of the ranking, back returning to the clans.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Protocol/Clan.h"
#include "Protocol/Ranks.h"
#include "UI/Popup/PopupWindow.h"
#include "UI/VillageObserverAdapters.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"

namespace Game {

enum TabType_Rank {
    TabType_Rank_User = 1,
    TabType_Rank_Clan = 2,
};

class UIRankLayer : public PopupWindow<UIRankLayer>,
                    public IClanObserver,
                    public engine::ui::TableViewDataSource,
                    public engine::ui::TableViewDelegate {
public:
    static constexpr const char* kClassName = "UIRankLayer";
    static constexpr const char* kLayout = "RankLayer";
    static constexpr int kWindowTouchPriority = -130;
    static constexpr int kTableTouchPriority = -131;
    static constexpr float kRowHeight = 56, kPhoneRowHeight = 85;
    static constexpr int kBubbleZ = 100;
    static constexpr int kCaptionSize = 20;
    static constexpr uint32_t kMemberListCode = 3;  // the member list a clan row asks for
    static constexpr uint32_t kSummaryCode = 2;     // the summary it asks for by name
    static constexpr const char* kFrame = "background9sprite.png";
    ENGINE_CREATE_FUNC(UIRankLayer)
    UIRankLayer();
    static const engine::layout::Bindings<UIRankLayer>& bindings();
    engine::layout::MenuCallback resolveMenu(engine::RefCounted* target, std::string_view name) override;

    // The window on the players' ranking, both rankings asked for; the caller adds it.
    static UIRankLayer* initUIRankLayer();
    void tweakForAndroid();
    void setStaticLabels();
    void loadRank(TabType_Rank tab);

    void onTabUserRank(engine::RefCounted* sender);
    void onTabClanRank(engine::RefCounted* sender);
    void onBack(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onJoinClan(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    int popupTouchPriority() const override { return kWindowTouchPriority; }
    bool claimsTouchInMode(int) const override { return true; }
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    void onRankUserResponse(protocol::user_rank_record_entry* ranks, uint32_t count) override;
    void onRankClanResponse(protocol::clan_rank_record_entry* ranks, uint32_t count) override;
    void onClanGoogleResponse(uint32_t code, protocol::clan_summary_record_entry* clans,
                              uint32_t count) override;
    void onClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* members,
                              uint32_t count) override;

    engine::Size cellSizeForTable(engine::ui::TableView* table) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ui::ScrollView* view) override;

    int currentTab() const { return tab_; }
    bool memberListShown() const { return memberList_; }
    bool bubbleOpen() const { return bubbleOpen_; }
    // Whether a summary of the tapped clan has arrived (join acts only then).
    bool hasSelectedClan() const { return hasSelected_; }
    const protocol::clan_summary_record_entry& selectedClan() const { return selected_; }
    const std::vector<protocol::user_rank_record_entry>& players() const { return players_; }
    const std::vector<protocol::clan_rank_record_entry>& clans() const { return clans_; }
    const std::vector<protocol::clan_member_record_entry>& members() const { return members_; }
    engine::ui::TableView* rankTable() const { return rankTable_.get(); }
    engine::ui::TableView* memberTable() const { return memberTable_.get(); }
    engine::ui::MenuItem* tabItem(TabType_Rank tab) const;

protected:
    // The tab menu is no control: it goes below the window by hand.
    void lowerControls() override;

private:
    friend class engine::layout::Bindings<UIRankLayer>;
    engine::ui::TableView* makeTable();
    void showTab(TabType_Rank tab);
    void removeBubble();
    void close();
    void fillDetail(const protocol::clan_summary_record_entry& clan);

    int tab_ = 0;
    bool playerTab_ = false, memberList_ = false, bubbleOpen_ = false, hasSelected_ = false;
    long lastRow_ = -1;
    engine::Vec2 touchStart_;
    std::vector<protocol::user_rank_record_entry> players_;
    std::vector<protocol::clan_rank_record_entry> clans_;
    std::vector<protocol::clan_member_record_entry> members_;
    uint32_t playerCount_ = 0, clanCount_ = 0;
    // The clan whose row was tapped last: only its summary fills the detail.
    uint32_t requestedClan_ = 0;
    protocol::clan_summary_record_entry selected_{};
    float scaleX_ = 1, scaleY_ = 1;
    engine::RefPtr<engine::ui::TableView> rankTable_, memberTable_;
    engine::RefPtr<engine::ui::Button> backButton_, joinButton_;
    engine::RefPtr<engine::ui::Menu> tabMenu_;
    engine::RefPtr<engine::ui::MenuItem> tabUserRank_, tabClanRank_;
    engine::RefPtr<engine::Sprite> userRankPic_, clanRankPic_, rankSpriteBackground_, ClanBackgroundSprite_,
        detail_clanLogoSprite_;
    engine::RefPtr<engine::Node> tableViewNode_, rankLayer_;
    engine::RefPtr<engine::TextLabel> detail_clanNameLabel_, pointLabel_, memberLabel_, typeLabel_,
        detail_requirementLabel_, point_, member_, type_, detail_requirement_, detail_descriptionLabel_;
};

}  // namespace Game
