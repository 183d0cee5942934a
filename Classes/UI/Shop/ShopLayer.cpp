/*
 * Builds the shop window: a header bar, a bar with the village's resources, a page of six category
 * buttons, and the horizontal strip of cards for the chosen category. A category tap runs through
 * onMenuSelect to addItemScroll, which drops the previous strip, has the add methods of that
 * category build their cards while adding up the strip's width, and puts the result into a scroll
 * view. Prices, grey states and counts are read from the home village as the cards are built. The
 * tag on a node ties the parts together: it names the category of a button and the goods of a
 * card, and the guide and the flip look things up by it. The page is only hidden while a strip is
 * up, except in openOnHomeHud, which removes it. The guide and HUD services are function slots
 * that may be empty, so each is tested before it is called.
 */
#include "UI/Shop/ShopLayer.h"

#include <algorithm>

#include "Audio/AudioManager.h"
#include "Base/TextConvert.h"
#include "Base/TimeUtil.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "GameObject/Building/BuildingSprite.h"
#include "Misc/Singleton.h"
#include "UI/Battle/ShopMenu.h"
#include "UI/BuildingInfo/BarServices.h"
#include "UI/FrameSprite.h"
#include "UI/Hero/HeroPanel.h"
#include "UI/HudServices.h"
#include "UI/Shop/ShopStore.h"
#include "UI/UIBaseLayer.h"
#include "Village/BuildingExhibit.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/ControlButtons.h"
#include "Widgets/GuideArrowBounce.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/UiResolutionSetup.h"
#include "Widgets/WindowRegistry.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/scroll_view.h"

namespace Game {

namespace {

using engine::Size;
using engine::Vec2;

constexpr const char* kFont = "main.ttf";
constexpr const char* kBar = "shop_bar_1136x640.png";
constexpr const char* kBack = ShopLayer::kCardFrame;
constexpr const char* kBackGrey = ShopLayer::kGreyCardFrame;
constexpr const char* kPlate = ShopLayer::kPlateFrame;
constexpr const char* kPlateGrey = ShopLayer::kGreyPlateFrame;
// Tints a price that the village cannot pay at the moment the card is built.
const engine::Color3B kRed{255, 85, 85};

// Scale of the header and bottom bars with their contents; the category page and the card strip
// use stripScale() instead.
float acceptScale() { return androidWindowAcceptScale(windowSizes()); }

engine::TextLabel* text(const std::string& s, float size) {
    return engine::TextLabel::create(s, kFont, size);
}

// Null when the label could not be made, so callers test the result before they measure or add it.
engine::TextLabel* outlined(const std::string& s, float size) {
    engine::TextLabel* l = text(s, size);
    if (l) Base::addStroke(l, engine::Color3B::BLACK);
    return l;
}

// Null for a resource without a picture here; addPrice reports that case as a failed check and
// leaves the icon out.
const char* currencyFrame(int resource) {
    switch (resource) {
        case kResourceGold:
            return "icon_gold.png";
        case kResourceElixir:
            return "icon_elixir.png";
        case kResourceGem:
            return "icon_gem.png";
        default:
            return nullptr;
    }
}

using heropanel::grey;

// Falls back to a slice without a picture when the frame is not found, so the caller can position
// the bar and add children to it without a test.
engine::ui::NineSlice* bar(const char* frame, engine::Rect insets, Size size) {
    engine::ui::NineSlice* b = engine::ui::NineSlice::createWithFrameName(frame, insets);
    if (!b) b = engine::ui::NineSlice::createWithSize(size);
    b->setPreferredSize(size);
    return b;
}

// The scale goes into the preferred size and not into the node's own scale, which stays free for
// the caller: close_ adds 1.2 of its own. A missing frame gives a button of size zero instead of a
// failure; null comes back only when the button itself cannot be created.
ExpandControlButton* frameButton(const char* frame, float scale) {
    engine::ui::NineSlice* back = engine::ui::NineSlice::createWithFrameName(frame);
    if (!back) back = engine::ui::NineSlice::createWithSize(Size(0, 0));
    ExpandControlButton* b = ExpandControlButton::create(back);
    if (!b) return nullptr;
    b->setAdjustBackgroundImage(false);
    const Size s = back->originalSize();
    b->setPreferredSize(Size(s.width * scale, s.height * scale));
    return b;
}

// Counts the shield cards for the life of the program: they take the three pictures in turn.
int shieldPictureCounter = 0;

// The quest guide's places in the shop: category holders and the cards of some buildings.
struct GuidePlace {
    // The guide's position number, as passed to showGameGuideWithGuidePositionType.
    GameGuidePositionType type;
    // Tag of a holder in menu_ when category is true, otherwise the tag of a card in the strip.
    int tag;
    // Selects where the tag is looked up, because a category number and a card tag may be equal.
    bool category;
};
// The four category rows use the same position numbers that onMenuSelect reports (2, 12, 15, 23),
// so the two lists must change together. In the other rows the number is a card tag: position 13,
// for instance, points at the card tagged 7. addBuildingCards tags its cards with the building's
// TID.
constexpr GuidePlace kGuidePlaces[] = {
    {2, ShopLayer::kHero, true},
    {12, ShopLayer::kArmy, true},
    {15, ShopLayer::kResource, true},
    {23, ShopLayer::kDefence, true},
    {3, 19, false},
    {4, 1001, false},
    {13, 7, false},
    {16, 3, false},
    {22, 5, false},
    {24, 10, false},
    {25, 9, false},
    {27, 2, false},
};

}  // namespace

// Registration happens in the constructor, before init(). If init() fails, create() deletes the
// object and the destructor takes the registration back.
ShopLayer::ShopLayer() { ShopStore::sharedShopStore()->setCurrentShop(this); }

ShopLayer::~ShopLayer() {
    // A newer shop may have registered since; clearing without this test would wipe out the entry
    // of the shop now open.
    if (ShopStore::sharedShopStore()->getCurrentShop() == this)
        ShopStore::sharedShopStore()->setCurrentShop(nullptr);
    // Also reached by a shop whose init() failed before it registered as an observer.
    if (const auto& f = barServices().unregisterGuideObserver) f(this);
}

// A failed init() is answered with a plain delete, because the object is passed to manage() only
// once it is fully set up.
ShopLayer* ShopLayer::create() {
    auto* shop = new ShopLayer();
    if (!shop->init()) {
        delete shop;
        return nullptr;
    }
    return engine::manage(shop);
}

// Callers treat the result as possibly null: cards that need village data are then left out, and
// the page shows no badges.
Village* ShopLayer::homeVillage() { return Misc::Singleton<VillageManager>::Instance()->getHomeVillage(); }

// Opens the shop straight on one category over the home HUD. Returns null when there is no HUD to
// attach it to or the shop cannot be created; the HUD is checked first, so no shop is built in
// vain.
ShopLayer* ShopLayer::openOnHomeHud(int category) {
    const auto& homeHud = hudServices().homeHud;
    UIBaseLayer* hud = homeHud ? homeHud() : nullptr;
    if (!hud) return nullptr;
    ShopLayer* shop = create();
    if (!shop) return nullptr;
    const auto& delegate = hudServices().shopDelegate;
    shop->setDelegate(delegate ? delegate() : nullptr);
    // init() has already built the category page; it is removed here for good. The back button
    // stays hidden, since only onMenuSelect shows it, so this shop has no way back to a page that
    // no longer exists.
    shop->removeAndCleanup();
    shop->addItemScroll(category);
    shop->showResourceBar(true);
    hud->addChild(shop, kZ);
    return shop;
}

// The arrow is reset and both parts of the interface are built before the shop registers with the
// guide. A guide position shown from then on finds the category holders in menu_.
bool ShopLayer::init() {
    if (!engine::ui::TouchLayer::init()) return false;
    if (Village* home = homeVillage()) home->openBuildingNumber();
    arrow_ = nullptr;
    addShopUI();
    addMenuUI();
    setTouchEnabled(true);
    if (const auto& f = barServices().registerGuideObserver) f(this);
    return true;
}

void ShopLayer::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, kTouchPriority, true);
}

