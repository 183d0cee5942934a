/*
 * Fills and drives the window in which a spell forge brews: held spells, spell panels, the queue
 * strip, and time and gem price. Opening loads the layout and runs the fill-in steps, which read
 * the home village and the forge and build sprites and buttons whose tags carry the spell type. A
 * press passes that type to the village; the redraw then comes from a village event or from the
 * handler itself. Redrawing clears the old nodes and builds new ones, so the raw pointers and
 * vectors must be reset along with the nodes they name. Closing drops the village subscription
 * before the owner node is removed.
 */
#include "UI/Training/UISpellFuncLayer.h"

#include <string>

#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/FrameSprite.h"
#include "UI/Training/UISpellInfoLayer.h"
#include "Village/Building/Building.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/UiResolutionSetup.h"
#include "engine/director.h"
#include "engine/fx/draw_context.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

// Highest type tried when looking for unlocked spells; types 1, 2 and 3 are looked up in the
// table.
constexpr uint8_t kTopSpellType = 3;
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kQueueCountColour{31, 49, 22};
constexpr const char* kFont = "main.ttf";
constexpr const char* kBlankSpot = "camp_info_blank_spot.png";

// A missing spell row: the table must hold every level the village reports.
void missingRow(const char* function, int line) {
    // Logging is all that happens here. The caller goes on and decides whether to leave out the
    // picture or the whole panel.
    engine::log("%s function:%s line:%d", "Classes/UI/Training/UISpellFuncLayer", function, line);
}

// The buffer starts zeroed, so the result is an empty string if nothing is written into it.
std::string countDownText(uint32_t seconds) {
    char buffer[PopupWindowBase::kTextBuffer] = {};
    setCDTimeStr(static_cast<int>(seconds), buffer, sizeof buffer);
    return buffer;
}

// Makes a button as large as its picture's original size. The picture is dereferenced unchecked,
// so callers test it or supply a substitute first.
engine::ui::Button* buttonOn(engine::ui::NineSlice* back) {
    auto* button = engine::ui::Button::create(back);
    button->setAdjustBackgroundImage(false);
    button->setPreferredSize(back->originalSize());
    return button;
}

}  // namespace

const engine::layout::Bindings<UISpellFuncLayer>& UISpellFuncLayer::bindings() {
    using W = UISpellFuncLayer;
    // Built on the first call and shared by all windows of this class. The names in quotes are
    // lookup keys for the layout, so renaming a C++ member must leave its string alone.
    static const auto table = popupBindings()
                                  .member("titleLabel", &W::titleLabel_)
                                  .member("readySpellLabel", &W::readySpellLabel_)
                                  .member("detailSpellLabel", &W::detailSpellLabel_)
                                  .member("allTimeLabel", &W::allTimeLabel_)
                                  .member("needTime", &W::needTime_)
                                  .member("finishDoLabel", &W::finishDoLabel_)
                                  .member("arrow", &W::arrow_)
                                  .member("trainGemBtn", &W::trainGemBtn_)
                                  .control("gemSpellContract", &W::gemSpellContract);
    return table;
}

UISpellFuncLayerNode* UISpellFuncLayer::initUITowerInfoLayer(Building* forge) {
    // The forge is set on the owner before the layout is opened, because the fill-in steps size
    // the panels and the queue from forge().
    UISpellFuncLayerNode* owner = UISpellFuncLayerNode::create();
    if (owner) owner->setBuilding(forge);
    return openIn(owner, kLayoutFile, &UISpellFuncLayer::fillIn);
}

// The queue step comes last: it hides or shows the gem button and captions according to the queue,
// after their texts and the price label have been set. The subscription is handed to the window to
// hold, and closing replaces it with an empty one.
void UISpellFuncLayer::fillIn(UISpellFuncLayer& w) {
    w.displaySpellCategory();
    w.displayReadySpell();
    if (Village* home = w.home()) w.holdVillageRegistration(home->subscribeVillageObserver(&w));
    w.setStaticTextDescription();
    w.updateTrainSpellStarteAndInstrease();
}

// May be null, so callers test it before use.
Village* UISpellFuncLayer::home() const { return homeVillage; }

