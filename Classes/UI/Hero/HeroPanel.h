// What the four hero panels of a throne share: the owner node that holds a panel and the throne,
// the hand-over from one panel to the next, the closing paths and the few numbers they all draw.
#pragma once

#include <functional>
#include <string>

#include "UI/Popup/PopupWindow.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
class Touch;
}  // namespace ui
}  // namespace engine

namespace Game {

class Hero;
class IGameUIObject;
class Village;
struct HeroEntry;

// Where the information panel's back button returns.
enum PreviousInterface : int {
    PreviousNone = 0,
    PreviousUpgrade = 1,
    PreviousTrain = 2,
    PreviousSelection = 3,
};

// What the panels ask above themselves; the application fills it at start. Unset: nothing shown.
struct HeroPanelServices {
    // A prompt of the main scene of the given kind (2 replaces the red prompt shown).
    std::function<void(const std::string& text, int kind)> scenePrompt;
};
HeroPanelServices& heroPanelServices();

// The node a hero panel sits in, holding the throne the panels were opened for.
class UIHeroPanelNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UIHeroPanelNode)
};

namespace heropanel {

constexpr int kClickEffect = 40;
constexpr int kHealingPromptKind = 2;

Village* home();
void playClick();
// The share a bar shows: 0 for a value of 0 or less, 1 once it reaches the limit, else the ratio.
float share(int value, int limit);
// "%d / %d".
std::string valueOver(int value, int limit);
// `next` (an owner a panel opener returned) takes the place of the panel's owner: added to the
// owner's parent, at the bar's window slot (z 2, tag 4028) when asked, and the old owner goes.
// Nothing happens when `next` is null; a panel read without an owner goes itself.
void handOver(PopupWindowBase& from, engine::Node* next, bool barSlot);
// The click, then the information panel of the row in the panel's place, returning to
// `previous`; nothing without a row.
void openInfo(PopupWindowBase& from, const HeroEntry* row, int previous);
// The training and level-up panels' back and close buttons: nothing while a gem dialog shows;
// the click, then the throne dialog in the panel's place, resp. back to the throne's bar.
void backToThrone(PopupWindowBase& from);
void closeToThroneBar(PopupWindowBase& from);
// The window inside an owner a panel opener returned (null for none).
template <class W>
W* windowIn(engine::Node* owner) {
    if (!owner) return nullptr;
    for (engine::Node* child : owner->children())
        if (auto* w = dynamic_cast<W*>(child)) return w;
    return nullptr;
}
// Whether a touch ended inside the panel's box (the background's unscaled size on its place).
bool endedInside(const PopupWindowBase& panel, engine::ui::Touch* touch);
// The experience bar's share; a row without a cost shows a full bar.
float expShare(int exp, int cost);
// A nine-slice of the frame with the insets, stretched over the node behind its children.
void dress(engine::Node* node, const char* frame, float x, float y, float w, float h);
// A caption of a label key made in code and centred in the button.
void caption(engine::ui::Button* button, const char* key, float size);
// A sprite showing the frame (a missing frame is logged and the sprite kept).
void showFrame(engine::Sprite* sprite, const char* frame);
// Greys or restores a node alone, or with its children.
void grey(engine::Node* node, bool greyed, bool withChildren = false);
// The quest guide's calls through the bar's services.
void registerGuide(IGameUIObject* object);
void unregisterGuide(IGameUIObject* object);
void guideDone(int position);
void pointGuideAt(int position, engine::Node* node);

}  // namespace heropanel

}  // namespace Game
