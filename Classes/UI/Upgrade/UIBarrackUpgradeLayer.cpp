/*
 * Describes the barracks' upgrade window as data: the layout names to bind and a single content
 * with one hit-point row and the UnlockArms extra. The shared openUpgrade() does the opening.
 */
#include "UI/Upgrade/UpgradeWindows.h"

namespace Game {

const engine::layout::Bindings<UIBarrackUpgradeLayer>& UIBarrackUpgradeLayer::bindings() {
    static const auto table = upgradeBindings(
        {"baseSprite", "titleLabel", "sun_collect_node", "firstIconSprite", "firstTagLabelTTF",
         "firstUpdateSprite", "firstSprite", "firstValueLabelTTF", "updateTimeSignLabelTTF",
         "updateTimeLabelTTF", "updateControlButton", "unlockBarrackLabelTTF", "unlockBarrackSprite",
         "updateBtnBg", "disableUpdateNotice", "disableUpdateContent"});
    return table;
}

const UpgradeWindowKind& UIBarrackUpgradeLayer::upgradeKind() {
    // The building list is empty and the one row has index 0, matching the single "first" group
    // among the bound names.
    static const UpgradeWindowKind kind{{
        {{},
         {{0, RowStyle::Plus, "SUN_COLLECTOR_THIRD_TAG", UpgradeColumn::HitPoints, nullptr}},
         PictureDress::Plain,
         UpgradeExtra::UnlockArms},
    }};
    return kind;
}

UIBarrackUpgradeLayerNode* UIBarrackUpgradeLayer::initUIBarrackUpgradeLayer(Building* building) {
    return openUpgrade<UIBarrackUpgradeLayerNode>(building, kLayoutFile);
}

REGISTER_WINDOW(UIBarrackUpgradeLayer, "BarrackUpgrade", &UIBarrackUpgradeLayer::openUnowned)

}  // namespace Game
