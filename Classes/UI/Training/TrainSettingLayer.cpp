/*
 * Builds and refreshes a barrack's troop picker: a scrolling row of troop buttons, a housing label
 * with a prompt, and a strip of the troops the village holds. Setup first reads the troop levels
 * and the queue counts, since the buttons are drawn from them, and the strip is built last because
 * it reuses the button spacing. A tap on a troop asks the village to queue it. The increase and
 * decrease handlers then recompute counts, title and button looks from the barrack and the
 * village, so no figure is adjusted by hand. How a button looks comes from one lock rule, used
 * both when building and when refreshing.
 */
#include "UI/Training/TrainSettingLayer.h"

#include "Audio/AudioManager.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/VIPTable.h"
#include "UI/Popup/PopupWindow.h"
#include "UI/Training/TrainFrameLayer.h"
#include "UI/Training/UITroopInfoLayer.h"
#include "Village/Building/Building.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/ControlButtons.h"
#include "Widgets/GrayBatchNode.h"
#include "Widgets/StrokeLabel.h"
#include "engine/actions.h"
#include "engine/fx/draw_context.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

constexpr size_t kTitleBuffer = 50;
constexpr size_t kHousingBuffer = 255;
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kHousingColour{63, 84, 55};
const engine::Color3B kGuideColour{33, 50, 32};
const engine::Color3B kBarrackTipColour{80, 200, 255};
constexpr const char* kFont = "main.ttf";
constexpr const char* kPanelFrame = "icon_train_info.png";

engine::TextLabel* text(const std::string& s, float size, const char* font = kFont) {
    return engine::TextLabel::create(s, font, size);
}

bool guideRunning() { return GameGuideManager::getInstance()->checkIsInGuideState(); }

// The bob of a guide arrow: down and squashed, a pause, up and stretched, back.
engine::Action* bob(engine::Vec2 at, engine::Vec2 up, engine::Vec2 down) {
    using namespace engine;
    // The arrow swings between at + up and at - down. For a button 100 high the caller passes 5
    // and 10, so it moves from 5 above its point to 10 below. The last step scales back to 1, so
    // the next round starts unstretched.
    return RepeatForever::create(Sequence::create({
        MoveTo::create(0.1f, at + up),
        Spawn::create({MoveTo::create(0.1f, at - down), ScaleTo::create(0.1f, 1, 0.9f)}),
        DelayTime::create(0.15f),
        Spawn::create({MoveTo::create(0.3f, at + up), ScaleTo::create(0.3f, 1, 1.1f)}),
        ScaleTo::create(0.1f, 1, 1),
    }));
}

}  // namespace

// The barrack level is tested first, so a troop that needs level 3 in a level 2 barrack is too low
// whatever the space or the cost. After that, space and cost give four cases: with a free space of
// 0, a held cost gives kTroopQueueFull and a missing one kTroopQueueFullTooExpensive. The space is
// signed, and a negative value counts as full.
TroopLock troopLockState(unsigned rowBarrackLevel, unsigned barrackLevel, int freeQueueSpace, bool costHeld) {
    if (rowBarrackLevel > barrackLevel) return kTroopBarrackTooLow;
    if (freeQueueSpace > 0) return costHeld ? kTroopTrainable : kTroopTooExpensive;
    return costHeld ? kTroopQueueFull : kTroopQueueFullTooExpensive;
}

// Returns null when the setup fails. The layer is deleted directly in that case because it has not
// been handed to engine::manage yet; on success the caller gets the managed layer.
TrainSettingLayer* TrainSettingLayer::create(const engine::Rect& frame, Building* barrack,
                                             engine::TextLabel* title) {
    auto* layer = new TrainSettingLayer();
    if (!layer->initWithFrame(frame, barrack, title)) {
        delete layer;
        return nullptr;
    }
    return engine::manage(layer);
}