// The shop covers the screen: no touch reaches what lies under it.
bool ShopLayer::onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) { return isVisible(); }

// Shrinks the category page and the strip on screens lower than 640 units and never enlarges them:
// a height of 480 gives 0.75, a height of 800 gives 1.
float ShopLayer::stripScale() const {
    const float h = engine::Director::instance().visibleSize().height;
    return h < 640 ? h / 640 : 1;
}

// Builds the parts that stay for the whole life of the window. Category page and strip are added
// later as siblings, so they can be hidden or replaced without touching the bars.
void ShopLayer::addShopUI() {
    const Size v = engine::Director::instance().visibleSize();
    const float k = acceptScale();
    engine::SpriteFrame* barFrame = engine::spriteFrames().frameByName(kBar);
    // The bar's height is taken from the picture, with 80 standing in when the frame is not
    // loaded; every vertical position inside both bars derives from it.
    const float barH = (barFrame ? barFrame->originalSize().height : 80) * k;
    const engine::Rect insets(18, 18, 69, 69);

    engine::ColorLayer* backdrop = engine::ColorLayer::create(engine::Color4B{40, 40, 32, 255});
    if (backdrop) {
        backdrop->setPosition(Vec2(0, 0));
        addChild(backdrop, 0);
    }
    headerBar_ = bar(kBar, insets, Size(v.width, barH));
    headerBar_->setPosition(Vec2(v.width / 2, v.height - barH / 2));
    addChild(headerBar_, 1);

    if (engine::TextLabel* title = text(uiLabelFind("SHOP"), 58)) {
        title->setScale(k);
        title->setAnchorPoint(Vec2(0, 0.5f));
        // The title is anchored at its left edge, so half its scaled width is taken off the
        // centre. At a screen width of 1000, a title 200 wide and k = 0.8, it starts at 500 - 80 =
        // 420 and ends at 580.
        title->setPosition(Vec2(v.width / 2 - title->contentSize().width * k / 2, barH / 2));
        Base::addStroke(title, engine::Color3B::BLACK);
        headerBar_->addChild(title, 1);
    }
    back_ = frameButton("shop_backBtn.png", k);
    if (back_) {
        back_->setPosition(Vec2(back_->contentSize().width / 2 + 20, barH / 2));
        back_->setExpandScale(1.2f);
        back_->setTouchPriority(kBackPriority);
        // Hidden at first because the window opens on the category page; onMenuSelect shows the
        // button together with a strip.
        back_->setVisible(false);
        back_->addTarget(
            this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onReturnMainShop(s, e); },
            engine::ui::ControlEvent::TouchUpInside);
        headerBar_->addChild(back_, 1);
    }
    close_ = frameButton("button_close.png", k);
    if (close_) {
        close_->setScale(1.2f);
        close_->setExpandScale(1.2f);
        close_->setPosition(Vec2(v.width - 20 - close_->contentSize().width / 2, barH / 2));
        close_->setTouchPriority(kBackPriority);
        close_->addTarget(
            this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onClose(s, e); },
            engine::ui::ControlEvent::TouchUpInside);
        headerBar_->addChild(close_, 1);
    }
    // During the guide the player gets neither a back nor a close button. onMenuSelect repeats the
    // check for the back button, which it would otherwise show again.
    if (GameGuideManager::getInstance()->checkIsInGuideState()) {
        if (back_) back_->setVisible(false);
        if (close_) close_->setVisible(false);
    }

    bottomBar_ = bar(kBar, insets, Size(v.width, barH));
    bottomBar_->setPosition(Vec2(v.width / 2, barH / 2));
    addChild(bottomBar_, 1);
    struct Plate {
        const char* icon;
        // Offset from the middle of the bar: gold sits in the centre, elixir to its left, gems to
        // its right.
        float shift;
        // Address of the member to fill, so that one loop can create all three labels and
        // updateResourceValue can reach them later.
        engine::BitmapLabel** label;
    };
    // Measured with the scale applied, because the plates are scaled by k as well; the 20 added to
    // it is the gap between neighbouring plates.
    const float plateW = frameSprite("shop_resource_bar.png")->contentSize().width * k;
    for (const Plate& p :
         {Plate{"icon_gold.png", 0, &goldLabel_}, Plate{"icon_elixir.png", -(plateW + 20), &elixirLabel_},
          Plate{"icon_gem.png", plateW + 20, &gemLabel_}}) {
        engine::Sprite* plate = frameSprite("shop_resource_bar.png");
        plate->setScale(k);
        plate->setPosition(Vec2(v.width / 2 + p.shift, barH / 2));
        bottomBar_->addChild(plate, 1);
        const Size ps = plate->contentSize();
        engine::Sprite* icon = frameSprite(p.icon);
        icon->setScale(1.1f);
        const float iw = icon->contentSize().width;
        // The icon overhangs the plate's right edge. With a width of 60 its centre lies 20 inside
        // the edge and, at scale 1.1, it reaches 33 to each side, so 13 stick out.
        icon->setPosition(Vec2(ps.width - iw / 3, ps.height / 2));
        plate->addChild(icon, 1);
        *p.label = engine::BitmapLabel::create("0", "Numbers.fnt");
        // The number is anchored at its right edge, so a longer amount grows to the left, away
        // from the icon.
        if (*p.label) {
            (*p.label)->setAnchorPoint(Vec2(1, 0.5f));
            (*p.label)->setPosition(Vec2(ps.width - iw / 2 - 20, ps.height / 3));
            plate->addChild(*p.label, 1);
        }
    }
    // Fills in the amounts once, then hides the bar: it belongs to the strip, and whoever opens a
    // strip shows it.
    updateResourceValue();
    showResourceBar(false);
}

