/*
 * Runs the laboratory window, which lists the village's troops for research and shows up to two
 * running researches with count-down and gem price. Opening it copies the village's levels, builds
 * the list and the hidden board, fills the board from the laboratory's running items, sets the
 * labels and then subscribes to the village. Research events add, refresh or remove a slot on the
 * board. Presses in the list start a research directly or through a gem dialog, and both ways end
 * in a recount, a new title and a rebuilt list. The count of running items, the unlock flag and
 * the two slot pointers are the shared state that ties these paths together.
 */
#include "UI/Training/UILaboratoryFuncLayer.h"

#include <algorithm>

#include "DataManager/CharacterTable.h"
#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/FrameSprite.h"
#include "Village/Building/Building.h"
#include "Village/ResearchRules.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/StrokeLabel.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/fx/draw_context.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

constexpr uint8_t kKindTroop = 0;
constexpr uint8_t kKindSpell = 1;
// Resource ids handed to judgeResource and spendResource.
constexpr uint8_t kGems = 102;
constexpr uint8_t kElixir = 101;
// Both ends belong to the range. Types outside it are dropped when the levels are copied, so they
// get no list item and no slot at opening.
constexpr uint8_t kFirstTroop = 1, kLastTroop = 9;
constexpr uint8_t kFirstSpell = 1, kLastSpell = 3;
constexpr size_t kTitleBuffer = 64;
constexpr size_t kCountDownBuffer = 32;
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kUnlockColour{49, 68, 42};
constexpr const char* kFont = "main.ttf";

engine::TextLabel* text(const std::string& s, float size, bool outline = false) {
    engine::TextLabel* l = engine::TextLabel::create(s, kFont, size);
    if (outline) Base::addStroke(l, engine::Color3B::BLACK);
    return l;
}

// The buffer starts zeroed, so the result is an empty string if nothing is written to it.
std::string countDownText(uint32_t seconds) {
    char buffer[kCountDownBuffer] = {};
    setCDTimeStr(static_cast<int>(seconds), buffer, sizeof buffer);
    return buffer;
}

// The price follows from the seconds left, so it has to be worked out again on each count-down
// event.
std::string gemText(uint32_t seconds) {
    return formatText("%d", static_cast<int>(Village::convertTimeToGem(seconds)));
}

// The button takes the background's original size as its own, so back must not be null;
// makeGemButton sees to that with its fallback.
engine::ui::Button* buttonOn(engine::ui::NineSlice* back, int priority) {
    auto* button = engine::ui::Button::create(back);
    button->setAdjustBackgroundImage(false);
    button->setPreferredSize(back->originalSize());
    button->setTouchPriority(priority);
    return button;
}

}  // namespace

// Ties the names used in the layout file to this window's fields and its close handler. A name
// changed on one side only would leave its field unbound, which is why the other methods test
// these fields for null.
const engine::layout::Bindings<UILaboratoryFuncLayer>& UILaboratoryFuncLayer::bindings() {
    using W = UILaboratoryFuncLayer;
    // Built on the first call and shared by later windows; it holds member pointers, not pointers
    // into one window.
    static const auto table = [] {
        engine::layout::Bindings<W> t;
        t.member("labItemScrollLayer", &W::labItemScrollLayer_)
            .member("labTitleLabel", &W::labTitleLabel_)
            .member("labChooseTipsBoard", &W::labChooseTipsBoard_)
            .member("labChooseItemLabel", &W::labChooseItemLabel_)
            .member("labChooseItemTipsLabel", &W::labChooseItemTipsLabel_)
            .member("labCloseButton", static_cast<engine::RefPtr<engine::ui::Button> W::*>(&W::closeButton_))
            .member("labBackGroundBoard",
                    static_cast<engine::RefPtr<engine::Node> W::*>(&W::backgroundSprite_))
            .control("closeLabLayer", &W::closeLabLayer);
        return t;
    }();
    return table;
}

// The order matters. The laboratory and the village data come first because the list and the board
// read them. The board raises count_, so the labels follow it and the title shows the right
// number. The subscription is last, so events meet a finished window.
UILaboratoryFuncLayer* UILaboratoryFuncLayer::initUILaboratoryFuncLayer(Building* laboratory) {
    return openAlone(kLayoutFile, [laboratory](UILaboratoryFuncLayer& w) {
        w.setTouchEnabled(true);
        w.setLaboratory(laboratory);
        w.setStaticLayerData();
        w.setDisplayUpgradeTroopInfoBoard();
        w.setDilsplayUpgradingItemInfoBoard();
        w.setStaticLabels();
        if (w.home_) w.holdVillageRegistration(w.home_->subscribeVillageObserver(&w));
    });
}