// The forge's spell limit, taken from UnitProduction of its table entry and narrowed to a byte, so
// the table value has to stay within 255. Without a forge or an entry it is 0, which leaves no
// room for brewing.
uint8_t UISpellFuncLayer::capacity() const {
    const Building* f = forge();
    const BuildingEntry* e = f ? f->getEntry() : nullptr;
    return e ? static_cast<uint8_t>(e->UnitProduction) : 0;
}

// Adds up the spells and not the groups: a queue with groups of 2 and 1 gives 3. A null forge
// gives 0.
uint32_t UISpellFuncLayer::getConstructingSpellNumber(const Building* forge) {
    uint32_t n = 0;
    if (forge)
        for (const TrainGroup& g : forge->spellTrainQueue()) n += g.count;
    return n;
}

// ---- texts ----

void UISpellFuncLayer::setStaticTextDescription() {
    setText(allTimeLabel_.get(), uiLabelFind("SPELL_UPGRADELAB_ALL_TIME"));
    setText(finishDoLabel_.get(), uiLabelFind("SPELL_UPGRADELAB_FINISH_DO"));
    // Creates a new price label and adds it to the gem button, so this function is meant to run
    // once per window. The button owns the label; price_ merely points to it for later updates.
    if (trainGemBtn_) {
        const uint32_t total = forge() ? forge()->getTrainTotalSeconds() : 0;
        price_ = engine::TextLabel::create(
            formatText("%d", static_cast<int>(Village::convertTimeToGem(total))), kFont, 20);
        const engine::Size bs = trainGemBtn_->contentSize();
        price_->setPosition(engine::Vec2(0.3f * bs.width, 0.5f * bs.height));
        trainGemBtn_->addChild(price_, 1);
    }
    // Blank until the first count-down event brings the total time.
    setText(needTime_.get(), "");
}

// Refreshes the two counts, both set against the same capacity: spells held in the ready caption,
// spells in the queue in the title. It has to run after any change to either.
void UISpellFuncLayer::setTextDescription() {
    Village* v = home();
    const int c = capacity();
    const int held = v ? static_cast<int>(v->getSpellHouseingSpace()) : 0;
    setText(readySpellLabel_.get(), formatLabel("READY_SPELL", held, c));
    setText(detailSpellLabel_.get(), uiLabelFind("CONTENT_SPELL"), true);
    setText(titleLabel_.get(),
            formatLabel("TRAINGING_SPELL", static_cast<int>(getConstructingSpellNumber(forge())), c), true);
}

// ---- held spells ----

void UISpellFuncLayer::displayReadySpell() {
    // One row at a time: the previous one goes before the new is drawn.
    for (engine::Sprite* s : readySpots_) s->removeFromParentAndCleanup(true);
    // The sprites have just left the scene, so their pointers must not stay in the list.
    readySpots_.clear();
    // Done before the early returns below, so the counts are refreshed even when the row itself
    // can't be drawn.
    setTextDescription();
    Village* v = home();
    if (!backgroundSprite_ || !readySpellLabel_ || !v) return;
    const engine::Vec2 origin = readySpellLabel_->position();
    engine::SpriteFrame* blank = engine::spriteFrames().frameByName(kBlankSpot);
    if (!blank) return;
    const engine::Size spot = blank->originalSize();
    // Number of spots that fill the row, with the caption's left margin kept free on both sides.
    // With a background 600 wide, a caption at x 20 and spots 70 wide: (600 - 40) / 70 = 8. A
    // frame of zero width gives 0 instead of a division by zero.
    const int n = spot.width > 0
                      ? static_cast<int>((backgroundSprite_->contentSize().width - 2 * origin.x) / spot.width)
                      : 0;
    // Puts a sprite at spot i, counted from 0, hanging by its top left corner just under the
    // caption. With the caption at x 20 and spots 70 wide, spot 2 starts at 20 + 10 + 140 = 170.
    // It also records the sprite, so the next redraw can remove it.
    auto place = [&](engine::Sprite* s, int i) {
        s->setAnchorPoint(engine::Vec2(0, 1));
        s->setPosition(engine::Vec2(origin.x + 5.0f * i + spot.width * i, origin.y - 5));
        backgroundSprite_->addChild(s, 1);
        readySpots_.push_back(s);
    };
    int i = 0;
    for (const auto& [type, count] : v->spells()) {
        // A type with no spells left takes no spot; i stays put, so the row has no gap.
        if (count == 0) continue;
        engine::Sprite* taken = frameSprite("camp_info_occupied_spot.png");
        place(taken, i);
        const uint8_t level = v->getSpellLevel(type);
        // Without a table row the spot still appears with its count, just without an icon.
        if (const SpellEntry* row = findSpell(type, level)) {
            engine::Sprite* icon = frameSprite(row->IconName);
            icon->setScale(0.4f);
            icon->setPosition(engine::Vec2(0.5f * spot.width, 0.615f * spot.height));
            taken->addChild(icon);
        } else {
            missingRow(__func__, __LINE__);
        }
        // Level 1 shows no stars, level 2 shows two and level 3 three.
        if (level > 1)
            for (int j = 1; j <= level; ++j) {
                engine::Sprite* star = engine::Sprite::createWithFrameName("star_bs.png");
                if (!star) break;
                star->setPosition(engine::Vec2(j * star->contentSize().width + 5, 0.4f * spot.height));
                taken->addChild(star, 2);
            }
        engine::TextLabel* label =
            engine::TextLabel::create(formatText("X %d", static_cast<int>(count)), kFont, 14);
        label->setPosition(engine::Vec2(0.5f * spot.width, 0.14f * spot.height));
        Base::addStroke(label, engine::Color3B::BLACK);
        taken->addChild(label, 1);
        ++i;
    }
    // Pads the rest of the row with blank spots: with 8 spots and two held types, 6 blanks follow.
    // The limit applies to the blanks alone; held types are drawn even beyond it.
    for (; i < n; ++i) place(frameSprite(kBlankSpot), i);
}