// Lays the six categories out in two rows of three. Each button sits in a holder node, and both
// carry the category as their tag.
void ShopLayer::addMenuUI() {
    const Size v = engine::Director::instance().visibleSize();
    const float s = stripScale();
    const float H = v.height;
    // This list, kIcons, kLift and the captions SHOP_MAIN_MENU_1 to SHOP_MAIN_MENU_6 are all read
    // with the same index, so a category can be moved only by moving its entry in all four.
    static constexpr int kTags[] = {kTreasure, kResource, kHero, kArmy, kDefence, kShield};
    static constexpr const char* kIcons[] = {"shop_type_treasure.png", "shop_type_resource.png",
                                             "shop_type_hero.png",     "shop_type_army.png",
                                             "shop_type_defense.png",  "shop_type_shield.png"};
    static constexpr float kLift[] = {20, 0, 20, 0, 0, 20};
    // The page is a layer of its own so that onMenuSelect can hide it and onReturnMainShop can
    // show it again without rebuilding it.
    menu_ = engine::Layer::create();
    menu_->setContentSize(v);
    addChild(menu_, 1);
    Village* home = homeVillage();
    for (int i = 0; i < 6; ++i) {
        engine::ui::NineSlice* back = engine::ui::NineSlice::createWithFrameName("shop_item_back.png");
        if (!back) back = engine::ui::NineSlice::createWithSize(Size(200, 200));
        const Size bs = back->originalSize();
        engine::ui::Button* button = engine::ui::Button::create(back);
        if (!button) continue;
        button->setAdjustBackgroundImage(false);
        button->setPreferredSize(bs);
        // onMenuSelect reads the category from this tag, since the button is the sender it
        // receives.
        button->setTag(kTags[i]);
        button->setTouchPriority(kBackPriority);
        button->addTarget(
            this, [this](engine::RefCounted* sender, engine::ui::ControlEvent e) { onMenuSelect(sender, e); },
            engine::ui::ControlEvent::TouchUpInside);
        engine::Sprite* icon = frameSprite(kIcons[i]);
        icon->setPosition(Vec2(bs.width / 2, bs.height / 2 + kLift[i]));
        button->addChild(icon, 1);
        engine::Sprite* belt = frameSprite("shop_item_belt.png");
        belt->setPosition(Vec2(bs.width / 2, belt->contentSize().height / 2 + 20 * s));
        button->addChild(belt, 2);
        if (engine::TextLabel* caption =
                outlined(formatText(uiLabelFind(formatText("SHOP_MAIN_MENU_%d", i + 1).c_str())), 36)) {
            caption->setScale(0.7f);
            caption->setPosition(
                Vec2(belt->position().x, belt->position().y + caption->contentSize().height / 8));
            button->addChild(caption, 3);
        }
        // Number for the red badge; zero, or no home village, means no badge at all.
        const uint32_t open = home ? home->openBuildingNumber(static_cast<uint8_t>(kTags[i])) : 0;
        if (open != 0) {
            engine::Sprite* badge = frameSprite("icon_hint_red.png");
            const Size b = badge->contentSize();
            badge->setAnchorPoint(Vec2(0, 0));
            // Anchored at its lower left corner, the badge keeps three quarters of its size inside
            // the button: 40 wide, it starts 30 before the right edge and hangs 10 over it.
            badge->setPosition(Vec2(bs.width - 0.75f * b.width, bs.height - 0.75f * b.height));
            button->addChild(badge, 4);
            if (engine::TextLabel* n = text(std::to_string(open), 26)) {
                n->setPosition(Vec2(b.width / 2, b.height / 2));
                badge->addChild(n, 1);
            }
        }
        // The space left by three buttons is split into four equal gaps. At a width of 1136 and
        // buttons 200 wide the gap is 134, which puts the centres at 234, 568 and 902.
        const float gap = (v.width - 3 * bs.width) / 4;
        // Distance between the centres of the two rows: one scaled button height plus a scaled
        // space of 30. With s = 1 and buttons 200 high it is 230, so the rows lie 115 above and
        // below the middle, before both are lowered by 60.
        const float R = 30 * s + s * bs.height;
        float x = 0, y = 0;
        if (i < 3) {
            x = static_cast<float>(i) * (bs.width + gap) + gap + bs.width / 2;
            y = H / 2 + R / 2;
        } else {
            // Subtracting 3 restarts the columns, so the second row lines up with the first.
            x = gap + bs.width / 2 + static_cast<float>(i - 3) * (gap + bs.width);
            y = H / 2 - R / 2;
        }
        // The holder takes the position and the scale and leaves the button's own scale untouched.
        // Its tag is what showGameGuideWithGuidePositionType looks for, so the guide is given the
        // holder and not the button.
        engine::Node* holder = engine::Node::create();
        holder->setPosition(Vec2(x, y - 60 * s));
        holder->setScale(s);
        holder->setContentSize(Size(s * bs.width, s * bs.height));
        holder->addChild(button);
        menu_->addChild(holder, 1, kTags[i]);
    }
    showResourceBar(false);
}

void ShopLayer::showResourceBar(bool show) {
    if (bottomBar_) bottomBar_->setVisible(show);
}

// Copies the village's current amounts into the bar. Nothing here follows later changes by itself,
// so it has to be called again after each one; without a village the old figures stay.
void ShopLayer::updateResourceValue() {
    Village* home = homeVillage();
    if (!home) return;
    if (goldLabel_) goldLabel_->setString(convertDigital(static_cast<int>(home->getGoldCurrent())));
    if (elixirLabel_) elixirLabel_->setString(convertDigital(static_cast<int>(home->getElixirCurrent())));
    if (gemLabel_) gemLabel_->setString(convertDigital(home->getGem()));
}

// Removes the category page for good. The pointer is cleared because onMenuSelect,
// onReturnMainShop and the guide lookup test menu_ before they use it.
void ShopLayer::removeAndCleanup() {
    if (menu_) {
        menu_->removeFromParentAndCleanup(true);
        menu_ = nullptr;
    }
}

// Takes down the strip and everything that refers to it. stripMenu_ is the container of strip_,
// and the lists hold nodes inside its cards, so they must be emptied in the same step or they
// would name nodes that have left the window. Does nothing when no strip is up.
void ShopLayer::removeItemScroll() {
    if (!strip_) return;
    strip_->removeFromParentAndCleanup(true);
    strip_ = nullptr;
    stripMenu_ = nullptr;
    for (auto* list : {&gemBacks_, &gemPlates_, &goldBacks_, &goldPlates_, &goldIcons_, &elixirBacks_,
                       &elixirPlates_, &elixirIcons_})
        list->clear();
    goldCards_.clear();
    elixirCards_.clear();
}

// Switches from the category page to the strip of the sender's category. The page is hidden and
// not removed, so that onReturnMainShop can bring it back.
void ShopLayer::onMenuSelect(engine::RefCounted* sender, engine::ui::ControlEvent) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // While a strip is up, further selections are ignored; removeItemScroll clears strip_ and so
    // makes the buttons work again.
    if (strip_ || !node) return;
    const int category = node->tag();
    if (back_) back_->setVisible(!GameGuideManager::getInstance()->checkIsInGuideState());
    if (menu_) menu_->setVisible(false);
    addItemScroll(category);
    showResourceBar(true);
    int position = kNoGuidePosition;
    switch (category) {
        case kArmy:
            position = 12;
            break;
        case kResource:
            position = 15;
            break;
        case kDefence:
            position = 23;
            break;
        case kHero:
            position = 2;
            break;
        default:
            break;
    }
    // Treasure and shield have no guide position, so nothing is reported for them. The report
    // comes after addItemScroll, when the new cards already exist and can be pointed at.
    if (position != kNoGuidePosition)
        if (const auto& f = barServices().changeGuidePosition) f(position);
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
}

// Opens a category from code as if its button had been tapped. The range check relies on the
// category numbers running without a gap from kArmy to kShield; anything outside is ignored.
void ShopLayer::onMenuSelectWithType(uint16_t category) {
    if (category < kArmy || category > kShield) return;
    // onMenuSelect learns the category only from its sender's tag, so a temporary control carries
    // the number. The reference pointer keeps it alive during the call and lets it go afterwards.
    engine::RefPtr<engine::ui::Control> button(engine::ui::Control::create());
    button->setTag(category);
    onMenuSelect(button.get(), engine::ui::ControlEvent::TouchUpInside);
}

// Goes back to the category page. The strip is thrown away and not kept hidden, so the next
// selection builds its cards from the village's state at that time.
void ShopLayer::onReturnMainShop(engine::RefCounted*, engine::ui::ControlEvent) {
    if (menu_) menu_->setVisible(true);
    showResourceBar(false);
    if (back_) back_->setVisible(false);
    removeItemScroll();
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
}

void ShopLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    // The close button does nothing while the gem dialog is showing. close() itself has no such
    // check, so code that calls it directly closes the shop in any case.
    if (Village::getGemDialogShowed()) return;
    close();
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
}