bool TrainSettingLayer::initWithFrame(const engine::Rect& frame, Building* barrack,
                                      engine::TextLabel* title) {
    if (!engine::Layer::init()) return false;
    setBuilding(barrack);
    frameRect_ = frame;
    title_ = title;
    home_ = homeVillage;
    // Must come before the build steps below, which use both pointers without testing them again.
    if (!building_ || !home_) return false;
    counts_.clear();
    engine::SpriteFrame* item = engine::spriteFrames().frameByName(kPanelFrame);
    // A missing panel picture gives an item height of 0 instead of a failure; the row's view
    // height is later worked out from this value.
    itemSize_ = engine::Size(kItemWidth, item ? item->originalSize().height : 0);
    // Has to run before addReadyTroopItem, which uses the pitch_ set here for the strip's content
    // width.
    addTroopButton();
    addReadyTroopInfo();
    setTouchMode(engine::ui::TouchMode::OneByOne);
    setTouchEnabled(true);
    addReadyTroopItem();
    return true;
}

void TrainSettingLayer::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, kTouchPriority, false);
}

// A type missing from levels_ is treated as level 1, so callers have a level to look up a table
// row with.
uint8_t TrainSettingLayer::levelOf(uint32_t type) const {
    auto it = levels_.find(static_cast<uint8_t>(type));
    return it == levels_.end() ? 1 : it->second;
}

// Nothing is cached: barrack level, free queue space and resources are read at the time of the
// call. A look drawn from the result is out of date once one of them changes, which is why
// updateTroopNumber asks again for the buttons it refreshes.
TroopLock TrainSettingLayer::lockStateOf(const CharacterEntry& row) const {
    return troopLockState(row.BarrackLevel, building_->getLevel(), building_->getTroopLeftHouseingSpace(),
                          home_->judgeResource(row.TrainingResource, row.TrainingCost, false));
}

