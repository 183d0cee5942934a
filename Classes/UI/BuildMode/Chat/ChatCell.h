// What the four clan-chat cells share: the record's body read by type, the head every cell shows
// (gender, name, clan title), the age text, the captions they put on their buttons, the
// separator, the reading of a cell's layout into its node and the growth of a cell for a
// comment longer than its layout's line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "Protocol/Clan.h"
#include "Widgets/WindowRegistry.h"
#include "engine/geometry.h"

namespace engine {
class Node;
class Sprite;
class TextLabel;
namespace layout {
class NodeLoader;
}
namespace ui {
class Button;
class Touch;
}  // namespace ui
}  // namespace engine

namespace Game {

class UIBaseLayer;
class UILeftPopCellNode;

namespace chat {

// The cell the chat panel shows a clan event in; None for the events it does not show.
enum class CellKind { None, Comment, JoinRequest, Share, TroopRequest };
CellKind cellKindOf(uint8_t type);

inline constexpr const char* kFont = "main.ttf";
inline constexpr const char* kSeparatorFrame = "separator_chat.png";
inline constexpr float kGenderScale = 0.6f;
inline constexpr size_t kTextBuffer = 64;        // the formatted notices
inline constexpr size_t kTimeBuffer = 32;        // the age texts
inline constexpr size_t kJoinTimeBuffer = 1024;  // the join request's first age text
inline constexpr float kCaptionSize = 20;
inline constexpr engine::Color3B kMemberTitleColour{180, 180, 180};
inline constexpr engine::Color3B kElderTitleColour{113, 240, 127};
inline constexpr engine::Color3B kBoyColour{135, 154, 249};
inline constexpr engine::Color3B kGirlColour{240, 136, 255};

// The body of a record as the struct its type lays there.
template <class Body>
Body bodyAs(const protocol::clan_history_record_entry& record) {
    static_assert(sizeof(Body) == sizeof record.body);
    Body body;
    std::memcpy(&body, record.body, sizeof body);
    return body;
}
// The 32-bit word of the body at `offset` (from the record's byte 44).
uint32_t bodyWord(const protocol::clan_history_record_entry& record, size_t offset);
// A text of the body from `offset`, up to its NUL, `width` bytes or the record's end.
std::string bodyText(const protocol::clan_history_record_entry& record, size_t offset, size_t width);

// Whether a user id is the home village's player.
bool isPlayer(uint32_t uid);

// The head every cell shows: the gender's sprite, the name ("YOU" for the player), the title.
void fillHead(const protocol::clan_history_record_entry& record, engine::Sprite* gender,
              engine::TextLabel* name, engine::TextLabel* status);
// The text of a clan title (empty outside 1..4), and its colour when it has one.
std::string statusText(int title);
bool statusColour(int title, engine::Color3B& colour);

// How long ago the record's event happened, cut to a buffer of `size` bytes.
std::string timeText(const protocol::clan_history_record_entry& record, unsigned size);

// A label's text in the cells' font; a null label is skipped.
void setText(engine::TextLabel* label, const std::string& text);
// The caption of a button: the label key's text, outlined, centred on the button at z 1.
void addCaption(engine::ui::Button* button, const char* key);
// The separator at the foot of a cell layer.
void addSeparator(engine::Node* layer);

// Reads a cell's layout with its layer class's loader, the node as the owner, and adds the layer
// to the node at z 1 with `tag`, transparent; null (logged) when the file yields no layer.
engine::Node* readCellLayer(UILeftPopCellNode* node, const char* layout, const char* className,
                            engine::layout::NodeLoader* loader, int tag);

// A cell of the record: its node, and the layer read into it at `tag` with the separator, the
// content and the height; the bare node when there is no record or no layer.
template <class Layer, class Node>
Node* buildCell(const protocol::clan_history_record_entry* record, int tag) {
    Node* node = Node::create();
    if (!node || !record) return node;
    node->setRecord(*record);
    auto* layer = dynamic_cast<Layer*>(
        readCellLayer(node, Layer::kLayout, Layer::kClassName, WindowLoader<Layer>::loader(), tag));
    if (!layer) return node;
    layer->addSeparator();
    layer->setContent();
    layer->setHeight();
    return node;
}

// Grows `layer` by what the comment label gained over `baseline`: the `head` nodes move up by
// that much, the comment by half of it (it stays centred on its taller box).
void growForComment(engine::Node* layer, float baseline, engine::TextLabel* comment,
                    std::initializer_list<engine::Node*> head);
// The node takes the layer's size as its cell size.
void takeLayerSize(UILeftPopCellNode* node, const engine::Node* layer);

// The window registry's view of a built cell: its layer, taken out of the node (null when none).
engine::Node* detachLayer(engine::Node* node, int tag);

// Whether a touch falls on a shown button of the cell (its own handler takes it).
bool onButton(engine::ui::Button* button, engine::ui::Touch* touch);

// The click of the cells' buttons.
void click();
// The build-mode HUD (null while there is none).
UIBaseLayer* buildHud();

}  // namespace chat
}  // namespace Game
