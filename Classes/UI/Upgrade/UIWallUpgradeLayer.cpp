/*
 * Describes the plainest upgrade window, a single hit point row, for the shared core to fill;
 * walls and laboratories both open it.
 */
#include "UI/Upgrade/UpgradeWindows.h"

namespace Game {

const engine::layout::Bindings<UIWallUpgradeLayer>& UIWallUpgradeLayer::bindings() {
    static const auto table =
        upgradeBindings({"titleLabel", "sun_collect_node", "baseSprite", "firstIconSprite",
                         "firstTagLabelTTF", "firstUpdateSprite", "firstSprite", "firstValueLabelTTF",
                         "updateTimeSignLabelTTF", "updateTimeLabelTTF", "updateControlButton", "updateBtnBg",
                         "disableUpdateNotice", "disableUpdateContent"});
    return table;
}

const UpgradeWindowKind& UIWallUpgradeLayer::upgradeKind() {
    // The empty type list is what lets one entry serve both building types. The picture dressing
    // and the extra section are left at their default values.
    static const UpgradeWindowKind kind{{
        {{}, {{0, RowStyle::Plus, "SUN_COLLECTOR_THIRD_TAG", UpgradeColumn::HitPoints, nullptr}}},
    }};
    return kind;
}

UIWallUpgradeLayerNode* UIWallUpgradeLayer::initUIWallUpgradeLayer(Building* building) {
    return openUpgrade<UIWallUpgradeLayerNode>(building, kLayoutFile);
}

REGISTER_WINDOW(UIWallUpgradeLayer, "WallUpgradeLayer", &UIWallUpgradeLayer::openUnowned)

}  // namespace Game