// Also finds buttons of troops the barrack is too low for, which buttons_ leaves out. Null means
// that no button was built for the type.
engine::ui::Button* TrainSettingLayer::troopButton(uint32_t type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Nothing is split here: levels_ is rebuilt from the village's troops, keeping types from
// kFirstType to kLastType, both included. The queue counts and the title are then brought up to
// date.
void TrainSettingLayer::splitTroopByLock() {
    std::map<uint32_t, uint32_t> all;
    home_->getAllTroopArray(all);
    levels_.clear();
    for (const auto& [type, level] : all)
        if (type >= kFirstType && type <= kLastType)
            levels_[static_cast<uint8_t>(type)] = static_cast<uint8_t>(level);
    updateTrainingTroopFromVillage();
}

// Rebuilds counts_ from the barrack's queue and adds up the housing space it takes: 10 troops of
// space 1 and 2 of space 5 make 20. The space is read from the level 1 row whatever level the
// troop has, and a group without a row adds nothing.
void TrainSettingLayer::updateTrainingTroopFromVillage() {
    counts_.clear();
    uint32_t housing = 0;
    for (const TrainGroup& g : building_->troopTrainQueue()) {
        counts_.emplace(g.type, g.count);
        if (const CharacterEntry* row = findCharacter(g.type, 1)) housing += g.count * row->HouseingSpace;
    }
    // The title is optional. The test stands after the loop so that counts_ is renewed even
    // without one.
    if (!title_) return;
    if (!building_->troopTrainEmpty()) {
        const BuildingEntry* e = building_->getEntry();
        title_->setString(formatLabelCut(kTitleBuffer, "TRAIN_TITLE", static_cast<int>(housing),
                                         static_cast<int>(e ? e->UnitProduction : 0)));
    } else {
        title_->setString(uiLabelFind("BARRACK_TITLE"));
    }
    // This runs again on each queue change, so the stroke of the former text is taken off before a
    // new one is added.
    Base::removeStroke(title_);
    Base::addStroke(title_, engine::Color3B::BLACK);
}

// Builds one button per entry of levels_, with its look chosen by the lock state. The panel's
// children carry tags (kCountTag, kCostTag, and the type on the info button) by which
// updateTroopNumber finds or skips them later, so a change of tags must be made in both places.
void TrainSettingLayer::addTroopButton() {
    splitTroopByLock();
    row_ = engine::Node::create();
    row_->setPosition(engine::Vec2(0, 0));
    size_t i = 0;
    const bool guideStep4 =
        guideRunning() && GameGuideManager::getInstance()->getNowGuideStep() == TrainFrameLayer::kGuideStep;
    for (const auto& [type, level] : levels_) {
        // The index moves on before the checks below, so a troop skipped for a missing row or
        // picture leaves a gap in the row and the others keep their places.
        const size_t index = i++;
        const CharacterEntry* row = findCharacter(type, level);
        engine::SpriteFrame* frame = engine::spriteFrames().frameByName(kPanelFrame);
        if (!row || !frame) {
            engine::log("train setting: no button for troop %d (row or %s missing)", type, kPanelFrame);
            continue;
        }
        const TroopLock lock = lockStateOf(*row);
        const engine::Size is = frame->originalSize();
        // A troop the barrack is too low for sits on the locked picture.
        engine::ui::NineSlice* panel = nullptr;
        if (lock == kTroopBarrackTooLow)
            panel = engine::ui::NineSlice::createWithFrameName("lab_iconback_no.png");
        // Serves ordinary troops and is also the fallback when the locked picture is missing.
        if (!panel) panel = engine::ui::NineSlice::createWithFrame(frame);
        panel->setPreferredSize(is);

        engine::Sprite* icon = engine::Sprite::createWithFrameName(row->IconExportName);
        // An empty sprite stands in for a missing picture, so the layout below needs no null
        // checks; the cost pictures are handled the same way.
        if (!icon) icon = engine::Sprite::create();
        icon->setPosition(engine::Vec2(0.5f * is.width, 0.5f * is.height));
        const engine::Size iconSize = icon->contentSize();

        auto it = counts_.find(type);
        engine::TextLabel* count =
            text(it != counts_.end() ? formatText("%dX", static_cast<int>(it->second)) : "", 20);
        count->setTag(kCountTag);
        count->setAnchorPoint(engine::Vec2(0, 0));
        count->setPosition(engine::Vec2(0.1f * is.width, 0.75f * is.height));
        // The label stays hidden but must exist: updateTroopNumber ends its first pass at a panel
        // that has no child tagged kCountTag.
        count->setVisible(false);

        engine::Sprite* costBack = engine::Sprite::createWithFrameName("icon_resource_back.png");
        if (!costBack) costBack = engine::Sprite::create();
        costBack->setPosition(engine::Vec2(0.5f * is.width, costBack->contentSize().height / 2 + 5));
        engine::Sprite* costIcon = engine::Sprite::createWithFrameName("icon_elixir.png");
        if (!costIcon) costIcon = engine::Sprite::create();
        costIcon->setScale(0.5f);
        costIcon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const engine::Size ci = costIcon->contentSize();
        // The icon is drawn at half size, so a quarter of its picture is half of what is seen. A
        // picture 40 wide is drawn 20 wide with its centre at is.width - 20, which leaves 10 free
        // on the right; the same sum leaves 5 below it.
        costIcon->setPosition(engine::Vec2(is.width - 10 - ci.width / 4, ci.height / 4 + 5));
        engine::TextLabel* cost = text(formatText("%d", static_cast<int>(row->TrainingCost)), 20);
        Base::addStroke(cost, engine::Color3B::BLACK);
        cost->setTag(kCostTag);
        cost->setPosition(engine::Vec2(0.5f * is.width, cost->contentSize().height / 2 + 5));

        engine::ui::Button* info = nullptr;
        if (auto* infoBack = engine::ui::NineSlice::createWithFrameName("shop_item_info.png")) {
            const engine::Size fs = infoBack->originalSize();
            info = engine::ui::Button::create(infoBack);
            info->setAdjustBackgroundImage(false);
            info->setPreferredSize(fs);
            info->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            info->setPosition(engine::Vec2(is.width - fs.width / 2 - 5, is.height - fs.height / 2 - 5));
            info->setTouchPriority(kInfoButtonPriority);
            // The button carries the troop type as its tag, and onInfoButton reads it back from
            // there.
            info->setTag(static_cast<int>(type));
            info->addTarget(
                this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onInfoButton(s, e); },
                engine::ui::ControlEvent::TouchUpInside);
        }

        std::vector<engine::Sprite*> stars;
        for (uint32_t k = 0; k < level; ++k) {
            engine::Sprite* star = engine::Sprite::createWithFrameName("star_bs.png");
            if (!star) break;
            star->setAnchorPoint(engine::Vec2(0, 0));
            // Stars stand side by side from half a star in: at a width of 20 they start at 10, 30
            // and 50.
            star->setPosition(engine::Vec2(star->contentSize().width * (k + 0.5f), 0.95f * iconSize.height));
            panel->addChild(star, 1);
            stars.push_back(star);
        }

        switch (lock) {
            case kTroopTrainable:
                break;
            case kTroopBarrackTooLow: {
                for (engine::Sprite* s : stars) s->setVisible(false);
                // The casts give the list a single element type; labels and sprites mixed would
                // not let the compiler deduce one.
                for (engine::Node* n :
                     {static_cast<engine::Node*>(count), static_cast<engine::Node*>(costBack),
                      static_cast<engine::Node*>(costIcon), static_cast<engine::Node*>(cost)})
                    n->setVisible(false);
                engine::TextLabel* tip =
                    text(formatLabel("LAB_UPGRADEBARRACK_TIPS", static_cast<int>(row->BarrackLevel)), 16);
                StrokeLabel::addStrokeLabel(tip);
                tip->setColor(kBarrackTipColour);
                tip->setPosition(engine::Vec2(0.5f * is.width, 0.5f * is.height));
                panel->addChild(tip, 2);
                engine::fx::greyNode(tip, true);
                engine::fx::greyNode(icon, true);
                break;
            }
            case kTroopQueueFull:
            case kTroopQueueFullTooExpensive: {
                auto* batch = new GrayBatchNode();
                // The batch is handed to engine::manage after a successful init and deleted
                // otherwise, so it is released one way or the other. On failure the panel keeps
                // its normal drawing.
                if (batch->initWithBatchTexture(frame->texture(), 30)) {
                    engine::manage(batch);
                    if (lock == kTroopQueueFull) batch->useGrayShaderToGray();
                    panel->updateWithBatchNode(batch, frame->rect(), frame->isRotated(),
                                               engine::Rect(0, 0, 0, 0));
                } else {
                    delete batch;
                }
                // With the cost held, stars, icon and price go grey. When the cost is missing too,
                // they keep their colours and the price turns red, so that the shortage still
                // shows. Count, cost back and cost icon are greyed in both cases.
                if (lock == kTroopQueueFull) {
                    for (engine::Sprite* s : stars) engine::fx::greyNode(s, true);
                    engine::fx::greyNode(icon, true);
                    engine::fx::greyNode(cost, true);
                } else {
                    cost->setColor(kRed);
                }
                for (engine::Node* n :
                     {static_cast<engine::Node*>(count), static_cast<engine::Node*>(costBack),
                      static_cast<engine::Node*>(costIcon)})
                    engine::fx::greyNode(n, true);
                break;
            }
            case kTroopTooExpensive:
                cost->setColor(kRed);
                break;
        }
        panel->addChild(icon);
        panel->addChild(count);
        panel->addChild(costBack);
        panel->addChild(costIcon);
        panel->addChild(cost, 2);
        if (info) panel->addChild(info);

        auto* button = StopMoveControlButton::create(panel);
        button->setAdjustBackgroundImage(false);
        button->setPreferredSize(is);
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        button->addTarget(
            this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onTroopsTraining(s, e); },
            engine::ui::ControlEvent::TouchUpInside);
        pitch_ = iconSize.width + 10;
        // Buttons stand pitch_ + 10 apart. An icon 90 wide gives a pitch_ of 100, so the first
        // centre is at 60 and the second at 170.
        button->setPosition(engine::Vec2((pitch_ + 10) * static_cast<float>(index) + pitch_ / 2 + 10,
                                         iconSize.height / 2 + 30));
        button->setTouchPriority(kTouchPriority);
        button->setTag(static_cast<int>(type));
        row_->addChild(button, 1);
        byType_[type] = button;
        // Troops the barrack is too low for stay out of buttons_, so updateTroopNumber does not
        // touch their tip or their hidden labels. byType_ holds them as well.
        if (lock != kTroopBarrackTooLow) buttons_.push_back(button);
        if (guideStep4 && type == kUnitBarbarian) addIntroduceArrow(button);
    }
    const size_t types = levels_.size();
    rowView_ = engine::ui::ScrollView::create(engine::Size(kItemWidth, 2.5f * itemSize_.height), row_);
    rowView_->setDirection(engine::ui::ScrollDirection::Horizontal);
    // Below six types the content is as wide as the view, so there is nothing to scroll sideways.
    // From six on it grows with the number of types: 8 types at a pitch_ of 100 make 900.
    rowView_->setContentSize(
        engine::Size(types < 6 ? kItemWidth : static_cast<float>(types + 1) * pitch_, 2 * itemSize_.height));
    rowView_->setPosition(engine::Vec2(0.06f * frameRect_.size.width, 0.38f * frameRect_.size.height));
    rowView_->setTouchPriority(kRowScrollPriority);
    addChild(rowView_, 3);
}

