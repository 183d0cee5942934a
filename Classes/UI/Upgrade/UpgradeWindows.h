// The eight upgrade windows, one per kind of building, each with the owner node that holds it and
// the building it is about.
#pragma once

#include "UI/Upgrade/UpgradeWindow.h"

namespace Game {

// Pairs each upgrade window with the owner node that holds it and keeps its building. The flow
// sits in the UpgradeWindow template: its openUpgrade() checks that the rows to compare exist,
// creates the owner, hands it the building, opens the layout under it and last runs fillIn(). The
// owner must have the building before the layout is opened, which is why the two are separate
// classes. A window adds only static parts, its names, binding table and kind, which the template
// reaches through its class argument instead of virtual calls.
class UITownHallUpgradeLayerNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UITownHallUpgradeLayerNode)
};

// Passes itself as the template argument, so the base can read kClassName, kLayoutFile and
// upgradeKind() as W:: members. They have to stay static and reachable from the base, or the
// template no longer compiles where it uses them.
class UITownHallUpgradeLayer : public UpgradeWindow<UITownHallUpgradeLayer> {
public:
    // Names the window in the log line that openUpgrade() writes when the building has no rows to
    // compare.
    static constexpr const char* kClassName = "UITownHallUpgradeLayer";
    // Read by openUnowned() too, which opens the layout with no owner or building, so the layout
    // has to load without either.
    static constexpr const char* kLayoutFile = "TownHallUpgradeLayer.ccbi";
    ENGINE_CREATE_FUNC(UITownHallUpgradeLayer)
    static const engine::layout::Bindings<UITownHallUpgradeLayer>& bindings();
    // The base's kind() passes this reference on, so it has to refer to an object that outlives
    // the call, not to a temporary.
    static const UpgradeWindowKind& upgradeKind();
    static UITownHallUpgradeLayerNode* initUITownHallUpgradeLayer(Building* building);
};

class UIWallUpgradeLayerNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UIWallUpgradeLayerNode)
};

class UIWallUpgradeLayer : public UpgradeWindow<UIWallUpgradeLayer> {
public:
    static constexpr const char* kClassName = "UIWallUpgradeLayer";
    static constexpr const char* kLayoutFile = "WallUpgradeLayer.ccbi";
    ENGINE_CREATE_FUNC(UIWallUpgradeLayer)
    static const engine::layout::Bindings<UIWallUpgradeLayer>& bindings();
    // Consulted for touches as well: claimsTouchInMode(0) is true whatever the kind says, while
    // claimsTouchInMode(2) is true only with everyMode set.
    static const UpgradeWindowKind& upgradeKind();
    static UIWallUpgradeLayerNode* initUIWallUpgradeLayer(Building* building);
};

class UIGoldCollectorUpdateNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UIGoldCollectorUpdateNode)
};

class UIGoldCollectorUpdateLayer : public UpgradeWindow<UIGoldCollectorUpdateLayer> {
public:
    static constexpr const char* kClassName = "UIGoldCollectorUpdateLayer";
    // The layout's name does not follow the class's name here, so renaming one does not carry over
    // to the other.
    static constexpr const char* kLayoutFile = "SunCollectorUpdateLayer.ccbi";
    ENGINE_CREATE_FUNC(UIGoldCollectorUpdateLayer)
    static const engine::layout::Bindings<UIGoldCollectorUpdateLayer>& bindings();
    static const UpgradeWindowKind& upgradeKind();
    static UIGoldCollectorUpdateNode* initUIGoldCollectorUpdateLayer(Building* building);
};

class UIBarrackUpgradeLayerNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UIBarrackUpgradeLayerNode)
};

class UIBarrackUpgradeLayer : public UpgradeWindow<UIBarrackUpgradeLayer> {
public:
    static constexpr const char* kClassName = "UIBarrackUpgradeLayer";
    static constexpr const char* kLayoutFile = "BarrackUpgrade.ccbi";
    ENGINE_CREATE_FUNC(UIBarrackUpgradeLayer)
    static const engine::layout::Bindings<UIBarrackUpgradeLayer>& bindings();
    static const UpgradeWindowKind& upgradeKind();
    static UIBarrackUpgradeLayerNode* initUIBarrackUpgradeLayer(Building* building);
};

class UITowerUpgradeLayerNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UITowerUpgradeLayerNode)
};

class UITowerUpgradeLayer : public UpgradeWindow<UITowerUpgradeLayer> {
public:
    static constexpr const char* kClassName = "UITowerUpgradeLayer";
    static constexpr const char* kLayoutFile = "TowerUpdateLayer.ccbi";
    ENGINE_CREATE_FUNC(UITowerUpgradeLayer)
    static const engine::layout::Bindings<UITowerUpgradeLayer>& bindings();
    static const UpgradeWindowKind& upgradeKind();
    // Despite its name it belongs to the upgrade window: the owner it returns is the upgrade
    // window's.
    static UITowerUpgradeLayerNode* initUITowerInfoLayer(Building* building);
};

class UICampUpgradeLayerNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UICampUpgradeLayerNode)
};

// The member names are a vector of their own because two windows use them; upgradeBindings() has
// an overload for such a list beside the one for a braced list. Changing the list changes the
// binding tables of both windows.
class UICampUpgradeLayer : public UpgradeWindow<UICampUpgradeLayer> {
public:
    // Also the clan castle's: the same rows in a layout of the same members.
    static const std::vector<const char*>& memberNames();
    static constexpr const char* kClassName = "UICampUpgradeLayer";
    static constexpr const char* kLayoutFile = "CampUpgradeLayer.ccbi";
    ENGINE_CREATE_FUNC(UICampUpgradeLayer)
    static const engine::layout::Bindings<UICampUpgradeLayer>& bindings();
    static const UpgradeWindowKind& upgradeKind();
    static UICampUpgradeLayerNode* initUICampUpgradeLayer(Building* building);
};

class UIClanUpgradeLayerNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UIClanUpgradeLayerNode)
};

class UIClanUpgradeLayer : public UpgradeWindow<UIClanUpgradeLayer> {
public:
    static constexpr const char* kClassName = "UIClanUpgradeLayer";
    static constexpr const char* kLayoutFile = "ClanUpgradeLayer.ccbi";
    ENGINE_CREATE_FUNC(UIClanUpgradeLayer)
    static const engine::layout::Bindings<UIClanUpgradeLayer>& bindings();
    static const UpgradeWindowKind& upgradeKind();
    static UIClanUpgradeLayerNode* initUIClanUpgradeLayer(Building* building);
};

class UISpellFactoryUpgradeLayerNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UISpellFactoryUpgradeLayerNode)
};

class UISpellFactoryUpgradeLayer : public UpgradeWindow<UISpellFactoryUpgradeLayer> {
public:
    static constexpr const char* kClassName = "UISpellFactoryUpgradeLayer";
    static constexpr const char* kLayoutFile = "SpellFactoryUpgradeLayer.ccbi";
    ENGINE_CREATE_FUNC(UISpellFactoryUpgradeLayer)
    static const engine::layout::Bindings<UISpellFactoryUpgradeLayer>& bindings();
    // Also consulted while the layout loads: with spellForge set, the base's onLoaded() returns
    // early for the window's own node and its background stays as the layout has it.
    static const UpgradeWindowKind& upgradeKind();
    static UISpellFactoryUpgradeLayerNode* initUISpellFactoryUpgradeLayer(Building* building);
};

}  // namespace Game
