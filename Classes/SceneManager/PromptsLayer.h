// The layer of floating prompt messages above everything of the scene: at most three at once,
// each a label that lives about two seconds and removes itself.
#pragma once

#include "engine/label.h"
#include "engine/scene.h"

namespace Game {

// 1 red, stacking; 2 red, replacing the previous kind-2 message; 3 gold, stacking; 4 gold,
// replacing the previous kind-4 message. Other values: no colour, no placement.
enum class PromptType : int { RedStack = 1, RedReplace = 2, GoldStack = 3, GoldReplace = 4 };

// A message: a text label that knows its kind.
class Prompt : public engine::TextLabel {
public:
    static constexpr const char* kFont = "main.ttf";
    static constexpr float kFontSize = 30;

    static Prompt* create(const char* text, PromptType type);

    PromptType getPType() const { return type_; }
    void setPType(PromptType type) { type_ = type; }

private:
    PromptType type_ = static_cast<PromptType>(0);
};

class PromptsLayer : public engine::ColorLayer {
public:
    static constexpr int kMaxPrompts = 3;
    static constexpr float kStackGap = 5;

    ENGINE_CREATE_FUNC(PromptsLayer)
    bool init() override;

    // A still message: stays 2 s at 0.6 of the frame height, then fades out in 0.3 s.
    void addPrompt(const char* text, PromptType type);
    // An animated message: rises from 0.4 to 0.9 of the frame height over 2.1 s.
    void addPromptAction(const char* text, PromptType type);

    // The end of every prompt's sequence.
    void destorySelf(engine::Node* node);
    void showSelf(engine::Node* node);
    void stockVisible(engine::Node* node);

private:
    // The new prompt with its outline, or null when three are shown already.
    Prompt* makePrompt(const char* text, PromptType type);
    // Stacks or replaces by kind and colours the prompt; true when the kind has a place.
    bool placeByKind(Prompt* prompt, PromptType type);
};

}  // namespace Game
