/*
 * Describes the upgrade window shared by the defence buildings as data for the common window core.
 * Two content entries cover them: one for the X-bow, which has a third row with a fixed bullet
 * count, and one for the rest, which hides that row. Below the rows both show a block of text on
 * range, damage, targets and preference, taken from the next level's table row.
 */
#include "UI/Upgrade/UpgradeWindows.h"

namespace Game {

const engine::layout::Bindings<UITowerUpgradeLayer>& UITowerUpgradeLayer::bindings() {
    // The third row's background goes by thirdBackSprite here, which the core's name table maps to
    // the same member as thirdBgSprite. It has to be bound, or hiding the third row would leave
    // its background on screen.
    static const auto table = upgradeBindings({"baseSprite",
                                               "titleLabel",
                                               "sun_collect_node",
                                               "firstIconSprite",
                                               "firstTagLabelTTF",
                                               "firstUpdateSprite",
                                               "firstSprite",
                                               "firstValueLabelTTF",
                                               "secondIconSprite",
                                               "secondTagLabelTTF",
                                               "secondUpdateSprite",
                                               "secondSprite",
                                               "secondValueLabelTTF",
                                               "thirdIconSprite",
                                               "thirdTagLabelTTF",
                                               "thirdUpdateSprite",
                                               "thirdBackSprite",
                                               "thirdSprite",
                                               "thirdValueLabelTTF",
                                               "rangeLabelTTF",
                                               "rangeValueLabelTTF",
                                               "damageLabelTTF",
                                               "damageValueLabelTTF",
                                               "targetLabelTTF",
                                               "targetValueLabelTTF",
                                               "preferenceLabelTTF",
                                               "preferenceValueLabelTTF",
                                               "updateTimeSignLabelTTF",
                                               "updateTimeLabelTTF",
                                               "updateControlButton",
                                               "updateBtnBg",
                                               "disableUpdateNotice",
                                               "disableUpdateContent"});
    return table;
}

const UpgradeWindowKind& UITowerUpgradeLayer::upgradeKind() {
    // The order of the entries matters, because contentFor returns the first match and an empty
    // type list matches any building. With the catch-all first, the X-bow would never reach its
    // own entry and would lose the bullet row. The bullet count comes from a constant, so its
    // column is None and no table value is read for it. The hidden row has a null caption, which
    // keeps the caption pass from looking up a label for it.
    static const UpgradeWindowKind kind{{
        {{kBuildingXBow},
         {{0, RowStyle::Plus, "TOWER_INFO_HIT_FIRST_TAG", UpgradeColumn::Damage, nullptr},
          {1, RowStyle::Plus, "SUN_COLLECTOR_THIRD_TAG", UpgradeColumn::HitPoints, nullptr},
          {2, RowStyle::Fixed, "BULLETCOUNT", UpgradeColumn::None, nullptr, kXBowBulletCount}},
         PictureDress::NoUnitOnTop,
         UpgradeExtra::Description},
        {{},
         {{0, RowStyle::Plus, "TOWER_INFO_HIT_FIRST_TAG", UpgradeColumn::Damage, nullptr},
          {1, RowStyle::Plus, "SUN_COLLECTOR_THIRD_TAG", UpgradeColumn::HitPoints, nullptr},
          {2, RowStyle::Hidden, nullptr, UpgradeColumn::None, nullptr}},
         PictureDress::NoUnitOnTop,
         UpgradeExtra::Description},
    }};
    return kind;
}

UITowerUpgradeLayerNode* UITowerUpgradeLayer::initUITowerInfoLayer(Building* building) {
    return openUpgrade<UITowerUpgradeLayerNode>(building, kLayoutFile);
}

REGISTER_WINDOW(UITowerUpgradeLayer, "TowerUpdateLayer", &UITowerUpgradeLayer::openUnowned)

}  // namespace Game
