/*
 * Builds the panel once, in init, from the battle rules and the opponent village, and afterwards
 * changes it through the two loot events. The constructor registers the panel with the village, so
 * that the events reach it. The loot read in init stays in the shown amounts: it caps the later
 * targets, and a 0 there turns the events of that resource off.
 */
#include "UI/Battle/OpponentResourceLayer.h"

#include <algorithm>
#include <string>

#include "Base/TextConvert.h"
#include "DataManager/Localization.h"
#include "Misc/Singleton.h"
#include "UI/Battle/BattleHudServices.h"
#include "UI/FrameSprite.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Village/VillageManager.h"
#include "Widgets/ShakeNode.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/UiResolutionSetup.h"
#include "Widgets/WindowRegistry.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace Game {

using engine::Vec2;

namespace {

constexpr const char* kFont = "main.ttf";
constexpr const char* kNumbers = "Numbers.fnt";

engine::TextLabel* outlined(const std::string& text, float size) {
    engine::TextLabel* l = engine::TextLabel::create(text, kFont, size);
    if (!l) l = engine::TextLabel::create("", kFont, size);
    Base::addStroke(l, engine::Color3B::BLACK);
    return l;
}

// Null when the label cannot be made; the row then goes without its number.
engine::BitmapLabel* numbers(const std::string& text) {
    engine::BitmapLabel* l = engine::BitmapLabel::create(text, kNumbers);
    if (!l) engine::log("OpponentResourceLayer: no bitmap font %s", kNumbers);
    return l;
}

}  // namespace

OpponentResourceLayer::OpponentResourceLayer(Village* opponent) : village_(opponent) {
    // A null village is allowed, and nothing is observed then. When the village's observer list
    // goes first, village_ is cleared so that it does not point at a village that is gone.
    if (village_) {
        registration_ = village_->subscribeVillageObserver(this);
        registration_.onListGone([this] { village_ = nullptr; });
    }
}

OpponentResourceLayer* OpponentResourceLayer::create() {
    // The opponent is the one of this moment; for another opponent PVPUILayer removes the panel
    // and makes a new one.
    return create(Misc::Singleton<VillageManager>::Instance()->getOpponentVillage());
}

OpponentResourceLayer* OpponentResourceLayer::create(Village* opponent) {
    auto* layer = new OpponentResourceLayer(opponent);
    // The layer is handed to the engine's memory management after init has succeeded, so a failed
    // one is deleted by hand.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return engine::manage(layer);
}

bool OpponentResourceLayer::init() {
    if (!engine::Layer::init()) return false;
    windowSize_ = engine::Director::instance().winSize();
    const VillageBattle& rules = hudBattleRules();
    shownGold_ = targetGold_ = rules.getDefenserAvailableLootGold();
    shownElixir_ = targetElixir_ = rules.getDefenserAvailableLootElixir();
    goldLock_ = elixirLock_ = false;
    addOpponentInfoUI();
    return true;
}