// Gives troops and spells separate tags on the one board: troop 3 becomes 3 * kTroopTagFactor,
// spell 3 stays 3. The factor must be above the highest spell type, or the two could meet. An
// unknown kind gives 0.
int UILaboratoryFuncLayer::researchTag(uint32_t item, uint8_t kind) {
    if (kind == kKindTroop) return static_cast<int>(item) * kTroopTagFactor;
    if (kind == kKindSpell) return static_cast<int>(item);
    return 0;
}

// Types 8 to 10 end at level 4, the others at 6.
uint8_t UILaboratoryFuncLayer::topLevel(uint32_t type) { return type >= 8 && type <= 10 ? 4 : 6; }

// Reads the village's current level, not the copy made at opening, so a rebuilt list shows a
// finished research. Without a village or an entry for the type the level is 0.
uint8_t UILaboratoryFuncLayer::villageLevel(uint32_t type) const {
    if (!home_) return 0;
    const auto& levels = home_->troopLevels();
    auto it = levels.find(static_cast<uint8_t>(type));
    return it == levels.end() ? 0 : it->second;
}

// ---- the pattern ----

void UILaboratoryFuncLayer::onLoaded(engine::Node* node, engine::layout::NodeLoader*) {
    // Acts only when the window itself has loaded, and needs the background to be bound by then.
    if (node != this || !backgroundSprite_) return;
    // The panel keeps its size: unlike the pattern's, the laboratory's background is not scaled.
    auto* nine = engine::ui::NineSlice::createWithFrameName(kPanelFrame, engine::Rect(25, 80, 25, 55));
    if (!nine) return;
    const engine::Size s = backgroundSprite_->contentSize();
    nine->setPreferredSize(s);
    nine->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    // The negative order draws the panel behind the background's other children.
    backgroundSprite_->addChild(nine, -1);
}

// The box is computed as if the panel sat in the middle of the visible area. With 960 x 640
// visible and a scaled panel of 800 x 500, it starts at (80, 70). If the layout moved the panel,
// this box would not follow.
engine::Rect UILaboratoryFuncLayer::panelTouchBox() const {
    if (!backgroundSprite_) return engine::Rect();
    const engine::Size s = backgroundSprite_->contentSize();
    const float w = s.width * backgroundSprite_->scaleX(), h = s.height * backgroundSprite_->scaleY();
    const engine::Size v = engine::Director::instance().visibleSize();
    return engine::Rect((v.width - w) / 2, (v.height - h) / 2, w, h);
}

// A touch that ends outside the panel closes the window, unless a gem dialog is up, whose touches
// must not close what lies below. The visible origin is taken off first because panelTouchBox
// counts from the corner of the visible area.
void UILaboratoryFuncLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (Village::getGemDialogShowed()) return;
    const engine::Vec2 p = touch->location() - engine::Director::instance().visibleOrigin();
    if (panelTouchBox().containsPoint(p)) return;
    closeLabLayer(nullptr, engine::ui::ControlEvent::TouchUpInside);
}

// Both arguments are ignored, so onTouchEnded can call this with no sender.
void UILaboratoryFuncLayer::closeLabLayer(engine::RefCounted*, engine::ui::ControlEvent) {
    if (Village::getGemDialogShowed()) return;
    playClick();
    // Leaving the parent may drop the last reference to the window, so this one keeps it alive
    // until the method returns.
    const engine::RefPtr<UILaboratoryFuncLayer> keep(this);
    count_ = 0;
    firstEvent_ = false;
    // The registration is given up before the nodes go, so that no village event works on a board
    // being taken down.
    holdVillageRegistration({});
    if (board_) board_->removeAllChildrenWithCleanup(true);
    if (backgroundSprite_) backgroundSprite_->removeAllChildrenWithCleanup(true);
    // These are plain pointers to nodes just removed. Clearing them makes the null checks in the
    // event methods turn a late call away.
    board_ = nullptr;
    slot1_ = slot2_ = nullptr;
    list_ = nullptr;
    listButtons_.clear();
    lockSprite_ = nullptr;
    unlockButton_ = nullptr;
    unlockText_ = nullptr;
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
}

// ---- fill-ins ----

void UILaboratoryFuncLayer::setStaticLayerData() {
    // Fills home_ and the level copies that decide which troops are listed. Without a home village
    // the maps stay empty and unlocked_ is left as it was.
    home_ = homeVillage;
    troopLevels_.clear();
    spellLevels_.clear();
    if (!home_) return;
    std::map<uint32_t, uint32_t> troops, spells;
    home_->getAllTroopArray(troops);
    home_->getAllSpellArray(spells);
    for (const auto& [type, level] : troops)
        if (type >= kFirstTroop && type <= kLastTroop)
            troopLevels_[static_cast<uint8_t>(type)] = static_cast<uint8_t>(level);
    for (const auto& [type, level] : spells)
        if (type >= kFirstSpell && type <= kLastSpell)
            spellLevels_[static_cast<uint8_t>(type)] = static_cast<uint8_t>(level);
    unlocked_ = home_->getUnlockLaboratory();
}