void ShopLayer::close() {
    if (arrow_) {
        arrow_->removeFromParentAndCleanup(true);
        arrow_ = nullptr;
    }
    // Leaving the parent may release the last reference to this layer. The local reference keeps
    // the object alive to the end of this method. The caller gets no such promise, which is why
    // onClose touches no member after close().
    const engine::RefPtr<ShopLayer> keep(this);
    unregisterFromTouchDispatcher();
    removeFromParentAndCleanup(true);
}

// ---- the strip ----

std::vector<MenuShopItemSprite*> ShopLayer::cards() const {
    // Collects the cards of the strip now shown, skipping children of another type; the result is
    // empty when there is no strip.
    std::vector<MenuShopItemSprite*> out;
    if (!stripMenu_) return out;
    for (engine::Node* child : stripMenu_->children())
        if (auto* c = dynamic_cast<MenuShopItemSprite*>(child)) out.push_back(c);
    return out;
}

// Null without a strip or when no card has the tag. The meaning of a tag depends on the category:
// BuyId for gem packs, resource and percentage for treasure, TID for buildings, TimeH for shields,
// and an offset plus the id for heroes and cards. A number alone therefore does not say what is
// being sold.
MenuShopItemSprite* ShopLayer::card(int tag) const {
    return stripMenu_ ? dynamic_cast<MenuShopItemSprite*>(stripMenu_->childByTag(tag)) : nullptr;
}

// The grey state is not stored anywhere: it is read from the name of the frame the background
// shows. Code that greys or restores a card must therefore swap in exactly the frames makeCard
// uses.
bool ShopLayer::isGrey(const MenuShopItemSprite* card) {
    auto* back = card ? dynamic_cast<engine::Sprite*>(card->normalImage()) : nullptr;
    engine::SpriteFrame* frame = back ? back->displayFrame() : nullptr;
    return frame && frame->name() == kBackGrey;
}

// Replaces the strip with the cards of one category. The order matters: the old strip goes first,
// the add methods then fill stripMenu_ and sum up the width, and only after that can the scroll
// view be given its content size. An unknown category ends in an empty strip.
void ShopLayer::addItemScroll(int category) {
    const int started = Base::GetMilliCount();
    removeItemScroll();
    const Size v = engine::Director::instance().visibleSize();
    const float s = stripScale();
    stripMenu_ = ShopMenu::create();
    // The old strip is already gone here, so a failure leaves the window without one and strip_
    // null.
    if (!stripMenu_) return;
    stripMenu_->setTouchPriority(kStripPriority);
    // Keeps the shrunken strip centred vertically. At a height of 480 and s = 0.75 the offset is
    // 60; a card placed at 240 then appears at 60 + 0.75 * 240 = 240, the middle again.
    stripMenu_->setPosition(Vec2(0, (1 - s) * v.height / 2));
    stripMenu_->setScale(s);
    stripMenu_->setTag(kStripTag);
    category_ = category;
    // Running right edge of the strip. Each add method moves it on through place(), so several
    // groups can follow one another in a single strip.
    float total = 0;
    switch (category) {
        case kTreasure:
            addGemPacks(total);
            addTreasurePacks(total);
            break;
        case kHero:
            // Three groups share this strip: the buildings of the hero group, then the heroes,
            // then the cards. Heroes and cards add their own offsets to their tags to stay apart
            // from the building numbers.
            addBuildingCards(kHero, total);
            addHeroCards(total);
            addCardCards(total);
            break;
        case kShield:
            addShieldCards(total);
            break;
        case kArmy:
        case kResource:
        case kDefence:
            addBuildingCards(category, total);
            break;
        default:
            break;
    }
    strip_ = engine::ui::ScrollView::create(v);
    strip_->setTouchEnabled(true);
    strip_->setTouchPriority(kStripPriority);
    strip_->setContainer(stripMenu_);
    strip_->setContentSize(Size(total, v.height));
    strip_->setDirection(engine::ui::ScrollDirection::Horizontal);
    strip_->setAnchorPoint(Vec2(0, 0));
    strip_->setPosition(Vec2(0, 0));
    addChild(strip_, 2);
    engine::log("addItemScrollTime is %ld",
                static_cast<long>(Base::MilliSpan(Base::GetMilliCount(), started)));
}

// Appends a card and moves the right edge on. With cards 200 wide, the first takes total from 0 to
// 220 and is centred at 120, the second is centred at 340, so 20 units lie before every card and
// none after the last. The card must already have its tag, because the strip files it under that
// tag.
void ShopLayer::place(MenuShopItemSprite* card, float& total) {
    const float w = card->contentSize().width;
    total += w + 20;
    card->setAnchorPoint(Vec2(0.5f, 0.5f));
    card->setPosition(Vec2(total - w / 2, engine::Director::instance().visibleSize().height / 2));
    stripMenu_->addChild(card, 1, card->tag());
}

namespace {

// The card's picture (its scale, at `at`) and its name across the top edge.
engine::Sprite* dressCard(engine::Sprite* back, const std::string& frame, float scale, Vec2 at,
                          const char* name) {
    // Returns the picture so that the caller can grey it; the frame name and the position differ
    // from one kind of goods to the next.
    engine::Sprite* picture = frameSprite(frame.c_str());
    picture->setScale(scale);
    picture->setPosition(at);
    back->addChild(picture, 0);
    const Size bs = back->contentSize();
    if (engine::TextLabel* label = outlined(name, 25)) {
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(Vec2(bs.width / 2 - label->contentSize().width / 2,
                                bs.height - 20 - label->contentSize().height / 2));
        back->addChild(label, 1);
    }
    return picture;
}

}  // namespace

// Creates the card on a normal or grey background and returns that background through the last
// parameter. The caller hangs all further parts on it, and isGrey and the flip find it again as
// the card's normal image. Grey cards keep their tap callback too. When the card comes back null,
// callers skip the item and build nothing more for it.
MenuShopItemSprite* ShopLayer::makeCard(int tag, bool grey, engine::Sprite*& background) {
    background = frameSprite(grey ? kBackGrey : kBack);
    MenuShopItemSprite* card = MenuShopItemSprite::create(
        background, nullptr, this, [this](engine::RefCounted* c) { onItemSelelct(c); });
    if (card) card->setTag(tag);
    return card;
}

// Puts a price plate 20 above the bottom edge of the given node and returns it for further
// changes. The currency icon is handed out through the last parameter and may be null.
engine::Sprite* ShopLayer::addPrice(engine::Node* background, const std::string& price, int resource,
                                    bool red, bool greyed, int z, engine::Sprite** currency) {
    const Size bs = background->contentSize();
    engine::Sprite* plate = frameSprite(greyed ? kPlateGrey : kPlate);
    const Size ps = plate->contentSize();
    plate->setPosition(Vec2(bs.width / 2, ps.height / 2 + 20));
    background->addChild(plate, z);
    engine::BitmapLabel* amount = engine::BitmapLabel::create(price, "Numbers.fnt");
    if (amount) {
        amount->setPosition(Vec2(ps.width / 2, 0.375f * ps.height));
        if (red) amount->setColor(kRed);
        // The amount must stay the first child added to the plate: addHeroCards takes the front
        // child to rewrite the price of one hero.
        plate->addChild(amount, 1);
    }
    const char* frame = currencyFrame(resource);
    engine::Sprite* icon = frame ? engine::Sprite::createWithFrameName(frame) : nullptr;
    // An unknown resource is reported, but the card still gets its plate and amount, only without
    // an icon.
    if (!icon) {
        engine::failedCheck(__FILE__, "addShopInfoToItem", __LINE__);
    } else {
        icon->setScale(0.7f);
        icon->setAnchorPoint(Vec2(0, 0.5f));
        const float aw = amount ? amount->contentSize().width : 0;
        // The icon follows the centred amount at a distance of 20. On a plate 160 wide with an
        // amount 60 wide it starts at 80 + 30 + 20 = 130.
        icon->setPosition(Vec2(ps.width / 2 + aw / 2 + 20, 0.375f * ps.height + ps.height / 8));
        grey(icon, greyed);
        plate->addChild(icon, 1);
    }
    if (currency) *currency = icon;
    return plate;
}

