/*
 * Builds the cards of troops, clan and heroes from the home village and turns a tap on one into
 * the battle's current choice. addBoard lays everything out once during init. Each card's tag says
 * what it stands for: onTroopSelect decodes it to call the matching function of
 * battleHudServices(), and the update methods use it to find the card to change or grey out.
 * changeNextHero reads deployed flags and troop counts from the village, so these must be current
 * before it runs.
 */
#include "UI/Battle/TroopBoardLayer.h"

#include <algorithm>
#include <cstdio>

#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "Misc/Singleton.h"
#include "UI/Battle/BattleHudServices.h"
#include "UI/Battle/ShopMenu.h"
#include "UI/Clan/ClanLogo.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Hero/Hero.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WindowRegistry.h"
#include "engine/director.h"
#include "engine/fx/draw_context.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/menu.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/scroll_view.h"

namespace Game {

using engine::Size;
using engine::Vec2;
using engine::ui::MenuItemSprite;

namespace {

constexpr const char* kFont = "main.ttf";
const engine::Color3B kDimmed{150, 150, 150};
const engine::Color3B kThroneColour{253, 212, 62};

Village* theHome() { return Misc::Singleton<VillageManager>::Instance()->getHomeVillage(); }

engine::TextLabel* outlined(const std::string& text, float size) {
    engine::TextLabel* l = engine::TextLabel::create(text, kFont, size);
    // Retries with empty text when no label comes back, because callers use the result unchecked.
    if (!l) l = engine::TextLabel::create("", kFont, size);
    Base::addStroke(l, engine::Color3B::BLACK);
    return l;
}

std::string format(const char* f, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, f, n);
    return buf;
}

// A hero able to fight: it guards a throne and has its full hit points.
bool canFight(const Hero& hero) { return hero.getIsBattle() && hero.getIsFullHP(); }

}  // namespace

std::string TroopBoardLayer::getClanLogoFile(int symbol) { return getLogoFile(symbol); }

