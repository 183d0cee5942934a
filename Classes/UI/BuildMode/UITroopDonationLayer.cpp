/*
 * Fills the troop donation window and keeps it in step with the troops the player holds. Loading
 * the layout creates ten unit buttons whose tags are the unit types, and that tag links a button
 * to its type in later lookups and taps. setTroopButtons then greys every known type and enables
 * those that are held and fit the request, recording the counts at opening. A tap only sends the
 * donation to the home village; updateTroopButtons later repaints the buttons and works out the
 * given troops by comparing the counts now held with those recorded. Reaching the limit or filling
 * the request closes the window.
 */
#include "UI/BuildMode/UITroopDonationLayer.h"

#include <map>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/LabelFormat.h"
#include "UI/Clan/ClanScreen.h"
#include "Village/Village.h"
#include "Widgets/ControlButtons.h"
#include "Widgets/StrokeLabel.h"
#include "engine/fx/draw_context.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/nine_slice.h"

namespace Game {

namespace {

constexpr const char* kFont = "main.ttf";
constexpr size_t kCountBuffer = 64;
constexpr float kBubbleInset = 20;

// Measures the unit frame through a temporary sprite; without that frame, 100 by 100 stands in.
engine::Size unitSize() {
    if (engine::Sprite* probe = engine::Sprite::createWithFrameName(UITroopDonationLayer::kUnitFrame))
        return probe->contentSize();
    return engine::Size(100, 100);
}

// Converted to int so that it compares with the signed donated count and matches %d in the count
// text.
int limit() { return static_cast<int>(getTroopDonateUpperLimit()); }

}  // namespace

const engine::layout::Bindings<UITroopDonationLayer>& UITroopDonationLayer::bindings() {
    using W = UITroopDonationLayer;
    static const auto table = popupBindings()
                                  .member("doneeLabel", &W::doneeLabel_)
                                  .member("donateNumLabel", &W::donateNumLabel_)
                                  .control("onSelectUnit", &W::onSelectUnit);
    return table;
}

UITroopDonationLayer* UITroopDonationLayer::initUITroopDonationLayer(const char* requesterName,
                                                                     uint32_t requesterId, uint32_t eventId,
                                                                     int filled, int capacity, int donated) {
    // The capacities must be set before setTroopButtons, which reads them through freeSpace().
    // With both still 0, any unit that takes up housing space would be greyed.
    return openAlone(kLayout, [&](UITroopDonationLayer& w) {
        w.setStaticLabel(requesterName, donated);
        w.setUserID(requesterId);
        w.setEventID(eventId);
        w.setCurCapacity(filled);
        w.setDonateCapacity(capacity);
        w.setTroopButtons();
    });
}

void UITroopDonationLayer::onLoaded(engine::Node* node, engine::layout::NodeLoader*) {
    // Only the window's own load counts. Without this test, a callback for another node would add
    // the ten buttons again.
    if (node != this || !backgroundSprite_) return;
    const engine::Size back = backgroundSprite_->contentSize();
    if (auto* bubble = engine::ui::NineSlice::createWithFrameName(
            kBubbleFrame, engine::Rect(kBubbleInset, kBubbleInset, kBubbleInset, kBubbleInset))) {
        // Stretched to the background's full size and centred on it; z -1 keeps it beneath the
        // buttons, which are at z 1.
        bubble->setPreferredSize(back);
        bubble->setPosition(engine::Vec2(back.width / 2, back.height / 2));
        backgroundSprite_->addChild(bubble, -1);
    }
    for (int i = 0; i < kUnitTypes; ++i) {
        engine::ui::NineSlice* frame = engine::ui::NineSlice::createWithFrameName(kUnitFrame);
        // A plain slice of the same size stands in for a missing frame image.
        if (!frame) frame = engine::ui::NineSlice::createWithSize(unitSize());
        StopMoveControlButton* button = StopMoveControlButton::create(frame);
        if (!button) continue;
        button->setAdjustBackgroundImage(false);
        button->setPreferredSize(frame->originalSize());
        button->addTarget(
            this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onSelectUnit(s, e); },
            engine::ui::ControlEvent::TouchUpInside);
        button->setTouchPriority(kUnitPriority);
        // Two rows of five. For i = 7 the column is 2 and the row 1, so x = 0.12 + 0.38 = 0.50 of
        // the width and y = 0.658 - 0.392 = 0.266 of the height.
        button->setPosition(
            engine::Vec2(0.12f * back.width + 0.19f * back.width * static_cast<float>(i % 5),
                         0.658f * back.height - 0.392f * back.height * static_cast<float>(i / 5)));
        // The tag is the unit type, 1 to 10. getUnitButton finds the button by it and onSelectUnit
        // sends it as the type to donate.
        backgroundSprite_->addChild(button, 1, i + 1);
    }
}

