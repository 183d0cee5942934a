// One bulletin row: a clan mail's title, text, sender and how long ago it was sent, on a card
// with a stamp. It takes no touches and binds no callback.
#pragma once

#include <cstddef>
#include <string>

#include "Protocol/Clan.h"
#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace Game {

class UIBulletinItemLayer : public engine::ColorLayer,
                            public engine::layout::BoundByTable<UIBulletinItemLayer>,
                            public engine::layout::LoadListener {
public:
    static constexpr const char* kClassName = "UIBulletinItemLayer";
    static constexpr const char* kLayout = "BulletinItemLayer";
    static constexpr const char* kCard = "giftCode_Background.png";
    static constexpr const char* kStamp = "mail_item_stamp.png";
    static constexpr float kStampScale = 0.85f;
    static constexpr int kCardTag = 11;
    static constexpr unsigned kAgeBuffer = 1024;

    ENGINE_CREATE_FUNC(UIBulletinItemLayer)
    bool init() override;
    static const engine::layout::Bindings<UIBulletinItemLayer>& bindings();
    void onLoaded(engine::Node*, engine::layout::NodeLoader*) override {}

    // A row of `mail`; the caller adds it. Null when the layout yields none.
    static UIBulletinItemLayer* initUIBulletinItemLayer(const protocol::clan_mail_record_entry& mail);
    // Fills or refills the row.
    void setItemData(const protocol::clan_mail_record_entry& mail);

    engine::TextLabel* label(const std::string& member) const;
    engine::Sprite* stampSprite() const { return stampSprite_.get(); }

private:
    friend class engine::layout::Bindings<UIBulletinItemLayer>;
    void setSprites();
    void setStaticText(const protocol::clan_mail_record_entry& mail);
    engine::RefPtr<engine::Sprite> stampSprite_;
    engine::RefPtr<engine::TextLabel> titleLabel_, title_, content_, fromLabel_, from_, timeLabel_;
};

}  // namespace Game
