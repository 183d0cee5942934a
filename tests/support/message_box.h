// The message box a test drives by touch: found on the scene, read, answered.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "UI/MessageBox/MessageBoxLayer.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/test/touch_injector.h"
#include "engine/test/tree.h"
#include "engine/ui/control.h"

namespace testsupport {

// The topmost message box under `root`, if one is up.
inline Game::MessageBoxLayer* messageBox(engine::Node* root) {
    auto boxes = engine::test::findAllOf<Game::MessageBoxLayer>(root);
    return boxes.empty() ? nullptr : boxes.back();
}

// Every text of the box, each followed by "|": its text labels, then its bitmap labels (the gem
// price).
inline std::string messageBoxText(engine::Node* root) {
    std::string text;
    if (Game::MessageBoxLayer* b = messageBox(root)) {
        for (engine::TextLabel* l : engine::test::findAllOf<engine::TextLabel>(b)) text += l->string() + "|";
        for (engine::BitmapLabel* l : engine::test::findAllOf<engine::BitmapLabel>(b))
            text += l->string() + "|";
    }
    return text;
}

// A point off every box: the visible area's lower left corner.
inline engine::Vec2 offTheBox() { return engine::Director::instance().visibleOrigin() + engine::Vec2(3, 3); }

// Answers the box by touch: "confirm", "other" (its other button) or "outside" (a tap at
// `outside`). The caller steps the host after.
inline void answerMessageBox(engine::test::TouchInjector& fingers, engine::Node* root, const std::string& how,
                             engine::Vec2 outside = offTheBox()) {
    Game::MessageBoxLayer* b = messageBox(root);
    ASSERT_NE(b, nullptr) << how;
    if (how == "outside") {
        fingers.tap(outside);
        return;
    }
    engine::ui::Button* pick = nullptr;
    for (engine::ui::Button* button : engine::test::findAllOf<engine::ui::Button>(b))
        if ((how == "confirm") == (button->tag() == Game::kMessageBoxConfirmTag)) pick = button;
    ASSERT_NE(pick, nullptr) << how;
    fingers.tapNode(pick);
}

}  // namespace testsupport
