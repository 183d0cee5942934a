// What a tap on a shop card does: the guards of each kind of goods, the gem dialogs and their
// answers, the requests to the home village and the hand-over of two hero offers to the
// activity centre.
#include "DataManager/BuildingTable.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "UI/ActivityCenter/UIActivityCenter.h"
#include "UI/Hero/HeroPanel.h"
#include "UI/HudServices.h"
#include "UI/Shop/IShopDelegate.h"
#include "UI/Shop/ShopLayer.h"
#include "UI/Shop/ShopStore.h"
#include "UI/UIBaseLayer.h"
#include "Village/Village.h"
#include "Widgets/ControlButtons.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace Game {

namespace {

// Routes each tap through onItemSelelct, which picks a branch by the open category and then by the
// range the card's tag falls in. Buildings go to the delegate and heroes to the home village or an
// activity page. Resource packs, cards and shields instead open a gem dialog, and the purchase
// happens only when its answer comes back through one of the buy callbacks. Those callbacks look
// the village up again and treat anything but the confirm button as a refusal. The sprite lists of
// the gems strip are shared state: one set of methods switches whether the cards take taps,
// another how they look.
constexpr int kConfirmTag = 1;  // the dialog's confirm button

// The method is a template argument, so each instantiation is a plain function that fits the
// dialog's callback parameter. A target that is not a ShopLayer is ignored; a button that is not a
// Node arrives as null, which confirmed() takes as a refusal.
template <void (ShopLayer::*Answer)(engine::Node*, void*)>
void answer(engine::RefCounted* target, engine::RefCounted* button, void* data) {
    if (auto* shop = dynamic_cast<ShopLayer*>(target))
        (shop->*Answer)(dynamic_cast<engine::Node*>(button), data);
}

bool confirmed(engine::Node* pressed) { return pressed && pressed->tag() == kConfirmTag; }

// The activity centre on one page over the build-mode HUD; false without that HUD.
bool openActivityPage(int page) {
    // The HUD is looked up before the centre is created, so no centre is made without a parent to
    // hold it. homeHud itself may be unset and is tested before the call.
    const auto& homeHud = hudServices().homeHud;
    UIBaseLayer* hud = homeHud ? homeHud() : nullptr;
    if (!hud) return false;
    UIActivityCenter* centre = UIActivityCenter::InitActivityCenterLayer();
    if (!centre) return false;
    centre->setPosition(engine::Vec2(0, 0));
    centre->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    centre->setCurRightLayer(page);
    hud->addChild(centre, ShopLayer::kZ);
    return true;
}

// The backgrounds and plates of one resource's cards to their buyable or grey frames, the
// currency icons with them.
void swapFrames(const std::vector<engine::Sprite*>& backs, const std::vector<engine::Sprite*>& plates,
                const std::vector<engine::Sprite*>& icons, bool normal) {
    for (engine::Sprite* s : backs)
        s->setDisplayFrameWithName(normal ? ShopLayer::kCardFrame : ShopLayer::kGreyCardFrame);
    for (engine::Sprite* s : plates)
        s->setDisplayFrameWithName(normal ? ShopLayer::kPlateFrame : ShopLayer::kGreyPlateFrame);
    // The flag is inverted here: grey() takes true for grey, while `normal` is true for buyable.
    for (engine::Sprite* icon : icons) heropanel::grey(icon, !normal);
}

}  // namespace

