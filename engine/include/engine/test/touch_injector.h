// Touches and keyboard input for tests, delivered through the real dispatchers at once (like
// OS events between two frames). Points are world (design) points, y up.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "engine/node.h"
#include "engine/ref.h"
#include "engine/ui/touch.h"

namespace engine::ui {
class EditBox;
}

namespace engine::test {

class TouchInjector {
public:
    TouchInjector() = default;
    ~TouchInjector();
    TouchInjector(const TouchInjector&) = delete;
    TouchInjector& operator=(const TouchInjector&) = delete;

    ui::Touch* begin(int id, Vec2 point);
    void move(int id, Vec2 point);
    void end(int id);
    void cancel(int id);
    // Several fingers in one event (pinch).
    void beginMany(std::initializer_list<std::pair<int, Vec2>> touches);
    void moveMany(std::initializer_list<std::pair<int, Vec2>> touches);
    void endMany(std::initializer_list<int> ids);

    // Begin and end at one point (id 0 unless given).
    void tap(Vec2 point, int id = 0);
    // Taps the world centre of the node's bounding box.
    void tapNode(Node* node, int id = 0);
    static Vec2 worldCentre(Node* node);
    // Begin at `from`, `steps` moves towards `to` with one frame between moves, end at `to`.
    void drag(int id, Vec2 from, Vec2 to, int steps = 5);
    // Begin, keep still for `seconds` of frames, end.
    void hold(int id, Vec2 point, float seconds);

    ui::Touch* touch(int id) const;
    // A device pixel (y down) to the world point, through the director's conversion.
    static Vec2 fromFramePixels(float px, float py);

private:
    std::map<int, RefPtr<ui::Touch>> live_;
};

// The test keyboard: types into the attached input.
class Keyboard {
public:
    static void type(const std::string& text);
    static void backspace(int times = 1);
    static void pressReturn();
    static void close();
    static bool isOpen();
    // Edit boxes: opens the box, types, and presses return (did begin, changed, did end, return).
    static void editBoxType(ui::EditBox* box, const std::string& text);
    static void editBoxReturn(ui::EditBox* box);
};

}  // namespace engine::test
