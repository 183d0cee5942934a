// The layer of floating prompt lines above everything of the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/scene.h"

namespace Game {

// 1 red, stacking; 2 red, replacing the previous kind-2 line; 3 gold, stacking; 4 gold, replacing
// the previous kind-4 line.
enum class PromptType : int { RedStack = 1, RedReplace = 2, GoldStack = 3, GoldReplace = 4 };

class PromptsLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(PromptsLayer)

    void addPrompt(const char* text, PromptType type);
    void addPromptAction(const char* text, PromptType type);

    struct Line {
        std::string text;
        PromptType type;
        bool animated;
    };
    // The lines shown so far, oldest first.
    const std::vector<Line>& lines() const { return lines_; }

private:
    void add(const char* text, PromptType type, bool animated);
    std::vector<Line> lines_;
};

}  // namespace Game