void UILaboratoryFuncLayer::setStaticLabels() {
    if (labTitleLabel_) {
        labTitleLabel_->setFontName(kFont);
        labTitleLabel_->setFontSize(30);
    }
    if (labChooseItemLabel_) {
        labChooseItemLabel_->setFontSize(25);
        setText(labChooseItemLabel_.get(), uiLabelFind("LAB_CHOOSEITEM_TITLE"), true);
    }
    if (labChooseItemTipsLabel_) {
        labChooseItemTipsLabel_->setFontSize(20);
        setText(labChooseItemTipsLabel_.get(), uiLabelFind("LAB_CHOOSEITEM_TIPS"));
    }
    // Reads count_, so the running items must have been counted before the labels are set.
    applyTitleRule();
}

// Below one running item the plain title is shown, otherwise the one with the count, cut to the
// title buffer. Call it after each change of count_.
void UILaboratoryFuncLayer::applyTitleRule() {
    if (!labTitleLabel_) return;
    setText(labTitleLabel_.get(),
            count_ < 1 ? std::string(uiLabelFind("LAB_TITLE"))
                       : formatLabelCut(kTitleBuffer, "LAB_TITLE_INFO", count_),
            true);
}

// Takes the count from the laboratory, not from the slots shown, so one troop and one spell give
// 2. More than two of one kind is logged but still added in.
void UILaboratoryFuncLayer::setLabUpgradeItemNumber() {
    if (!laboratory_) {
        count_ = 0;
        return;
    }
    const unsigned troops = laboratory_->getTroopResearchNumber();
    const unsigned spells = laboratory_->getSpellResearchNumber();
    if (troops > 2) engine::log("error labUpgradeNumber in laboratory");
    if (spells > 2) engine::log("error labUpgradeNumber in laboratory");
    count_ = static_cast<int>(troops + spells);
}

std::string UILaboratoryFuncLayer::needUpgradeLaboratory(int level) {
    return formatLabel("LAB_UPGRADELAB_TIPS", level);
}

std::string UILaboratoryFuncLayer::needUpgradeBarrack(int level) {
    return formatLabel("LAB_UPGRADEBARRACK_TIPS", level);
}

// Builds the container once; later updates only replace its children. The list must exist before
// the last call, which returns at once without it.
void UILaboratoryFuncLayer::setDisplayUpgradeTroopInfoBoard() {
    list_ = engine::Layer::create();
    list_->setContentSize(engine::Size(kListWidth, kListHeight));
    list_->setPosition(engine::Vec2(0, 0));
    if (labItemScrollLayer_) {
        labItemScrollLayer_->setViewSize(engine::Size(kListViewWidth, kListHeight));
        labItemScrollLayer_->setTouchEnabled(false);  // the nine items fit: the list does not scroll
        labItemScrollLayer_->setDirection(engine::ui::ScrollDirection::Horizontal);
        labItemScrollLayer_->setContainer(list_);
    }
    onUpdateSrollLayerSelected();
}

engine::Node* UILaboratoryFuncLayer::listItem(int tag) const {
    return list_ ? list_->childByTag(tag) : nullptr;
}

// An item that cannot be researched is a bare panel with the icon as its child. One that can is a
// button whose background is that panel, so the second branch steps into the background and tries
// again. A null item is ignored, which lets callers pass the result of listItem unchecked.
void UILaboratoryFuncLayer::blink(engine::Node* item) {
    using namespace engine;
    if (!item) return;
    if (Node* icon = item->childByTag(kIconTag)) {
        icon->runAction(RepeatForever::create(
            Sequence::create({FadeOut::create(kBlinkSeconds), FadeIn::create(kBlinkSeconds)})));
    } else if (auto* button = dynamic_cast<ui::Button*>(item)) {
        if (ui::NineSlice* back = button->backgroundForState(ui::ControlState::Normal)) blink(back);
    }
}