// Space taken by training is added to the space in use now: 10 in training and 35 in use, out of
// 50, read as 45/50 after the label text. The result is cut to kHousingBuffer.
std::string TrainSettingLayer::housingText() const {
    const uint32_t used = home_->getTotalTrainingHouseingSpace() + home_->getCurrentHouseingSpace();
    return cutToBuffer(std::string(uiLabelFind("READY_TROOP_INFO")) +
                           formatText("%d/", static_cast<int>(used)) +
                           formatText("%d", static_cast<int>(home_->getTotalHouseingSpace())),
                       kHousingBuffer);
}

// The VIP label starts where the housing text ends, so this has to follow each change of that
// text, whose width may differ. It does nothing until both labels exist.
void TrainSettingLayer::placeVipLabel() {
    if (!vipLabel_ || !housingLabel_) return;
    vipLabel_->setPosition(housingLabel_->position() + engine::Vec2(housingLabel_->contentSize().width, 0));
}

void TrainSettingLayer::addReadyTroopInfo() {
    const float W = frameRect_.size.width, H = frameRect_.size.height;
    housingLabel_ = text(housingText(), 20);
    housingLabel_->setAnchorPoint(engine::Vec2(0, 0));
    housingLabel_->setTag(kHousingTag);
    housingLabel_->setColor(kHousingColour);
    housingLabel_->setPosition(engine::Vec2(0.07f * W, 0.37f * H));
    addChild(housingLabel_, 3);
    // Without a table row for the VIP level no label is made, and updateReadyTroopInfo does not
    // add one later; it just rewrites an existing label.
    if (const VIPEntry* vip = findVIP(home_->getVipLevel())) {
        vipLabel_ =
            text(cutToBuffer(formatText(" (+%d)", static_cast<int>(vip->Population)), kHousingBuffer), 20);
        vipLabel_->setAnchorPoint(engine::Vec2(0, 0));
        vipLabel_->setColor(engine::Color3B{0, 255, 0});
        StrokeLabel::addStrokeLabel(vipLabel_);
        addChild(vipLabel_, 3);
        placeVipLabel();
    }

    promptBack_ = engine::Sprite::createWithFrameName("icon_prompt_back.png");
    if (!promptBack_) promptBack_ = engine::Sprite::create();
    const float backHeight = promptBack_->contentSize().height;
    promptBack_->setPosition(engine::Vec2(0.5f * W, backHeight));
    addChild(promptBack_);
    promptLabel_ = text(uiLabelFind("TRAIN_PROMPT"), 20);
    promptLabel_->setColor(engine::Color3B::WHITE);
    promptLabel_->setPosition(engine::Vec2(0.5f * W, backHeight));
    addChild(promptLabel_);
    // An empty queue is tested first, so a full camp turns the prompt red here just when troops
    // are waiting to be trained.
    if (building_->troopTrainEmpty()) {
        campFull_ = false;
    } else if (building_->troopCampFull()) {
        promptBack_->setDisplayFrameWithName("train_hint_back_red.png");
        promptLabel_->setString(uiLabelFind("CAMP_FULL"));
        campFull_ = true;
    }
}

