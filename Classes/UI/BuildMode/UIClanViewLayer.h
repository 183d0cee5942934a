// The view of another clan: its summary and member list, with a button to ask to join it. Built
// from the summary a mail-box bubble asked for; it then asks for the members itself.
#pragma once

#include <cstdint>

#include "Protocol/Clan.h"
#include "UI/Popup/PopupWindow.h"
#include "UI/VillageObserverAdapters.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_view.h"

namespace Game {

class UIClanViewLayer : public PopupWindow<UIClanViewLayer>, public IClanObserver {
public:
    static constexpr const char* kClassName = "UIClanViewLayer";
    static constexpr const char* kLayout = "ClanViewLayer";
    static constexpr int kViewTouchPriority = -138;
    static constexpr float kRowHeight = 55, kRowGap = 5.5f, kListWidth = 986;
    static constexpr size_t kTextBuffer = 512;

    ENGINE_CREATE_FUNC(UIClanViewLayer)
    UIClanViewLayer();
    static const engine::layout::Bindings<UIClanViewLayer>& bindings();

    // The view of `clan`, asking for its members; the caller adds it.
    static UIClanViewLayer* initUIClanViewLayer(const protocol::clan_summary_record_entry& clan);

    // Read only while the view is built (null afterwards).
    virtual const protocol::clan_summary_record_entry* getClanSummary() const { return summary_; }
    virtual void setClanSummary(const protocol::clan_summary_record_entry* clan) { summary_ = clan; }

    // The background scaled to the screen's visible height (its scale factors follow).
    void tweakForAndroid();
    // Captions, the summary and the member request.
    void loadContent();

    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onJoin(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    int popupTouchPriority() const override { return kViewTouchPriority; }
    bool claimsTouchInMode(int) const override { return true; }

    void onClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* members,
                              uint32_t count) override;
    void onClanUpdate(protocol::clan_record_entry* clan) override;
    void destroyOption() override;
    void popoutOption(uint32_t userId, const char* name, uint8_t title, float x, float y) override;
    engine::ui::ScrollView* getMemberListSV(MemberListScrollView list) override {
        return clanMemberSV_.get();
    }
    void setScaleFactorAndScrollViewPosition(float& scaleX, float& scaleY, float& x, float& y) override;

    uint32_t clanId() const { return clanId_; }
    engine::TextLabel* label(const std::string& member) const;
    engine::Sprite* clanLogoSprite() const { return clanLogoSprite_.get(); }
    engine::ui::Button* joinButton() const { return joinButton_.get(); }
    engine::ui::ScrollView* memberList() const { return clanMemberSV_.get(); }
    engine::ColorLayer* clanDetailLayer() const { return clanDetailLayer_.get(); }

private:
    friend class engine::layout::Bindings<UIClanViewLayer>;
    void close();

    const protocol::clan_summary_record_entry* summary_ = nullptr;
    uint32_t clanId_ = 0;
    uint8_t joinType_ = 0;
    int32_t requiredTrophies_ = 0;
    int freePlaces_ = 0;
    float scaleX_ = 1, scaleY_ = 1;

    engine::RefPtr<engine::TextLabel> tabLabel_, clanNameLabel_, pointLabel_, memberLabel_, typeLabel_,
        requirementLabel_, point_, member_, type_, requirement_, descriptionLabel_;
    engine::RefPtr<engine::ColorLayer> clanDetailLayer_;
    engine::RefPtr<engine::Sprite> detailBackgroundSprite_, clanLogoSprite_;
    engine::RefPtr<engine::ui::Button> joinButton_;
    engine::RefPtr<engine::ui::ScrollView> clanMemberSV_;
};

}  // namespace Game
