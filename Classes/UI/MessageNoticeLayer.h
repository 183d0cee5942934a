// The bar that scrolls the server's notice across the top of the screen.
#pragma once

#include <string>

#include "engine/scene.h"

namespace Game {

class MessageNoticeLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(MessageNoticeLayer)

    void updateNotice(const char* text) { text_ = text ? text : ""; }
    // One scroll step.
    void updateNoticeTTF() { ++steps_; }
    const std::string& text() const { return text_; }
    unsigned steps() const { return steps_; }

private:
    std::string text_;
    unsigned steps_ = 0;
};

}  // namespace Game
