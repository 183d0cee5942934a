// The hero's level-up: three experience-card slots with the player's stock, one button that uses
// the selected card (or buys it for gems first when none is left), and the predicted level and
// experience after each use.
#pragma once

#include <vector>

#include "UI/Guide/IGameUIObject.h"
#include "UI/Hero/HeroPanel.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

// Declared only, since this header keeps nothing but pointers to entries; code that reads an
// entry's fields needs the full definition.
struct CardEntry;

// The window keeps its own view state here: which card is selected, the counts and the current
// price. The hero and the card entries are held as raw pointers, while the labels, buttons and
// sprites are held through RefPtr, so this object keeps the nodes alive but not the hero or the
// entries.
class UIHeroUpgradeLayer : public PopupWindow<UIHeroUpgradeLayer>, public IGameUIObject {
public:
    static constexpr const char* kClassName = "UIHeroUpgradeLayer";
    static constexpr const char* kLayoutFile = "HeroUpgradeLayer1";
    static constexpr const char* kUpgradeTimeline = "upgrade";
    static constexpr const char* kAddExpTimeline = "addExp";
    static constexpr int kGuideUpgrade = 28;
    static constexpr uint8_t kExperienceCard = 2;
    static constexpr int kSlots = 3;
    // Both are intptr_t so that they can pass through a void pointer, such as the last argument of
    // UpgradeHeroWithGem, and come back unchanged.
    static constexpr intptr_t kDirect = 0;
    static constexpr intptr_t kBought = 2;

    ENGINE_CREATE_FUNC(UIHeroUpgradeLayer)
    ~UIHeroUpgradeLayer() override;
    bool init() override;
    static const engine::layout::Bindings<UIHeroUpgradeLayer>& bindings();

    static UIHeroPanelNode* initUIHeroUpgradeLayer(Building* throne, Hero* hero);

    // No building is stored in this class: the getter forwards to ownerBuilding(), so a change of
    // owner shows at once.
    virtual Building* getBuilding() const { return ownerBuilding(); }
    virtual void setBuilding(Building* throne);
    virtual Hero* getHero() const { return hero_; }
    // Swaps the pointer and does nothing else: no label or card is redrawn and the hero is not
    // retained, so the old hero's values stay on screen until something redraws them.
    virtual void setHero(Hero* hero) { hero_ = hero; }
    void showGameGuideWithGuidePositionType(GameGuidePositionType type) override;

    void setContent();
    void setCardContent(int slot);
    void lightenCard();
    void updateButtonDisplay();
    void updateCardDisplay(bool fromGems);
    void updateHeroDisplay(bool fromGems);
    // The slot whose box holds the world point; -1 for none.
    int CardClicked(engine::Vec2 point) const;
    void cleanCards();

    void onUpgrade1(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onInfo(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onBack(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    // Static, so it has no object of its own and must find the layer through its arguments.
    static void UpgradeHeroWithGem(engine::RefCounted* target, engine::RefCounted* button, void* data);

    bool claimsTouchInMode(int) const override { return true; }
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    // ---- state, for the tests ----
    const std::vector<const CardEntry*>& cards() const { return cards_; }
    const std::vector<int>& counts() const { return counts_; }
    int selected() const { return selected_; }
    int upgradePrice() const { return upgradePrice_; }
    bool takesTouches() const { return takesTouches_; }
    engine::Node* buttonContent() const { return buttonContent_.get(); }
    engine::ui::Button* upgradeButton() const { return upgradeButton1_.get(); }
    engine::Sprite* cardSprite(int slot) const;
    engine::TextLabel* numLabel(int slot) const;
    engine::TextLabel* rewardLabel(int slot) const;
    engine::TextLabel* text(const char* member) const;
    engine::Sprite* currentProgress() const { return currentProgress_.get(); }
    engine::ui::Button* button(const char* member) const;

private:
    friend class engine::layout::Bindings<UIHeroUpgradeLayer>;
    void runTimeline(const char* name);

    Hero* hero_ = nullptr;

    engine::RefPtr<engine::TextLabel> titleLabel_, levelLabel_, expLabel_, instructLabel_, upgradeLabel1_,
        risingLabel_;
    engine::RefPtr<engine::ui::Button> backButton_, infoButton_, upgradeButton1_;
    engine::RefPtr<engine::Node> avatarBackground_, cardBackground_, buttonBackground_;
    engine::RefPtr<engine::Sprite> avatarSprite_, currentProgress_;
    engine::RefPtr<engine::Sprite> leftCardSprite_, middleCardSprite_, rightCardSprite_;
    engine::RefPtr<engine::TextLabel> leftNumLabel_, middleNumLabel_, rightNumLabel_;
    engine::RefPtr<engine::TextLabel> leftReward_, middleReward_, rightReward_;

    std::vector<const CardEntry*> cards_;
    std::vector<int> counts_;
    engine::RefPtr<engine::Node> buttonContent_;
    // Starts at -1 for no selection, the same value CardClicked gives for a miss, so it must be
    // tested before it is used as an index.
    int selected_ = -1;
    int upgradePrice_ = 0;
    bool takesTouches_ = true;
    bool guideRegistered_ = false;
};

}  // namespace Game