// Rebuilds the whole list from current levels, resources and running researches. It runs at
// opening and after a start, a completion or an unlock. Only troops are listed; spells have no
// item here.
void UILaboratoryFuncLayer::onUpdateSrollLayerSelected() {
    if (!list_) return;
    list_->removeAllChildrenWithCleanup(true);
    // The buttons were children of the list, so their pointers must go together with them.
    listButtons_.clear();
    if (!home_) return;
    // The highest barrack stands for all of them when a troop's requirement is checked.
    Building* barrack = home_->getMaxLevelBarrack();
    int i = 0;
    for (const auto& [t, mapped] : troopLevels_) {
        // Counted before the row is looked up, so a skipped troop leaves its place empty and the
        // others do not move.
        const int index = i++;
        const uint8_t level = villageLevel(t);
        const bool top = level >= topLevel(t);
        // The row describes the level to be researched, or the current one at the top. Troop 8 at
        // level 3 uses row 4, and at level 4 it uses row 4 again, since there is no row to go on
        // to.
        const CharacterEntry* row = findCharacter(t, top ? level : static_cast<uint8_t>(level + 1));
        auto* panel = row ? engine::ui::NineSlice::createWithFrameName(level == 0 ? "lab_iconback_no.png"
                                                                                  : "icon_train_info.png")
                          : nullptr;
        if (!panel) {
            engine::log("laboratory: no list item for troop %d (row or panel missing)", t);
            continue;
        }
        const engine::Size fs = panel->originalSize();
        const engine::Size is(std::floor(fs.width), std::floor(fs.height));
        panel->setPreferredSize(is);
        panel->setAnchorPoint(engine::Vec2(0, 0.5f));

        engine::Sprite* icon = frameSprite(row->IconExportName);
        icon->setScale(0.9f);
        icon->setTag(kIconTag);
        icon->setPosition(engine::Vec2(0.5f * is.width, 0.5f * is.height));
        engine::Sprite* costBack = frameSprite("icon_resource_back.png");
        const float cy = costBack->contentSize().height / 2 + 5;
        costBack->setPosition(engine::Vec2(0.5f * is.width, cy));
        engine::TextLabel* cost = text(formatText("%d", static_cast<int>(row->UpgradeCost)), 15, true);
        cost->setTag(kCostTag);
        cost->setPosition(engine::Vec2(0.35f * is.width, cy));
        engine::Sprite* elixir = frameSprite("icon_elixir.png");
        elixir->setScale(0.4f);
        elixir->setPosition(engine::Vec2(is.width - elixir->contentSize().width / 2, cy));
        for (engine::Node* n : {static_cast<engine::Node*>(icon), static_cast<engine::Node*>(costBack),
                                static_cast<engine::Node*>(cost), static_cast<engine::Node*>(elixir)})
            panel->addChild(n, 1);
        // One star per level, side by side from the left. A troop at level 0 still gets one.
        for (int k = 1; k <= std::max<int>(level, 1); ++k) {
            engine::Sprite* star = engine::Sprite::createWithFrameName("star_bs.png");
            if (!star) break;
            star->setPosition(
                engine::Vec2(star->contentSize().width * static_cast<float>(k), 0.9f * is.height));
            panel->addChild(star);
        }
        // Items fill column by column, upper row first: index 0 and 1 share the first column, and
        // index 8 stands in the upper row of the fifth.
        const engine::Vec2 place((is.width + 5) * static_cast<float>(index / 2),
                                 index % 2 == 0 ? kUpperRowY : kLowerRowY);
        // The same value researchTag gives for a troop, so an event can find the item through
        // listItem.
        const int tag = static_cast<int>(t) * kTroopTagFactor;

        // The first reason that applies wins: barrack, then laboratory, then top level. If the
        // best barrack is level 3 and the row asks for 5, the tip names 5, even when the
        // laboratory is too low as well. An empty tip means the item can be pressed.
        std::string tip;
        if (!barrack || barrack->getLevel() < row->BarrackLevel)
            tip = needUpgradeBarrack(row->BarrackLevel);
        else if (laboratory_ && laboratory_->getLevel() < row->LaboratoryLevel)
            tip = needUpgradeLaboratory(row->LaboratoryLevel);
        else if (top)
            tip = uiLabelFind("LAB_TOPLEVEL_TIPS");
        const bool researching = laboratory_ && laboratory_->checkContainResearchItem(t, 0);
        if (!tip.empty()) {
            for (engine::Node* n : {static_cast<engine::Node*>(costBack), static_cast<engine::Node*>(cost),
                                    static_cast<engine::Node*>(elixir)})
                n->setVisible(false);
            engine::TextLabel* label = text(tip, 15, true);
            label->setPosition(engine::Vec2(0.5f * is.width, 0.2f * is.width));
            panel->addChild(label, 1);
            // The tip was added before this loop, so it turns grey with the rest. The cost label
            // is left out; it is hidden by now.
            for (engine::Node* n : panel->children())
                if (n->tag() != kCostTag) engine::fx::greyNode(n, true);
            panel->setPosition(place);
            panel->setTag(tag);
            list_->addChild(panel);
            if (researching) blink(panel);
            continue;
        }
        auto* button = engine::ui::Button::create(panel);
        button->setAdjustBackgroundImage(false);
        button->setPreferredSize(is);
        button->setAnchorPoint(engine::Vec2(0, 0.5f));
        // Both press handlers work out the troop type from this tag.
        button->setTag(tag);
        button->setTouchPriority(kControlPriority);
        button->setPosition(place);
        // With enough of the resource a press starts the research; otherwise the cost turns red
        // and a press offers gems for the shortfall. The choice is made when the list is built, so
        // it holds until the next rebuild.
        if (home_->judgeResource(row->UpgradeResource, row->UpgradeCost, false)) {
            button->addTarget(
                this,
                [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onUpgradeItemSelected(s, e); },
                engine::ui::ControlEvent::TouchUpInside);
        } else {
            cost->setColor(kRed);
            button->addTarget(
                this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onShowCostGemLabel(s, e); },
                engine::ui::ControlEvent::TouchUpInside);
        }
        list_->addChild(button);
        listButtons_.push_back(button);
        if (researching) blink(panel);
    }
}

