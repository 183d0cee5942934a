// The set-name dialog of the new-player guide: a nickname field pre-filled with a random name,
// a dice button, and the boy and girl buttons that pick the gender and confirm at once.
#pragma once

#include <string>

#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/ui/text_input.h"
#include "engine/ui/touch_layer.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

namespace Game {

class Building;

// A random nickname: family name, then a given name of the gender (1 male, 2 female), in a
// static 96-byte buffer that the next call overwrites.
const char* randomName(unsigned char gender);

class UISetNameLayer : public engine::ui::TouchLayerOf<engine::Layer>,
                       public engine::layout::BoundByTable<UISetNameLayer>,
                       public engine::layout::LoadListener,
                       public engine::ui::EditBoxDelegate {
public:
    static constexpr int kTouchPriority = -128;
    static constexpr int kButtonPriority = -129;
    static constexpr int kEditBoxPriority = -140;

    ENGINE_CREATE_FUNC(UISetNameLayer)

    // Reads "SetNameLayer", turns touch on and fills the texts; null when the file yields no dialog.
    static UISetNameLayer* initSetingLayer();

    void setStaticLabels();
    void setStaticTextField();
    void setStaticButtonPriority();
    void onConfirmInfoData();
    void addGameGuideArrow();
    // The older confirm operation (leading-space check only); nothing calls it.
    void onConfirmButtonSelected(engine::RefCounted* sender, engine::ui::ControlEvent event);

    void onBoyButtonSelected(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onGirlButtonSelected(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onDice(engine::RefCounted* sender, engine::ui::ControlEvent event);

    Building* getLaboratory() const { return laboratory_; }
    void setLaboratory(Building* b) { laboratory_ = b; }
    bool isBoyChosen() const { return boyChosen_; }
    engine::ui::EditBox* nameField() const { return nameField_.get(); }
    engine::Node* nameNode() const { return nameNode_.get(); }
    engine::ui::Button* boyButton() const { return boyButton_.get(); }
    engine::ui::Button* girlButton() const { return girlButton_.get(); }
    engine::ui::Button* diceButton() const { return diceButton_.get(); }
    engine::TextLabel* titleLabel() const { return titleLabel_.get(); }

    // Members and callbacks by the names of "SetNameLayer".
    static const engine::layout::Bindings<UISetNameLayer>& bindings();
    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;
    void editBoxReturn(engine::ui::EditBox* box) override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

private:
    // The name was accepted: the gender goes out, the dialog closes and the guide step is done.
    void finishWithName();
    engine::Node* frameSprite_ = nullptr;  // a child of the name node
    engine::RefPtr<engine::Node> nameNode_;
    engine::RefPtr<engine::Sprite> inputBack_;
    engine::Sprite* guideArrow_ = nullptr;
    engine::RefPtr<engine::TextLabel> titleLabel_;
    engine::RefPtr<engine::TextLabel> boyLabel_;
    engine::RefPtr<engine::TextLabel> girlLabel_;
    engine::RefPtr<engine::ui::Button> boyButton_;
    engine::RefPtr<engine::ui::Button> girlButton_;
    engine::RefPtr<engine::ui::EditBox> nameField_;
    engine::RefPtr<engine::ui::Button> diceButton_;
    bool boyChosen_ = true;
    Building* laboratory_ = nullptr;
};

}  // namespace Game