bool TroopBoardLayer::init() {
    if (!TouchLayerOf<engine::Layer>::init()) return false;
    // Both are cleared before addBoard, which may set them; clearing them afterwards would lose
    // the first selection and the guide's tip.
    selected_ = nullptr;
    guideTip_ = nullptr;
    addBoard();
    setTouchMode(engine::ui::TouchMode::OneByOne);
    TouchLayerOf<engine::Layer>::setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// Both images use the same frame; only the normal one is dimmed, so the selected card stands out
// by its full colour. Locked slots pass withCallback false and so do nothing when tapped.
MenuItemSprite* TroopBoardLayer::makeCard(const std::string& frame, bool withCallback) {
    engine::Sprite* normal = engine::Sprite::createWithFrameName(frame);
    engine::Sprite* selected = engine::Sprite::createWithFrameName(frame);
    if (!normal || !selected) {
        engine::log("TroopBoardLayer: no card picture %s", frame.c_str());
        // Blank sprites keep the card in place with its labels even though the picture is missing.
        normal = engine::Sprite::create();
        selected = engine::Sprite::create();
    }
    normal->setTag(kNormalImageTag);
    normal->setColor(kDimmed);
    selected->setTag(kSelectedImageTag);
    engine::ui::MenuCallback cb;
    // The callback holds a plain pointer to this layer, so a card must not be tapped after the
    // layer is gone.
    if (withCallback) cb = [this](engine::RefCounted* card) { onTroopSelect(card); };
    return MenuItemSprite::create(normal, selected, nullptr, cb);
}

// The cards are placed before the scroll strip is made, since the strip takes its size from their
// summed widths and greatest height. Selecting a card here already calls the battle services;
// those not set are skipped, so they need to be in place before the board is created.
void TroopBoardLayer::addBoard() {
    const Size visible = engine::Director::instance().visibleSize();
    Village* home = theHome();

    // 1. the bar and its separator
    const Size barSize(visible.width - 20, visible.height * 0.2f);
    engine::ui::NineSlice* bar =
        engine::ui::NineSlice::createWithFrameName("bar_troop.png", engine::Rect(20, 33, 13, 13));
    if (!bar) bar = engine::ui::NineSlice::createWithSize(barSize);
    bar->setPreferredSize(barSize);
    bar->setPosition(Vec2(visible.width * 0.5f, barSize.height / 2 + 10));
    addChild(bar, 1);
    if (engine::Sprite* line = engine::Sprite::createWithFrameName("troop_board_line.png")) {
        line->setAnchorPoint(Vec2(0, 0.5f));
        line->setPosition(Vec2(barSize.width * 0.65f, barSize.height / 2));
        bar->addChild(line);
    }
    boardRect_ = engine::Rect(0, 0, visible.width, barSize.height);
    otherRect_ = engine::Rect();

    // 2. troop cards, in key order: lower type, then lower level
    troopMenu_ = ShopMenu::create();
    troopMenu_->setTouchPriorityAndSwallowTouch(kMenuPriority, true);
    troopMenu_->setPosition(Vec2(0, 0));
    float running = 0, tallest = 0;
    int z = 20;
    // Puts a card after the ones before it and grows the strip's measures. Two cards 100 wide take
    // running to 110 and then 220, which gives x 75 and 185: a step of the card's width plus 10.
    auto place = [&](MenuItemSprite* card, int tag, int cardZ) {
        const Size s = card->contentSize();
        running += s.width + 10;
        card->setPosition(Vec2(running - s.width * 0.35f, s.height / 2));
        tallest = std::max(tallest, s.height);
        troopMenu_->addChild(card, cardZ, tag);
    };
    MenuItemSprite* first = nullptr;
    if (home) {
        for (const auto& [key, count] : home->troops()) {
            // The key holds the type in the high 16 bits and the level in the low 16: 196610 is
            // type 3, level 2. The same key becomes the card's tag, so it must stay below
            // kHeroTagBase or onTroopSelect would take the troop for a hero.
            const int type = static_cast<int>(key >> 16), level = static_cast<int>(key & 0xFFFF);
            const CharacterEntry* row =
                findCharacter(static_cast<uint32_t>(type), static_cast<uint8_t>(level));
            if (!row) continue;
            MenuItemSprite* card = makeCard(row->IconExportName, true);
            if (!card) continue;
            const Size s = card->contentSize();
            engine::TextLabel* label = outlined(format("X%d", static_cast<int>(count)), 20);
            label->setPosition(Vec2(s.width - label->contentSize().width - 10, s.height - 10));
            card->addChild(label, 3, kCountLabelTag);
            for (int i = 0; i < level; ++i) {
                if (engine::Sprite* star = engine::Sprite::createWithFrameName("star_bs.png")) {
                    star->setPosition(Vec2(10.0f * i + 20, 10));
                    card->addChild(star, 3);
                }
            }
            // z falls from card to card, so where neighbours overlap the earlier one is drawn on
            // top.
            place(card, static_cast<int>(key), z--);
            // Only troop cards count here; the clan card is not picked as the opening selection.
            if (!first) first = card;
        }
        // 3. the clan castle's troops
        if (!home->clanTroops().empty())
            if (MenuItemSprite* card = makeCard(getClanLogoFile(home->getClanSymbol()), true))
                place(card, kClanTag, 0);
    }

    // 4. the scrolling strip
    const float content = running + 50;
    // The cap of 64% ends the strip just before the separator line, which stands at 65% of the
    // bar.
    const float viewWidth = std::min(content, barSize.width * 0.64f);
    const float viewHeight = tallest * 1.3f;
    engine::log("barTroop width:%f, real width:%f", viewWidth, content);
    scroll_ = engine::ui::ScrollView::create(Size(viewWidth, viewHeight), troopMenu_);
    if (scroll_) {
        scroll_->setDirection(engine::ui::ScrollDirection::Horizontal);
        scroll_->setContentSize(Size(content, viewHeight));
        scroll_->setTouchPriority(kScrollPriority);
        scroll_->setPosition(Vec2(15, barSize.height * 0.2f));
        // Cards that all fit need no scrolling; the menu registers for its own touches, so they
        // can still be tapped.
        if (content <= barSize.width * 0.64f) scroll_->setTouchEnabled(false);
        addChild(scroll_, 1);
    }
    if (first) onTroopSelect(first);

    // 5. hero cards
    heroMenu_ = ShopMenu::create();
    heroMenu_->setTouchPriorityAndSwallowTouch(kMenuPriority, true);
    heroMenu_->setPosition(Vec2(20, barSize.height * 0.2f));
    addChild(heroMenu_, 1);
    int heroes = 0;
    float lastWidth = 0;
    z = 20;
    if (home) {
        for (const auto& [type, hero] : home->heroes()) {
            if (!hero || !canFight(*hero)) continue;
            // Clears the flag left from an earlier deployment; changeNextHero skips heroes that
            // still carry it.
            hero->setIsDeployed(false);
            const HeroEntry* row = hero->getEntry();
            if (!row) {
                engine::log("not exist hero:%d,%d", static_cast<int>(type), hero->getLevel());
                continue;
            }
            MenuItemSprite* card = makeCard(row->IconExportName, true);
            if (!card) continue;
            const Size s = card->contentSize();
            engine::TextLabel* label = outlined(format("Lv%d", hero->getLevel()), 20);
            label->setPosition(Vec2(s.width - label->contentSize().width - 10, s.height - 20));
            card->addChild(label, 3, kCountLabelTag);
            // Heroes fill the bar from the right: with a bar 940 wide and cards 80 wide, the first
            // sits at x 870 and the second at 790.
            card->setPosition(Vec2(barSize.width - (s.width / 2 + 30 + heroes * s.width), s.height / 2));
            heroMenu_->addChild(card, z--, heroTag(static_cast<int>(type)));
            lastWidth = s.width;
            ++heroes;
            // A hero becomes the opening selection only when there was no troop card to select.
            if (!selected_) onTroopSelect(card);
        }
    }

    // 6. locked slots up to three: a throne whose hero cannot fight, or a throne not built
    const int thrones = home ? std::clamp(home->getThroneBuildingNumber(), 0, kHeroSlots) : 0;
    // Thrones without a hero card. With two thrones and one hero ready this is 1, so the first
    // locked slot reads THRON_UNBATTLE and the next THRON_UNBUILD.
    const int unbattle = std::max(0, thrones - heroes);
    for (int j = 0; j < kHeroSlots - heroes; ++j) {
        MenuItemSprite* lock = makeCard("lockhero.png", false);
        if (!lock) continue;
        const Size s = lock->contentSize();
        float x;
        // Locked slots go on leftwards from the last hero card with a gap of 10: after a hero at
        // 870 with width 80 they sit at 780 and 700. With no hero card they start from the right
        // edge themselves.
        if (heroes > 0)
            x = barSize.width - (lastWidth / 2 + 30 + (heroes - 1) * lastWidth) -
                (lastWidth + 10 + j * lastWidth);
        else
            x = barSize.width - (s.width / 2 + 20 + j * s.width);
        lock->setPosition(Vec2(x, s.height / 2));
        engine::TextLabel* caption = outlined(uiLabelFind("HERO_THRON_NUM"), 20);
        caption->setColor(kThroneColour);
        caption->setAnchorPoint(Vec2(0.5f, 0));
        caption->setPosition(Vec2(s.width / 2, 5));
        lock->addChild(caption, 3);
        engine::TextLabel* state =
            outlined(uiLabelFind(j < unbattle ? "THRON_UNBATTLE" : "THRON_UNBUILD"), 16);
        state->setAnchorPoint(Vec2(0.5f, 0.5f));
        state->setPosition(Vec2(s.width / 2, s.height / 2));
        lock->addChild(state, 3, kCountLabelTag);
        heroMenu_->addChild(lock, 0);
        locked_.push_back(lock);
    }

    // 7. the guide's tip
    if (GameGuideManager::getInstance()->checkIsInGuideState()) showGuideTipsOnScreen();
}

// Claims touches that start on the board; as the layer swallows what it claims, they don't reach
// listeners of lower precedence behind it. Touches elsewhere are refused and pass on.
bool TroopBoardLayer::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    const Vec2 at = convertToNodeSpace(touch->location());
    return boardRect_.containsPoint(at) || otherRect_.containsPoint(at);
}