// Packs sold for money. They build their own plate instead of calling addPrice, because the price
// is not one of the village's resources and has no icon in currencyFrame.
void ShopLayer::addGemPacks(float& total) {
    // While a purchase is in progress all packs are built grey.
    const bool busy = ShopStore::sharedShopStore()->getPurchaseInProgress();
    const float picScale = isPhoneScreen() ? 1.8f : 1.5f;
    for (const auto& [id, row] : getAndroidPayTable()) {
        if (!row || row->ShopShow == 0) continue;
        engine::Sprite* back = nullptr;
        MenuShopItemSprite* card = makeCard(static_cast<int>(row->BuyId), busy, back);
        if (!card) continue;
        const Size bs = back->contentSize();
        // The icon name is a fixed array that may fill its whole length without a terminator, so
        // the length is bounded by the size of the array.
        const std::string iconName(row->Icon, strnlen(row->Icon, sizeof row->Icon));
        dressCard(back, iconName.c_str(), picScale, Vec2(bs.width / 2, bs.height / 2), row->getName());
        engine::TextLabel* count = outlined(formatText("%d", static_cast<int>(row->BuyGemNumber)), 25);
        engine::TextLabel* gem = outlined(uiLabelFind("GEM"), 25);
        if (count && gem) {
            const float cw = count->contentSize().width, gw = gem->contentSize().width;
            count->setColor(engine::Color3B{0, 255, 0});
            gem->setColor(engine::Color3B{0, 255, 0});
            // Centres the number and the word as one pair. With widths of 40 and 60 the number is
            // centred 30 left of the middle and the word 20 right of it, so they meet without a
            // gap and together span 50 to either side.
            count->setPosition(Vec2(bs.width / 2 - (cw + gw) / 2 + cw / 2, 0.75f * bs.height));
            gem->setPosition(Vec2(bs.width / 2 + (cw + gw) / 2 - gw / 2, 0.75f * bs.height));
            back->addChild(count, 1);
            back->addChild(gem, 1);
        }
        engine::Sprite* plate = frameSprite(busy ? kPlateGrey : kPlate);
        const Size ps = plate->contentSize();
        plate->setPosition(Vec2(bs.width / 2, ps.height / 2 + 20));
        back->addChild(plate, 0);
        engine::BitmapLabel* price =
            engine::BitmapLabel::create(formatText("%d", static_cast<int>(row->CostMoney)), "Numbers.fnt");
        if (price) {
            price->setPosition(Vec2(ps.width / 2, 0.375f * ps.height));
            plate->addChild(price, 1);
            if (engine::TextLabel* yuan = outlined("\xEF\xBF\xA5", 25)) {
                yuan->setAnchorPoint(Vec2(1, 0.5f));
                yuan->setPosition(
                    Vec2(ps.width / 2 - price->contentSize().width / 2 - 5, 0.375f * ps.height));
                plate->addChild(yuan, 1);
            }
        }
        // Both lists grow together, so the same index in each belongs to the same pack.
        gemBacks_.push_back(back);
        gemPlates_.push_back(plate);
        place(card, total);
    }
}

// Packs that fill the gold or elixir store by a percentage. A pack is grey when the store of the
// resource it sells is already full, and its price turns red when the village has too few gems.
void ShopLayer::addTreasurePacks(float& total) {
    Village* home = homeVillage();
    if (!home) return;
    const float picScale = isPhoneScreen() ? 1.2f : 0.8f;
    for (TreasureExhibit& e : home->getTreasureExhibit()) {
        if (!e.entry) continue;
        const bool gold = e.entry->SellResource == kResourceGold;
        const bool full = gold ? home->getGoldCurrent() >= home->getGoldCapacity()
                               : home->getElixirCurrent() >= home->getElixirCapacity();
        // The tag packs two values: the resource in the top byte and the percentage below it.
        // Resource 1 at 50 percent would give 16777216 + 50 = 16777266. canBuyTreasure passes the
        // same number to findTreasureExhibit, so the layout must not change on one side only.
        const int tag =
            static_cast<int>(static_cast<uint32_t>(e.entry->SellResource) << 24 | e.entry->SellPercentage);
        engine::Sprite* back = nullptr;
        MenuShopItemSprite* card = makeCard(tag, full, back);
        if (!card) continue;
        const Size bs = back->contentSize();
        // A percentage of 100 takes the big picture and 50 the middle one; any other value falls
        // through to the small one.
        const char* size = e.entry->SellPercentage == 100  ? "big"
                           : e.entry->SellPercentage == 50 ? "middle"
                                                           : "small";
        engine::Sprite* picture =
            dressCard(back, formatText(gold ? "gold_%s.png" : "elixir_%s.png", size).c_str(), picScale,
                      Vec2(bs.width / 2, bs.height / 2), e.entry->getName());
        grey(picture, full);
        const engine::Color3B colour = gold ? engine::Color3B{255, 228, 85} : engine::Color3B{100, 230, 255};
        const float y = (isPhoneScreen() ? 0.75f : 0.7f) * bs.height;
        engine::BitmapLabel* amount =
            engine::BitmapLabel::create(convertDigital(static_cast<int>(e.amount)), "Numbers.fnt");
        engine::TextLabel* unit = outlined(uiLabelFind(gold ? "GOLD" : "ELIXIR"), 20);
        if (amount && unit) {
            amount->setScale(0.95f);
            amount->setColor(colour);
            unit->setColor(colour);
            // Only the amount is scaled, so only its width is multiplied by 0.95 before the two
            // labels are centred as a pair.
            const float aw = amount->contentSize().width * 0.95f, uw = unit->contentSize().width;
            amount->setPosition(Vec2(bs.width / 2 - (aw + uw) / 2 + aw / 2, y));
            unit->setAnchorPoint(Vec2(1, 0.5f));
            unit->setPosition(Vec2(bs.width / 2 + (aw + uw) / 2, y));
            back->addChild(amount, 1);
            back->addChild(unit, 1);
        }
        engine::Sprite* icon = nullptr;
        engine::Sprite* plate =
            addPrice(back, convertDigital(static_cast<int>(e.price)), e.entry->CostResource,
                     home->getGem() < static_cast<int>(e.price), full, 0, &icon);
        (gold ? goldBacks_ : elixirBacks_).push_back(back);
        (gold ? goldPlates_ : elixirPlates_).push_back(plate);
        // Stored only when an icon was made, so the icon lists hold no null entries.
        if (icon) (gold ? goldIcons_ : elixirIcons_).push_back(icon);
        (gold ? goldCards_ : elixirCards_).push_back(card);
        place(card, total);
    }
}