// A null name becomes an empty one, because constructing a std::string from a null pointer is
// undefined.
void UITroopDonationLayer::setStaticLabel(const char* requesterName, int donated) {
    setText(doneeLabel_.get(),
            formatLabelCut(kNameBuffer, "DONATION_TO", std::string(requesterName ? requesterName : "")));
    setText(donateNumLabel_.get(), formatTextCut(kCountBuffer, "%d / %d", donated, limit()));
}

// The range test also protects the per-type arrays, which have 11 entries so that the type can be
// the index and entry 0 stays unused. A child with the tag that isn't a button gives null as well.
engine::ui::Button* UITroopDonationLayer::getUnitButton(uint8_t type) const {
    if (type < 1 || type > kUnitTypes || !backgroundSprite_) return nullptr;
    return dynamic_cast<engine::ui::Button*>(backgroundSprite_->childByTag(type));
}

// Without a character row the check is logged under the caller's name and the old icon stays.
// Otherwise the old icon is removed before the new one takes the same tag, so a button carries one
// icon at a time.
void UITroopDonationLayer::putIcon(engine::ui::Button* button, uint8_t type, uint8_t level, bool grey,
                                   const char* function) {
    const CharacterEntry* row = findCharacter(type, level);
    if (!row) {
        engine::failedCheck(__FILE__, function, __LINE__);
        return;
    }
    button->removeChildByTag(kIconTag, true);
    engine::Sprite* icon = engine::Sprite::createWithFrameName(recordText(row->IconExportName));
    // An empty sprite keeps the calls below valid when the frame is missing.
    if (!icon) icon = engine::Sprite::create();
    const engine::Size s = button->contentSize();
    icon->setScale(kIconScale);
    icon->setPosition(engine::Vec2(0.5f * s.width, 0.64f * s.height));
    button->addChild(icon, 1, kIconTag);
    if (grey) engine::fx::greyNode(icon, false);
}

// Clears and redraws the whole row, so the same call serves to change the count or only the
// colour. Stars start at 0.13 of the button's width and step by 0.15: the third one is at 0.13 +
// 0.30 = 0.43.
void UITroopDonationLayer::putStars(engine::ui::Button* button, int count, bool grey) {
    engine::Node* stars = button->childByTag(kStarsTag);
    if (!stars) {
        stars = engine::Node::create();
        button->addChild(stars, 2, kStarsTag);
    }
    stars->removeAllChildrenWithCleanup(true);
    const engine::Size s = button->contentSize();
    for (int k = 0; k < count; ++k) {
        engine::Sprite* star = engine::Sprite::createWithFrameName(kStarFrame);
        if (!star) star = engine::Sprite::create();
        star->setPosition(
            engine::Vec2(0.13f * s.width + 0.15f * s.width * static_cast<float>(k), 0.4f * s.height));
        stars->addChild(star);
        if (grey) engine::fx::greyNode(star, false);
    }
}

// Does nothing when the label is missing. That lets updateTroopButtons call it for types that were
// not donatable at opening and so never got labels from putCounts. The stroke comes off before the
// text changes and is added again afterwards, for the donated count only.
void UITroopDonationLayer::setCount(engine::ui::Button* button, int tag, const std::string& text) {
    auto* label = dynamic_cast<engine::TextLabel*>(button->childByTag(tag));
    if (!label) return;
    Base::removeStroke(label);
    label->setString(text);
    if (tag == kDonatedTag) Base::addStroke(label, engine::Color3B::BLACK);
}

