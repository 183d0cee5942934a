// The shop of the home village, built in code: a header bar with the back and close buttons, six
// category buttons, one horizontal strip of item cards per category, the bottom bar with the
// gold, elixir and gem amounts, and the arrows of the tutorial and of the quest guide. A card's
// tag says what it sells (see the tags below); a tap buys it (ShopPurchases.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UI/Guide/IGameUIObject.h"
#include "engine/ref.h"
#include "engine/ui/control.h"
#include "engine/ui/touch_layer.h"

namespace engine {
class BitmapLabel;
class Sprite;
namespace ui {
class NineSlice;
class ScrollView;
}  // namespace ui
}  // namespace engine
class ExpandControlButton;
class MenuShopItemSprite;

namespace Game {

class IShopDelegate;
class ShopMenu;
class Village;
struct BuildingEntry;
struct TreasureExhibit;

class ShopLayer : public engine::ui::TouchLayer, public IGameUIObject {
public:
    // The categories (the tags of their buttons and holders).
    enum Category : uint16_t {
        kArmy = 1,
        kTreasure = 2,
        kResource = 3,
        kDefence = 4,
        kHero = 5,
        kShield = 6
    };
    static constexpr int kZ = 0xFFFF;     // on the build-mode HUD
    static constexpr int kStripTag = 88;  // the strip's menu
    static constexpr int kDescriptionTag = 89;
    static constexpr int kFrontTag = 90;  // a building card's front content
    static constexpr int kInfoTag = 91;   // its info button
    static constexpr int kArrowZ = 1212;  // the tutorial arrow on its card
    // Card tags: a gem pack's BuyId (up to 255); a resource pack's sell resource << 24 | percentage;
    // a building's type (up to 999); kHeroTag + hero type; kCardTag + card id; a shield's hours.
    static constexpr int kHeroTag = 1000;
    static constexpr int kCardTag = 10000;
    static constexpr int kBackPriority = -136, kStripPriority = -135, kInfoPriority = -138;
    static constexpr int kTouchPriority = -134;
    // A card's background and price plate, buyable and grey.
    static constexpr const char* kCardFrame = "shop_item_background_960x640.png";
    static constexpr const char* kGreyCardFrame = "shop_item_disable_background_960x640.png";
    static constexpr const char* kPlateFrame = "shop_item_price_back_960x640.png";
    static constexpr const char* kGreyPlateFrame = "shop_item_price_disable_back_960x640.png";

    static ShopLayer* create();
    // The shop on the build-mode HUD, straight on one category (the plus, shield and builder
    // buttons, the first-purchase page); null without that HUD.
    static ShopLayer* openOnHomeHud(int category);
    static Village* homeVillage();
    ~ShopLayer() override;
    bool init() override;

    virtual IShopDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(IShopDelegate* delegate) { delegate_ = delegate; }
    void showGameGuideWithGuidePositionType(GameGuidePositionType type) override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    void addShopUI();
    void addMenuUI();
    void addItemScroll(int category);
    void removeItemScroll();
    void removeAndCleanup();
    void showResourceBar(bool show);
    void updateResourceValue();
    void onMenuSelect(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onMenuSelectWithType(uint16_t category);
    void onReturnMainShop(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onTurnItemSelect(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void changeTurnItemContent(MenuShopItemSprite* card);

    // ---- purchases (ShopPurchases.cpp) ----
    void onItemSelelct(engine::RefCounted* card);
    void buyTreasureCallback(engine::Node* pressed, void* exhibit);
    void buyCardCallback(engine::Node* pressed, void* card);
    void buyShieldCallback(engine::Node* pressed, void* card);
    void payResult(int code, bool ok);
    void changeGoldShopItemEnable(bool enabled);
    void changeElixirShopItemEnable(bool enabled);
    void changeGoldShopItemBackground(bool normal);
    void changeElixirShopItemBackground(bool normal);
    // The gem cards after a purchase ends: they are greyed only when a strip is built, so
    // nothing changes on an open strip.
    void restoreGemShopItems() {}

    // ---- availability ----
    bool canBuyBuilding(int type) const;
    bool canBuyTreasure(int tag) const;
    bool canBuyShield() const;
    bool canBuyKoTaMir() const;
    void getBuildingAvailable(int type, int& built, int& maximum) const;
    int getNeedHallLevel(int type) const;
    static std::string getLocalName(const BuildingEntry& row);
    static std::string setBuildTime(const BuildingEntry& row);

    // ---- what tests look at ----
    int openCategory() const { return strip_ ? category_ : 0; }
    engine::Node* categoryMenu() const { return menu_; }
    engine::ui::ScrollView* strip() const { return strip_; }
    ShopMenu* stripMenu() const { return stripMenu_; }
    std::vector<MenuShopItemSprite*> cards() const;
    MenuShopItemSprite* card(int tag) const;
    ExpandControlButton* backButton() const { return back_; }
    ExpandControlButton* closeButton() const { return close_; }
    engine::Node* bottomBar() const { return bottomBar_; }
    engine::BitmapLabel* goldLabel() const { return goldLabel_; }
    engine::BitmapLabel* elixirLabel() const { return elixirLabel_; }
    engine::BitmapLabel* gemLabel() const { return gemLabel_; }
    engine::Sprite* tutorialArrow() const { return arrow_.get(); }
    // The grey state of a card (its background's frame).
    static bool isGrey(const MenuShopItemSprite* card);

private:
    ShopLayer();
    float stripScale() const;
    MenuShopItemSprite* makeCard(int tag, bool grey, engine::Sprite*& background);
    // The price plate on a card (its currency icon through `currency`).
    engine::Sprite* addPrice(engine::Node* background, const std::string& price, int resource, bool red,
                             bool grey, int z = 0, engine::Sprite** currency = nullptr);
    void addGemPacks(float& total);
    void addTreasurePacks(float& total);
    void addBuildingCards(int group, float& total);
    void addHeroCards(float& total);
    void addCardCards(float& total);
    void addShieldCards(float& total);
    void place(MenuShopItemSprite* card, float& total);
    void showTutorialArrow(MenuShopItemSprite* card);
    void flip(MenuShopItemSprite* card);
    void close();

    IShopDelegate* delegate_ = nullptr;
    engine::Node* menu_ = nullptr;
    ExpandControlButton* back_ = nullptr;
    ExpandControlButton* close_ = nullptr;
    engine::ui::ScrollView* strip_ = nullptr;
    ShopMenu* stripMenu_ = nullptr;
    int category_ = 0;
    engine::Node* headerBar_ = nullptr;
    engine::Node* bottomBar_ = nullptr;
    engine::BitmapLabel* goldLabel_ = nullptr;
    engine::BitmapLabel* elixirLabel_ = nullptr;
    engine::BitmapLabel* gemLabel_ = nullptr;
    engine::RefPtr<engine::Sprite> arrow_;
    // Nodes of the open gems strip: backgrounds, price plates, currency icons, cards.
    std::vector<engine::Sprite*> gemBacks_, gemPlates_;
    std::vector<engine::Sprite*> goldBacks_, goldPlates_, goldIcons_;
    std::vector<engine::Sprite*> elixirBacks_, elixirPlates_, elixirIcons_;
    std::vector<MenuShopItemSprite*> goldCards_, elixirCards_;
};

}  // namespace Game