// Builds the cards of one building group. What belongs to the front face hangs on a separate front
// node, while the info button and the description hang on the background; this split is what lets
// changeTurnItemContent swap the faces by showing and hiding whole nodes.
void ShopLayer::addBuildingCards(int group, float& total) {
    Village* home = homeVillage();
    if (!home) return;
    GameGuideManager* guide = GameGuideManager::getInstance();
    const bool phone = isPhoneScreen();
    for (const BuildingExhibit& e : home->getBuildingExhibit(static_cast<uint8_t>(group))) {
        const BuildingEntry* row = e.entry;
        if (!row) continue;
        const int type = static_cast<int>(row->TID);
        const bool buyable = canBuyBuilding(type);
        engine::Sprite* back = nullptr;
        MenuShopItemSprite* card = makeCard(type, !buyable, back);
        if (!card) continue;
        const Size bs = back->contentSize();
        // The front node has the size of the background and lies centred on it, so its children
        // can use the background's coordinates.
        engine::Node* front = engine::Node::create();
        front->setContentSize(bs);
        front->setAnchorPoint(Vec2(0.5f, 0.5f));
        front->setPosition(Vec2(bs.width / 2, bs.height / 2));
        back->addChild(front, 1, kFrontTag);
        if (BuildingSprite* view = BuildingSprite::create(static_cast<BuildingType>(type), 1)) {
            view->setScale(phone ? 0.54f : 0.45f);
            view->setPosition(Vec2(bs.width / 2, bs.height / 2));
            // The preview is not to carry a guide arrow of its own; the shop points at a card with
            // showTutorialArrow.
            view->removeGameGuideArrow();
            if (type == kBuildingArcherTower || type == kBuildingWizardTower)
                view->onSetUnitVisibleOnTop(false);
            if (type == kBuildingGoldStorage || type == kBuildingElixirStorage)
                view->changeBuildingAnimationWithIndex(3, false);
            front->addChild(view, 0);
        }
        StrokeLabel* name = StrokeLabel::create(getLocalName(*row).c_str(), kFont, 25);
        // Kept outside the label's block because the hint on a grey card is placed 30 below this
        // height, even if the name could not be created.
        float nameY = bs.height - 20;
        if (name) {
            nameY = bs.height - 20 - name->contentSize().height / 2;
            name->setPosition(Vec2(bs.width / 2, nameY));
            front->addChild(name, 1);
        }
        uint32_t price = row->BuildCost;
        // For the builder hut and the hero throne the village supplies the price and the value in
        // the table is not used; the red test below compares these two with the gems.
        if (type == kBuildingBuilderHut) price = home->getBuilderPrice();
        if (type == kBuildingHeroThrone) price = home->getThronePrice();
        // Only a card that can be bought turns its price red; on a grey card the hall level or the
        // quota is the obstacle, not the price.
        bool red = false;
        if (buyable) {
            if (type == kBuildingBuilderHut || type == kBuildingHeroThrone)
                red = home->getGem() < static_cast<int>(price);
            else
                red = !home->judgeResource(row->BuildResource, row->BuildCost, false);
        }
        engine::Sprite* plate =
            addPrice(front, convertDigital(static_cast<int>(price)), row->BuildResource, red, !buyable);
        const float plateY = plate->position().y;
        engine::Sprite* clock = frameSprite("shop_clock.png");
        clock->setScale(0.66f);
        clock->setAnchorPoint(Vec2(0, 0.5f));
        clock->setPosition(Vec2(10, plateY + 40));
        grey(clock, !buyable);
        front->addChild(clock, 1);
        if (StrokeLabel* time = StrokeLabel::create(setBuildTime(*row).c_str(), kFont, 20)) {
            time->setAnchorPoint(Vec2(0, 0.5f));
            time->setPosition(Vec2(10 + clock->contentSize().width / 2 + 20, clock->position().y));
            front->addChild(time, 1);
        }
        int built = 0, maximum = 0;
        getBuildingAvailable(type, built, maximum);
        if (engine::BitmapLabel* count =
                engine::BitmapLabel::create(formatText("%d/%d", built, maximum), "Numbers.fnt")) {
            const float ph = plate->contentSize().height;
            count->setAnchorPoint(Vec2(0, 0.5f));
            float x = bs.width - count->contentSize().width - 20;
            // From 100 built on, the counter is reduced to 0.7 and moved 30 to the right, which
            // leaves room for the hint that ends at its left edge.
            if (built > 99) {
                count->setScale(0.7f);
                x += 30;
            }
            count->setPosition(Vec2(x, clock->position().y - ph / 5));
            front->addChild(count, 1);
            if (StrokeLabel* hint = StrokeLabel::create(
                    (std::string(uiLabelFind("HINT_SHOP_AVAILABLE_NUMBER")) + ": ").c_str(), kFont, 20)) {
                hint->setAnchorPoint(Vec2(1, 0.5f));
                hint->setPosition(Vec2(x, count->position().y));
                front->addChild(hint, 1);
            }
        }
        // Explains a grey card. If some are already built, the quota is used up: the text names
        // the next hall level that matters, or says full when the village returns 0. If none is
        // built, it names the hall level needed for the first one.
        if (!buyable) {
            std::string why;
            if (built > 0) {
                const uint32_t next = home->getNextHallLevelForBuilding(static_cast<uint32_t>(type));
                why = next == 0 ? std::string(uiLabelFind("HINT_FULL"))
                                : formatText(uiLabelFind("HINT_NEED_UPGRADE_HALL"), static_cast<int>(next));
            } else {
                why = formatText(uiLabelFind("HINT_NEED_UPGRADE_HALL"), getNeedHallLevel(type));
            }
            if (StrokeLabel* hint = StrokeLabel::create(why.c_str(), kFont, 20)) {
                hint->setColor(engine::Color3B{80, 200, 255});
                hint->setPosition(Vec2(bs.width / 2, nameY - 30));
                front->addChild(hint, 2);
            }
        }
        // Offers a throne as free once the village has one, getIsBuyFenTor() holds and more than
        // one place is left under the maximum. With a maximum of 5 this covers villages with one
        // to three thrones.
        if (type == kBuildingHeroThrone && home->getThroneBuildingNumber() >= 1 && home->getIsBuyFenTor() &&
            home->getThroneBuildingNumber() < maximum - 1) {
            // The price and its icon are hidden before the picture is added, so the loop does not
            // hide the picture as well.
            for (engine::Node* c : plate->children()) c->setVisible(false);
            engine::Sprite* free = frameSprite("free_hero_throne.png");
            free->setPosition(Vec2(plate->contentSize().width / 2, plate->contentSize().height / 2));
            plate->addChild(free, 2);
        }
        ExpandControlButton* info = frameButton("shop_item_info.png", 1);
        if (info) {
            const Size is = info->contentSize();
            info->setTouchPriority(kInfoPriority);
            info->setAnchorPoint(Vec2(0, 0));
            info->setExpandScale(1.3f);
            // The distance to the corner is reckoned with the expanded size, so the button stays
            // inside the card when it grows by 1.3 on touch. A button 40 wide starts 52 + 4 = 56
            // before the right edge.
            info->setPosition(Vec2(bs.width - is.width * 1.3f - 4, bs.height - is.height * 1.3f - 4));
            info->addTarget(
                this, [this, card](engine::RefCounted*, engine::ui::ControlEvent) { flip(card); },
                engine::ui::ControlEvent::TouchUpInside);
            back->addChild(info, 3, kInfoTag);
        }
        const GameGuideSteps step = guide->getNowGuideStep();
        // The guide's arrow goes onto the card of the building that the current step asks for, and
        // only while that step still needs guiding.
        if (guide->checkNeedGuide(step) &&
            GameGuideManager::getBuildingTypeWithStep(step) == static_cast<uint32_t>(type))
            showTutorialArrow(card);
        place(card, total);
    }
}

