/*
 * Simulates fingers and keyboard input by feeding the engine's own touch dispatcher and text
 * input. live_ maps each finger id to its touch from begin until end or cancel; moving or ending
 * an id that is not down is ignored. Gestures such as drag and hold are built from those calls and
 * step the director in between, so they need a running engine.
 */
#include "engine/test/touch_injector.h"

#include <cmath>

#include "engine/director.h"
#include "engine/ui/ime.h"
#include "engine/ui/text_input.h"
#include "engine/ui/touch_dispatcher.h"

namespace engine::test {

using ui::Touch;
using ui::TouchPhase;

TouchInjector::~TouchInjector() = default;

Touch* TouchInjector::begin(int id, Vec2 point) {
    Touch* t = Touch::create(id, point);
    // Stored before the dispatch so that a handler can already find the touch by id. Beginning an
    // id that is still down replaces its entry without sending an end.
    live_[id] = t;
    ui::touches().dispatch(TouchPhase::Began, t);
    return t;
}

void TouchInjector::move(int id, Vec2 point) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    // A handler may end this same finger during the dispatch, so a local reference keeps the touch
    // alive.
    RefPtr<Touch> t = it->second;
    t->moveTo(point);
    ui::touches().dispatch(TouchPhase::Moved, t.get());
}

void TouchInjector::end(int id) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    RefPtr<Touch> t = it->second;
    // Removed before the dispatch, so handlers see the finger as lifted and may begin the same id
    // again.
    live_.erase(it);
    ui::touches().dispatch(TouchPhase::Ended, t.get());
}

void TouchInjector::cancel(int id) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    RefPtr<Touch> t = it->second;
    live_.erase(it);
    ui::touches().dispatch(TouchPhase::Cancelled, t.get());
}

// All fingers go out in one dispatch, as when they land together, rather than one call each.
void TouchInjector::beginMany(std::initializer_list<std::pair<int, Vec2>> touches) {
    ui::TouchSet set;
    for (const auto& [id, p] : touches) {
        Touch* t = Touch::create(id, p);
        live_[id] = t;
        set.push_back(t);
    }
    ui::touches().dispatch(TouchPhase::Began, set);
}

void TouchInjector::moveMany(std::initializer_list<std::pair<int, Vec2>> touches) {
    ui::TouchSet set;
    // Keeps the touches alive until the dispatch returns, even if a handler removes them from
    // live_.
    std::vector<RefPtr<Touch>> hold;
    for (const auto& [id, p] : touches) {
        auto it = live_.find(id);
        if (it == live_.end()) continue;
        it->second->moveTo(p);
        set.push_back(it->second.get());
        hold.push_back(it->second);
    }
    ui::touches().dispatch(TouchPhase::Moved, set);
}

void TouchInjector::endMany(std::initializer_list<int> ids) {
    ui::TouchSet set;
    std::vector<RefPtr<Touch>> hold;
    for (int id : ids) {
        auto it = live_.find(id);
        if (it == live_.end()) continue;
        hold.push_back(it->second);
        set.push_back(it->second.get());
        // Erasing drops the map's reference, so hold must have taken its own first.
        live_.erase(it);
    }
    ui::touches().dispatch(TouchPhase::Ended, set);
}

void TouchInjector::tap(Vec2 point, int id) {
    begin(id, point);
    end(id);
}

// Converts the middle of the node's content size to world space; a null node gives a default Vec2.
Vec2 TouchInjector::worldCentre(Node* node) {
    if (!node) return Vec2();
    Size s = node->contentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

void TouchInjector::tapNode(Node* node, int id) { tap(worldCentre(node), id); }

void TouchInjector::drag(int id, Vec2 from, Vec2 to, int steps) {
    begin(id, from);
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) {
        // A frame passes before each move, so scene code sees the finger travel. From x 0 to 100
        // in 4 steps, the moves land on 25, 50, 75 and 100.
        Director::instance().step();
        float f = static_cast<float>(i) / static_cast<float>(steps);
        move(id, Vec2(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f));
    }
    end(id);
}

void TouchInjector::hold(int id, Vec2 point, float seconds) {
    begin(id, point);
    // Rounds to the nearest whole frame: at an interval of 0.1, 0.34 s holds for 3 frames.
    int frames = static_cast<int>(std::lround(seconds / Director::instance().animationInterval()));
    for (int i = 0; i < frames; ++i) Director::instance().step();
    end(id);
}

Touch* TouchInjector::touch(int id) const {
    auto it = live_.find(id);
    return it == live_.end() ? nullptr : it->second.get();
}

Vec2 TouchInjector::fromFramePixels(float px, float py) {
    return Director::instance().convertToGL(Vec2(px, py));
}

// ---- Keyboard ----

void Keyboard::type(const std::string& text) { ui::ime().insertText(text); }

void Keyboard::backspace(int times) {
    for (int i = 0; i < times; ++i) ui::ime().deleteBackward();
}

void Keyboard::pressReturn() { ui::ime().insertText("\n"); }

void Keyboard::close() { ui::ime().closeKeyboard(); }

bool Keyboard::isOpen() { return ui::ime().isKeyboardOpen(); }

// Opens the box's keyboard, inserts the text and does not close it afterwards.
void Keyboard::editBoxType(ui::EditBox* box, const std::string& text) {
    if (!box) return;
    box->openKeyboard();
    ui::ime().insertText(text);
}

// Does nothing unless the box is being edited, so the newline cannot reach another input.
void Keyboard::editBoxReturn(ui::EditBox* box) {
    if (!box || !box->isEditing()) return;
    ui::ime().insertText("\n");
}

}  // namespace engine::test