// Labels are created empty and only once; a later call finds them by tag and just replaces their
// texts.
void UITroopDonationLayer::putCounts(engine::ui::Button* button, int donated, int held) {
    const engine::Size s = button->contentSize();
    if (!button->childByTag(kDonatedTag))
        if (engine::TextLabel* label = engine::TextLabel::create("", kFont, kCountSize)) {
            label->setPosition(engine::Vec2(0.2f * s.width, 0.85f * s.height));
            button->addChild(label, 3, kDonatedTag);
        }
    if (!button->childByTag(kHeldTag))
        if (engine::TextLabel* label = engine::TextLabel::create("", kFont, kCountSize)) {
            label->setPosition(engine::Vec2(0.5f * s.width, 0.2f * s.height));
            button->addChild(label, 3, kHeldTag);
        }
    setCount(button, kDonatedTag, formatTextCut(kCountBuffer, "%d", donated));
    setCount(button, kHeldTag, formatLabelCut(kCountBuffer, "REST_UNIT", held));
}

// Works in two passes: the first disables and greys each type the village reports, the second
// enables those that can be given. Without a home village the buttons stay as onLoaded left them.
void UITroopDonationLayer::setTroopButtons() {
    Village* home = clanHomeVillage();
    if (!home) return;
    std::map<uint32_t, uint32_t> levels;
    home->getAllTroopArray(levels);
    for (const auto& [type, level] : levels) {
        engine::ui::Button* button = getUnitButton(static_cast<uint8_t>(type));
        if (!button) continue;
        button->setEnabled(false);
        countAtOpen_[type] = countLeft_[type] = 0;
        donatableAtOpen_[type] = donatableNow_[type] = false;
        putIcon(button, static_cast<uint8_t>(type), static_cast<uint8_t>(level), true, "setTroopButtons");
        // One star per level, grey for now; level 0 gets no star node.
        if (level > 0) putStars(button, static_cast<int>(level), true);
    }
    const std::map<uint32_t, uint32_t> held = home->troops();
    for (const auto& [key, count] : held) {
        // The key packs the type into the upper bits and the level into the lower 16: 0x00030002
        // is type 3 at level 2.
        const auto type = static_cast<uint8_t>(key >> 16);
        const auto level = static_cast<uint8_t>(key & 0xFFFF);
        engine::ui::Button* button = getUnitButton(type);
        if (!button || level > home->getTroopLevel(type) || count == 0) continue;
        const CharacterEntry* row = findCharacter(type, 1);
        if (!row) {
            engine::failedCheck(__FILE__, "setTroopButtons", __LINE__);
            continue;
        }
        // One troop must fit into the free housing. With 16 of 20 places filled, a unit that needs
        // 5 stays grey and one that needs 4 is enabled.
        if (row->HouseingSpace > freeSpace()) continue;
        button->setEnabled(true);
        countAtOpen_[type] = countLeft_[type] = static_cast<int>(count);
        donatableAtOpen_[type] = donatableNow_[type] = true;
        putIcon(button, type, 1, false, "setTroopButtons");
        putCounts(button, 0, static_cast<int>(count));
        // The first pass left one star per level, so their number is the level to redraw in
        // colour. It is read before putStars clears the node, since arguments are evaluated before
        // the call.
        if (engine::Node* stars = button->childByTag(kStarsTag))
            putStars(button, static_cast<int>(stars->children().size()), false);
    }
}

