// The bar along the bottom of the battle HUD from which the player picks what the next touch on
// the map deploys: a card per (troop type, level) of the army in a scrolling strip, the clan
// castle's card, a card per hero able to fight and locked hero slots up to three. The choice goes
// to the battle mode's selection; deployments update the counts and grey used-up cards.
#pragma once

#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/touch_layer.h"

namespace engine {
class TextLabel;
namespace ui {
class MenuItemSprite;
class ScrollView;
}  // namespace ui
}  // namespace engine

namespace Game {

class ShopMenu;

class TroopBoardLayer : public engine::ui::TouchLayerOf<engine::Layer> {
public:
    static constexpr int kTouchPriority = -127;
    static constexpr int kMenuPriority = -128;
    static constexpr int kScrollPriority = -129;
    static constexpr int kClanTag = 13;
    static constexpr int kHeroTagBase = 0x3F000000;
    static constexpr int kNormalImageTag = 1;
    static constexpr int kSelectedImageTag = 2;
    static constexpr int kCountLabelTag = 11;
    static constexpr int kHeroSlots = 3;

    ENGINE_CREATE_FUNC(TroopBoardLayer)
    bool init() override;

    static int troopTag(int type, int level) { return (type << 16) | level; }
    static int heroTag(int heroType) { return kHeroTagBase + heroType; }
    // The clan badge's frame name of a clan symbol.
    static std::string getClanLogoFile(int symbol);

    void onTroopSelect(engine::RefCounted* card);
    void updateUnitNumber(int type, int level, int count);
    void updateCleanUnitNumber();
    void updateHeroNumber(int heroType);
    void showGuideTipsOnScreen();
    void hideGuideTipsOnScreen();

    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    // ---- what the HUD and tests look at ----
    ShopMenu* troopMenu() const { return troopMenu_; }
    ShopMenu* heroMenu() const { return heroMenu_; }
    engine::ui::ScrollView* troopScroll() const { return scroll_; }
    engine::ui::MenuItemSprite* selectedCard() const { return selected_; }
    engine::TextLabel* guideTip() const { return guideTip_; }
    const std::vector<engine::ui::MenuItemSprite*>& lockedSlots() const { return locked_; }
    engine::Rect boardRect() const { return boardRect_; }

private:
    void addBoard();
    // A card of two pictures of the frame: dimmed while not selected.
    engine::ui::MenuItemSprite* makeCard(const std::string& frame, bool withCallback);
    void disableCard(engine::ui::MenuItemSprite* card);
    void changeNextHero();

    engine::Rect boardRect_;
    engine::Rect otherRect_;
    ShopMenu* troopMenu_ = nullptr;
    ShopMenu* heroMenu_ = nullptr;
    engine::ui::ScrollView* scroll_ = nullptr;
    engine::TextLabel* guideTip_ = nullptr;
    engine::ui::MenuItemSprite* selected_ = nullptr;
    std::vector<engine::ui::MenuItemSprite*> locked_;
};

}  // namespace Game