// Builds one card per hero. The plate first gets the ordinary price and is then altered for heroes
// that are owned, locked or on offer.
void ShopLayer::addHeroCards(float& total) {
    Village* home = homeVillage();
    if (!home) return;
    static constexpr const char* kPictures[] = {"big_pavo.png", "big_bodar.png", "big_ruven.png",
                                                "big_tamir.png", "big_fentor.png"};
    const bool phone = isPhoneScreen();
    for (const auto& [type, row] : enumEveryHero()) {
        if (!row) continue;
        const bool owned = home->getHero(static_cast<uint16_t>(type)) != nullptr;
        // Hero type 4 stays locked until canBuyKoTaMir() allows it, which takes a town hall of
        // level 7 or higher.
        const bool locked = type == 4 && !canBuyKoTaMir();
        engine::Sprite* back = nullptr;
        MenuShopItemSprite* card = makeCard(kHeroTag + static_cast<int>(type), owned || locked, back);
        if (!card) continue;
        const Size bs = back->contentSize();
        // The pictures are indexed by type - 1; a type outside 1 to 5 gets an empty frame name
        // instead of reading past the array.
        engine::Sprite* picture =
            dressCard(back, type >= 1 && type <= 5 ? kPictures[type - 1] : "", phone ? 0.6f : 0.45f,
                      Vec2(phone ? bs.width / 2 - 10 : bs.width / 2, bs.height / 2 + 20), row->getName());
        const bool red =
            !owned && !home->judgeResource(static_cast<uint8_t>(row->BuyResource), row->BuyCost, false);
        engine::Sprite* currency = nullptr;
        engine::Sprite* plate =
            addPrice(back, convertDigital(static_cast<int>(row->BuyCost)), static_cast<int>(row->BuyResource),
                     red, owned || locked, 1, &currency);
        const Size ps = plate->contentSize();
        auto sticker = [&](const char* frame) {
            engine::Sprite* s = frameSprite(frame);
            s->setScale(0.9f);
            s->setPosition(Vec2(ps.width / 2, ps.height / 2));
            plate->addChild(s, 3);
        };
        // The order of the branches is a ranking: an owned hero shows only the owned sticker,
        // whatever offer or lock would otherwise apply to its type.
        if (owned) {
            for (engine::Node* c : plate->children()) c->setVisible(false);
            grey(picture, true);
            sticker("alreadyHave.png");
        } else if (type == 3 && !home->getReceiveChargeReward()) {
            if (currency) currency->setVisible(false);
            sticker("firstPunch.png");
        } else if (locked) {
            // Removes the amount and the icon altogether, so neither currency nor the front child
            // may be used after this point in the branch.
            plate->removeAllChildrenWithCleanup(true);
            sticker("sevenUnlock.png");
        } else if (type == 5) {
            // The come-back offer's art: its prices are fixed.
            if (currency) currency->setVisible(false);
            // Relies on addPrice adding the amount as the plate's first child; the cast skips the
            // change if something else stands there.
            if (auto* price = dynamic_cast<engine::BitmapLabel*>(plate->children().front())) {
                // Only the text on the card changes; the cost in the hero table stays as it is.
                price->setString("30");
                price->setScale(1.2f);
                price->setColor(engine::Color3B{0, 255, 1});
                price->setPosition(Vec2(ps.width / 2 - 40, 0.375f * ps.height));
            }
            if (engine::BitmapLabel* was = engine::BitmapLabel::create("128", "Numbers.fnt")) {
                was->setPosition(Vec2(ps.width / 2 + 20, 0.375f * ps.height));
                plate->addChild(was, 1);
                engine::Sprite* line = frameSprite("sale_off_line.png");
                line->setScaleX(0.6f);
                line->setRotation(15);
                line->setPosition(was->position());
                plate->addChild(line, 2);
                if (engine::TextLabel* yuan = outlined("\xEF\xBF\xA5", 25)) {
                    yuan->setPosition(Vec2(was->position().x + 30, was->position().y));
                    plate->addChild(yuan, 1);
                }
            }
            engine::Sprite* tag = frameSprite("sale_off_tag.png");
            tag->setAnchorPoint(Vec2(0, 1));
            tag->setPosition(Vec2(0, bs.height));
            back->addChild(tag, 2);
        }
        place(card, total);
    }
}

// These cards are never grey. Without a home village they still appear, only without the red
// price.
void ShopLayer::addCardCards(float& total) {
    Village* home = homeVillage();
    const float picScale = isPhoneScreen() ? 1.2f : 0.8f;
    for (const auto& [id, row] : getCardTable()) {
        // Rows that are not for sale stay out of the strip.
        if (!row || row->CanSell == 0) continue;
        engine::Sprite* back = nullptr;
        // The offset keeps the ids apart from the heroes and buildings in the same strip.
        MenuShopItemSprite* card = makeCard(kCardTag + row->Id, false, back);
        if (!card) continue;
        const Size bs = back->contentSize();
        dressCard(back, row->Type == 2 ? "card_exp.png" : "card_prop.png", picScale,
                  Vec2(bs.width / 2, bs.height / 2 + 20), row->getName());
        const std::string exp =
            formatText("+%s %s", convertDigital(static_cast<int>(row->Exp)), uiLabelFind("TITLE_EXP"));
        if (engine::BitmapLabel* e = engine::BitmapLabel::create(exp, "Numbers.fnt")) {
            e->setColor(engine::Color3B{255, 227, 104});
            e->setPosition(Vec2(bs.width / 2, (isPhoneScreen() ? 0.75f : 0.7f) * bs.height));
            back->addChild(e, 2);
        }
        addPrice(back, convertDigital(static_cast<int>(row->Price)), kResourceGem,
                 home && home->getGem() < static_cast<int>(row->Price), false);
        place(card, total);
    }
}

// A running shield greys all the shield cards at once, since canBuyShield looks only at the time
// left and not at a particular shield.
void ShopLayer::addShieldCards(float& total) {
    Village* home = homeVillage();
    const bool running = !canBuyShield();
    static constexpr const char* kPictures[] = {"shield_small.png", "shield_middle.png", "shield_big.png"};
    const float picScale = isPhoneScreen() ? 1.2f : 0.8f;
    for (const auto& row : getShield()) {
        if (!row) continue;
        engine::Sprite* back = nullptr;
        MenuShopItemSprite* card = makeCard(static_cast<int>(row->TimeH), running, back);
        if (!card) continue;
        const Size bs = back->contentSize();
        // The counter is moved on before it is used and wraps after 2, so it stays within the
        // three pictures. Starting from 0, the first cards built take the indexes 1, 2, 0, and the
        // sequence carries on when the strip is built again.
        shieldPictureCounter = shieldPictureCounter >= 2 ? 0 : shieldPictureCounter + 1;
        engine::Sprite* picture = dressCard(back, kPictures[shieldPictureCounter], picScale,
                                            Vec2(bs.width / 2, bs.height / 2), row->getName());
        grey(picture, running);
        addPrice(back, convertDigital(static_cast<int>(row->Diamonds)), kResourceGem,
                 home && home->getGem() < static_cast<int>(row->Diamonds), running);
        place(card, total);
    }
}

// ---- availability ----

bool ShopLayer::canBuyBuilding(int type) const {
    // Tests the hall level and the quota, but not the cost; addBuildingCards shows a missing
    // resource by the red price. The level 1 row supplies both the required hall level and the
    // shop group in which the exhibit is looked up.
    Village* home = homeVillage();
    const BuildingEntry* row = findBuilding(static_cast<uint8_t>(type), 1);
    if (!home || !row) return false;
    if (home->getTownHallLevel() < row->TownHallLevel) return false;
    const BuildingExhibit* e = Village::findBuildingExhibit(
        static_cast<uint8_t>(type), home->getBuildingExhibit(shopGroupOf(static_cast<uint8_t>(type), *row)));
    // A building without an exhibit entry has no quota to exceed and counts as available.
    return !e || e->count < e->quota;
}

