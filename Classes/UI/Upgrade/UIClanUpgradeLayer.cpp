#include "UI/Upgrade/UpgradeWindows.h"

namespace Game {

const engine::layout::Bindings<UIClanUpgradeLayer>& UIClanUpgradeLayer::bindings() {
    static const auto table = upgradeBindings(
        {"baseSprite", "titleLabel", "sun_collect_node", "firstIconSprite", "firstTagLabelTTF",
         "firstUpdateSprite", "firstSprite", "firstValueLabelTTF", "secondTagLabelTTF", "secondUpdateSprite",
         "secondSprite", "secondValueLabelTTF", "updateTimeSignLabelTTF", "updateTimeLabelTTF",
         "updateControlButton", "updateBtnBg", "disableUpdateNotice", "disableUpdateContent"});
    return table;
}

const UpgradeWindowSpec& UIClanUpgradeLayer::upgradeSpec() {
    static const UpgradeWindowSpec spec{{
        {{},
         {{0, RowStyle::Plus, "TROOPCAPACITY", UpgradeColumn::HousingSpace, nullptr},
          {1, RowStyle::Plus, "SUN_COLLECTOR_THIRD_TAG", UpgradeColumn::HitPoints, nullptr}}},
    }};
    return spec;
}

UIClanUpgradeLayerNode* UIClanUpgradeLayer::initUIClanUpgradeLayer(Building* building) {
    return openUpgrade<UIClanUpgradeLayerNode>(building, kLayoutFile);
}

REGISTER_WINDOW(UIClanUpgradeLayer, "ClanUpgradeLayer", &UIClanUpgradeLayer::openUnowned)

}  // namespace Game