void TroopBoardLayer::onTroopSelect(engine::RefCounted* sender) {
    auto* card = dynamic_cast<MenuItemSprite*>(sender);
    if (!card) return;
    // The old card is released before the new one is marked, so tapping the selected card again
    // leaves it selected.
    if (selected_) selected_->unselected();
    card->selected();
    selected_ = card;
    BattleHudServices& s = battleHudServices();
    const int tag = card->tag();
    // The clan tag is tested first and hero tags next, because what remains is split as a packed
    // troop key.
    if (tag == kClanTag) {
        if (s.selectTroop) s.selectTroop(kClanTag, 0);
    } else if (tag >= kHeroTagBase) {
        const int type = tag - kHeroTagBase;
        Village* home = theHome();
        Hero* hero = home ? home->getHero(static_cast<uint16_t>(type)) : nullptr;
        if (!hero) return;
        // A spell choice of -1 is sent before the hero is chosen.
        if (s.selectSpell) s.selectSpell(-1, 0);
        if (s.selectHero) s.selectHero(type, hero->getLevel());
    } else if (s.selectTroop) {
        s.selectTroop(tag >> 16, tag & 0xFFFF);
    }
}

// The card drops back to its normal image first, as that is the image turned grey. selected_ is
// left alone and may go on pointing at this card until another is selected.
void TroopBoardLayer::disableCard(MenuItemSprite* card) {
    card->unselected();
    card->setEnabled(false);
    if (engine::Node* normal = card->normalImage()) engine::fx::greyNode(normal, false);
}