// Reports how many are built and how many are allowed. Both stay 0 when the hall level is too low,
// and a grey card then takes the branch that names the required hall level.
void ShopLayer::getBuildingAvailable(int type, int& built, int& maximum) const {
    built = maximum = 0;
    Village* home = homeVillage();
    const BuildingEntry* row = findBuilding(static_cast<uint8_t>(type), 1);
    if (!home || !row || home->getTownHallLevel() < row->TownHallLevel) return;
    const BuildingExhibit* e = Village::findBuildingExhibit(
        static_cast<uint8_t>(type), home->getBuildingExhibit(shopGroupOf(static_cast<uint8_t>(type), *row)));
    if (!e) return;
    built = static_cast<int>(e->count);
    maximum = static_cast<int>(e->quota);
}

// Compares only the gems with the price; an unknown tag or a missing village gives false. Whether
// the store is full is decided separately in addTreasurePacks.
bool ShopLayer::canBuyTreasure(int tag) const {
    Village* home = homeVillage();
    const TreasureExhibit* e = home ? home->findTreasureExhibit(static_cast<uint32_t>(tag)) : nullptr;
    return e && home->getGem() >= static_cast<int>(e->price);
}

// A shield can be bought only after the last one has run out; without a home village the answer is
// yes.
bool ShopLayer::canBuyShield() const {
    Village* home = homeVillage();
    return !home || home->getShieldTime() == 0;
}

bool ShopLayer::canBuyKoTaMir() const {
    Village* home = homeVillage();
    return home && home->getTownHallLevel() > 6;
}

// Hall level that the first level of the building needs, or 1 when the table has no such building.
int ShopLayer::getNeedHallLevel(int type) const {
    const BuildingEntry* row = findBuilding(static_cast<uint8_t>(type), 1);
    return row ? row->TownHallLevel : 1;
}

std::string ShopLayer::getLocalName(const BuildingEntry& row) { return row.getName(); }

// Returns the text and stores nothing. It shows at most two units, starting with the largest that
// is set: 1 day, 2 hours and 30 minutes drops the minutes, and 1 day with 30 minutes shows only
// the day. When all three are zero the text is that of NONE.
std::string ShopLayer::setBuildTime(const BuildingEntry& row) {
    const int d = row.BuildTimeD, h = row.BuildTimeH, m = row.BuildTimeM;
    if (d && h) return formatText(uiLabelFind("DAY_TIME"), d, h);
    if (d) return formatText(uiLabelFind("DAY"), d);
    if (h && m) return formatText(uiLabelFind("HOUR_TIME"), h, m);
    if (h) return formatText(uiLabelFind("HOUR"), h);
    if (m) return formatText(uiLabelFind("MINUTE"), m);
    return uiLabelFind("NONE");
}

// ---- flip and arrows ----

void ShopLayer::onTurnItemSelect(engine::RefCounted* sender, engine::ui::ControlEvent) {
    // Finds the card from the button that was tapped: the button's parent is the background, and
    // the background's parent is the card. Any other nesting ends in a failed cast and nothing
    // happens.
    auto* node = dynamic_cast<engine::Node*>(sender);
    engine::Node* back = node ? node->parent() : nullptr;
    if (auto* card = back ? dynamic_cast<MenuShopItemSprite*>(back->parent()) : nullptr) flip(card);
}

// A quarter turn away, the other face, a quarter turn back.
void ShopLayer::flip(MenuShopItemSprite* card) {
    if (!card) return;
    // The faces are exchanged while the horizontal scale is 0 and neither can be seen; the whole
    // turn takes 0.3 seconds.
    card->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.15f, 0, 1),
                                  engine::CallFunc::create([this, card] { changeTurnItemContent(card); }),
                                  engine::ScaleTo::create(0.15f, 1, 1)}));
}

// Switches between the two faces. The item mark records which one is up: 0 for the front, 1 for
// the description.
void ShopLayer::changeTurnItemContent(MenuShopItemSprite* card) {
    engine::Node* back = card ? card->normalImage() : nullptr;
    if (!back) return;
    engine::Node* front = back->childByTag(kFrontTag);
    engine::Node* info = back->childByTag(kInfoTag);
    if (card->getItemMark() == 0) {
        if (front) front->setVisible(false);
        if (info) info->setVisible(false);
        card->setItemMark(1);
        // Removes a description that may still be there, so that no more than one child carries
        // this tag.
        back->removeChildByTag(kDescriptionTag, true);
        const Size bs = back->contentSize();
        // Here the tag is read as a building number. That holds because only addBuildingCards
        // gives its cards an info button.
        const BuildingEntry* row = findBuilding(static_cast<uint8_t>(card->tag()), 1);
        StrokeLabel* description =
            StrokeLabel::create(row ? row->Description.c_str() : "", kFont, 20,
                                Size(0.9f * bs.width, 0.8f * bs.height), engine::TextHAlignment::Left);
        if (description) {
            description->setAnchorPoint(Vec2(0, 1));
            description->setPosition(Vec2(20, bs.height - 20));
            back->addChild(description, 4, kDescriptionTag);
        }
    } else {
        back->removeChildByTag(kDescriptionTag, true);
        if (front) front->setVisible(true);
        if (info) info->setVisible(true);
        card->setItemMark(0);
    }
}

// The shop has a single arrow, created on first use and moved from card to card. The member holds
// a reference, so the arrow survives being taken off its old card.
void ShopLayer::showTutorialArrow(MenuShopItemSprite* card) {
    if (!arrow_) arrow_ = engine::Sprite::createWithFrameName("arrows.png");
    if (!arrow_ || !card) return;
    // It must leave its previous parent before it is added to another card.
    arrow_->removeFromParentAndCleanup(true);
    engine::Node* back = card->normalImage();
    const Size bs = back->contentSize();
    const Vec2 at(0.55f * bs.width, 0.7f * bs.height);
    arrow_->setAnchorPoint(Vec2(0.5f, 0));
    arrow_->setPosition(at);
    arrow_->setRotation(45);
    const float a = arrow_->contentSize().width;
    back->addChild(arrow_.get(), kArrowZ);
    arrow_->runAction(guideArrowBounce(at, Vec2(a, a)));
}

// Hands the guide the node that belongs to a position. A position not in the table is ignored, and
// so is one whose node is not there now, such as a building card while another category is open.
void ShopLayer::showGameGuideWithGuidePositionType(GameGuidePositionType type) {
    for (const GuidePlace& p : kGuidePlaces) {
        if (p.type != type) continue;
        engine::Node* node = nullptr;
        if (p.category)
            node = menu_ ? menu_->childByTag(p.tag) : nullptr;
        else
            node = card(p.tag);
        if (!node) return;
        if (const auto& f = barServices().addQuestGuide) f(type, node);
        return;
    }
}

// Lets the window be opened by name, directly on the treasure strip. Unlike openOnHomeHud it keeps
// the category page hidden behind the strip, so outside the guide the back button leads to it. No
// delegate is set here and the shop is not attached to a parent.
REGISTER_CODE_WINDOW(ShopLayer, "ShopLayer", [] {
    ShopLayer* shop = ShopLayer::create();
    if (shop) shop->onMenuSelectWithType(ShopLayer::kTreasure);
    return shop;
});

}  // namespace Game
