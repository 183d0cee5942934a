/*
 * Builds one row of the battle log in the mail box and handles its replay, revenge and share
 * buttons. initUILogItemLayer reads the layout, sets the tab and the mail layer, and then
 * setItemData fills the row; the tab has to come first because it decides which player is the
 * opponent and what counts as a loss. The row keeps the log's id instead of a pointer, and the
 * handlers look the log up again in the home village, since a message can replace the lists in the
 * meantime.
 */
#include "UI/Mail/UILogItemLayer.h"

#include <algorithm>
#include <utility>

#include "Base/TimeUtil.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/MessageBox/UIEditDialogueBoxLayer.h"
#include "Village/Village.h"
#include "Widgets/CursorTextInput.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WindowRegistry.h"
#include "engine/sprite_frame.h"
#include "engine/ui/nine_slice.h"

namespace Game {

namespace {
// Colour of the two texts that take a button's place when a replay or revenge cannot be had.
constexpr engine::Color3B kNotAvailableColour{78, 79, 74};
constexpr int kReplayNotAvailableSize = 17, kRevengeNotAvailableSize = 20;
constexpr int kButtonCaptionSize = 23, kTileTextSize = 18;
// Both scales apply to sprites inside a troop tile: the unit's icon and the small level stars
// along its lower edge.
constexpr float kIconScale = 0.43f, kTileStarScale = 0.72f;
constexpr int kBoxZ = 3;  // the revenge warning on the mode HUD

// The record the share dialogue was opened with: a copy the dialogue holds, so a log list that
// a message replaces while it is open leaves it intact.
class SharedLogNode : public engine::Node {
public:
    ENGINE_CREATE_FUNC(SharedLogNode)
    protocol::user_battle_log_record_entry log{};
};

// A tile's text: the unit count or the hero level, outlined, from the tile's upper left corner.
void addTileText(engine::Node* tile, const std::string& text, float w, float h) {
    // The label is created empty and filled through setText so that the outline is made with the
    // text. Its anchor is the middle of its left edge, so longer text grows to the right: on a 100
    // by 100 tile it starts at (4.6, 85.6).
    engine::TextLabel* label = engine::TextLabel::create("", PopupWindowBase::kFont, kTileTextSize);
    if (!label) return;
    PopupWindowBase::setText(label, text, true);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(engine::Vec2(0.046f * w, 0.856f * h));
    tile->addChild(label, 2);
}

// A null or empty frame name, or a frame that cannot be made into a sprite, leaves the tile
// without an icon; its text is still added by the caller.
void addTileIcon(engine::Node* tile, const char* frame, float w, float h) {
    engine::Sprite* icon = frame && *frame ? engine::Sprite::createWithFrameName(frame) : nullptr;
    if (!icon) return;
    icon->setScale(kIconScale);
    icon->setPosition(engine::Vec2(0.5f * w, 0.36f * h));
    tile->addChild(icon, 1);
}

void setOutlined(engine::TextLabel* label, const std::string& text) {
    if (!label) return;
    PopupWindowBase::setText(label, text, true);
}

// Turns a button's place label into a plain grey notice. The stroke is taken off first, and the
// text is set directly rather than through setOutlined(), so the notice has no outline.
void setNotAvailable(engine::TextLabel* label, const char* key, int size) {
    if (!label) return;
    Base::removeStroke(label);
    label->setFontName(PopupWindowBase::kFont);
    label->setFontSize(static_cast<float>(size));
    label->setString(uiLabelFind(key));
    label->setColor(kNotAvailableColour);
}

void empty(engine::TextLabel* label) {
    if (label) label->setString("");
}
}  // namespace

// The layer's colour has alpha 0, so the row itself is invisible and just its children show.
bool UILogItemLayer::init() { return engine::ColorLayer::initWithColor(engine::Color4B(0, 0, 0, 0)); }

const engine::layout::Bindings<UILogItemLayer>& UILogItemLayer::bindings() {
    using W = UILogItemLayer;
    // Ties layout names to fields. sprite(), label() and bitmap() below repeat these names in
    // their own lookups, so a renamed or added member has to be changed in both places.
    static const auto table = engine::layout::Bindings<W>()
                                  .member("backgroundSprite", &W::backgroundSprite_)
                                  .member("outcomeLabelSprite", &W::outcomeLabelSprite_)
                                  .member("clanLogoSprite", &W::clanLogoSprite_)
                                  .member("opponentNameLabel", &W::opponentNameLabel_)
                                  .member("opponentClanName", &W::opponentClanName_)
                                  .member("timeLabel", &W::timeLabel_)
                                  .member("percentageLabel", &W::percentageLabel_)
                                  .member("shareButtonLabel", &W::shareButtonLabel_)
                                  .member("replayButtonLabel", &W::replayButtonLabel_)
                                  .member("revengeButtonLabel", &W::revengeButtonLabel_)
                                  .member("pointLootedLabelBm", &W::pointLootedLabelBm_)
                                  .member("opponentPointLabelBm", &W::opponentPointLabelBm_)
                                  .member("waterLootedLabelBm", &W::waterLootedLabelBm_)
                                  .member("sunLootedLabelBm", &W::sunLootedLabelBm_)
                                  .member("troopSV", &W::troopSV_);
    return table;
}

UILogItemLayer* UILogItemLayer::initUILogItemLayer(const protocol::user_battle_log_record_entry& log,
                                                   TabType_MAIL tab, engine::Node* mailLayer) {
    // The cast covers two failures at once: a layout that gives nothing, and one whose root is of
    // another class. Both are logged and return null, so the caller has to test the result.
    auto* row = dynamic_cast<UILogItemLayer*>(readWindow(kLayout));
    if (!row) {
        engine::log("initUILogItemLayer: %s yields no row", kLayout);
        return nullptr;
    }
    row->setTabType(tab);
    row->setMailLayer(mailLayer);
    row->setItemData(log);
    return row;
}

// On the defence tab the other player is the attacker; other tabs take the defender. The reference
// points into log and is valid no longer than log is.
const protocol::battle_log_player& UILogItemLayer::opponent(const protocol::user_battle_log_record_entry& log,
                                                            TabType_MAIL tab) {
    return tab == TabType_MAIL_Defense ? log.attacker : log.defender;
}

// The stars are the attacker's, so the same number reads differently on each tab: 1 star is a loss
// for the defender and a win for the attacker, and 0 stars the reverse.
bool UILogItemLayer::lost(const protocol::user_battle_log_record_entry& log, TabType_MAIL tab) {
    return tab == TabType_MAIL_Defense ? log.stars > 0 : log.stars == 0;
}

// The fields are stored before the setters run, because setStaticText() shows opponentName_ and
// the button handlers later depend on logId_. A second call refills the row: buttons and stars are
// removed by tag, and the troop strip gets a new container.
void UILogItemLayer::setItemData(const protocol::user_battle_log_record_entry& log) {
    const protocol::battle_log_player& other = opponent(log, tab_);
    userId_ = other.uid;
    opponentName_ = recordText(other.name);
    clanId_ = other.clanId;
    logId_ = log.id;
    setSprites(log);
    setStaticText(log);
    setButtons(log);
    setStars(log);
    setTroopExpended(log);
}

void UILogItemLayer::setSprites(const protocol::user_battle_log_record_entry& log) {
    // On a tab other than these two, the layout's own background and outcome text stay.
    if (tab_ != TabType_MAIL_Defense && tab_ != TabType_MAIL_Offense) return;
    const bool loss = lost(log, tab_);
    if (backgroundSprite_)
        backgroundSprite_->setDisplayFrameWithName(loss ? kLossBackground : kWinBackground);
    if (outcomeLabelSprite_) outcomeLabelSprite_->setDisplayFrameWithName(loss ? kLossText : kWinText);
}

void UILogItemLayer::setStaticText(const protocol::user_battle_log_record_entry& log) {
    const protocol::battle_log_player& other = opponent(log, tab_);
    setOutlined(opponentNameLabel_.get(), opponentName_);
    // A clanId of 0 means no clan. Visibility is set in both cases, so refilling a row whose last
    // opponent had no clan brings the logo and name back.
    const bool inClan = other.clanId != 0;
    if (clanLogoSprite_) {
        if (inClan) clanLogoSprite_->setDisplayFrameWithName(getLogoFile(other.clanBadge));
        clanLogoSprite_->setVisible(inClan);
    }
    if (opponentClanName_) {
        opponentClanName_->setVisible(inClan);
        if (inClan) setOutlined(opponentClanName_.get(), recordText(other.clanName));
    }
    // The braces in int32_t{...} refuse a narrowing conversion, so changing the record's field to
    // a type that does not fit fails to compile instead of printing a wrong number.
    if (opponentPointLabelBm_) opponentPointLabelBm_->setString(formatText("%d", int32_t{other.trophies}));
    if (sunLootedLabelBm_) sunLootedLabelBm_->setString(formatText("%d", int32_t{log.gold}));
    if (waterLootedLabelBm_) waterLootedLabelBm_->setString(formatText("%d", int32_t{log.elixir}));
    setOutlined(timeLabel_.get(), ageText(log.time, nowtime(), kTextBuffer));
    if (percentageLabel_) setOutlined(percentageLabel_.get(), formatText("%d%%", int{log.percent}));
    if (pointLootedLabelBm_) {
        // %d prints a minus for a loss of trophies but no plus for a gain: -12 and 12.
        pointLootedLabelBm_->setString(formatText("%d", int{log.trophyChange}));
        pointLootedLabelBm_->setScale(kPointScale);
    }
}

// Decides for each of the three places between a button, a notice and nothing. Replay needs a
// stored tape, share needs the tape and a clan, and revenge is offered on the defence tab alone.
void UILogItemLayer::setButtons(const protocol::user_battle_log_record_entry& log) {
    // The buttons live under one tagged node, so removing it clears a former fill in one step and
    // no button is added twice.
    removeChildByTag(kButtonsTag, true);
    addChild(engine::Node::create(), 0, kButtonsTag);
    Village* home = clanHomeVillage();
    // The tape is sought in the list that belongs to the tab. Without a home village replayable is
    // false, so the code under it can use home without another test.
    const bool replayable = home && ((tab_ == TabType_MAIL_Defense && home->hasDefenseBattleTape(log.id)) ||
                                     (tab_ == TabType_MAIL_Offense && home->hasAttackBattleTape(log.id)));
    engine::Node* buttons = childByTag(kButtonsTag);
    // The former buttons went with the removed node, so the pointers are cleared before new ones
    // are made; a button that is not offered stays null.
    shareButton_ = replayButton_ = revengeButton_ = nullptr;
    empty(shareButtonLabel_.get());
    if (replayable) {
        // A player outside a clan gets neither a share button nor a notice, as the label has
        // already been emptied.
        if (home->hasClan())
            shareButton_ = makeButton(buttons, kShareButton, "SHARE_REPLAY", shareButtonLabel_.get(),
                                      &UILogItemLayer::onShare);
        empty(replayButtonLabel_.get());
        replayButton_ =
            makeButton(buttons, kReplayButton, "REPLAY", replayButtonLabel_.get(), &UILogItemLayer::onReplay);
    } else {
        setNotAvailable(replayButtonLabel_.get(), "REPLAY_NOT_AVAILABLE", kReplayNotAvailableSize);
    }
    // A nonzero unread327 on a defence log replaces the revenge button with the notice. On the
    // offence tab the label is emptied and no button is made.
    if (tab_ == TabType_MAIL_Defense && log.unread327 != 0) {
        setNotAvailable(revengeButtonLabel_.get(), "REVENGE_NOT_AVAILABLE", kRevengeNotAvailableSize);
    } else {
        empty(revengeButtonLabel_.get());
        if (tab_ == TabType_MAIL_Defense)
            revengeButton_ = makeButton(buttons, kRevengeButton, "REVENGE", revengeButtonLabel_.get(),
                                        &UILogItemLayer::onRevenge);
    }
}

// Builds a button over the place label's position, which is why the callers empty that label: it
// serves as a position mark, and the visible caption is a new child of the button. A null place
// leaves the button at its default position.
engine::ui::Button* UILogItemLayer::makeButton(engine::Node* buttons, const char* frame, const char* key,
                                               engine::TextLabel* place,
                                               void (UILogItemLayer::*fn)(engine::RefCounted*,
                                                                          engine::ui::ControlEvent)) {
    if (!buttons) return nullptr;
    engine::ui::NineSlice* back = engine::ui::NineSlice::createWithFrameName(frame);
    // If the frame is missing, an empty background of size 0 takes over, so the button and its
    // caption can still be made.
    if (!back) back = engine::ui::NineSlice::createWithSize(engine::Size(0, 0));
    engine::ui::Button* b = back ? engine::ui::Button::create(back) : nullptr;
    if (!b) return nullptr;
    b->setAdjustBackgroundImage(false);
    b->setPreferredSize(back->originalSize());
    // The member function is called through a lambda that holds this as a plain pointer; the
    // button sits in the row's own tree.
    b->addTarget(
        this, [this, fn](engine::RefCounted* s, engine::ui::ControlEvent e) { (this->*fn)(s, e); },
        engine::ui::ControlEvent::TouchUpInside);
    b->setTouchPriority(kButtonTouchPriority);
    if (place) b->setPosition(place->position());
    if (engine::TextLabel* caption =
            engine::TextLabel::create("", PopupWindowBase::kFont, kButtonCaptionSize)) {
        PopupWindowBase::setText(caption, uiLabelFind(key), true);
        // Read after setPreferredSize(), so the caption is centred on the button's final size.
        const engine::Size s = b->contentSize();
        caption->setPosition(engine::Vec2(s.width / 2, s.height / 2));
        b->addChild(caption, 1);
    }
    buttons->addChild(b);
    return b;
}

// Draws three places and fills the first ones with won stars: with 2 stars the frames are kStar,
// kStar and kStarPlace. The tagged node is replaced on a refill, as the buttons' node is.
void UILogItemLayer::setStars(const protocol::user_battle_log_record_entry& log) {
    removeChildByTag(kStarsTag, true);
    engine::Node* stars = engine::Node::create();
    addChild(stars, 1, kStarsTag);
    if (!backgroundSprite_) return;
    const engine::Size c = backgroundSprite_->contentSize();
    // The stars are children of the row and not of the background, so the background's scale has
    // to be applied by hand.
    const engine::Size s(c.width * backgroundSprite_->scaleX(), c.height * backgroundSprite_->scaleY());
    // Caps the number at the three places, so a record with 5 would still show 3.
    const int won = std::min<int>(log.stars, 3);
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* star = engine::Sprite::createWithFrameName(i < won ? kStar : kStarPlace);
        if (!star) continue;
        // On a background 1000 wide and 200 high after scaling, the stars stand at x 722, 751 and
        // 780, with y at 110.6.
        star->setPosition(
            engine::Vec2(0.722f * s.width + 0.029f * s.width * static_cast<float>(i), 0.553f * s.height));
        stars->addChild(star);
    }
}

