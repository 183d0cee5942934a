// The chat cell of a shared battle replay: the sharer's head and comment, whether the sharer
// attacked or defended, the opponent with the opponent's clan, the loot, the age and the play
// button, which closes the chat panel and starts the replay.
#pragma once

#include <cstdint>

#include "UI/BuildMode/Chat/UILeftPopCellNode.h"
#include "UI/Clan/UILeftPopOutCell.h"
#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

class UIShareCellNode : public UILeftPopCellNode, public IChatDelegate {
public:
    ENGINE_CREATE_FUNC(UIShareCellNode)
    void onUpdateTime() override;
};

class UIShareCellLayer : public UILeftPopOutCell, public engine::layout::BoundByTable<UIShareCellLayer> {
public:
    static constexpr const char* kClassName = "UIShareCellLayer";
    static constexpr const char* kLayout = "ShareCellLayer1";
    static constexpr float kLogoScale = 0.3f;

    ENGINE_CREATE_FUNC(UIShareCellLayer)
    static const engine::layout::Bindings<UIShareCellLayer>& bindings();
    // The cell of `record` (copied); never null: an empty node of height 0 when the layout fails.
    static UIShareCellNode* initUIShareCellLayer(const protocol::clan_history_record_entry* record);

    bool getoptionPop() const override { return optionPop_; }
    void setoptionPop(bool open) override { optionPop_ = open; }
    virtual uint32_t getLogID() const { return logId_; }
    virtual void setLogID(uint32_t id) { logId_ = id; }
    virtual uint32_t getAttackerID() const { return attackerId_; }
    virtual void setAttackerID(uint32_t id) { attackerId_ = id; }
    virtual uint32_t getDefenderID() const { return defenderId_; }
    virtual void setDefenderID(uint32_t id) { defenderId_ = id; }

    void addSeparator();
    void setContent();
    void setHeight();
    void setTime();
    static std::string getStatus(int title);
    // "%d.png" of 41 minus the badge; a badge outside 1..40 counts as 1.
    static void getLogoFile(int badge, char* buffer, unsigned size);

    void onPlay(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onEnter() override;
    // A touch on the cell's button is the button's: it opens no bubble.
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onExit() override;

    engine::TextLabel* label(const std::string& member) const;
    engine::Sprite* genderSprite() const { return genderSprite_.get(); }
    engine::Sprite* logoSprite() const { return opponentClanLogoSprite_.get(); }
    engine::ui::Button* playButton() const { return playButton_.get(); }

private:
    friend class engine::layout::Bindings<UIShareCellLayer>;
    UILeftPopCellNode* holder() const { return dynamic_cast<UILeftPopCellNode*>(parent()); }

    bool optionPop_ = false;
    float baseline_ = 0;
    uint32_t logId_ = 0, attackerId_ = 0, defenderId_ = 0;
    engine::RefPtr<engine::Sprite> genderSprite_, opponentClanLogoSprite_;
    engine::RefPtr<engine::TextLabel> clanMemberName_, status_, comment_, attackorDefend_, opponentName_,
        opponentClanName_, lootedLabel_, sunLooted_, waterLooted_, timeLabel_;
    engine::RefPtr<engine::ui::Button> playButton_;
};

}  // namespace Game
