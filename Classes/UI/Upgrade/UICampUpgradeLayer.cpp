/*
 * Describes the camp's upgrade window as data for the shared upgrade code: the layout names to
 * bind, and one content with a housing-space row followed by a hit-point row. Both the name list
 * and the content also serve the clan upgrade window, so a change to either reaches that window
 * too.
 */
#include "UI/Upgrade/UpgradeWindows.h"

namespace Game {

const std::vector<const char*>& UICampUpgradeLayer::memberNames() {
    // Two row groups are bound, "first" and "second", to match row indexes 0 and 1 in
    // upgradeKind(). The list is static because callers receive a reference to it; a name added
    // here must suit the clan window's layout as well.
    static const std::vector<const char*> names = {"baseSprite",
                                                   "titleLabel",
                                                   "sun_collect_node",
                                                   "firstIconSprite",
                                                   "firstTagLabelTTF",
                                                   "firstUpdateSprite",
                                                   "firstSprite",
                                                   "firstValueLabelTTF",
                                                   "secondTagLabelTTF",
                                                   "secondUpdateSprite",
                                                   "secondSprite",
                                                   "secondValueLabelTTF",
                                                   "updateTimeSignLabelTTF",
                                                   "updateTimeLabelTTF",
                                                   "updateControlButton",
                                                   "updateBtnBg",
                                                   "disableUpdateNotice",
                                                   "disableUpdateContent"};
    return names;
}

const engine::layout::Bindings<UICampUpgradeLayer>& UICampUpgradeLayer::bindings() {
    static const auto table = upgradeBindings(memberNames());
    return table;
}

const UpgradeWindowKind& UICampUpgradeLayer::upgradeKind() {
    // Built on the first call and then shared; fields not named here keep their defaults.
    static const UpgradeWindowKind kind{
        .contents = {{{},
                      {{0, RowStyle::Plus, "TROOPCAPACITY", UpgradeColumn::HousingSpace, nullptr},
                       {1, RowStyle::Plus, "SUN_COLLECTOR_THIRD_TAG", UpgradeColumn::HitPoints, nullptr}}}},
        .limitContentFont = false,  // the layout's font stays on the limit's content
    };
    return kind;
}

UICampUpgradeLayerNode* UICampUpgradeLayer::initUICampUpgradeLayer(Building* building) {
    return openUpgrade<UICampUpgradeLayerNode>(building, kLayoutFile);
}

REGISTER_WINDOW(UICampUpgradeLayer, "CampUpgradeLayer", &UICampUpgradeLayer::openUnowned)

}  // namespace Game