// Lays the used troops and then the heroes out in one strip, left to right. tiles_ is both the
// index of the next tile and the final count, and it goes up just after a tile is complete.
void UILogItemLayer::setTroopExpended(const protocol::user_battle_log_record_entry& log) {
    troopContainer_ = engine::Layer::create();
    tiles_ = 0;
    if (!troopContainer_) return;
    engine::SpriteFrame* tileFrame = engine::spriteFrames().frameByName(kTile);
    // A missing tile frame makes the size 0; addTile then returns null as well and the strip stays
    // empty.
    const engine::Size tileSize = tileFrame ? tileFrame->originalSize() : engine::Size(0, 0);
    const float w = tileSize.width, h = tileSize.height;
    // The gap between tiles is 1% of the background's scaled width, or 0 without a background.
    const float g =
        backgroundSprite_ ? 0.01f * backgroundSprite_->contentSize().width * backgroundSprite_->scaleX() : 0;
    auto addTile = [&]() -> engine::Node* {
        engine::Sprite* tile = engine::Sprite::createWithFrameName(kTile);
        if (!tile) return nullptr;
        // Sprites are placed by their centre, hence the half width at the start: with w 80 and g
        // 10 the centres are at x 40, 130 and 220.
        tile->setPosition(engine::Vec2(0.5f * w + (g + w) * static_cast<float>(tiles_), 0.5f * h));
        troopContainer_->addChild(tile);
        return tile;
    };
    // Troop types 1 to 12; a type without its table row leaves its tile for the next to cover.
    for (size_t u = 1; u <= 12 && u < std::size(log.troops); ++u) {
        const uint8_t level = log.troops[u].level;
        const uint16_t count = log.troops[u].count;
        // Troop types the attacker did not use have a count of 0 and take no place in the strip.
        if (count == 0) continue;
        engine::Node* tile = addTile();
        const CharacterEntry* row = findCharacter(static_cast<uint32_t>(u), level);
        if (!tile || !row) continue;
        addTileIcon(tile, row->IconExportName, w, h);
        addTileText(tile, formatText("X%d", int{count}), w, h);
        // One small star per level along the tile's lower edge: level 3 on a tile 100 wide gives x
        // 12, 27 and 42.
        for (int k = 0; k < level; ++k) {
            engine::Sprite* star = engine::Sprite::createWithFrameName(kTileStar);
            // The same frame is asked for each time, so after one failure the remaining stars are
            // given up too.
            if (!star) break;
            star->setScale(kTileStarScale);
            star->setPosition(engine::Vec2(0.12f * w + 0.15f * w * static_cast<float>(k), 0.1f * h));
            tile->addChild(star, 2);
        }
        ++tiles_;
    }
    // The hero slots; an empty slot has type 0.
    for (const protocol::battle_log_hero& hero : log.heroes) {
        const uint16_t type = hero.type;
        const uint8_t level = hero.level;
        if (type == 0) continue;
        engine::Node* tile = addTile();
        // The hero's type is a 16-bit field, but the lookup takes its low byte: 0x0102 would be
        // looked up as 2.
        const HeroEntry* row = findHero(static_cast<uint8_t>(type & 0xFF), level);
        if (!tile || !row) continue;
        addTileIcon(tile, row->IconExportName, w, h);
        addTileText(tile, formatText("Lv %d", int{level}), w, h);
        ++tiles_;
    }
    const float t = static_cast<float>(tiles_);
    // The width counts one gap per tile, the last included: three tiles of 80 with gaps of 10 give
    // 270.
    troopContainer_->setContentSize(engine::Size(t * w + t * g, h));
    troopContainer_->setPosition(engine::Vec2(0, 0));
    if (!troopSV_) return;
    troopSV_->setContainer(troopContainer_.get());
    // Dragging is turned on once there are more tiles than kScrollableTiles; a shorter strip stays
    // still.
    troopSV_->setTouchEnabled(tiles_ > kScrollableTiles);
}