void ShopLayer::onItemSelelct(engine::RefCounted* sender) {
    auto* card = dynamic_cast<MenuShopItemSprite*>(sender);
    Village* home = homeVillage();
    if (!card || !home) return;
    // A card with mark 1 turns over instead of selling, whatever its category, so this test must
    // stay ahead of the purchase branches.
    if (card->getItemMark() == 1) {
        flip(card);
        return;
    }
    const int tag = card->tag();
    auto buyBuilding = [&] {
        if (!canBuyBuilding(tag)) {
            // The level 1 row is read only for the name in the prompt; without a row the name is
            // empty.
            const BuildingEntry* row = findBuilding(static_cast<uint8_t>(tag), 1);
            Village::showPrompt(uiLabelFind("WARNNING_QUOTA_NOT_ENOUGH"), row ? row->getName() : "");
            return;
        }
        if (delegate_) delegate_->beginBuyBuilding(static_cast<BuildingType>(tag));
        close();
    };
    switch (category_) {
        case kTreasure:
            // Tags up to 255 are gem packs paid with money. Resource packs lie far above: sell
            // resource 1 at 10 percent gives 1 << 24 | 10 = 16777226.
            if (tag <= 255) {
                if (!findAndroidPay(static_cast<uint32_t>(tag))) {
                    engine::log("invalid buy id:%d", tag);
                    return;
                }
                ShopStore::sharedShopStore()->buyForMoney(*home, static_cast<uint32_t>(tag));
                return;
            }
            if (!canBuyTreasure(tag)) return;
            if (TreasureExhibit* e = home->findTreasureExhibit(static_cast<uint32_t>(tag))) {
                const bool gold = e->entry->SellResource == kResourceGold;
                // Reaching the capacity exactly already counts as full, so the pack is refused
                // before any price is worked out.
                const bool full = gold ? home->getGoldCurrent() >= home->getGoldCapacity()
                                       : home->getElixirCurrent() >= home->getElixirCapacity();
                if (full) {
                    Village::showPrompt(
                        "%s", uiLabelFind(gold ? "HINT_GOLD_STORAGE_FULL" : "HINT_ELIXIR_STORAGE_FULL"));
                    return;
                }
                uint32_t amount = 0, price = 0;
                home->calcTreasure(e->entry->SellResource, e->entry->SellPercentage, amount, price);
                // The confirm label is itself the format string and receives the amount, unlike
                // the card and shield dialogs, which pass their label through "%s".
                Village::showNeedGemDialog(this, &answer<&ShopLayer::buyTreasureCallback>, e, price,
                                           uiLabelFind(gold ? "TITLE_BUY_GOLD" : "TITLE_BUY_ELIXIR"),
                                           uiLabelFind(gold ? "CONFIRM_BUY_GOLD" : "CONFIRM_BUY_ELIXIR"),
                                           static_cast<int>(amount));
                // The cards of this resource take no taps while the dialog is open;
                // buyTreasureCallback enables them again.
                if (gold)
                    changeGoldShopItemEnable(false);
                else
                    changeElixirShopItemEnable(false);
            }
            return;
        case kHero:
            if (tag < kHeroTag) {
                buyBuilding();
            } else if (tag < kCardTag) {
                // Tag 1003 gives hero type 3, and tag 10007 in the last branch gives card id 7.
                const int t = tag - kHeroTag;
                if (home->getHero(static_cast<uint16_t>(t))) {
                    Village::showPrompt("%s", uiLabelFind("HINT_HERO_ALREADY_EXIST"));
                    return;
                }
                // Type 3 goes to page 1 only while the charge reward has not been received, type 5
                // always tries page 4. If the page cannot be opened, the condition is false and
                // the hero is bought directly below.
                if ((t == 3 && !home->getReceiveChargeReward() && openActivityPage(1)) ||
                    (t == 5 && openActivityPage(4))) {
                    close();
                    return;
                }
                // The shop stays open when buyHero reports failure.
                if (home->buyHero(static_cast<uint32_t>(t))) close();
            } else {
                const auto id = static_cast<uint8_t>(tag - kCardTag);
                if (const CardEntry* row = findCard(id))
                    Village::showNeedGemDialog(this, &answer<&ShopLayer::buyCardCallback>, card, row->Price,
                                               uiLabelFind("TITLE_BUY_CARD"), "%s",
                                               uiLabelFind("CONFIRM_BUY_CARD"));
            }
            return;
        case kShield:
            if (!canBuyShield()) {
                Village::showPrompt("%s", uiLabelFind("WARNING_SHIELD_EXIST"));
                return;
            }
            Village::showNeedGemDialog(this, &answer<&ShopLayer::buyShieldCallback>, card,
                                       home->calcShield(static_cast<uint32_t>(tag)),
                                       uiLabelFind("TITLE_BUY_SHIELD"), "%s",
                                       uiLabelFind("CONFIRM_BUY_SHIELD"));
            return;
        case kArmy:
        case kResource:
        case kDefence:
            buyBuilding();
            return;
        default:
            return;
    }
}

void ShopLayer::buyTreasureCallback(engine::Node* pressed, void* data) {
    Village* home = homeVillage();
    auto* e = static_cast<TreasureExhibit*>(data);
    if (home && e && e->entry && confirmed(pressed)) {
        home->buyTreasure(e->entry->SellResource, e->entry->SellPercentage);
        // The purchase may have filled the storage, so the check comes after it. Both resources
        // are tested, whichever was bought.
        if (home->getGoldCurrent() >= home->getGoldCapacity()) changeGoldShopItemBackground(false);
        if (home->getElixirCurrent() >= home->getElixirCapacity()) changeElixirShopItemBackground(false);
    }
    // Outside the condition on purpose: a refused dialog must also give the cards their taps back.
    // Cards just greyed are enabled too, so a tap on them still reaches the storage-full prompt.
    changeGoldShopItemEnable(true);
    changeElixirShopItemEnable(true);
    updateResourceValue();
}

void ShopLayer::buyCardCallback(engine::Node* pressed, void* data) {
    Village* home = homeVillage();
    auto* card = static_cast<MenuShopItemSprite*>(data);
    if (!home || !card || !confirmed(pressed)) return;
    const auto id = static_cast<uint8_t>(card->tag() - kCardTag);
    // The id is checked against the table again before the village is asked to buy.
    if (!findCard(id)) return;
    home->buyCard(id);
    // The shop stays open after a card purchase, so the amounts in the bottom bar need refreshing.
    updateResourceValue();
}

void ShopLayer::buyShieldCallback(engine::Node* pressed, void* data) {
    Village* home = homeVillage();
    auto* card = static_cast<MenuShopItemSprite*>(data);
    if (!home || !card || !confirmed(pressed)) return;
    const auto seconds = static_cast<uint32_t>(card->tag());
    if (!findShield(seconds)) return;
    home->buyShield(seconds);
    close();
}

// Only logs the outcome; it grants nothing and changes no card.
void ShopLayer::payResult(int code, bool ok) {
    engine::log("pay result %d", code);
    engine::log(ok ? "pay succeed" : "pay failed");
}

// Affects taps only; the frames are left to changeGoldShopItemBackground.
void ShopLayer::changeGoldShopItemEnable(bool enabled) {
    for (MenuShopItemSprite* c : goldCards_) c->setEnabled(enabled);
}

void ShopLayer::changeElixirShopItemEnable(bool enabled) {
    for (MenuShopItemSprite* c : elixirCards_) c->setEnabled(enabled);
}

void ShopLayer::changeGoldShopItemBackground(bool normal) {
    swapFrames(goldBacks_, goldPlates_, goldIcons_, normal);
}

void ShopLayer::changeElixirShopItemBackground(bool normal) {
    swapFrames(elixirBacks_, elixirPlates_, elixirIcons_, normal);
}

}  // namespace Game