void TrainSettingLayer::updateReadyTroopInfo() {
    if (housingLabel_) housingLabel_->setString(housingText());
    const VIPEntry* vip = findVIP(home_->getVipLevel());
    if (!vip || !vipLabel_) return;
    vipLabel_->setString(
        cutToBuffer(formatText(" (+%d)", static_cast<int>(vip->Population)), kHousingBuffer));
    StrokeLabel::addStrokeLabel(vipLabel_);
    placeVipLabel();
}

// campFull_ records that the red prompt is showing, so repeated calls change nothing until
// setPromptBackAndLabel has cleared it. The id passed in is ignored; the state is read from this
// layer's own barrack.
void TrainSettingLayer::onCampFullTrainStop(uint32_t) {
    if (campFull_) return;
    if (building_->troopTrainEmpty()) {
        setPromptBackAndLabel();
        return;
    }
    if (promptBack_) promptBack_->setDisplayFrameWithName("train_hint_back_red.png");
    if (promptLabel_) promptLabel_->setString(uiLabelFind("CAMP_FULL"));
    campFull_ = true;
}

// Puts the normal prompt back and clears campFull_, which lets the next stop show the red one
// again.
void TrainSettingLayer::setPromptBackAndLabel() {
    if (!campFull_) return;
    if (promptBack_) promptBack_->setDisplayFrameWithName("icon_prompt_back.png");
    if (promptLabel_) promptLabel_->setString(uiLabelFind("TRAIN_PROMPT"));
    campFull_ = false;
}

