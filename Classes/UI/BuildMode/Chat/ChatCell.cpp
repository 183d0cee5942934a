/*
 * Turns a raw clan record into the parts of a chat cell: its kind, its texts read from the body
 * bytes, the head labels and colours, and the node tree with its size. A cell is built by reading
 * the layout into a node, filling the labels, growing the layer for the comment, and then copying
 * the layer's size to the node. That order matters, because the size is right only once the text
 * is set. The helpers keep no state of their own, and most accept null nodes, so a layout may lack
 * a label.
 */
#include "UI/BuildMode/Chat/ChatCell.h"

#include <algorithm>

#include "Audio/AudioManager.h"
#include "Base/TimeUtil.h"
#include "DataManager/CountDownText.h"
#include "DataManager/Localization.h"
#include "UI/BuildMode/Chat/UILeftPopCellNode.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/HudServices.h"
#include "UI/UIBaseLayer.h"
#include "Village/Village.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WindowRegistry.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game::chat {

// Types 1 and 2 fall to None here, although the comment layer has texts for them. The notices 8 to
// 12 share the Comment cell with type 3.
CellKind cellKindOf(uint8_t type) {
    switch (type) {
        case 3:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
            return CellKind::Comment;
        case 7:
            return CellKind::JoinRequest;
        case 13:
        case 14:
            return CellKind::Share;
        case 15:
            return CellKind::TroopRequest;
        default:
            return CellKind::None;
    }
}

// Copied with memcpy because the offset need not be aligned for a 32-bit read. A word that would
// run past the body reads as 0.
uint32_t bodyWord(const protocol::clan_history_record_entry& record, size_t offset) {
    uint32_t word = 0;
    if (offset + sizeof word <= sizeof record.body) std::memcpy(&word, record.body + offset, sizeof word);
    return word;
}

// The early return keeps the subtraction from wrapping; the width is then cut to the bytes left in
// the body.
std::string bodyText(const protocol::clan_history_record_entry& record, size_t offset, size_t width) {
    if (offset >= sizeof record.body) return {};
    const size_t room = std::min(width, sizeof record.body - offset);
    return recordText(reinterpret_cast<const char*>(record.body + offset), room);
}

// False while there is no home village, so the player's own records then show the sender's name
// instead of "YOU".
bool isPlayer(uint32_t uid) {
    const Village* home = clanHomeVillage();
    return home && home->getUID() == uid;
}

std::string statusText(int title) { return clanTitleText(title); }

// On false `colour` is left unwritten, so a caller may read it only after true.
bool statusColour(int title, engine::Color3B& colour) {
    switch (title) {
        case ClanTitle_Member:
        case ClanTitle_Main:
            colour = kMemberTitleColour;
            return true;
        case ClanTitle_Elder:
        case ClanTitle_Leader:
            colour = kElderTitleColour;
            return true;
        default:
            return false;
    }
}

// A gender other than 1 or 2 keeps the sprite frame and name colour already there. The player's
// own name is not tinted either, whatever the gender.
void fillHead(const protocol::clan_history_record_entry& record, engine::Sprite* gender,
              engine::TextLabel* name, engine::TextLabel* status) {
    if (gender) {
        if (record.gender == 1) gender->setDisplayFrameWithName("boyIcon.png");
        if (record.gender == 2) gender->setDisplayFrameWithName("girlIcon.png");
        gender->setScale(kGenderScale);
    }
    if (name) {
        if (isPlayer(record.uid)) {
            setText(name, uiLabelFind("YOU"));
        } else {
            setText(name, UILeftPopCellNode::senderName(record));
            if (record.gender == 1) name->setColor(kBoyColour);
            if (record.gender == 2) name->setColor(kGirlColour);
        }
    }
    if (status) {
        setText(status, statusText(record.title));
        engine::Color3B colour;
        if (statusColour(record.title, colour)) status->setColor(colour);
    }
}

// Measured against the clock at each call, so calling again for the same record refreshes its age.
std::string timeText(const protocol::clan_history_record_entry& record, unsigned size) {
    return ageText(record.time, nowtime(), size);
}

void setText(engine::TextLabel* label, const std::string& text) {
    if (!label) return;
    label->setString(text);
    label->setFontName(kFont);
}

void addCaption(engine::ui::Button* button, const char* key) {
    if (!button) return;
    engine::TextLabel* caption = engine::TextLabel::create(uiLabelFind(key), kFont, kCaptionSize);
    if (!caption) return;
    const engine::Size s = button->contentSize();
    // Relative to the button's own corner: a 120 by 40 button puts the caption at (60, 20). The
    // size is read once, so a later resize does not move it.
    caption->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    Base::addStroke(caption, engine::Color3B::BLACK);
    button->addChild(caption, 1);
}

// Placed 5 units above the layer's lower edge, so it stays at the foot when growForComment later
// adds height at the top.
void addSeparator(engine::Node* layer) {
    if (!layer) return;
    engine::Sprite* line = engine::Sprite::createWithFrameName(kSeparatorFrame);
    if (!line) return;
    line->setPosition(engine::Vec2(layer->contentSize().width / 2, 5));
    layer->addChild(line);
}

engine::Node* readCellLayer(UILeftPopCellNode* node, const char* layout, const char* className,
                            engine::layout::NodeLoader* loader, int tag) {
    engine::Node* layer = readLayoutWith(layout, className, loader, node);
    if (!layer) {
        engine::log("%s: %s yields no cell", className, layout);
        return nullptr;
    }
    node->addChild(layer, 1, tag);
    if (auto* colour = dynamic_cast<engine::ColorLayer*>(layer)) colour->setOpacity(0);
    return layer;
}

// With a baseline of 20 and a comment 50 high, d is 30: a layer of 100 becomes 130, the head moves
// up 30 and the comment 15. Its lower edge thus stays put while the text extends upwards. A
// shorter comment changes nothing. Call it once per text, since a second call with the same
// baseline would grow the layer again.
void growForComment(engine::Node* layer, float baseline, engine::TextLabel* comment,
                    std::initializer_list<engine::Node*> head) {
    if (!layer || !comment) return;
    const float d = comment->contentSize().height - baseline;
    if (d <= 0) return;
    const engine::Size s = layer->contentSize();
    layer->setContentSize(engine::Size(s.width, s.height + d));
    for (engine::Node* n : head)
        if (n) n->setPosition(n->position() + engine::Vec2(0, d));
    comment->setPosition(comment->position() + engine::Vec2(0, d / 2));
}

void takeLayerSize(UILeftPopCellNode* node, const engine::Node* layer) {
    if (!node || !layer) return;
    node->setCellWidth(layer->contentSize().width);
    node->setCellHeight(layer->contentSize().height);
}

engine::Node* detachLayer(engine::Node* node, int tag) {
    engine::Node* layer = node ? node->childByTag(tag) : nullptr;
    if (!layer) return nullptr;
    // The parent may hold the only reference, so the layer is retained before it is removed;
    // otherwise removal could destroy it. The extra reference is handed to engine::manage.
    layer->retain();
    layer->removeFromParent();
    return engine::manage(layer);
}

bool onButton(engine::ui::Button* button, engine::ui::Touch* touch) {
    return button && touch && button->parent() && button->isVisible() && button->isTouchInside(touch);
}

void click() { AudioManager::audioPlayEffect(kAudioEffectButtonClick); }

// Null both when no HUD callback is set and when the callback itself returns null.
UIBaseLayer* buildHud() {
    const auto& hud = hudServices().homeHud;
    return hud ? hud() : nullptr;
}

}  // namespace Game::chat