// ---- spell panels ----

void UISpellFuncLayer::displaySpellCategory() {
    for (engine::ui::Button* b : panels_) b->removeFromParentAndCleanup(true);
    // Cleared before the early return, so the list never names panels that have been removed.
    panels_.clear();
    Village* v = home();
    Building* f = forge();
    if (!backgroundSprite_ || !readySpellLabel_ || !v || !f) return;
    const engine::Vec2 origin = readySpellLabel_->position() + engine::Vec2(30, 0);
    const uint32_t c = capacity();
    v->getSpellLevelArray(f);
    std::vector<uint8_t> unlocked;
    // A spell is unlocked when its level 1 row asks for no more than the forge's own level. A row
    // asking for 3 stays locked in a forge of level 2.
    for (uint8_t t = 1; t <= kTopSpellType; ++t)
        if (const SpellEntry* row = findSpell(t, 1); row && row->LaboratoryLevel <= f->getLevel())
            unlocked.push_back(t);
    // Held and brewing spells use up the capacity together; both are read once here and apply to
    // all panels of this redraw.
    const uint32_t held = v->getSpellHouseingSpace();
    const uint32_t brewing = getConstructingSpellNumber(f);

    // A panel's picture with the spell's icon in its middle; null without the frame.
    auto panelBack = [](const char* frame, const SpellEntry& row) -> engine::ui::NineSlice* {
        auto* back = engine::ui::NineSlice::createWithFrameName(frame);
        if (!back) return nullptr;
        back->setPreferredSize(back->originalSize());
        const engine::Size ps = back->contentSize();
        engine::Sprite* icon = frameSprite(row.IconName);
        icon->setScale(0.65f);
        // The tag lets the locked panels below find the icon again and grey it.
        icon->setTag(kIconTag);
        icon->setPosition(engine::Vec2(0.5f * ps.width, 0.5f * ps.height));
        back->addChild(icon, 1);
        return back;
    };
    // Panel position counted from 1 and shared by both loops, so unlocked and locked spells
    // together stay within kMaxPanels. With a pitch of 125 the third panel stands 250 to the right
    // of the first.
    int i = 1;
    // Turns a finished picture into a button at position i; the caller advances i. The type is
    // stored as the tag of both the panel and its info button, which is how the press handlers
    // learn which spell is meant.
    auto addPanel = [&](engine::ui::NineSlice* back, uint8_t type, bool enabled) {
        const engine::Size ps = back->contentSize();
        engine::ui::Button* button = buttonOn(back);
        button->setEnabled(enabled);
        button->setAnchorPoint(engine::Vec2(0, 0.5f));
        button->setTag(type);
        button->addTarget(
            this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { clickConstructSpell(s, e); },
            engine::ui::ControlEvent::TouchUpInside);
        button->setPosition(engine::Vec2(origin.x + kPanelPitch * static_cast<float>(i - 1),
                                         origin.y + 20 + 0.5f * ps.height));
        button->setTouchPriority(kControlPriority);
        backgroundSprite_->addChild(button);
        panels_.push_back(button);
        if (auto* infoBack = engine::ui::NineSlice::createWithFrameName("shop_item_info.png")) {
            // A separate button in the panel's corner with its own touch priority. The code that
            // disables a panel leaves this one enabled.
            engine::ui::Button* info = buttonOn(infoBack);
            info->setAnchorPoint(engine::Vec2(1, 1));
            info->setPosition(engine::Vec2(ps.width - 5, ps.height - 5));
            info->setTouchPriority(kInfoButtonPriority);
            info->setTag(type);
            info->addTarget(
                this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { showInfoSpell(s, e); },
                engine::ui::ControlEvent::TouchUpInside);
            button->addChild(info);
        }
        return button;
    };

    for (uint8_t type : unlocked) {
        if (i > kMaxPanels) break;
        const uint8_t level = v->getSpellLevel(type);
        // Level 0 means no level yet, so the level 1 row supplies the picture and cost.
        const SpellEntry* row = findSpell(type, level == 0 ? 1 : level);
        engine::ui::NineSlice* back = row ? panelBack("icon_train_info.png", *row) : nullptr;
        if (!back) {
            missingRow(__func__, __LINE__);
            // Position i is not advanced, so the next spell takes this place.
            continue;
        }
        const engine::Size ps = back->contentSize();
        engine::Sprite* costBack = frameSprite("icon_resource_back.png");
        const float cy = 0.5f * costBack->contentSize().height + 5;
        costBack->setPosition(engine::Vec2(0.5f * ps.width, cy));
        engine::TextLabel* cost =
            engine::TextLabel::create(formatText("%d", static_cast<int>(row->TrainingCost)), kFont, 13);
        // The tag keeps the cost out of the greying below, so the number stays readable on a full
        // forge.
        cost->setTag(kCostTag);
        cost->setPosition(engine::Vec2(0.35f * ps.width, cy));
        engine::Sprite* elixir = frameSprite("icon_elixir.png");
        elixir->setScale(0.4f);
        elixir->setPosition(engine::Vec2(ps.width - 0.5f * elixir->contentSize().width, cy));
        for (engine::Node* n : {static_cast<engine::Node*>(costBack), static_cast<engine::Node*>(cost),
                                static_cast<engine::Node*>(elixir)})
            back->addChild(n, 1);
        if (level > 1)
            for (int j = 1; j <= level; ++j) {
                engine::Sprite* star = engine::Sprite::createWithFrameName("star_bs.png");
                if (!star) break;
                star->setPosition(engine::Vec2(j * star->contentSize().width, 0.4f * ps.height));
                back->addChild(star, 1);
            }
        engine::ui::Button* button = addPanel(back, type, true);
        // Two reasons block a panel. With capacity 5, 3 held and 1 brewing, 4 < 5 leaves room and
        // the resource check decides: if it fails, the cost turns red and the panel is disabled.
        // With 2 brewing, 5 < 5 fails and the picture is greyed instead.
        if (held + brewing < c) {
            if (!v->judgeResource(row->TrainingResource, row->TrainingCost, true)) {
                cost->setColor(kRed);
                button->setEnabled(false);
            }
        } else {
            for (engine::Node* n : back->children())
                if (n->tag() != kCostTag) engine::fx::greyNode(n, true);
            button->setEnabled(false);
        }
        // Shows how many of this spell are in the queue. The label goes on the button and not on
        // the picture, after the greying loop, so it keeps its colour on a full forge.
        for (const TrainGroup& g : f->spellTrainQueue()) {
            if (g.type != type) continue;
            engine::TextLabel* count = engine::TextLabel::create(formatText("%dX", static_cast<int>(g.count)),
                                                                 kFont, isPhoneScreen() ? 8 : 16);
            count->setAnchorPoint(engine::Vec2(0, 1));
            count->setPosition(engine::Vec2(5, ps.height - 5));
            count->setColor(kQueueCountColour);
            button->addChild(count);
        }
        ++i;
    }

    std::map<uint32_t, uint32_t> all;
    v->getAllSpellArray(all);
    // The map runs in ascending order of type, and as many entries are passed over as there were
    // unlocked spells. What remains is the locked ones as long as the unlocked types are the
    // lowest keys in the map.
    size_t skip = unlocked.size();
    for (const auto& [type, level] : all) {
        if (skip > 0) {
            --skip;
            continue;
        }
        if (i > kMaxPanels) break;
        // A locked spell is pictured from its level 1 row, which also holds the laboratory level
        // named in the tip.
        const SpellEntry* row = findSpell(type, 1);
        engine::ui::NineSlice* back = row ? panelBack("icon_train_noinfo.png", *row) : nullptr;
        if (!back) {
            missingRow(__func__, __LINE__);
            continue;
        }
        const engine::Size ps = back->contentSize();
        engine::fx::greyNode(back->childByTag(kIconTag), true);
        engine::TextLabel* tip = engine::TextLabel::create(
            formatLabel("SPELL_UPGRADELAB_TIPS", static_cast<int>(row->LaboratoryLevel)), kFont, 12);
        tip->setColor(engine::Color3B::BLACK);
        tip->setTag(kCostTag);
        tip->setPosition(engine::Vec2(0.5f * ps.width, 0.4f * ps.height));
        back->addChild(tip, 1);
        // Added disabled, so a locked spell can't be brewed.
        addPanel(back, static_cast<uint8_t>(type), false);
        ++i;
    }
}

