// The information windows of the buildings, each with the owner node that holds it and the
// building it is about.
#pragma once

#include "UI/Info/InfoWindow.h"

class ExpandControlButton;

namespace Game {

class Village;

// The village whose troops and spells a window shows: the building's own (the visited one in
// visit mode), else the home village.
Village* infoVillageOf(Building* building);

class UICastleInfoNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UICastleInfoNode)
};

class UICastleInfoLayer : public InfoWindow<UICastleInfoLayer> {
public:
    static constexpr const char* kClassName = "UICastleInfoLayer";
    static constexpr const char* kLayoutFile = "CastleInfoLayer.ccbi";
    static constexpr int kSlots = 20;
    ENGINE_CREATE_FUNC(UICastleInfoLayer)
    static const engine::layout::Bindings<UICastleInfoLayer>& bindings();
    static UICastleInfoNode* initUICastleInfoLayer(Building* building);
    // The clan troops' housing: count x the row's HouseingSpace, summed in full.
    static uint32_t clanTroopsHousing(const Village& village);
    void fillIn();
};

class UISpellFactoryInfoNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UISpellFactoryInfoNode)
};

class UISpellFactoryInfoLayer : public InfoWindow<UISpellFactoryInfoLayer> {
public:
    static constexpr const char* kClassName = "UISpellFactoryInfoLayer";
    static constexpr const char* kLayoutFile = "SpellFactoryInfoLayer.ccbi";
    static constexpr int kSlots = 10;
    ENGINE_CREATE_FUNC(UISpellFactoryInfoLayer)
    static const engine::layout::Bindings<UISpellFactoryInfoLayer>& bindings();
    static UISpellFactoryInfoNode* initUISpellFactoryInfoLayer(Building* building);
    void fillIn();
};

class UIConllectorInfoNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UIConllectorInfoNode)
};

class UICollectorInfoLayer : public InfoWindow<UICollectorInfoLayer> {
public:
    static constexpr const char* kClassName = "UICollectorInfoLayer";
    static constexpr const char* kLayoutFile = "SunCollectorInfoLayer.ccbi";
    ENGINE_CREATE_FUNC(UICollectorInfoLayer)
    static const engine::layout::Bindings<UICollectorInfoLayer>& bindings();
    static UIConllectorInfoNode* initUIConllectorInfoLayer(Building* building);
    void fillIn();
};

class UITowerInfoLayerNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UITowerInfoLayerNode)
};

class UITowerInfoLayer : public InfoWindow<UITowerInfoLayer> {
public:
    static constexpr const char* kClassName = "UITowerInfoLayer";
    static constexpr const char* kLayoutFile = "TowerInfoLayer.ccbi";
    static constexpr uint32_t kBulletMaximum = 1500;
    ENGINE_CREATE_FUNC(UITowerInfoLayer)
    static const engine::layout::Bindings<UITowerInfoLayer>& bindings();
    static UITowerInfoLayerNode* initUITowerInfoLayer(Building* building);
    void fillIn();
};

class UIWallInfoLayerNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UIWallInfoLayerNode)
};

class UIWallInfoLayer : public InfoWindow<UIWallInfoLayer> {
public:
    static constexpr const char* kClassName = "UIWallInfoLayer";
    static constexpr const char* kLayoutFile = "WallInfoLayer.ccbi";
    static constexpr float kBarrackTextDrop = 30;
    ENGINE_CREATE_FUNC(UIWallInfoLayer)
    static const engine::layout::Bindings<UIWallInfoLayer>& bindings();
    static UIWallInfoLayerNode* initUIWallInfoLayer(Building* building);
    void fillIn();
    // "onUpdate": the upgrade, or the dialog that finishes the cheapest job first.
    void onUpdate(engine::RefCounted* sender, engine::ui::ControlEvent event);
    static void confirmReleaseBuilderCallback(engine::RefCounted* target, engine::RefCounted* button,
                                              void* data);
};

class UICampInfoNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UICampInfoNode)
};

class UICampInfoLayer : public InfoWindow<UICampInfoLayer> {
public:
    static constexpr const char* kClassName = "UICampInfoLayer";
    static constexpr const char* kLayoutFile = "CampInfoLayer.ccbi";
    static constexpr int kSlots = 20;
    static constexpr int kSavedSlotTag = 2001;
    static constexpr int kOwnCloseZ = 1;
    static constexpr int kOwnClosePriority = -130;
    static constexpr float kOwnCloseExpand = 1.2f;
    static constexpr engine::Color3B kVipColour{0, 255, 0};
    ENGINE_CREATE_FUNC(UICampInfoLayer)
    static const engine::layout::Bindings<UICampInfoLayer>& bindings();
    static UICampInfoNode* initUICampInfoLayer(Building* building);
    void fillIn();
    void updateSavedTroop();
    // "onSaveTroop": the army becomes the template, the saved row is made again.
    void onSaveTroop(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;

    ExpandControlButton* ownCloseButton() const { return ownClose_; }
    engine::TextLabel* vipLabel() const { return vipLabel_; }

protected:
    void lowerControls() override;

private:
    // The close button of the window's own over the layout's, which is hidden and turned off.
    void replaceCloseButton();
    ExpandControlButton* ownClose_ = nullptr;
    engine::TextLabel* vipLabel_ = nullptr;
};

}  // namespace Game
