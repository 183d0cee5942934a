// The information window of one spell, over the brewing window that opened it.
#pragma once

#include "UI/Training/UITroopInfoLayer.h"

namespace Game {

struct SpellEntry;

class UISpellInfoLayerNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UISpellInfoLayerNode)
    const SpellEntry* getEntry() const { return entry_; }
    void setEntry(const SpellEntry* entry) { entry_ = entry; }

private:
    const SpellEntry* entry_ = nullptr;
};

class UISpellInfoLayer : public UnitInfoWindow<UISpellInfoLayer> {
public:
    static constexpr const char* kClassName = "UISpellInfoLayer";
    static constexpr const char* kLayoutFile = "SpellInfoLayer.ccbi";
    // The brewing window, hidden while this one is up, among the owner's siblings.
    static constexpr int kBrewingWindowTag = 1002;
    ENGINE_CREATE_FUNC(UISpellInfoLayer)
    static const engine::layout::Bindings<UISpellInfoLayer>& bindings();
    static UISpellInfoLayerNode* initUISpellInfoLayer(Building* building, SpellEntry* entry);

    bool claimsTouchInMode(int) const override { return true; }

    void setStaticContent();
    void setHitpoint();
    void setDesctribe();

    void onBack(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    engine::Sprite* thirdSpriteBg() const { return thirdSpriteBg_.get(); }

private:
    UISpellInfoLayerNode* owner() const { return dynamic_cast<UISpellInfoLayerNode*>(parent()); }
    // Back to the bar of the owner's building; the owner's parent (both windows) goes.
    void closeBoth();

    engine::RefPtr<engine::Sprite> thirdSpriteBg_;
};

}  // namespace Game
