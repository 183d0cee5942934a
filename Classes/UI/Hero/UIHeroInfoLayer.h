// One hero's table row with the trained bonuses of the player's hero of that type: damage, hit
// points and the three extra damages as value over limit with a bar, the attack and damage type
// and the preferred target. Its back button returns to the panel it was opened from.
#pragma once

#include <string_view>

#include "UI/Hero/HeroPanel.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

class UIHeroInfoLayer : public PopupWindow<UIHeroInfoLayer> {
public:
    static constexpr const char* kClassName = "UIHeroInfoLayer";
    static constexpr const char* kLayoutFile = "HeroInfoLayer";
    static constexpr size_t kTitleBuffer = 96;

    ENGINE_CREATE_FUNC(UIHeroInfoLayer)
    static const engine::layout::Bindings<UIHeroInfoLayer>& bindings();

    static UIHeroPanelNode* initUIHeroInfoLayer(Building* throne, const HeroEntry* row);

    virtual Building* getBuilding() const { return ownerBuilding(); }
    virtual void setBuilding(Building* throne);
    virtual const HeroEntry* getHeroEntry() const { return row_; }
    virtual void setHeroEntry(const HeroEntry* row) { row_ = row; }
    virtual int getPreInterface() const { return previous_; }
    virtual void setPreInterface(int previous) { previous_ = previous; }

    void setStaticLabels();
    void setContent();

    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onBack(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    bool claimsTouchInMode(int) const override { return true; }

    // The nodes of a value row by its member prefix ("dps", "hp", "defensiveDamage" ...).
    engine::TextLabel* label(const char* member) const;
    engine::Sprite* sprite(const char* member) const;
    engine::ui::Button* button(const char* member) const {
        return std::string_view(member) == "backButton" ? backButton_.get() : closeButton();
    }

private:
    friend class engine::layout::Bindings<UIHeroInfoLayer>;
    Hero* ownedHero() const;
    void fillExtraRow(unsigned limit, int value, engine::Sprite* bar, engine::Sprite* progress,
                      engine::TextLabel* valueLabel);

    const HeroEntry* row_ = nullptr;
    int previous_ = PreviousNone;

    engine::RefPtr<engine::TextLabel> titleLabel_;
    engine::RefPtr<engine::ui::Button> backButton_;
    engine::RefPtr<engine::Sprite> avatarSprite_;
    engine::RefPtr<engine::TextLabel> dpsLabel_, dpsValueLabel_, hpLabel_, hpValueLabel_;
    engine::RefPtr<engine::Sprite> dpsProgress_, hpProgress_;
    engine::RefPtr<engine::Sprite> defensiveDamageSprite_, defensiveDamageBar_, defensiveDamageProgress_;
    engine::RefPtr<engine::TextLabel> defensiveDamageLabel_, defensiveDamageValueLabel_;
    engine::RefPtr<engine::Sprite> heroDamageSprite_, heroDamageBar_, heroDamageProgress_;
    engine::RefPtr<engine::TextLabel> heroDamageLabel_, heroDamageValueLabel_;
    engine::RefPtr<engine::Sprite> resourceDamageSprite_, resourceDamageBar_, resourceDamageProgress_;
    engine::RefPtr<engine::TextLabel> resourceDamageLabel_, resourceDamageValueLabel_;
    engine::RefPtr<engine::TextLabel> attackTypeLabel_, attackType_, damageTypeLabel_, damageType_;
    engine::RefPtr<engine::TextLabel> favoriteTargetLabel_, favoriteTarget_, noticeLabel_;
};

}  // namespace Game
