// The HUD of a visit to another player's village (mode 3): the visited player's level, gender,
// name and trophies, the way home, and a building bar of its own so a tapped building shows its
// information windows as at home. Read from "VisitLayer.ccbi".
#pragma once

#include "UI/BuildingInfoLayer.h"
#include "UI/UIBaseLayer.h"
#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/layout/layout.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

class UIVisitLayer : public UIBaseLayer,
                     public engine::layout::BoundByTable<UIVisitLayer>,
                     public engine::layout::LoadListener {
public:
    static constexpr const char* kClassName = "UIVisitLayer";
    static constexpr const char* kLayoutFile = "VisitLayer.ccbi";
    static constexpr int kReturnPriority = -129;

    ENGINE_CREATE_FUNC(UIVisitLayer)
    static const engine::layout::Bindings<UIVisitLayer>& bindings();
    // Reads and fills the HUD with its bar (the mode HUD switcher adds it); null (logged)
    // without the layout.
    static UIVisitLayer* initUIVisitLayer();

    int getMode() const override { return 3; }
    // The visit HUD's own bar, always present once read.
    BuildingInfoLayer* getBuildingInfoLayer() const override { return infoBar_; }
    // A new visit: the bar emptied, the texts of the newly visited village.
    void visitInit() override;
    void addBuildingInfoLayer();
    // The visited village's level, gender, name and trophies.
    void setStaticText();

    void onReturn(engine::RefCounted* sender, engine::ui::ControlEvent event);

    void onLoaded(engine::Node*, engine::layout::NodeLoader*) override {}  // nothing on purpose
    void onEnter() override;

    // ---- what tests look at ----
    engine::TextLabel* levelLabel() const { return levelLabel_.get(); }
    engine::Sprite* genderSprite() const { return genderSprite_.get(); }
    engine::TextLabel* nameLabel() const { return nameLabel_.get(); }
    engine::TextLabel* cupNumLabel() const { return cupNumLabel_.get(); }
    engine::ui::Button* returnButton() const { return returnButton_.get(); }

private:
    engine::RefPtr<engine::TextLabel> levelLabel_, nameLabel_, cupNumLabel_;
    engine::RefPtr<engine::Sprite> genderSprite_;
    engine::RefPtr<engine::ui::Button> returnButton_;
    BuildingInfoLayer* infoBar_ = nullptr;
};

}  // namespace Game