// The strip's priority is set after the base has entered, and again whenever the row enters a
// scene.
void UILogItemLayer::onEnter() {
    engine::ColorLayer::onEnter();
    if (troopSV_) troopSV_->setTouchPriority(kStripTouchPriority);
}

// The pointer leads into the village's own list, so it is meant for use at once; callers copy what
// they need before a step that may replace the list.
const protocol::user_battle_log_record_entry* UILogItemLayer::findLog() const {
    Village* home = clanHomeVillage();
    if (!home) return nullptr;
    if (tab_ == TabType_MAIL_Defense) return home->getDefenseBattleLog(logId_);
    if (tab_ == TabType_MAIL_Offense) return home->getAttackBattleLog(logId_);
    return nullptr;
}

void UILogItemLayer::onReplay(engine::RefCounted*, engine::ui::ControlEvent) {
    PopupWindowBase::playEffect(kClickEffect);
    // Removing the mail box can release this row while the method runs. The reference keeps it
    // alive, since findLog() below still reads its fields.
    engine::RefPtr<UILogItemLayer> self(this);
    const TabType_MAIL tab = tab_;
    if (mailLayer_) {
        // The box is held by its own reference and mailLayer_ is cleared before the removal, so
        // code that runs during the removal finds no pointer to a box that is going away.
        engine::RefPtr<engine::Node> box(mailLayer_);
        mailLayer_ = nullptr;
        box->removeFromParentAndCleanup(true);
    }
    if (tab != TabType_MAIL_Defense && tab != TabType_MAIL_Offense) return;
    const protocol::user_battle_log_record_entry* found = findLog();
    if (!found) {
        // The box is already closed at this point, so the message appears without it.
        Village::showDialog("%s", uiLabelFind("HINT_NOT_EXIST_BATTLE_TAPE"));
        return;
    }
    // Copied: starting the replay may replace the lists.
    const uint32_t seed = found->seed, attacker = found->attacker.uid, defender = found->defender.uid,
                   id = found->id;
    // The tab and id are recorded before playback begins.
    clanSetReplayLog(tab, id);
    clanPlaybackBegin(static_cast<int>(seed), attacker, defender, id);
}