// ---- the queue strip ----

std::vector<engine::Node*> UISpellFuncLayer::queueNodes() const {
    // Entries are null for parts the layout did not supply; callers have to test each one.
    return {arrow_.get(), allTimeLabel_.get(), needTime_.get(), finishDoLabel_.get(), trainGemBtn_.get()};
}

void UISpellFuncLayer::setSpellQueueVisiable() {
    for (engine::Node* n : queueNodes())
        if (n) n->setVisible(true);
}

void UISpellFuncLayer::setSpellQueueNotVisiable() {
    for (engine::Node* n : queueNodes())
        if (n) n->setVisible(false);
}

// The strip also holds the progress bar's sprite, which the cast filters out.
std::vector<engine::ui::Button*> UISpellFuncLayer::queueButtons() const {
    std::vector<engine::ui::Button*> out;
    if (arrow_)
        for (engine::Node* n : arrow_->children())
            if (auto* b = dynamic_cast<engine::ui::Button*>(n)) out.push_back(b);
    return out;
}

void UISpellFuncLayer::updateTrainSpellStarteAndInstrease(unsigned) {
    if (!arrow_) return;
    // The bar and its count-down are descendants of the strip and go with it. Both pointers must
    // be nulled at once, since the count-down handler tests them before drawing.
    arrow_->removeAllChildrenWithCleanup(true);
    progress_ = nullptr;
    countDown_ = nullptr;
    // A local copy of the queue; without a forge it is empty and the strip is hidden.
    const TrainQueue queue = forge() ? forge()->spellTrainQueue() : TrainQueue();
    if (queue.empty()) {
        arrow_->setVisible(false);
        setSpellQueueNotVisiable();
        // The title counts the brewing spells, so it has to be refreshed on this path too.
        setTextDescription();
        return;
    }
    arrow_->setVisible(true);
    setSpellQueueVisiable();
    const engine::Size as = arrow_->contentSize();
    for (size_t j = 0; j < queue.size(); ++j) {
        const TrainGroup& g = queue[j];
        const SpellEntry* row = findSpell(g.type, 1);
        if (!row) {
            missingRow(__func__, __LINE__);
            continue;
        }
        // The first group's brewing time is the full length of the progress bar and is compared
        // with the seconds left in each count-down event.
        if (j == 0) headTime_ = row->TrainingTime;
        auto* icon = engine::ui::NineSlice::createWithFrameName(row->IconName);
        // Without the icon's frame a 64 x 64 picture stands in, so the group can still be pressed
        // and taken out.
        if (!icon) icon = engine::ui::NineSlice::createWithSize(engine::Size(64, 64));
        const float iw = icon->originalSize().width;
        engine::ui::Button* button = buttonOn(icon);
        button->setScale(0.9f);
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        button->setTag(static_cast<int>(g.type));
        button->addTarget(
            this,
            [this](engine::RefCounted* s, engine::ui::ControlEvent e) { decreaseConstructingSpell(s, e); },
            engine::ui::ControlEvent::TouchUpInside);
        // The head group stands at 63% of the strip's width and later ones follow to its left.
        // With a strip 500 wide and icons 64 wide the step is 0.9 x 64 + 10 = 67.6, so the first
        // two centres are at 315 and 247.4.
        button->setPosition(
            engine::Vec2(0.63f * as.width - (0.9f * iw + 10) * static_cast<float>(j), 0.5f * as.height));
        button->setTouchPriority(kControlPriority);
        arrow_->addChild(button, 0);
        const engine::Size bs = button->contentSize();
        engine::TextLabel* count =
            engine::TextLabel::create(formatText("%dX", static_cast<int>(g.count)), kFont, 13);
        count->setAnchorPoint(engine::Vec2(0, 0));
        count->setTag(kQueueCountTag);
        count->setPosition(engine::Vec2(0.05f * bs.width, bs.height - count->contentSize().height));
        count->setColor(kQueueCountColour);
        button->addChild(count, 0);
        if (auto* cancelBack = engine::ui::NineSlice::createWithFrameName("cancel_btn.png")) {
            engine::ui::Button* cancel = buttonOn(cancelBack);
            cancel->setEnabled(false);  // a mark: the press belongs to the spell under it
            cancel->setAnchorPoint(engine::Vec2(0.75f, 0.75f));
            const engine::Size cs = cancel->contentSize();
            cancel->setPosition(engine::Vec2(bs.width - cs.width, bs.height - cs.height));
            button->addChild(cancel, 0);
        }
        // The tag shows whether the bar exists already, so one bar is made per redraw, however
        // many groups follow.
        if (!arrow_->childByTag(kProgressBackTag)) {
            engine::Sprite* back = frameSprite("process_back_train.png");
            back->setTag(kProgressBackTag);
            back->setPosition(engine::Vec2(0.63f * as.width, 0.07f * as.height));
            arrow_->addChild(back, 1);
            const engine::Size pb = back->contentSize();
            progress_ = frameSprite("process_train.png");
            // Anchored at its left edge, so a growing horizontal scale fills the bar from left to
            // right.
            progress_->setAnchorPoint(engine::Vec2(0, 0.5f));
            progress_->setPosition(engine::Vec2(0, 0.5f * pb.height));
            progress_->setScaleX(0);
            back->addChild(progress_, 1);
            countDown_ = engine::TextLabel::create("", "Helvetica", 13);
            countDown_->setPosition(engine::Vec2(0.5f * pb.width, 0.3f * pb.height));
            back->addChild(countDown_, 2);
            setSpellQueueVisiable();
        }
    }
    setTextDescription();
}