// Shows the new count and retires the card at zero or below. The selection does not move on from
// here, unlike updateHeroNumber. A type and level without a card are ignored.
void TroopBoardLayer::updateUnitNumber(int type, int level, int count) {
    auto* card =
        troopMenu_ ? dynamic_cast<MenuItemSprite*>(troopMenu_->childByTag(troopTag(type, level))) : nullptr;
    if (!card) return;
    auto* label = dynamic_cast<engine::TextLabel*>(card->childByTag(kCountLabelTag));
    if (label) {
        // The outline is taken off and put back around the change so that it is made for the new
        // text.
        Base::removeStroke(label);
        label->setString(format("X%d", count));
        Base::addStroke(label, engine::Color3B::BLACK);
    }
    if (count > 0) return;
    if (label) {
        label->setVisible(false);
        Base::removeStroke(label);
    }
    disableCard(card);
}

void TroopBoardLayer::updateCleanUnitNumber() {
    Village* home = theHome();
    // The clan card stands for all the clan's troops and shows no count, so it stays usable until
    // the last of them is gone.
    if (!home || !home->clanTroops().empty() || !troopMenu_) return;
    if (auto* card = dynamic_cast<MenuItemSprite*>(troopMenu_->childByTag(kClanTag))) disableCard(card);
}

// The hero must be marked as deployed before this call: changeNextHero goes by that flag, not by
// the disabled card, and would otherwise select the same hero again.
void TroopBoardLayer::updateHeroNumber(int heroType) {
    if (auto* card =
            heroMenu_ ? dynamic_cast<MenuItemSprite*>(heroMenu_->childByTag(heroTag(heroType))) : nullptr)
        disableCard(card);
    changeNextHero();
}

// Selects the first hero able to fight and not yet deployed, or else the first troop with a count
// left, in the village's order. Entries without a card are passed over. When nothing qualifies,
// the selection stays as it was; the clan card is not considered.
void TroopBoardLayer::changeNextHero() {
    if (auto& reset = battleHudServices().resetRepeatTime) reset();
    Village* home = theHome();
    if (!home) return;
    for (const auto& [type, hero] : home->heroes()) {
        if (!hero || !canFight(*hero) || hero->getIsDeployed()) continue;
        if (engine::Node* card = heroMenu_->childByTag(heroTag(static_cast<int>(type)))) {
            onTroopSelect(card);
            return;
        }
    }
    for (const auto& [key, count] : home->troops()) {
        if (count == 0) continue;
        if (engine::Node* card = troopMenu_->childByTag(static_cast<int>(key))) {
            onTroopSelect(card);
            return;
        }
    }
}

// Needs boardRect_, which addBoard sets before calling this, to place the tip above the board. A
// second call while the tip is up does nothing.
void TroopBoardLayer::showGuideTipsOnScreen() {
    if (guideTip_) return;
    const Size visible = engine::Director::instance().visibleSize();
    guideTip_ = outlined(uiLabelFind("GUIDE_CONTENT_ATTACKTIPS"), 30);
    guideTip_->setHorizontalAlignment(engine::TextHAlignment::Center);
    guideTip_->setVerticalAlignment(engine::TextVAlignment::Center);
    guideTip_->setAnchorPoint(Vec2(0.5f, 0.5f));
    guideTip_->setPosition(Vec2(visible.width / 2, boardRect_.size.height + guideTip_->contentSize().height));
    addChild(guideTip_, 2);
}

void TroopBoardLayer::hideGuideTipsOnScreen() {
    if (!guideTip_) return;
    guideTip_->removeFromParent();
    // Clearing the pointer makes a repeated hide harmless and lets a later show build a new tip.
    guideTip_ = nullptr;
}

REGISTER_CODE_WINDOW(TroopBoardLayer, "TroopBoardLayer", [] { return TroopBoardLayer::create(); });

}  // namespace Game