void UILogItemLayer::onRevenge(engine::RefCounted*, engine::ui::ControlEvent) {
    PopupWindowBase::playEffect(kClickEffect);
    // The id is copied into a local so that the lambda below captures a number and not the row;
    // the confirmation can arrive after the row is gone.
    const uint32_t logId = logId_;
    if (!mailLayer_) return;
    Village* home = clanHomeVillage();
    if (!home || !home->getDefenseBattleLog(logId)) return;
    // The log is looked up again when the revenge goes: a message may have replaced the list.
    auto send = [logId] {
        Village* v = clanHomeVillage();
        const protocol::user_battle_log_record_entry* log = v ? v->getDefenseBattleLog(logId) : nullptr;
        if (log) v->revengeUser(log->attacker.uid, log->id);
    };
    // Without a shield the revenge goes out at once. With one, the player is warned first, and
    // send waits for the confirm button.
    if (home->getShieldTime() == 0) {
        send();
        return;
    }
    engine::Node* hud = clanModeUILayer();
    // The mode HUD is preferred, so the warning sits on the HUD and not inside the mail box; the
    // box's parent stands in when there is no HUD.
    if (!hud) hud = mailLayer_->parent();
    MessageBoxLayer* box =
        hud ? MessageBoxLayer::create(uiLabelFind("WARNNING_UNDER_SHIELD"), MESSAGE_TYPE_CANCEL_CONFIRM)
            : nullptr;
    if (!box) return;
    // The message box is its own callback target, so the callback does not depend on this row. A
    // press on another button than confirm sends nothing.
    box->setCallbackFunc(box, MessageBoxLayer::Callback([send](engine::Node* pressed, void*) {
                             if (pressed && pressed->tag() == kMessageBoxConfirmTag) send();
                         }),
                         nullptr);
    hud->addChild(box, kBoxZ);
}