// Adds one troop spot at place index, counted from 0; without the spot picture nothing is added.
// The spot is tagged with the type, by which updateReadyTroopItem finds it again. The later flag
// selects the layout of a spot added after the strip was built, with lower stars and a smaller
// count.
void TrainSettingLayer::addArmySpot(uint32_t type, uint32_t level, uint32_t count, size_t index, bool later) {
    engine::Sprite* spot = engine::Sprite::createWithFrameName("camp_info_occupied_spot.png");
    if (!spot) return;
    const float sw = spotSize_.width, sh = spotSize_.height;
    spot->setAnchorPoint(engine::Vec2(0, 0));
    spot->setPosition(engine::Vec2((sw + 5) * static_cast<float>(index), 0.5f * sh));
    spot->setTag(static_cast<int>(type));
    if (const CharacterEntry* row = findCharacter(type, static_cast<uint8_t>(level)))
        if (engine::Sprite* icon = engine::Sprite::createWithFrameName(row->IconExportName)) {
            icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            icon->setScale(0.7f);
            icon->setPosition(engine::Vec2(0.5f * sw, 0.65f * sh));
            spot->addChild(icon);
        }
    for (uint32_t k = 0; k < level; ++k) {
        engine::Sprite* star = engine::Sprite::createWithFrameName("star_bs.png");
        if (!star) break;
        const float stw = star->contentSize().width;
        star->setAnchorPoint(engine::Vec2(0, 0));
        // For a spot 100 wide and stars 10 wide, a later spot has its stars at 10, 30 and 50, the
        // others at 5, 15 and 25.
        star->setPosition(later ? engine::Vec2(0.1f * sw * (k + 1) + stw * k, 0.3f * sh)
                                : engine::Vec2(stw * (k + 0.5f), 0.8f * sh));
        spot->addChild(star);
    }
    engine::TextLabel* label = text(formatText("X %d", static_cast<int>(count)), later ? 10 : 18);
    label->setTag(kCountTag);
    const float lh = label->contentSize().height;
    label->setPosition(engine::Vec2(0.5f * sw, later ? lh : 0.7f * lh));
    spot->addChild(label);
    strip_->addChild(spot);
}

void TrainSettingLayer::addReadyTroopItem() {
    engine::SpriteFrame* occupied = engine::spriteFrames().frameByName("camp_info_occupied_spot.png");
    spotSize_ = occupied ? occupied->originalSize() : engine::Size();
    strip_ = engine::Node::create();
    size_t i = 0;
    for (const auto& [key, count] : home_->troops()) {
        if (count == 0) continue;
        // The key packs type and level as type * 65536 + level: 131075 is type 2 at level 3. The
        // place i moves on just for troops that are shown, so empty entries leave no gap.
        addArmySpot(key / 65536, key % 65536, count, i++, false);
    }
    stripEntries_ = i;
    // Blank spots fill the places after the last troop up to kStripSpots; with 2 troops they begin
    // at index 2. A strip already that long gets none.
    for (size_t k = i; k < kStripSpots; ++k)
        if (engine::Sprite* blank = engine::Sprite::createWithFrameName("camp_info_blank_spot.png")) {
            blank->setAnchorPoint(engine::Vec2(0, 0));
            blank->setPosition(
                engine::Vec2((spotSize_.width + 5) * static_cast<float>(k), 0.5f * spotSize_.height));
            strip_->addChild(blank);
        }
    stripView_ = engine::ui::ScrollView::create(engine::Size(kItemWidth, 2 * spotSize_.height), strip_);
    stripView_->setDirection(engine::ui::ScrollDirection::Horizontal);
    stripView_->setContentSize(
        engine::Size(static_cast<float>(stripEntries_) * pitch_, 2 * spotSize_.height));
    stripView_->setPosition(engine::Vec2(0.07f * frameRect_.size.width, 0.07f * frameRect_.size.height));
    stripView_->setTouchPriority(kTouchPriority);
    // Dragging is enabled just when there are more troops than spots; updateReadyTroopItem turns
    // it on later if the strip outgrows them.
    stripView_->setTouchEnabled(stripEntries_ > kStripSpots);
    addChild(stripView_, 3);
}

