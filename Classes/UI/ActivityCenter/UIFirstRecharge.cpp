/*
 * Builds two offer pages from their layouts. Each static factory reads a layout through readPage,
 * which hands back a page with its members bound from the class's table, then turns touch on; the
 * first-purchase page also fills its four boxes from the charge reward row. Presses arrive through
 * the same tables and act on the village that clanHomeVillage returns at that moment. OfferPage
 * keeps the touch setup and the centre pointer, which must be set with setCentre before a press
 * can close anything. Closing may release the page, so code that still needs the page afterwards
 * holds a reference.
 */
#include "UI/ActivityCenter/UIFirstRecharge.h"

#include <string>

#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "DataManager/VIPTable.h"
#include "UI/ActivityCenter/UIActivityCenter.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/FrameSprite.h"
#include "UI/Shop/ShopLayer.h"
#include "UI/Shop/ShopStore.h"
#include "Village/Village.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WindowRegistry.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch_dispatcher.h"

namespace Game {

namespace {

using engine::Size;
using engine::Vec2;

// The tag of the dialog button that counts as a yes; onConfirmToBuyHeroAndEXP ignores a button
// with another tag.
constexpr int kConfirmTag = 1;
constexpr float kIconScale = 0.64f, kVipScale = 0.54f;

// The centre anchor matters: under and rightOf work out positions for a label's middle, so another
// anchor would shift every caption by half its size.
engine::TextLabel* outlined(const std::string& s, float size) {
    engine::TextLabel* label = engine::TextLabel::create(s, "main.ttf", size);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    Base::addStroke(label, engine::Color3B::BLACK);
    return label;
}

// A label under the box, and one right of it (placed with `measure`'s size when given).
void under(engine::Node* box, engine::Node* label, engine::Node* measure = nullptr) {
    // With a centred label this puts its top edge on the box's bottom edge. A box 100 wide and a
    // label 20 high give (50, -10), so the label spans -20 to 0. With `measure` the other label's
    // height decides instead.
    const Size m = (measure ? measure : label)->contentSize();
    label->setPosition(Vec2(box->contentSize().width / 2, -m.height / 2));
    box->addChild(label, 2);
}
// The label's left edge meets the box's right edge and its top edge lies at the box's mid-height.
// A 100 by 100 box and a 40 by 20 label give (120, 40), so it spans 100 to 140 across and 30 to 50
// up.
void rightOf(engine::Node* box, engine::Node* label, engine::Node* measure = nullptr) {
    const Size m = (measure ? measure : label)->contentSize();
    const Size b = box->contentSize();
    label->setPosition(Vec2(b.width + m.width / 2, b.height / 2 - m.height / 2));
    box->addChild(label, 2);
}
// Centres the icon at z-order 1, beneath the captions, which under and rightOf add at 2.
void icon(engine::Node* box, const char* frame, float scale) {
    engine::Sprite* s = frameSprite(frame);
    s->setAnchorPoint(Vec2(0.5f, 0.5f));
    s->setScale(scale);
    const Size b = box->contentSize();
    s->setPosition(Vec2(b.width / 2, b.height / 2));
    box->addChild(s, 1);
}

// Gives the button -134, one below the page's own -133. A button the layout did not supply is
// skipped.
void lower(engine::ui::Button* b) {
    if (b) b->setTouchPriority(OfferPage::kButtonPriority);
}

// Reads a page's layout with its loader registered under the pages' shared name.
template <class P>
P* readPage(const char* layout) {
    // Both pages carry the same loader name, so the cast also catches a layout that yielded the
    // other class. A failed read and a wrong type both end as null here, and the caller has to
    // check for it.
    auto* page = dynamic_cast<P*>(readWindow(layout));
    if (!page) engine::log("%s yields no page", layout);
    return page;
}

}  // namespace

// ---- shared ----

bool OfferPage::init() {
    if (!engine::ui::TouchLayerOf<engine::Layer>::init()) return false;
    setTouchMode(engine::ui::TouchMode::OneByOne);
    return true;
}

void OfferPage::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, kTouchPriority, true);
}

