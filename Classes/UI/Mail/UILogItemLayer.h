// One battle of the defence or attack log: the outcome, the opponent with his clan, the stars,
// destruction, trophy change and loot, the battle's age, and the troops and heroes used.
#pragma once

#include <cstdint>
#include <string>

#include "Protocol/BattleLog.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Mail/UIMailLayer.h"
#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_view.h"

namespace Game {

class UILogItemLayer : public engine::ColorLayer, public engine::layout::BoundByTable<UILogItemLayer> {
public:
    static constexpr const char* kClassName = "UILogItemLayer";
    static constexpr const char* kLayout = "LogItemLayer";
    static constexpr int kStarsTag = 200;
    static constexpr int kButtonsTag = 300;
    static constexpr float kPointScale = 0.8f;
    static constexpr size_t kTextBuffer = 512;
    static constexpr const char* kLossBackground = "mail_defeated_bg.png";
    static constexpr const char* kLossText = "mail_defeated_text.png";
    static constexpr const char* kWinBackground = "mail_victory_bg.png";
    static constexpr const char* kWinText = "mail_victory_text.png";
    static constexpr const char* kStar = "mail_star.png";
    static constexpr const char* kStarPlace = "mail_star_bg.png";
    static constexpr const char* kTile = "mail_avatar_bg.png";
    static constexpr const char* kTileStar = "star_bs.png";
    static constexpr const char* kShareButton = "mail_button_purple.png";
    static constexpr const char* kReplayButton = "mail_button_green.png";
    static constexpr const char* kRevengeButton = "mail_button_red.png";
    static constexpr int kClickEffect = 40;
    static constexpr int kButtonTouchPriority = -131;
    static constexpr int kStripTouchPriority = -130;
    static constexpr int kShareDialogueZ = 3;
    static constexpr int kScrollableTiles = 10;  // the strip scrolls above this many tiles
    ENGINE_CREATE_FUNC(UILogItemLayer)
    bool init() override;
    static const engine::layout::Bindings<UILogItemLayer>& bindings();

    // A row of `log` in the `tab` list of `mailLayer`; the caller adds it.
    static UILogItemLayer* initUILogItemLayer(const protocol::user_battle_log_record_entry& log,
                                              TabType_MAIL tab, engine::Node* mailLayer);

    virtual TabType_MAIL getTabType() const { return tab_; }
    virtual void setTabType(TabType_MAIL tab) { tab_ = tab; }
    virtual engine::Node* getMailLayer() const { return mailLayer_; }
    virtual void setMailLayer(engine::Node* mailLayer) { mailLayer_ = mailLayer; }
    virtual uint32_t getUserID() const { return userId_; }
    virtual uint32_t getClanID() const { return clanId_; }
    virtual uint32_t getLogID() const { return logId_; }

    // Fills or refills the row (the tab type set first).
    void setItemData(const protocol::user_battle_log_record_entry& log);
    // The option bubble of the opponent: with his clan when he has one.
    PopOutType getPopOutType() const { return clanId_ != 0 ? PopOutType_Clan : PopOutType_Player; }
    const std::string& opponentName() const { return opponentName_; }
    // Whether the player lost the battle of `log` shown in `tab`.
    static bool lost(const protocol::user_battle_log_record_entry& log, TabType_MAIL tab);
    // The opponent of `log` in `tab`: the attacker of a defence, the defender of an attack.
    static const protocol::battle_log_player& opponent(const protocol::user_battle_log_record_entry& log,
                                                       TabType_MAIL tab);

    // The buttons of the tag-300 node (null when the row shows none).
    engine::ui::Button* shareButton() const { return shareButton_.get(); }
    engine::ui::Button* replayButton() const { return replayButton_.get(); }
    engine::ui::Button* revengeButton() const { return revengeButton_.get(); }
    engine::ui::ScrollView* troopStrip() const { return troopSV_.get(); }
    // The tiles of the troop strip in the order they were placed (a tile whose unit has no table
    // row stays empty, under the next one).
    engine::Node* troopContainer() const { return troopContainer_.get(); }
    int troopTiles() const { return tiles_; }

    void onReplay(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onRevenge(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onShare(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onEnter() override;

    engine::Sprite* sprite(const std::string& member) const;
    engine::TextLabel* label(const std::string& member) const;
    engine::BitmapLabel* bitmap(const std::string& member) const;

private:
    friend class engine::layout::Bindings<UILogItemLayer>;
    void setSprites(const protocol::user_battle_log_record_entry& log);
    void setStaticText(const protocol::user_battle_log_record_entry& log);
    void setButtons(const protocol::user_battle_log_record_entry& log);
    void setStars(const protocol::user_battle_log_record_entry& log);
    void setTroopExpended(const protocol::user_battle_log_record_entry& log);
    // A button on `frame` captioned with `key` where `place` stands, calling `fn`, in `buttons`.
    engine::ui::Button* makeButton(engine::Node* buttons, const char* frame, const char* key,
                                   engine::TextLabel* place,
                                   void (UILogItemLayer::*fn)(engine::RefCounted*, engine::ui::ControlEvent));
    // The home village's log of the row's tab with the row's log id (null when gone).
    const protocol::user_battle_log_record_entry* findLog() const;

    TabType_MAIL tab_ = TabType_MAIL_Defense;
    engine::Node* mailLayer_ = nullptr;
    uint32_t userId_ = 0, clanId_ = 0, logId_ = 0;
    std::string opponentName_;
    engine::RefPtr<engine::Sprite> backgroundSprite_, outcomeLabelSprite_, clanLogoSprite_;
    engine::RefPtr<engine::TextLabel> opponentNameLabel_, opponentClanName_, timeLabel_, percentageLabel_,
        shareButtonLabel_, replayButtonLabel_, revengeButtonLabel_;
    engine::RefPtr<engine::BitmapLabel> pointLootedLabelBm_, opponentPointLabelBm_, waterLootedLabelBm_,
        sunLootedLabelBm_;
    engine::RefPtr<engine::ui::ScrollView> troopSV_;
    engine::RefPtr<engine::Node> troopContainer_;
    engine::RefPtr<engine::ui::Button> shareButton_, replayButton_, revengeButton_;
    int tiles_ = 0;
};

}  // namespace Game
