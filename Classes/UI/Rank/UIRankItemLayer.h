// One row of the ranks window: a player of the players' ranking (place, icon, level, name,
// gender, trophies, clan, VIP badge) or a clan of the clans' ranking (place, badge, name,
// members, total points). The player's own row and own clan's row are highlighted.
#pragma once

#include <string>

#include "Protocol/Ranks.h"
#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace Game {

class UIRankItemLayer : public engine::ColorLayer, public engine::layout::BoundByTable<UIRankItemLayer> {
public:
    static constexpr const char* kClassName = "UIRankItemLayer";
    static constexpr const char* kLayout = "RankItemLayer";
    static constexpr const char* kPhoneLayout = "RankItemLayer_iPhone";
    static constexpr const char* kOwnFrame = "member_cell_selected.png";
    static constexpr const char* kOddFrame = "member_cell2.png";
    static constexpr const char* kEvenFrame = "member_cell1.png";
    static constexpr const char* kUserIcon = "icon_user.png";
    static constexpr float kPhoneStretch = 1.5178571f;
    static constexpr float kClanBadgeScale = 0.4f;
    static constexpr float kVipBadgeScale = 0.7f;
    static constexpr size_t kTextBuffer = 64;
    ENGINE_CREATE_FUNC(UIRankItemLayer)
    bool init() override;
    static const engine::layout::Bindings<UIRankItemLayer>& bindings();

    // A row of exactly one of the records at `index` (1 the first place); the caller adds it.
    static UIRankItemLayer* initUIRankItemLayer(const protocol::user_rank_record_entry* user,
                                                const protocol::clan_rank_record_entry* clan, int index);
    void setSprites(const protocol::user_rank_record_entry* user,
                    const protocol::clan_rank_record_entry* clan, int index);
    void setStaticText(const protocol::user_rank_record_entry* user,
                       const protocol::clan_rank_record_entry* clan, int index);

    // Nothing sets them: the row keeps no record.
    virtual const protocol::user_rank_record_entry* getUserRankRecord() const { return nullptr; }
    virtual void setUserRankRecord(const protocol::user_rank_record_entry*) {}
    virtual const protocol::clan_rank_record_entry* getClanRankRecord() const { return nullptr; }
    virtual void setClanRankRecord(const protocol::clan_rank_record_entry*) {}

    // The VIP badge the row shows (null until a player with a VIP level was shown).
    engine::Sprite* vipBadge() const { return vipBadge_.get(); }
    engine::Sprite* sprite(const std::string& member) const;
    engine::TextLabel* label(const std::string& member) const;

private:
    friend class engine::layout::Bindings<UIRankItemLayer>;
    engine::RefPtr<engine::Sprite> backgroundSprite_, distinctSprite_, genderSprite_;
    engine::RefPtr<engine::TextLabel> indexLabel_, levelLabel_, nameLabel_, cupNum_, instructLabel_,
        contentLabel_;
    // One badge, refreshed in place: a recycled row does not pile up sprites.
    engine::RefPtr<engine::Sprite> vipBadge_;
};

}  // namespace Game
