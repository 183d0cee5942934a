// The text-entry dialogue of the clan troop request and of sharing a replay, read from the
// layout "EditDialogueBoxLayer".
#pragma once

#include <string>

#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/ui/touch_layer.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

namespace Base {
class CursorTextArea;
}

namespace Game {

enum TagEditDialogueConfirm {
    TAG_EDIT_DIALOGUE_TROOP_REQUEST = 1,
    TAG_EDIT_DIALOGUE_SHARE_REPLAY = 2,
};

class UIEditDialogueBoxLayer : public engine::ui::TouchLayerOf<engine::ColorLayer>,
                               public engine::layout::BoundByTable<UIEditDialogueBoxLayer>,
                               public engine::layout::LoadListener {
public:
    static constexpr int kTouchPriority = -132;
    static constexpr int kButtonPriority = -133;
    static constexpr int kLengthLimit = 32;

    ENGINE_CREATE_FUNC(UIEditDialogueBoxLayer)
    bool init() override;

    // Reads the layout, sets the texts and the edit area; null when the file yields no window.
    static UIEditDialogueBoxLayer* initUIEditDialogueBoxLayer(const char* title);

    int getFunctionTag() const { return functionTag_; }
    void setFunctionTag(int tag) { functionTag_ = tag; }
    // For function tag 2: 1 defence log, 2 attack log, and the record (not owned).
    void setShareKind(int kind) { shareKind_ = kind; }
    int getShareKind() const { return shareKind_; }
    void setSharedLog(const void* log) { sharedLog_ = log; }

    void setStaticText(const char* title);
    void setEditArea();

    void onCancel(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onConfirm(engine::RefCounted* sender, engine::ui::ControlEvent event);

    // Members and callbacks by the names of "EditDialogueBoxLayer".
    static const engine::layout::Bindings<UIEditDialogueBoxLayer>& bindings();
    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;

    void registerWithTouchDispatcher() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    engine::Sprite* backgroundSprite() const { return backgroundSprite_.get(); }
    engine::TextLabel* titleLabel() const { return titleLabel_.get(); }
    engine::Sprite* editAreaSprite() const { return editAreaSprite_.get(); }
    engine::ui::Button* cancelButton() const { return cancelButton_.get(); }
    engine::ui::Button* confirmButton() const { return confirmButton_.get(); }
    Base::CursorTextArea* textArea() const { return textArea_.get(); }

private:
    void closeDialogue();

    int functionTag_ = 0;
    engine::RefPtr<engine::Sprite> backgroundSprite_;
    engine::RefPtr<engine::TextLabel> titleLabel_;
    engine::RefPtr<engine::Sprite> editAreaSprite_;
    engine::RefPtr<Base::CursorTextArea> textArea_;
    engine::RefPtr<engine::ui::Button> cancelButton_;
    engine::RefPtr<engine::ui::Button> confirmButton_;
    int shareKind_ = 0;
    const void* sharedLog_ = nullptr;
};

}  // namespace Game
