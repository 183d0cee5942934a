#include "SceneManager/PromptsLayer.h"

#include "engine/log.h"

namespace Game {

void PromptsLayer::addPrompt(const char* text, PromptType type) { add(text, type, false); }

void PromptsLayer::addPromptAction(const char* text, PromptType type) { add(text, type, true); }

void PromptsLayer::add(const char* text, PromptType type, bool animated) {
    const char* t = text ? text : "";
    engine::log("prompt: %s\n", t);
    if (type == PromptType::RedReplace || type == PromptType::GoldReplace) {
        std::erase_if(lines_, [type](const Line& l) { return l.type == type; });
    }
    lines_.push_back({t, type, animated});
}

}  // namespace Game