engine::ui::Button* UILaboratoryFuncLayer::makeGemButton(const std::string& price, float bw, float bh) {
    auto* back = engine::ui::NineSlice::createWithFrameName("button_train_gem.png");
    // A plain 64 x 44 piece stands in for a missing frame, so callers get a button in either case.
    if (!back) back = engine::ui::NineSlice::createWithSize(engine::Size(64, 44));
    engine::ui::Button* button = buttonOn(back, kControlPriority);
    engine::TextLabel* label = text(price, 20, true);
    // onResearchCountdown finds the price by this tag.
    label->setTag(kPriceTag);
    const engine::Size s = button->contentSize();
    label->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    button->addChild(label, 1);
    button->setPosition(engine::Vec2(bw, bh));
    return button;
}

// Builds the two-slot board over the background and fills it with what the laboratory is already
// researching. It must run after setStaticLayerData, because unlocked_ decides whether the second
// slot is covered by a lock.
void UILaboratoryFuncLayer::setDilsplayUpgradingItemInfoBoard() {
    if (!backgroundSprite_) return;
    const engine::Size ps = backgroundSprite_->contentSize();
    board_ = engine::Layer::create();
    board_->setAnchorPoint(engine::Vec2(0, 0));
    board_->setContentSize(labChooseTipsBoard_ ? labChooseTipsBoard_->contentSize() : engine::Size());
    board_->setPosition(engine::Vec2(10, 0.58f * ps.height));
    // Stays hidden until onIncreaseResearchTroop shows it in place of the tips.
    board_->setVisible(false);
    backgroundSprite_->addChild(board_);
    const float h = board_->contentSize().height;
    engine::Sprite* one = frameSprite(kBoardFrame);
    const engine::Size bs = one->contentSize();
    // The slots stand side by side with a gap of 5. For a frame 200 wide the centres are at 105
    // and 310, so the frames cover 5 to 205 and 210 to 410.
    one->setPosition(engine::Vec2(0.5f * bs.width + 5, h / 2));
    board_->addChild(one);
    engine::Sprite* two = frameSprite(kBoardFrame);
    two->setPosition(engine::Vec2(1.5f * bs.width + 10, h / 2));
    board_->addChild(two);
    engine::TextLabel* first = text(uiLabelFind("LAB_UPGRADE_QUEUEONE"), 20, true);
    const engine::Size f = first->contentSize();
    first->setPosition(engine::Vec2(0.7f * f.width, bs.height - f.height / 2));
    board_->addChild(first);
    engine::TextLabel* second = text(uiLabelFind("LAB_UPGRADE_QUEUETWO"), 20, true);
    const engine::Size g = second->contentSize();
    second->setPosition(engine::Vec2(0.7f * g.width + bs.width + 5, bs.height - g.height / 2));
    board_->addChild(second);

    // The lock, its price button and its text all lie over the second slot, one order above it.
    // Their pointers are kept so that the unlock can remove just these.
    if (!unlocked_) {
        lockSprite_ = frameSprite("lab_item_lock.png");
        lockSprite_->setPosition(two->position());
        board_->addChild(lockSprite_, 1);
        unlockButton_ = makeGemButton(formatText("%d", static_cast<int>(Village::getUnlockLaboratoryPrice())),
                                      1.5f * bs.width + 10, 0.25f * bs.height);
        unlockButton_->addTarget(
            this,
            [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onUnlockUpgradeQueueSelected(s, e); },
            engine::ui::ControlEvent::TouchUpInside);
        board_->addChild(unlockButton_, 1);
        unlockText_ = text(uiLabelFind("LAB_UNLOCK_CONTENT"), 20);
        unlockText_->setColor(kUnlockColour);
        unlockText_->setPosition(engine::Vec2(1.5f * bs.width + 10, 0.7f * bs.height));
        board_->addChild(unlockText_, 1);
    }
    if (!laboratory_) return;
    std::vector<uint32_t> troops, spells;
    for (uint8_t t = kFirstTroop; t <= kLastTroop; ++t)
        if (laboratory_->checkContainResearchItem(t, 0)) troops.push_back(t);
    // A spell counts as running while its count-down is not 0; troops are asked for by their
    // presence in the laboratory.
    for (uint8_t t = kFirstSpell; t <= kLastSpell; ++t)
        if (laboratory_->getSpellResearchCountdown(t) != 0) spells.push_back(t);
    for (uint32_t t : troops) {
        // Counted by hand because the first call below only sets firstEvent_ and leaves count_
        // alone. With one troop and one spell, count_ goes to 1 for the first call, then to 2, and
        // the second call recounts it as 1 + 1.
        ++count_;
        onIncreaseResearchTroop(laboratory_->getId(), t, kKindTroop);
    }
    for (uint32_t t : spells) {
        ++count_;
        onIncreaseResearchTroop(laboratory_->getId(), t, kKindSpell);
    }
}