void OpponentResourceLayer::addOpponentInfoUI() {
    const engine::Size visible = engine::Director::instance().visibleSize();
    const bool phone = isPhoneScreen();
    const float textX = phone ? 65 : 70;
    // 25 on a phone and 30 elsewhere, so the numbers, placed at 40 + numberGap, start at x 65 or
    // 70 like the hints at textX.
    const float numberGap = (phone ? 5 : 10) + 20;
    const VillageBattle& rules = hudBattleRules();

    genderIcon_ = frameSprite(village_ && village_->getGender() == 1 ? "boyIcon.png" : "girlIcon.png");
    genderIcon_->setScale(0.8f);
    genderIcon_->setPosition(Vec2(40, visible.height - 30));
    addChild(genderIcon_, 1);
    const Vec2 icon = genderIcon_->position();
    const engine::Size iconSize = genderIcon_->contentSize();

    nameLabel_ = outlined(village_ ? village_->getName() : "", 20);
    nameLabel_->setAnchorPoint(Vec2(0, 0.5f));
    nameLabel_->setPosition(Vec2(icon.x + iconSize.width / 2, icon.y));
    addChild(nameLabel_);

    lootHint_ = outlined(uiLabelFind("HINT_AVAILABLE_LOOT"), 13);
    lootHint_->setAnchorPoint(Vec2(0, 0.5f));
    lootHint_->setPosition(Vec2(textX, icon.y - iconSize.height + lootHint_->contentSize().height / 3));
    addChild(lootHint_, 1);

    // One row: the icon in its shake holder and the number beside it.
    auto row = [&](const char* frame, float y, int z, Base::ShakeScale*& holder, engine::Sprite*& iconOut,
                   engine::BitmapLabel*& label, uint32_t value) {
        // The icon sits inside the holder and the number beside it on the panel, so a shake moves
        // the icon and leaves the number still.
        holder = Base::ShakeScale::create();
        iconOut = frameSprite(frame);
        iconOut->setScale(0.7f);
        if (holder) {
            holder->setPosition(Vec2(40, y));
            holder->addChild(iconOut);
            addChild(holder, z);
        }
        label = numbers(convertDigital(static_cast<int>(value)));
        if (label) {
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(Vec2(40 + numberGap, y - 5));
            addChild(label, z + 1);
        }
    };
    // The rows hang from the gender icon: on a screen 640 high its y is 610, and an icon 60 high
    // puts gold at 530, elixir at 480, victory at 430 and defeat at 380.
    const float goldY = icon.y - iconSize.height - 20;
    row("icon_gold.png", goldY, 3, goldHolder_, goldIcon_, goldLabel_, shownGold_);
    const float elixirY = goldY - 50;
    row("icon_elixir.png", elixirY, 5, elixirHolder_, elixirIcon_, elixirLabel_, shownElixir_);

    // The trophies: won on victory, lost on defeat.
    auto cup = [&](float y, int z, float anchorY, int points, engine::BitmapLabel*& label) {
        engine::Sprite* s = frameSprite("icon_cup.png");
        s->setScale(0.7f);
        s->setPosition(Vec2(40, y));
        addChild(s, z);
        label = numbers(std::to_string(points));
        if (label) {
            // A larger anchorY lowers the number: against 0.5, the 0.6 of the victory row moves a
            // number 30 high down by 3, and the 0.8 of the defeat row by 9.
            label->setAnchorPoint(Vec2(0, anchorY));
            label->setPosition(Vec2(40 + numberGap, y));
            addChild(label, z + 1);
        }
    };
    const float winY = elixirY - 50;
    cup(winY, 7, 0.6f, rules.getAttackerConquerPoint(), winLabel_);
    defeatHint_ = outlined(uiLabelFind("DEFEAT"), 13);
    defeatHint_->setAnchorPoint(Vec2(0, 0.5f));
    defeatHint_->setPosition(Vec2(textX, winY - 40 + defeatHint_->contentSize().height));
    addChild(defeatHint_, 1);
    cup(winY - 50, 9, 0.8f, rules.getAttackerDefeatPoint(), loseLabel_);
}

void OpponentResourceLayer::onBattleChangeAvailableLootGold(int gold, int previous) {
    // Loot is expected to fall: a rise, a negative amount or a battle that began with no gold is
    // ignored. An equal amount passes, without a shake.
    if (gold < 0 || previous < 0 || gold > previous || shownGold_ == 0) return;
    if (gold != previous) goldShake();
    engine::log("new Gold = %d", gold);
    setIsGoldLock(true);
    // With 1000 shown, a fall to 900 gives 900. The cast relies on the test above, as a negative
    // number would become a huge unsigned one.
    targetGold_ = std::min(shownGold_, static_cast<uint32_t>(gold));
    if (goldLabel_) goldLabel_->setString(std::to_string(targetGold_));
}

void OpponentResourceLayer::onBattleChangeAvailableLootElixir(int elixir, int previous) {
    // The starting elixir is tested on its own, so a village with gold alone ignores elixir events
    // and still takes gold ones.
    if (elixir < 0 || previous < 0 || elixir > previous || shownElixir_ == 0) return;
    if (elixir != previous) elixirShake();
    engine::log("new Elixir = %d", elixir);
    setIsElixirLock(true);
    targetElixir_ = std::min(shownElixir_, static_cast<uint32_t>(elixir));
    if (elixirLabel_) elixirLabel_->setString(std::to_string(elixir));
}

void OpponentResourceLayer::goldShake() {
    if (goldHolder_) goldHolder_->safeStartShake();
}

void OpponentResourceLayer::elixirShake() {
    if (elixirHolder_) elixirHolder_->safeStartShake();
}

REGISTER_CODE_WINDOW(OpponentResourceLayer, "OpponentResourceLayer",
                     [] { return OpponentResourceLayer::create(); });

}  // namespace Game
