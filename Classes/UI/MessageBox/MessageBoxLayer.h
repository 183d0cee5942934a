// The modal message box (one confirm button; cancel and confirm; a gem-priced confirm with a
// title), whose frame and text are read from the layout "MessageBoxLayer", and the scrolling
// notice bar.
#pragma once

#include <functional>
#include <string>

#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch_layer.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace Game {

enum MESSAGE_TYPE {
    MESSAGE_TYPE_CONFIRM = 1,
    MESSAGE_TYPE_CANCEL_CONFIRM = 2,
    MESSAGE_TYPE_GEM = 3,
};

// Button tags the callback can read from its sender.
inline constexpr int kMessageBoxConfirmTag = 1;
inline constexpr int kMessageBoxCancelTag = 2;

class MessageBoxLayer : public engine::ui::TouchLayerOf<engine::ColorLayer>,
                        public engine::layout::BoundByTable<MessageBoxLayer> {
public:
    using Callback = std::function<void(engine::Node* sender, void* data)>;

    static constexpr int kTouchPriority = -170;
    static constexpr int kButtonPriority = -171;
    static constexpr float kWidth = 497;
    static constexpr float kHeight = 270;

    // Types 1 and 2, without a title; null when the box cannot be built.
    static MessageBoxLayer* create(const char* text, MESSAGE_TYPE type);
    // Type 3: a title and the gem price on the confirm button.
    static MessageBoxLayer* create(const char* title, const char* text, unsigned gems);
    // The layout's root: an opaque black colour layer, filled by init.
    static MessageBoxLayer* createFromLayout();
    // Fills a box read from "MessageBoxLayer": the text, the title and the type's buttons.
    bool init(const char* text, MESSAGE_TYPE type, const char* title, unsigned gems);
    // Members by the names of "MessageBoxLayer".
    static const engine::layout::Bindings<MessageBoxLayer>& bindings();

    // The target is not owned; the callback runs once, when the box closes, with the pressed
    // button (tag 1 confirm, tag 2 cancel or close) or null for a touch outside.
    void setCallbackFunc(engine::RefCounted* target, Callback callback, void* data);
    template <class T>
    void setCallbackFunc(T* target, void (T::*fn)(engine::Node*, void*), void* data) {
        setCallbackFunc(target,
                        target && fn
                            ? Callback([target, fn](engine::Node* s, void* d) { (target->*fn)(s, d); })
                            : Callback(),
                        data);
    }
    void setGameGuideArrow(engine::Node* node);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    engine::Size size() const { return size_; }
    engine::Node* background() const { return background_.get(); }
    engine::TextLabel* textLabel() const { return textLabel_.get(); }
    MESSAGE_TYPE type() const { return type_; }
    const std::string& text() const { return text_; }
    bool isClosed() const { return closed_; }

    MessageBoxLayer() = default;

private:
    engine::ui::Button* addButton(const char* frame, const char* captionKey, int tag, engine::Vec2 position);
    void close(engine::Node* sender);

    engine::Size size_;
    engine::RefCounted* target_ = nullptr;
    Callback callback_;
    void* data_ = nullptr;
    engine::RefPtr<engine::ui::NineSlice> background_;
    engine::RefPtr<engine::TextLabel> textLabel_;  // a child of the background
    MESSAGE_TYPE type_ = MESSAGE_TYPE_CONFIRM;
    std::string text_;
    bool closed_ = false;
};

class MessageNoticeLayer : public engine::Layer {
public:
    static MessageNoticeLayer* create();
    bool init() override;
    void updateNotice(const char* text);
    // One scroll step (every frame while a notice shows).
    void updateNoticeTTF();

    engine::Sprite* background() const { return background_; }
    engine::TextLabel* label() const { return label_; }

    MessageNoticeLayer() = default;

private:
    float windowWidth() const;
    engine::Sprite* background_ = nullptr;
    engine::TextLabel* label_ = nullptr;
};

}  // namespace Game