void UILogItemLayer::onShare(engine::RefCounted*, engine::ui::ControlEvent) {
    PopupWindowBase::playEffect(kClickEffect);
    const protocol::user_battle_log_record_entry* log = findLog();
    engine::Node* root = clanModeUILayer();
    if (!root && mailLayer_) root = mailLayer_->parent();
    // Both a missing log and a missing parent for the dialogue end the share with a log line and
    // no message to the player.
    if (!log || !root) {
        engine::log("UILogItemLayer: nothing to share for log %u", logId_);
        return;
    }
    UIEditDialogueBoxLayer* dialogue = UIEditDialogueBoxLayer::initUIEditDialogueBoxLayer("SHARE_REPLAY");
    SharedLogNode* copy = SharedLogNode::create();
    if (!dialogue || !copy) return;
    // The record is copied by value and the copy becomes a hidden child of the dialogue.
    // setSharedLog() below receives a pointer into that child, so the child has to stay attached
    // for as long as the dialogue uses the log.
    copy->log = *log;
    copy->setVisible(false);
    dialogue->addChild(copy);
    dialogue->setFunctionTag(TAG_EDIT_DIALOGUE_SHARE_REPLAY);
    dialogue->setShareKind(tab_);
    dialogue->setSharedLog(&copy->log);
    // Added last, so the dialogue already has its function, kind and log when it enters the scene.
    root->addChild(dialogue, kShareDialogueZ);
}

