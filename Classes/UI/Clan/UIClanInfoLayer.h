// One row of a clan list: the clan's badge, name, join type, trophy requirement, member count
// and total points, shown from the holder node's own copy of the clan's summary. The row takes
// no touches: the list that holds it decides what a tap does.
#pragma once

#include <cstdint>
#include <string>

#include "Protocol/Clan.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/VillageObserverAdapters.h"
#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace Game {

// The row's holder, what a table cell holds: the window, the list and the clan it shows.
class UIClanInfoNode : public engine::Node {
public:
    ENGINE_CREATE_FUNC(UIClanInfoNode)

    virtual engine::Node* getRootLayer() const { return rootLayer_; }
    virtual void setRootLayer(engine::Node* root) { rootLayer_ = root; }
    virtual ClanListScrollView getClanListSV() const { return list_; }
    virtual void setClanListSV(ClanListScrollView list) { list_ = list; }

    // Refills the row with another clan.
    void setData(const protocol::clan_summary_record_entry& clan);
    // Copies the summary field by field; the texts within their fields.
    void copyClanInfo(const protocol::clan_summary_record_entry& clan);

    uint32_t clanId() const { return id_; }
    const std::string& clanName() const { return name_; }
    uint8_t badge() const { return badge_; }
    const std::string& description() const { return description_; }
    uint8_t joinType() const { return joinType_; }
    uint32_t requiredTrophies() const { return requiredTrophies_; }
    int32_t totalPoints() const { return totalPoints_; }
    uint16_t members() const { return members_; }
    uint16_t capacity() const { return capacity_; }

private:
    engine::Node* rootLayer_ = nullptr;
    ClanListScrollView list_ = ClanListScrollView_None;
    uint32_t id_ = 0;
    std::string name_;
    uint8_t badge_ = 0;
    std::string description_;
    uint8_t joinType_ = 0;
    uint32_t requiredTrophies_ = 0;
    int32_t totalPoints_ = 0;
    uint16_t members_ = 0, capacity_ = 0;
};

class UIClanInfoLayer : public engine::ColorLayer, public engine::layout::BoundByTable<UIClanInfoLayer> {
public:
    static constexpr const char* kClassName = "UIClanInfoLayer";
    static constexpr const char* kLayout = "ClanInfoLayer";
    static constexpr const char* kPhoneLayout = "ClanInfoLayer_iPhone";
    static constexpr int kTag = 1313;
    static constexpr float kPhoneStretch = 85.0f / 56.0f;
    static constexpr const char* kBackgroundFrame = "recommand_cell1.png";
    static constexpr size_t kTextBuffer = 512;

    ENGINE_CREATE_FUNC(UIClanInfoLayer)
    bool init() override;
    static const engine::layout::Bindings<UIClanInfoLayer>& bindings();

    // A row of `clan` in `list` of `rootLayer`: its holder, for the caller to add to a cell.
    static UIClanInfoNode* initUIClanInfoLayer(const protocol::clan_summary_record_entry& clan,
                                               engine::Node* rootLayer, ClanListScrollView list);
    // The row layer alone, read from the device's layout (null when the layout yields none).
    static UIClanInfoLayer* readRow();

    static std::string getClanJoinType(int type) { return clanJoinTypeText(type); }
    // The badge frame's name into `buffer` (cut to `size`).
    static void getLogoFile(int badge, char* buffer, unsigned size);

    // Shows the holder's clan.
    void refresh(const UIClanInfoNode& clan);

    engine::Sprite* backgroundSprite() const { return backgroundSprite_.get(); }
    engine::Sprite* clanLogoSprite() const { return clanLogoSprite_.get(); }
    engine::TextLabel* label(const std::string& member) const;
    engine::BitmapLabel* cupNumBm() const { return cupNumBm_.get(); }

private:
    friend class engine::layout::Bindings<UIClanInfoLayer>;
    engine::RefPtr<engine::Sprite> backgroundSprite_, clanLogoSprite_;
    engine::RefPtr<engine::TextLabel> clanName_, requirement_, cupRequired_, memberLabel_, memberNum_;
    engine::RefPtr<engine::BitmapLabel> cupNumBm_;
};

}  // namespace Game
