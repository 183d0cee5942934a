// The pop-up in which the player gives troops, one at a time, to a clan-mate's troop request:
// who receives them, how many the player gave to the request out of the limit, and a button per
// unit type 1 to 10 with the unit's icon, its level as stars, the troops held and those given
// since the window opened. A tap donates one troop; the window changes only when the request's
// update comes back through the troop-request cell (updateTroopButtons).
#pragma once

#include <array>
#include <cstdint>

#include "UI/Popup/PopupWindow.h"
#include "engine/label.h"
#include "engine/ui/control.h"

namespace Game {

class UITroopDonationLayer : public PopupWindow<UITroopDonationLayer> {
public:
    static constexpr const char* kClassName = "UITroopDonationLayer";
    static constexpr const char* kLayout = "TroopDonationLayer";
    static constexpr int kDonationTouchPriority = -131;
    static constexpr int kUnitPriority = -132;
    static constexpr int kUnitTypes = 10;
    static constexpr int kIconTag = 123, kStarsTag = 456, kDonatedTag = 234, kHeldTag = 345;
    static constexpr float kIconScale = 0.65f;
    static constexpr float kCountSize = 14;
    static constexpr size_t kNameBuffer = 32;
    static constexpr const char* kUnitFrame = "donate_avatar_bg.png";
    static constexpr const char* kBubbleFrame = "donate_bubble.png";
    static constexpr const char* kStarFrame = "star_bs.png";

    ENGINE_CREATE_FUNC(UITroopDonationLayer)
    static const engine::layout::Bindings<UITroopDonationLayer>& bindings();
    // The window for the request `eventId` of `requester`; the caller adds it.
    static UITroopDonationLayer* initUITroopDonationLayer(const char* requesterName, uint32_t requesterId,
                                                          uint32_t eventId, int filled, int capacity,
                                                          int donated);

    virtual uint32_t getEventID() const { return eventId_; }
    virtual void setEventID(uint32_t id) { eventId_ = id; }
    virtual uint32_t getUserID() const { return userId_; }
    virtual void setUserID(uint32_t id) { userId_ = id; }
    virtual int getCurCapacity() const { return curCapacity_; }
    virtual void setCurCapacity(int filled) { curCapacity_ = filled; }
    virtual int getDonateCapacity() const { return donateCapacity_; }
    virtual void setDonateCapacity(int capacity) { donateCapacity_ = capacity; }

    // The request changed: refreshes the buttons, or closes at the limit or a full request.
    void updateTroopButtons(int donated);
    void setTroopButtons();
    void setStaticLabel(const char* requesterName, int donated);
    // The button of a unit type 1..10, null for other values.
    engine::ui::Button* getUnitButton(uint8_t type) const;

    void onSelectUnit(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    int popupTouchPriority() const override { return kDonationTouchPriority; }
    bool claimsTouchInMode(int) const override { return true; }

    engine::TextLabel* doneeLabel() const { return doneeLabel_.get(); }
    engine::TextLabel* donateNumLabel() const { return donateNumLabel_.get(); }

private:
    friend class engine::layout::Bindings<UITroopDonationLayer>;
    void close();
    // The free housing of the request as the window took it at opening.
    int freeSpace() const { return donateCapacity_ - curCapacity_; }
    // The unit's icon (tag 123) of `type` at `level`, coloured or grey, in place of the old one.
    void putIcon(engine::ui::Button* button, uint8_t type, uint8_t level, bool grey, const char* function);
    // `count` stars on the star node (made when missing), coloured or grey.
    void putStars(engine::ui::Button* button, int count, bool grey);
    // The donated (234) and held (345) labels, made when missing.
    void putCounts(engine::ui::Button* button, int donated, int held);
    static void setCount(engine::ui::Button* button, int tag, const std::string& text);

    uint32_t eventId_ = 0, userId_ = 0;
    int curCapacity_ = 0, donateCapacity_ = 0;
    engine::RefPtr<engine::TextLabel> doneeLabel_, donateNumLabel_;
    std::array<int, kUnitTypes + 1> countAtOpen_{}, countLeft_{};
    std::array<bool, kUnitTypes + 1> donatableAtOpen_{}, donatableNow_{};
};

}  // namespace Game