// Builds icon, title, count-down and gem button for one running item. The title names the level
// being reached: a troop at level 2 reads "(LV3)". An unknown kind gives an empty node, and a
// missing table row leaves icon and name blank.
engine::Node* UILaboratoryFuncLayer::makeSlotContent(uint32_t item, uint8_t kind) {
    engine::Node* content = engine::Node::create();
    if (kind != kKindTroop && kind != kKindSpell) return content;
    engine::Sprite* board = frameSprite(kBoardFrame);
    const engine::Size bs = board->contentSize();
    const char* iconFrame = nullptr;
    const char* name = "";
    int next = 1;
    uint32_t seconds = 0;
    if (kind == kKindTroop) {
        next = villageLevel(item) + 1;
        if (const CharacterEntry* row = findCharacter(item, static_cast<uint8_t>(next))) {
            iconFrame = row->IconExportName;
            name = row->getName();
        }
        seconds = laboratory_ ? laboratory_->getTroopResearchCountdown(item) : 0;
    } else {
        auto level = spellLevels_.find(static_cast<uint8_t>(item));
        // A spell without a known level is taken to be at level 1, so the slot shows level 2.
        next = (level == spellLevels_.end() ? 1 : level->second) + 1;
        if (const SpellEntry* row = findSpell(item, static_cast<uint8_t>(next))) {
            iconFrame = row->IconName;
            name = row->getName();
        }
        seconds = laboratory_ ? laboratory_->getSpellResearchCountdown(item) : 0;
    }
    engine::Sprite* icon = iconFrame ? frameSprite(iconFrame) : engine::Sprite::create();
    icon->setPosition(engine::Vec2(icon->contentSize().width, 0.6f * bs.height));
    content->addChild(icon);
    engine::TextLabel* title = text(std::string(name) + formatText("(LV%d)", next), 20, true);
    title->setPosition(engine::Vec2(0.7f * bs.width, 0.9f * bs.height));
    content->addChild(title);
    engine::TextLabel* countDown = text(countDownText(seconds), 20, true);
    countDown->setTag(kCountDownTag);
    countDown->setPosition(engine::Vec2(0.7f * bs.width, 0.65f * bs.height));
    content->addChild(countDown);
    engine::ui::Button* gem = makeGemButton(gemText(seconds), 0.7f * bs.width, 0.25f * bs.height);
    // The plain type, not researchTag: the gem handlers pass it on as the type, and
    // onResearchCountdown looks the button up by it.
    gem->setTag(static_cast<int>(item));
    if (kind == kKindTroop)
        gem->addTarget(
            this,
            [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onGemUpgradingTroopSelected(s, e); },
            engine::ui::ControlEvent::TouchUpInside);
    else
        gem->addTarget(
            this,
            [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onGemUpgradingSpellSelected(s, e); },
            engine::ui::ControlEvent::TouchUpInside);
    content->addChild(gem);
    return content;
}

// ---- research events ----

void UILaboratoryFuncLayer::onIncreaseResearchTroop(uint32_t, uint32_t type, uint8_t kind) {
    if (!board_) return;
    const int tag = researchTag(type, kind);
    // The item already has a slot, so a repeated event changes nothing.
    if (board_->childByTag(tag)) return;
    // The first event leaves count_ to its caller; later ones take it afresh from the laboratory.
    if (!firstEvent_)
        firstEvent_ = true;
    else
        setLabUpgradeItemNumber();
    if (count_ > 2) return;
    // The tips and the board share one area, so one is hidden as the other is shown. This happens
    // once; after it the tips are no longer visible.
    if (labChooseTipsBoard_ && labChooseTipsBoard_->isVisible()) {
        labChooseTipsBoard_->setVisible(false);
        board_->setVisible(true);
    }
    // For a spell listItem finds nothing and no item blinks.
    blink(listItem(tag));
    engine::Node* content = makeSlotContent(type, kind);
    const float bw = frameSprite(kBoardFrame)->contentSize().width;
    // Takes the first free slot, so when the left one has finished, the next research goes there,
    // even if the right one is still running.
    engine::Node** slot = !slot1_ ? &slot1_ : (!slot2_ ? &slot2_ : nullptr);
    if (!slot) return;
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    content->setPosition(engine::Vec2(slot == &slot1_ ? 0 : bw, 0));
    // The count-down and completion events find the slot by this tag.
    content->setTag(tag);
    board_->addChild(content);
    *slot = content;
}