// The priorities are set on every entry, after the base class has done its own entering, and not
// just once at creation.
void OfferPage::onEnter() {
    engine::ui::TouchLayerOf<engine::Layer>::onEnter();
    lowerButtons();
}

// Calls the centre's close handler with the event of a released button and no sender. The page is
// held by that centre and may be gone when this returns, so a caller either does this last or
// holds a reference to itself.
void OfferPage::closeCentre() {
    if (centre_) centre_->IsClose(nullptr, engine::ui::ControlEvent::TouchUpInside);
}

// ---- the first-purchase page ----

const engine::layout::Bindings<UIFirstRecharge>& UIFirstRecharge::bindings() {
    using W = UIFirstRecharge;
    // The table is made once, on first use, and shared by all pages of the class. The strings are
    // the layout's own names and must match it letter for letter, odd spellings included.
    static const auto table = engine::layout::Bindings<W>()
                                  .member("firstRechage_Background", &W::background_)
                                  .member("ruven_sprite", &W::ruven_)
                                  .member("alfBackground", &W::alfBackground_)
                                  .member("alfBox_1", &W::box1_)
                                  .member("alfBox_2", &W::box2_)
                                  .member("alfBox_3", &W::box3_)
                                  .member("alfBox_4", &W::box4_)
                                  .member("pay_button", &W::payButton_)
                                  .member("string_1", &W::string1_)
                                  .member("string_2", &W::string2_)
                                  .member("string_3", &W::string3_)
                                  .member("string_4", &W::string4_)
                                  .control("paymoney", &W::payMoney);
    return table;
}

// The reward is filled in only after reading, because addReward works on the boxes and the button
// that the layout binds.
UIFirstRecharge* UIFirstRecharge::InitFirstRechargeLayer(float, float) {
    UIFirstRecharge* page = readPage<UIFirstRecharge>(kLayout);
    if (!page) return nullptr;
    page->addReward();
    page->setTouchEnabled(true);
    return page;
}

// Counts from 1 as the layout names do; 0, 5 or another number outside 1 to 4 gives null, as does
// a box that was not bound.
engine::Sprite* UIFirstRecharge::box(int i) const {
    switch (i) {
        case 1:
            return box1_.get();
        case 2:
            return box2_.get();
        case 3:
            return box3_.get();
        case 4:
            return box4_.get();
        default:
            return nullptr;
    }
}

// Acts only on the call for the page itself and passes over its child nodes. The stretched frame
// takes the panel's full size and goes in at z-order -1, behind the panel's other content.
void UIFirstRecharge::onLoaded(engine::Node* node, engine::layout::NodeLoader*) {
    if (node != this || !alfBackground_) return;
    const Size s = alfBackground_->contentSize();
    if (auto* n = engine::ui::NineSlice::createWithFrameName("alfBox.png", engine::Rect(25, 80, 25, 55))) {
        n->setPreferredSize(s);
        n->setPosition(Vec2(s.width / 2, s.height / 2));
        alfBackground_->addChild(n, -1);
    }
}

void UIFirstRecharge::lowerButtons() { lower(payButton_.get()); }