// Brings one spot up to date with the number the village holds. An existing spot is kept and
// rewritten, even at X0. A new one goes behind the troops shown so far.
void TrainSettingLayer::updateReadyTroopItem(uint32_t type, uint32_t level) {
    if (!strip_) return;
    const uint32_t held = home_->getTroopNumber(type, static_cast<uint8_t>(level));
    if (engine::Node* spot = strip_->childByTag(static_cast<int>(type))) {
        if (auto* label = dynamic_cast<engine::TextLabel*>(spot->childByTag(kCountTag)))
            label->setString(formatText("X%d", static_cast<int>(held)));
        return;
    }
    // A troop type the camps did not hold: a spot of its own, once the army has it.
    if (held == 0) return;
    // The count goes up first, so the new spot's index is one less: with 3 troops shown it becomes
    // 4 and the spot lands at index 3, where the first blank may lie.
    ++stripEntries_;
    addArmySpot(type, level, held, stripEntries_ - 1, true);
    if (stripEntries_ > kStripSpots) {
        stripView_->setContentSize(
            engine::Size(static_cast<float>(stripEntries_) * pitch_, 2 * spotSize_.height));
        stripView_->setTouchEnabled(true);
    }
}

void TrainSettingLayer::onTroopsTraining(engine::RefCounted* sender, engine::ui::ControlEvent) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) return;
    const uint32_t type = static_cast<uint32_t>(button->tag());
    const bool guide = guideRunning();
    // A troop of level 0 cannot be queued, and once the guide's count is reached further taps are
    // ignored for as long as the guide runs.
    if (home_->getTroopLevel(static_cast<uint8_t>(type)) == 0 || (guide && guideDone_)) return;
    // If the village refuses the troop, the guide counter stays as it is. Button counts and title
    // are not refreshed here but in onIncreaseTrain.
    if (!home_->increaseTroopTrain(building_, static_cast<uint8_t>(type))) return;
    if (!guide || !guideArrow_) return;
    // Read after the troop was queued, so this tap is included. Level 1 barbarians already held
    // count along with the queued ones: 4 held and 6 queued reach the 10 the guide asks for.
    const uint32_t n = home_->getTroopNumber(kUnitBarbarian, 1) + building_->getTroopTrainNumber(type);
    if (auto* counter = dynamic_cast<engine::TextLabel*>(guideArrow_->childByTag(kCountTag)))
        counter->setString(formatText("%d/10", static_cast<int>(n)));
    if (n >= kGuideBarbarians) {
        guideDone_ = true;
        guideArrow_->removeFromParentAndCleanup(true);
        // The arrow may be gone after its removal, so the pointer is cleared at once; a null
        // guideArrow_ also ends the guide counting above.
        guideArrow_ = nullptr;
        if (frame_) frame_->addGameGuideArrow();
    }
}

void TrainSettingLayer::onInfoButton(engine::RefCounted* sender, engine::ui::ControlEvent) {
    if (guideRunning()) return;
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (button) {
        const uint32_t type = static_cast<uint32_t>(button->tag());
        // The count test comes first because at() throws for a type that is not in the map.
        // Missing and level 0 troops are then both shown with their level 1 row.
        uint8_t level = home_->troopLevels().count(static_cast<uint8_t>(type))
                            ? home_->troopLevels().at(static_cast<uint8_t>(type))
                            : 0;
        if (level == 0) level = 1;
        if (CharacterEntry* row = findCharacter(type, level)) {
            // The info window goes two parents up rather than into this layer, and without such a
            // node nothing opens. The paging arrows are hidden once it has been added.
            engine::Node* window = parent() ? parent()->parent() : nullptr;
            if (window)
                if (engine::Node* info = UITroopInfoLayer::initUITroopInfoLayer(building_, row, frame_)) {
                    window->addChild(info, 3);
                    if (frame_) frame_->setNextLastButtonVisible(false);
                }
        }
    }
    PopupWindowBase::playClick();
}