// Refreshes the time and the gem price together, since the price depends on the time. An event for
// an item without a slot is ignored.
void UILaboratoryFuncLayer::onResearchCountdown(uint32_t, uint32_t type, uint32_t secondsLeft, uint8_t kind) {
    if (!board_) return;
    engine::Node* slot = board_->childByTag(researchTag(type, kind));
    if (!slot) return;
    setText(dynamic_cast<engine::TextLabel*>(slot->childByTag(kCountDownTag)), countDownText(secondsLeft),
            true);
    if (engine::Node* gem = slot->childByTag(static_cast<int>(type)))
        setText(dynamic_cast<engine::TextLabel*>(gem->childByTag(kPriceTag)), gemText(secondsLeft), true);
}

void UILaboratoryFuncLayer::onResearchItemComplete(uint32_t, uint32_t type, uint8_t kind) {
    if (!board_) return;
    engine::Node* slot = board_->childByTag(researchTag(type, kind));
    if (!slot) return;
    // The slot pointer is cleared before the node is removed, so it never points to a released
    // node and the place is free for the next research.
    if (slot == slot1_) slot1_ = nullptr;
    if (slot == slot2_) slot2_ = nullptr;
    slot->removeFromParentAndCleanup(true);
    // The count comes from the laboratory, so the finished item must have left it before this
    // event for the title to be right. The rebuilt list then shows the new level and stops the
    // blinking.
    setLabUpgradeItemNumber();
    applyTitleRule();
    onUpdateSrollLayerSelected();
}

// ---- requests ----

bool UILaboratoryFuncLayer::slotFree() const {
    if (!unlocked_ && count_ >= 1) {
        Village::showPrompt("%s", uiLabelFind("LAB_ADDITEM_WARNING"));
        return false;
    }
    return count_ < 2;
}

// The three steps after any successful start: the title needs the new count, and the list needs
// the new resources and the blinking item.
void UILaboratoryFuncLayer::researchStarted() {
    setLabUpgradeItemNumber();
    applyTitleRule();
    onUpdateSrollLayerSelected();
}

void UILaboratoryFuncLayer::onUpgradeItemSelected(engine::RefCounted* sender, engine::ui::ControlEvent) {
    playClick();
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || !home_ || !laboratory_ || !slotFree()) return;
    const int tag = button->tag();
    bool started = false;
    // Undoes researchTag: a tag of 3 * kTroopTagFactor gives troop 3, while one below the factor
    // is a spell type as it stands.
    if (tag >= kTroopTagFactor) {
        const uint32_t type = static_cast<uint32_t>(tag / kTroopTagFactor);
        // Pressing a troop already in research does nothing.
        if (laboratory_->checkContainResearchItem(type, 0)) return;
        started = home_->researchTroopLevel(laboratory_, static_cast<uint8_t>(type), false);
    } else {
        started = home_->researchSpellLevel(laboratory_, static_cast<uint8_t>(tag));
    }
    if (started) researchStarted();
}

// Reached from items whose cost is not covered. It only prepares the offer; the slot check and the
// spending wait for onUpgradeItemWithGem.
void UILaboratoryFuncLayer::onShowCostGemLabel(engine::RefCounted* sender, engine::ui::ControlEvent) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || !home_ || !laboratory_) return;
    const uint32_t type = static_cast<uint32_t>(button->tag() / kTroopTagFactor);
    if (laboratory_->checkContainResearchItem(type, 0)) return;
    uint8_t level = villageLevel(type);
    // Not an error: the research goes on with level 1 as its target.
    if (level == 0) {
        engine::log("laboratory: troop %d has no level, its first is researched", type);
    }
    const uint8_t next = static_cast<uint8_t>(level + 1);
    if (next > 6) engine::log("wrong troop Level");
    const CharacterEntry* row = findCharacter(type, next);
    if (!row) return;
    const uint32_t held = home_->getElixirCurrent();
    // Only the shortfall is priced in gems: a cost of 5000 with 3200 held leaves 1800. If the
    // stock has grown past the cost since the list was built, it is 0 and does not wrap around.
    const uint32_t missing = row->UpgradeCost > held ? row->UpgradeCost - held : 0;
    // Kept in the window because the dialog's callback is handed only the target and the button;
    // both must be set before the dialog opens.
    gemTroopType_ = type;
    gemPrice_ = Village::convertResToGem(missing);
    const std::string elixir = uiLabelFind("ELIXIR");
    const std::string title = formatLabelCut(kTextBuffer, "TITLE_GEM_UPGRADE", elixir);
    Village::showNeedGemDialog(this, &UILaboratoryFuncLayer::onUpgradeItemWithGem, nullptr, gemPrice_,
                               title.c_str(), uiLabelFind("CONTENT_GEM_UPGRADE"), static_cast<int>(missing),
                               elixir);
}