// Picks the button's caption, then fills each box on its own, so a missing box, card, VIP or hero
// leaves the others intact. The caption is chosen once, here; without a home village it is the
// paying one. Calling this twice would add a second set of icons and labels over the first.
void UIFirstRecharge::addReward() {
    Village* home = clanHomeVillage();
    const bool claimable = home && home->checkChargeRewardAvailable();
    if (payButton_) {
        caption_ = frameSprite(claimable ? "getPackage_String.png" : "payMoney_String.png");
        const Size b = payButton_->contentSize();
        caption_->setAnchorPoint(Vec2(0.5f, 0.5f));
        caption_->setPosition(Vec2(b.width / 2, b.height / 2));
        payButton_->addChild(caption_, 1);
    }
    // Without a reward row the page still has its button and caption, but the boxes stay as the
    // layout made them.
    const ChargeRewardEntry* row = getChargeRewardEntry();
    if (!row) return;
    if (box2_) {
        // The id is checked before it is narrowed to a byte. Unchecked, 257 would turn into 1 and
        // show a different card; now it finds none and the box stays empty.
        const CardEntry* card =
            row->RewardExpCardId <= 0xFF ? findCard(static_cast<uint8_t>(row->RewardExpCardId)) : nullptr;
        if (card) {
            engine::Sprite* s = frameSprite(card->Icon);
            s->setAnchorPoint(Vec2(0.5f, 0.5f));
            s->setScale(kIconScale);
            const Size b = box2_->contentSize();
            s->setPosition(Vec2(b.width / 2, b.height / 2));
            box2_->addChild(s, 1);
            // The number is a child of the icon and shrinks with it: 1.2 times 0.64 draws it at
            // 0.768 of the font's size. It sits at the middle of the icon's lower edge.
            auto* exp = engine::BitmapLabel::create(std::to_string(card->Exp), "Numbers.fnt");
            if (exp) {
                exp->setColor(engine::Color3B{255, 230, 128});
                exp->setScale(1.2f);
                exp->setPosition(Vec2(s->contentSize().width / 2, 0));
                s->addChild(exp);
            }
            under(box2_.get(), outlined(card->getName(), kLabelSize));
            rightOf(box2_.get(), outlined(" *" + std::to_string(row->RewardExpCardNumber), kLabelSize));
        }
    }
    if (box1_) {
        if (const VIPEntry* vip = findVIP(row->RewardVip)) {
            icon(box1_.get(), vip->Icon, kVipScale);
            // Both labels are made before either is placed, since each is positioned by the
            // other's size. With a box 100 wide, a trial caption 72 wide and a name 40 wide, the
            // name's middle lands at 136 and its left edge at 116.
            engine::TextLabel* trial = outlined(kTrialCaption, kLabelSize);
            engine::TextLabel* name = outlined(recordText(vip->VipName), kLabelSize);
            under(box1_.get(), trial, name);
            rightOf(box1_.get(), name, trial);
        }
    }
    // A gem amount of 0 means no gem reward, and the box then gets neither icon nor text.
    if (box4_ && row->RewardGem != 0) {
        icon(box4_.get(), "icon_gem.png", 1);
        under(box4_.get(), outlined(uiLabelFind("GEM"), kLabelSize));
        rightOf(box4_.get(), outlined(" *" + std::to_string(row->RewardGem), kLabelSize));
    }
    if (box3_) {
        // The same byte check as for the card. The count shown beside the hero is a fixed 1.
        const HeroEntry* hero =
            row->RewardHero <= 0xFF ? findHero(static_cast<uint8_t>(row->RewardHero), 1) : nullptr;
        if (hero) {
            icon(box3_.get(), hero->IconExportName, kIconScale);
            under(box3_.get(), outlined(hero->getName(), kLabelSize));
            rightOf(box3_.get(), outlined(" *1", kLabelSize));
        }
    }
}

// Asks the village again at the press and does not rely on the caption, which dates from when the
// page was built. Either branch ends in closing the centre, except when there is no village or the
// shop could not open.
void UIFirstRecharge::payMoney(engine::RefCounted*, engine::ui::ControlEvent) {
    Village* home = clanHomeVillage();
    if (!home) return;
    if (home->checkChargeRewardAvailable()) {
        home->receiveChargeReward();
    } else if (!ShopLayer::openOnHomeHud(ShopLayer::kTreasure)) {
        return;  // no build-mode HUD: the centre stays open
    }
    closeCentre();
}

// ---- the hero offer page ----