// Expects the player's new total for this request. The closing test comes first and returns at
// once, because close() may destroy the window and no member may be touched after it.
void UITroopDonationLayer::updateTroopButtons(int donated) {
    if (donated >= limit() || donateCapacity_ <= curCapacity_) {
        close();
        return;
    }
    Village* home = clanHomeVillage();
    setText(donateNumLabel_.get(), formatTextCut(kCountBuffer, "%d / %d", donated, limit()));
    if (!home) return;
    std::map<uint32_t, uint32_t> levels;
    home->getAllTroopArray(levels);
    // Everything goes back to grey and disabled first, so a type that has dropped out of the held
    // troops does not stay enabled.
    for (const auto& [type, level] : levels) {
        engine::ui::Button* button = getUnitButton(static_cast<uint8_t>(type));
        if (!button) continue;
        button->setEnabled(false);
        donatableNow_[type] = false;
        putIcon(button, static_cast<uint8_t>(type), static_cast<uint8_t>(level), true, "updateTroopButtons");
        if (engine::Node* stars = button->childByTag(kStarsTag))
            putStars(button, static_cast<int>(stars->children().size()), true);
    }
    const std::map<uint32_t, uint32_t> held = home->troops();
    for (const auto& [key, count] : held) {
        const auto type = static_cast<uint8_t>(key >> 16);
        engine::ui::Button* button = getUnitButton(type);
        if (!button) continue;
        const int n = static_cast<int>(count);
        // countLeft_ is the lowest count seen since opening, so newly gained troops don't reduce
        // the number given. Opened with 5 and now holding 3, the button shows 5 - 3 = 2 given.
        if (countLeft_[type] > n) {
            countLeft_[type] = n;
            setCount(button, kDonatedTag, formatTextCut(kCountBuffer, "%d", countAtOpen_[type] - n));
        }
        // The held count is refreshed even when nothing was given, so troops gained meanwhile show
        // up.
        setCount(button, kHeldTag, formatLabelCut(kCountBuffer, "REST_UNIT", n));
        const CharacterEntry* row = findCharacter(type, 1);
        if (!row) {
            engine::failedCheck(__FILE__, "updateTroopButtons", __LINE__);
            continue;
        }
        // The counts above are already updated, so a type that no longer fits shows correct
        // numbers on its grey button.
        if (n == 0 || row->HouseingSpace > freeSpace()) continue;
        button->setEnabled(true);
        donatableNow_[type] = true;
        putIcon(button, type, 1, false, "updateTroopButtons");
        if (engine::Node* stars = button->childByTag(kStarsTag))
            putStars(button, static_cast<int>(stars->children().size()), false);
    }
    for (int type = 1; type < kUnitTypes; ++type) {
        if (countLeft_[type] != 1 || !donatableAtOpen_[type] || donatableNow_[type]) continue;
        // The last troop of the type went.
        countLeft_[type] = 0;
        if (engine::ui::Button* button = getUnitButton(static_cast<uint8_t>(type))) {
            setCount(button, kDonatedTag, formatTextCut(kCountBuffer, "%d", countAtOpen_[type]));
            setCount(button, kHeldTag, formatLabelCut(kCountBuffer, "REST_UNIT", 0));
        }
    }
}

// Sends the request's event id and the button's tag as the unit type. No count or button changes
// here; that waits for updateTroopButtons.
void UITroopDonationLayer::onSelectUnit(engine::RefCounted* sender, engine::ui::ControlEvent) {
    playClick();
    auto* button = dynamic_cast<engine::Node*>(sender);
    Village* home = clanHomeVillage();
    if (button && home) home->clanDonate(eventId_, static_cast<uint8_t>(button->tag()));
}

void UITroopDonationLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    close();
}

// keep holds the window alive until removal has finished, as the parent may own the last
// reference.
void UITroopDonationLayer::close() {
    engine::RefPtr<engine::Node> keep(this);
    removeFromParentAndCleanup(true);
}

void UITroopDonationLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (endedOutside(touch)) close();
}

// This factory takes no arguments, so it opens the window with fixed sample values: 0 of 20 places
// filled and nothing donated yet.
REGISTER_WINDOW(UITroopDonationLayer, UITroopDonationLayer::kLayout,
                [] { return UITroopDonationLayer::initUITroopDonationLayer("Rook", 1, 1, 0, 20, 0); })

}  // namespace Game
