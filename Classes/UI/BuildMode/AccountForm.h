// What the registration form and the bind-or-switch form share: their texts, their inputs (one
// inside each input sprite, masked for passwords, limited to the request's field) and the check
// of what was typed against those fields before anything is sent.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {
class Node;
class TextLabel;
namespace ui {
class Button;
}
}  // namespace engine

namespace Base {
class CursorTextField;
}

namespace Game {

namespace accountform {

// The passport requests' fields (account 96, password 16, phone 16 bytes).
inline constexpr size_t kAccountBytes = 96;
inline constexpr size_t kPasswordBytes = 16;
inline constexpr size_t kPhoneBytes = 16;
inline constexpr int kInputTouchPriority = -140;
inline constexpr int kInputFontSize = 20;
inline constexpr int kTitleGrowth = 5;

enum class InputKind { Account, Password, Phone };

// The panel low on the screen: at (visible width x 0.5, visible height x 0.2).
void placePanel(engine::Node* panel);
// The title: the key's text, the title's font size plus 5, outlined black.
void setTitle(engine::TextLabel* title, const char* key);
// A brown caption of `size` with the key's text.
void setCaption(engine::TextLabel* label, const char* key, float size);
// The key's text centred on the button (z 1), outlined black, in `size`.
void setButtonText(engine::ui::Button* button, const char* key, float size);
// An input of `inputSize` inside `holder` (z 1): black, at its left middle, 2.5 % in; a password
// is masked; each limited to its field. Null without a holder.
Base::CursorTextField* addInput(engine::Node* holder, float width, float height, const char* placeholderKey,
                                InputKind kind);
// The text of an input ("" without one).
std::string textOf(const Base::CursorTextField* input);
// True when the text fits the field; else shows "INPUT_TOO_LONG" (a cut credential is a wrong one).
bool fitsField(const std::string& text, size_t fieldBytes);
// Overwrites a copy of a secret before it goes.
void wipe(std::string& text);
// Leaves a form: its inputs wiped, the form removed; back to the settings window (z 2 in the
// form's parent) when `toSettings`, which needs a parent.
void leave(engine::Node* form, const std::function<void()>& wipeInputs, bool toSettings);

}  // namespace accountform

}  // namespace Game