// ---- events ----

void UISpellFuncLayer::onTrainCountdown(uint32_t buildingId, uint32_t currentSeconds, uint32_t totalSeconds) {
    Building* f = forge();
    // The village reports count-downs by building id; those of other buildings must not move this
    // bar.
    if (!f || buildingId != f->getId()) return;
    const bool bar = arrow_ && arrow_->childByTag(kProgressBackTag);
    // When the seconds left equal the full time, the spell has just begun and the bar is set to
    // empty.
    if (headTime_ != 0 && currentSeconds != headTime_ && progress_) {
        engine::log("%d   %d", static_cast<int>(currentSeconds), static_cast<int>(headTime_));
        // Share of the brewing time gone, counting the running second. With a full time of 60 and
        // 45 left it is (60 - 45 + 1) / 60, about 0.27. The subtraction is done in double because
        // unsigned values would wrap if more seconds were left than the full time.
        float x = static_cast<float>(static_cast<double>(headTime_) - currentSeconds + 1) /
                  static_cast<float>(headTime_);
        engine::log("%s%f", "radio is:", static_cast<double>(x));
        // At 0 seconds left the formula gives 61 / 60 for a time of 60, so it is cut to 1. A
        // negative value also becomes a full bar.
        if (x < 0 || x > 1) x = 1;
        if (bar) {
            progress_->setScaleX(x);
            if (countDown_) countDown_->setString(countDownText(currentSeconds));
        }
    } else if (bar && progress_) {
        progress_->setScaleX(0);
    }
    // Total time and gem price depend on the whole queue, so they are updated even when there is
    // no bar.
    setText(needTime_.get(), countDownText(totalSeconds), true);
    setText(price_, formatText("%d", static_cast<int>(Village::convertTimeToGem(totalSeconds))), true);
}