// Looks a bound sprite up by its layout name; an unknown name gives null, and so does a known one
// whose node was not bound.
engine::Sprite* UILogItemLayer::sprite(const std::string& m) const {
    if (m == "backgroundSprite") return backgroundSprite_.get();
    if (m == "outcomeLabelSprite") return outcomeLabelSprite_.get();
    if (m == "clanLogoSprite") return clanLogoSprite_.get();
    return nullptr;
}

engine::TextLabel* UILogItemLayer::label(const std::string& m) const {
    // The table holds the addresses of the RefPtr fields and is made anew on each call, so it
    // reads their present contents without taking further references.
    const std::pair<const char*, const engine::RefPtr<engine::TextLabel>*> labels[] = {
        {"opponentNameLabel", &opponentNameLabel_},
        {"opponentClanName", &opponentClanName_},
        {"timeLabel", &timeLabel_},
        {"percentageLabel", &percentageLabel_},
        {"shareButtonLabel", &shareButtonLabel_},
        {"replayButtonLabel", &replayButtonLabel_},
        {"revengeButtonLabel", &revengeButtonLabel_}};
    for (const auto& [name, field] : labels)
        if (m == name) return field->get();
    return nullptr;
}

engine::BitmapLabel* UILogItemLayer::bitmap(const std::string& m) const {
    if (m == "pointLootedLabelBm") return pointLootedLabelBm_.get();
    if (m == "opponentPointLabelBm") return opponentPointLabelBm_.get();
    if (m == "waterLootedLabelBm") return waterLootedLabelBm_.get();
    if (m == "sunLootedLabelBm") return sunLootedLabelBm_.get();
    return nullptr;
}

// The window test opens the bare row; the mail box fills it.
REGISTER_WINDOW(UILogItemLayer, "LogItemLayer", [] { return readWindow(UILogItemLayer::kLayout); })

}  // namespace Game