// counts_ must be rebuilt first, because updateTroopNumber takes the new number from it.
void TrainSettingLayer::onIncreaseTrain(uint32_t type) {
    updateTrainingTroopFromVillage();
    updateTroopNumber(type);
    updateReadyTroopInfo();
}

// Everything is recomputed from the current queue rather than stepped by one, so both directions
// share the same code.
void TrainSettingLayer::onDecreaseTrain(uint32_t type) { onIncreaseTrain(type); }

// The first pass rewrites the count of the changed troop. The second goes over the other buttons
// too, because one change in the queue alters free space and resources for them as well.
void TrainSettingLayer::updateTroopNumber(uint32_t type) {
    for (engine::ui::Button* button : buttons_) {
        engine::Node* panel = button->backgroundForState(engine::ui::ControlState::Normal);
        if (!panel || !panel->childByTag(kCountTag)) break;
        if (static_cast<uint32_t>(button->tag()) == type)
            if (auto* count = dynamic_cast<engine::TextLabel*>(panel->childByTag(kCountTag))) {
                auto it = counts_.find(type);
                count->setString(it != counts_.end() ? formatText("%dX", static_cast<int>(it->second)) : "");
            }
    }
    for (engine::ui::Button* button : buttons_) {
        engine::Node* panel = button->backgroundForState(engine::ui::ControlState::Normal);
        if (!panel) continue;
        const uint32_t t = static_cast<uint32_t>(button->tag());
        const CharacterEntry* row = findCharacter(t, levelOf(t));
        if (!row) continue;
        auto* cost = dynamic_cast<engine::TextLabel*>(panel->childByTag(kCostTag));
        const TroopLock lock = lockStateOf(*row);
        if (lock == kTroopTooExpensive) {
            if (cost) cost->setColor(kRed);
            continue;
        }
        if (cost) cost->setColor(engine::Color3B::WHITE);
        // Children are compared with the changed type by tag. This leaves out that troop's info
        // button, which carries its type as tag, when the others are greyed or restored.
        const int changed = static_cast<int>(type);
        for (engine::Node* child : panel->children()) {
            switch (lock) {
                case kTroopQueueFull:
                    if (child->tag() != changed) engine::fx::greyNode(child, true);
                    break;
                case kTroopQueueFullTooExpensive:
                    if (child == cost) {
                        cost->setColor(kRed);
                    } else if (child->tag() != changed) {
                        engine::fx::greyNode(child, true);
                    }
                    break;
                case kTroopTrainable:
                    if (child != cost && child->tag() != changed) engine::fx::restoreNode(child);
                    break;
                default:
                    break;
            }
        }
    }
}

// Hangs the guide arrow on the given button. The counter gets kCountTag so that onTroopsTraining
// can find and rewrite it; it starts at 0/10 and changes with the next accepted tap. If the
// picture is missing, guideArrow_ stays null.
void TrainSettingLayer::addIntroduceArrow(engine::ui::Button* button) {
    engine::Sprite* arrow = engine::Sprite::createWithFrameName("arrows.png");
    if (!arrow) return;
    const engine::Size bs = button->contentSize();
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    const engine::Vec2 at(0.6f * bs.width, 0.8f * bs.height);
    arrow->setPosition(at);
    button->addChild(arrow, 2);
    const engine::Size as = arrow->contentSize();
    engine::TextLabel* press = text(uiLabelFind("GUIDE_PRESS_CONTENT"), 20);
    press->setColor(kGuideColour);
    press->setPosition(engine::Vec2(0.4f * as.width, 0.7f * as.height));
    arrow->addChild(press);
    engine::TextLabel* counter = text("0/10", 20, "Helvetica");
    counter->setColor(kGuideColour);
    counter->setTag(kCountTag);
    counter->setPosition(engine::Vec2(0.4f * as.width, 0.5f * as.height));
    arrow->addChild(counter);
    // The bob gets the same point the arrow was placed at, since its moves go to fixed positions
    // and another point would make the arrow jump.
    arrow->runAction(bob(at, engine::Vec2(0, 0.05f * bs.height), engine::Vec2(0, 0.1f * bs.height)));
    guideArrow_ = arrow;
}

}  // namespace Game
