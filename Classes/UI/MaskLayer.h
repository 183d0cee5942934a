// The full-screen mask of the main scene ("MaskLayer.ccbi"): one picture over the village and
// under the HUD, stretched to the visible area with a small margin. It takes no touches.
#pragma once

#include "engine/layout/bindings.h"
#include "engine/layout/layout.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace Game {

class MaskLayer : public engine::Node,
                  public engine::layout::BoundByTable<MaskLayer>,
                  public engine::layout::LoadListener {
public:
    static constexpr const char* kClassName = "MaskLayer";
    static constexpr float kMargin = 5;  // points beyond the visible size

    ENGINE_CREATE_FUNC(MaskLayer)
    static const engine::layout::Bindings<MaskLayer>& bindings();
    // Reads the layout with the mask's loader; the caller adds the node.
    static engine::Node* initMaskLayer();

    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;

    engine::Sprite* maskSprite() const { return maskSprite_.get(); }

private:
    friend class engine::layout::Bindings<MaskLayer>;
    engine::RefPtr<engine::Sprite> maskSprite_;
};

}  // namespace Game