// Held spells don't change when one joins the queue, so that row is left alone. The panels are
// rebuilt because the capacity left, the affordable costs and the queue counts may differ.
void UISpellFuncLayer::onIncreaseTrainSpell(uint32_t, uint32_t) {
    updateTrainSpellStarteAndInstrease();
    displaySpellCategory();
}

// A finished spell can change the held row, the queue and the room left, so everything is redrawn.
void UISpellFuncLayer::onTrainSpellComplete(uint32_t) { redrawAll(); }

// Each step reads the village and forge afresh, so this may be called after any change to them.
void UISpellFuncLayer::redrawAll() {
    displayReadySpell();
    setTextDescription();
    displaySpellCategory();
    updateTrainSpellStarteAndInstrease();
}

// ---- controls ----

void UISpellFuncLayer::clickConstructSpell(engine::RefCounted* sender, engine::ui::ControlEvent) {
    playClick();
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Nothing is redrawn here; the window changes when the village reports the new spell through
    // onIncreaseTrainSpell.
    if (button && home() && forge()) home()->increaseSpellTrain(forge(), static_cast<uint8_t>(button->tag()));
}

void UISpellFuncLayer::decreaseConstructingSpell(engine::RefCounted* sender, engine::ui::ControlEvent) {
    playClick();
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || !home() || !forge()) return;
    // Holds the window until the end of the handler, since redrawAll still uses it after the
    // village call.
    const engine::RefPtr<UISpellFuncLayer> keep(this);
    home()->decreaseSpellTrain(forge(), static_cast<uint8_t>(button->tag()));
    // Needed here because this window's onDecreaseTrainSpell does nothing.
    redrawAll();
}