const engine::layout::Bindings<UIHeroComeBack>& UIHeroComeBack::bindings() {
    using W = UIHeroComeBack;
    // The first control leads to the hero and throne offer, the second to the hero and experience
    // offer; swapping the two names would swap what the player pays for.
    static const auto table = engine::layout::Bindings<W>()
                                  .member("firstRechage_Background", &W::background_)
                                  .member("ruven_sprite", &W::ruven_)
                                  .member("pay_hero_button", &W::payHeroButton_)
                                  .member("pay_exp_button", &W::payExpButton_)
                                  .member("string_1", &W::string1_)
                                  .member("string_2", &W::string2_)
                                  .member("string_3", &W::string3_)
                                  .control("paymoney_1", &W::BuyAltarAndHero)
                                  .control("paymoney_2", &W::BuyExpAndHero);
    return table;
}

UIHeroComeBack* UIHeroComeBack::InitHeroComeBackLayer(float, float) {
    UIHeroComeBack* page = readPage<UIHeroComeBack>(kLayout);
    if (!page) return nullptr;
    page->setTouchEnabled(true);
    return page;
}

void UIHeroComeBack::lowerButtons() {
    lower(payHeroButton_.get());
    lower(payExpButton_.get());
}

// Looks up the pay row by package number and gives the store the row's BuyId, not that number.
// True means that the purchase was handed to the store, not that it was paid.
bool UIHeroComeBack::buy(uint32_t package) {
    const AndroidPayEntry* row = findAndroidPay(package);
    Village* home = clanHomeVillage();
    if (!row || !home) return false;
    ShopStore::sharedShopStore()->buyForMoney(*home, row->BuyId);
    return true;
}

// Closes first and buys second, the reverse of the other two purchase paths. The row is therefore
// checked before closing, so a missing package leaves the page open, and `keep` holds the page
// alive for the call to buy.
void UIHeroComeBack::BuyExpAndHero(engine::RefCounted*, engine::ui::ControlEvent) {
    if (!findAndroidPay(kHeroAndExpPackage)) return;
    engine::RefPtr<engine::Node> keep(this);
    closeCentre();
    buy(kHeroAndExpPackage);
}

// Up to two thrones, the hero and throne package is bought at once. From three on the player is
// asked first, and a yes buys the hero and experience package instead: 2 thrones lead to package
// 15, 3 to the dialog and then 13.
void UIHeroComeBack::BuyAltarAndHero(engine::RefCounted*, engine::ui::ControlEvent) {
    Village* home = clanHomeVillage();
    if (!home) return;
    if (home->getThroneBuildingNumber() <= kMostThronesWithoutAsking) {
        engine::RefPtr<engine::Node> keep(this);
        if (buy(kHeroAndThronePackage)) closeCentre();
        return;
    }
    // The page is handed over as the dialog's target and cast back in the callback, which does
    // nothing for another target. The text goes through "%s" so that a percent sign in a
    // translation is not read as a format.
    Village::showMessageDlg(
        this,
        [](engine::RefCounted* target, engine::RefCounted* button, void* data) {
            if (auto* page = dynamic_cast<UIHeroComeBack*>(target))
                page->onConfirmToBuyHeroAndEXP(dynamic_cast<engine::Node*>(button), data);
        },
        nullptr, "%s", uiLabelFind("BUY_FENTOR_PROMPT"));
}

// Here the centre closes only if the purchase was started; otherwise the page stays up for another
// try.
void UIHeroComeBack::onConfirmToBuyHeroAndEXP(engine::Node* pressed, void*) {
    if (!pressed || pressed->tag() != kConfirmTag) return;
    engine::RefPtr<engine::Node> keep(this);
    if (buy(kHeroAndExpPackage)) closeCentre();
}

// The windows are registered under their layout names, which differ, while the loader name is
// common to both.
REGISTER_WINDOW(UIFirstRecharge, "UIFirstRechage",
                [] { return UIFirstRecharge::InitFirstRechargeLayer(0, 0); })
REGISTER_WINDOW(UIHeroComeBack, "UIFirstRechage_1",
                [] { return UIHeroComeBack::InitHeroComeBackLayer(0, 0); })

}  // namespace Game
