/*
 * Reuses the camp's bound names and rows for the clan upgrade window, with its own layout and one
 * font setting changed.
 */
#include "UI/Upgrade/UpgradeWindows.h"

namespace Game {

const engine::layout::Bindings<UIClanUpgradeLayer>& UIClanUpgradeLayer::bindings() {
    static const auto table = upgradeBindings(UICampUpgradeLayer::memberNames());
    return table;
}

const UpgradeWindowKind& UIClanUpgradeLayer::upgradeKind() {
    static const UpgradeWindowKind kind = [] {
        // This is a copy, so switching the flag below leaves the camp window's shared description
        // as it was.
        UpgradeWindowKind camp = UICampUpgradeLayer::upgradeKind();
        camp.limitContentFont = true;
        return camp;
    }();
    return kind;
}

UIClanUpgradeLayerNode* UIClanUpgradeLayer::initUIClanUpgradeLayer(Building* building) {
    return openUpgrade<UIClanUpgradeLayerNode>(building, kLayoutFile);
}

REGISTER_WINDOW(UIClanUpgradeLayer, "ClanUpgradeLayer", &UIClanUpgradeLayer::openUnowned)

}  // namespace Game
