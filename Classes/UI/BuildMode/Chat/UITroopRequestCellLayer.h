// The chat cell of a member's troop request: the member's head, the request's text, how much of
// it is filled, the thanks once the player gave the most a request takes, the age and the donate
// button, which opens the donation window (not on the player's own request).
#pragma once

#include <cstdint>

#include "UI/BuildMode/Chat/UILeftPopCellNode.h"
#include "UI/Clan/UILeftPopOutCell.h"
#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

class UITroopRequestCellLayer;

class UITroopRequestCellNode : public UILeftPopCellNode, public IChatDelegate {
public:
    ENGINE_CREATE_FUNC(UITroopRequestCellNode)
    virtual uint32_t getUserID() const { return userId_; }
    virtual void setUserID(uint32_t id) { userId_ = id; }
    virtual uint32_t getEventID() const { return eventId_; }
    virtual void setEventID(uint32_t id) { eventId_ = id; }
    void onUpdateTime() override;

    const char* requesterName() const { return requesterName_; }
    void setRequesterName(const std::string& name);
    UITroopRequestCellLayer* cellLayer() const;

private:
    uint32_t userId_ = 0;
    uint32_t eventId_ = 0;
    char requesterName_[32] = {};
};

class UITroopRequestCellLayer : public UILeftPopOutCell,
                                public engine::layout::BoundByTable<UITroopRequestCellLayer> {
public:
    static constexpr const char* kClassName = "UITroopRequestCellLayer";
    static constexpr const char* kLayout = "TroopRequestCellLayer1";
    static constexpr int kDonationWindowZ = 2;

    ENGINE_CREATE_FUNC(UITroopRequestCellLayer)
    static const engine::layout::Bindings<UITroopRequestCellLayer>& bindings();
    // The cell of `record` (copied); never null: an empty node of height 0 when the layout fails.
    static UITroopRequestCellNode* initUITroopRequestCellLayer(
        const protocol::clan_history_record_entry* record);

    bool getoptionPop() const override { return optionPop_; }
    void setoptionPop(bool open) override { optionPop_ = open; }
    virtual int getNumDonated() const { return numDonated_; }
    virtual void setNumDonated(int n) { numDonated_ = n; }

    // The request's filled housing space changed (the node holds the new record already).
    void setDonateProgress(int filled);

    void addSeparator();
    void setContent();
    void setHeight();
    void setTime();
    static std::string getStatus(int title);

    void onDonate(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onEnter() override;
    // A touch on the cell's button is the button's: it opens no bubble.
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onExit() override;

    int filled() const { return filled_; }
    int capacity() const { return capacity_; }
    engine::TextLabel* label(const std::string& member) const;
    engine::Sprite* sprite(const std::string& member) const;
    engine::ui::Button* donateButton() const { return donateButton_.get(); }

private:
    friend class engine::layout::Bindings<UITroopRequestCellLayer>;
    UITroopRequestCellNode* holder() const { return dynamic_cast<UITroopRequestCellNode*>(parent()); }
    // The donated count from the node's record; at the limit the thanks replace the button.
    void countDonated();
    void showFilled();

    bool optionPop_ = false;
    float baseline_ = 0;
    int numDonated_ = 0, filled_ = 0, capacity_ = 0;
    engine::RefPtr<engine::Sprite> genderSprite_, donateProgressBar_, donateProgress_;
    engine::RefPtr<engine::TextLabel> clanMemberName_, status_, comment_, donateNum_, thankLabel_, timeLabel_;
    engine::RefPtr<engine::ui::Button> donateButton_;
};

}  // namespace Game