void UISpellFuncLayer::gemSpellContract(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    if (!home() || !forge()) return;
    const engine::RefPtr<UISpellFuncLayer> keep(this);
    home()->gemTrainSpell(forge());
    // The whole queue was offered for finishing, so held spells, panels and strip are all read
    // again.
    redrawAll();
}

void UISpellFuncLayer::showInfoSpell(engine::RefCounted* sender, engine::ui::ControlEvent) {
    playClick();
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    // The information comes from the level 1 row, whatever level the village has reached.
    UISpellInfoLayerNode* info = UISpellInfoLayer::initUISpellInfoLayer(forge(), findSpell(button->tag(), 1));
    engine::Node* holder = parent();
    // Checked before anything is hidden, so a failure leaves this window as it was.
    if (!info || !holder) return;
    holder->addChild(info, 2);
    // The window stays in the owner, but is tagged, made invisible and moved two widths to the
    // right. Code that brings it back has to undo all three. The information window is its
    // sibling, so removing the owner removes both.
    setTag(kHiddenTag);
    setVisible(false);
    const engine::Size s = contentSize();
    setPosition(engine::Vec2(2 * s.width, 0.5f * s.height));
    info->setPosition(engine::Vec2(0, 0));
}

void UISpellFuncLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    closeToForgeBar();
}

void UISpellFuncLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // A touch ending on the panel keeps the window open. Without a background there is no panel to
    // test, so the end of a touch closes it.
    if (backgroundSprite_ && !endedOutside(touch)) return;
    closeToForgeBar();
}

void UISpellFuncLayer::closeToForgeBar() {
    engine::Node* owner = parent();
    if (!owner) return;
    // Removing the owner could release both it and this window in the middle of the function;
    // these references keep them alive until it returns.
    const engine::RefPtr<engine::Node> keepOwner(owner);
    const engine::RefPtr<UISpellFuncLayer> keep(this);
    // Read while the window still hangs under its owner, for use in the callback below.
    Building* f = forge();
    // Ends the village's events first, so none arrives while the window is being taken down.
    holdVillageRegistration({});
    // The service may be unset, in which case the window closes without showing the bar.
    if (const auto& show = popupServices().showBuildingInfo) show(0, f);
    owner->removeFromParentAndCleanup(true);
}

// Read alone, as the window test opens it: no forge, so no panels and an empty queue.
REGISTER_WINDOW(UISpellFuncLayer, "SpellFuncLayer", [] {
    // The same fill-in serves here because its steps test for a missing forge and leave out what
    // depends on it.
    return UISpellFuncLayer::openAlone(UISpellFuncLayer::kLayoutFile, &UISpellFuncLayer::fillIn);
})

}  // namespace Game