// Type 0 means that no offer is open, and onUpgradeItemWithGem refuses it.
void UILaboratoryFuncLayer::clearPendingGemResearch() {
    gemTroopType_ = 0;
    gemPrice_ = 0;
}

// Has no window of its own to work on, so it takes it back from target, the one given to
// showNeedGemDialog.
void UILaboratoryFuncLayer::onUpgradeItemWithGem(engine::RefCounted* target, engine::RefCounted* button,
                                                 void*) {
    auto* self = dynamic_cast<UILaboratoryFuncLayer*>(target);
    if (!self) return;
    auto* pressed = dynamic_cast<engine::Node*>(button);
    // Only the button tagged 1 accepts; another button, or none, drops the offer.
    if (!pressed || pressed->tag() != 1) {
        self->clearPendingGemResearch();
        return;
    }
    Village* home = self->home_;
    Building* lab = self->laboratory_;
    if (!home || !lab || !self->slotFree() || self->gemTroopType_ == 0) return;
    const auto type = static_cast<uint8_t>(self->gemTroopType_);
    // Everything the village could refuse the research for is asked before anything is spent.
    if (lab->checkContainResearchItem(type, 0) || !canResearchTroopLevel(*home, lab, type)) {
        self->clearPendingGemResearch();
        return;
    }
    // The gems pay for the shortfall alone, so the elixir held goes too: for a cost of 5000 with
    // 3200 held, gems cover 1800 and the 3200 are spent below. If the gems cannot be spent, the
    // elixir stays untouched.
    if (!home->spendResource(kGems, self->gemPrice_, true)) return;
    const uint32_t held = home->getElixirCurrent();
    if (!home->spendResource(kElixir, held, true)) return;
    const bool started = home->researchTroopLevel(lab, type, true);
    self->clearPendingGemResearch();
    if (started) self->researchStarted();
}

void UILaboratoryFuncLayer::onGemUpgradingTroopSelected(engine::RefCounted* sender,
                                                        engine::ui::ControlEvent) {
    playClick();
    auto* button = dynamic_cast<engine::Node*>(sender);
    // The tag is the plain type set by makeSlotContent. Nothing is redrawn here; the slot is
    // emptied by onResearchItemComplete.
    if (button && home_) home_->gemResearchTroopLevel(laboratory_, static_cast<uint8_t>(button->tag()));
}

void UILaboratoryFuncLayer::onGemUpgradingSpellSelected(engine::RefCounted* sender,
                                                        engine::ui::ControlEvent) {
    playClick();
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button && home_) home_->gemResearchSpellLevel(laboratory_, static_cast<uint8_t>(button->tag()));
}

// The lock is removed only after the gems have been spent, so a refused payment leaves the second
// slot as it was.
void UILaboratoryFuncLayer::onUnlockUpgradeQueueSelected(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    if (!home_) return;
    const uint32_t price = Village::getUnlockLaboratoryPrice();
    if (!home_->judgeResource(kGems, price, true)) return;
    if (!home_->spendResource(kGems, price, true)) return;
    // Takes the pointer by reference, so the field itself becomes null and a second call finds
    // nothing to remove.
    auto drop = [](auto*& node) {
        if (node) node->removeFromParentAndCleanup(true);
        node = nullptr;
    };
    drop(lockSprite_);
    drop(unlockButton_);
    drop(unlockText_);
    home_->setUnlockLaboratory();
    // Read back from the village, so slotFree follows what the village recorded.
    unlocked_ = home_->getUnlockLaboratory();
    // The list is built again rather than given a second action per button, so one press
    // still runs one action.
    onUpdateSrollLayerSelected();
}

// Read alone: no laboratory, so the list has its panels and the board its locked second slot.
REGISTER_WINDOW(UILaboratoryFuncLayer, "LaboratoryLayer",
                [] { return UILaboratoryFuncLayer::initUILaboratoryFuncLayer(nullptr); })

}  // namespace Game
