/*
 * Describes the town hall's upgrade window: two storage rows, a hit point row and a scrolling list
 * of the buildings that the next level unlocks. The shared core does the filling from this
 * description. It is also the content whose extra section makes the core check whether the guide
 * arrow is due.
 */
#include "UI/Upgrade/UpgradeWindows.h"

namespace Game {

const engine::layout::Bindings<UITownHallUpgradeLayer>& UITownHallUpgradeLayer::bindings() {
    // The nodes for the hall level notice and the button background are absent here, which fits
    // the limitNotice setting of false below.
    static const auto table = upgradeBindings({"titleLabel",
                                               "sun_collect_node",
                                               "baseSprite",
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
                                               "thirdSprite",
                                               "thirdValueLabelTTF",
                                               "updateTimeSignLabelTTF",
                                               "updateTimeLabelTTF",
                                               "updateControlButton",
                                               "contentTitle",
                                               "scrollView"});
    return table;
}

// Gold and elixir storage use the same caption key, so the rows differ only in the column they
// read. With limitNotice off, the core returns before it compares the building with the hall
// level, so that check never disables the button in this window. WholeView scales the entire
// building view rather than its batch node and takes the guide arrow off the picture.
const UpgradeWindowKind& UITownHallUpgradeLayer::upgradeKind() {
    // The storage rows show the next level's capacity over the bars as the table gives them.
    static const UpgradeWindowKind kind{
        .contents =
            {{{},
              {{0, RowStyle::NextOnly, "SUN_COLLECTOR_FIRST_TAG", UpgradeColumn::MaxStoredGold, nullptr},
               {1, RowStyle::NextOnly, "SUN_COLLECTOR_FIRST_TAG", UpgradeColumn::MaxStoredElixir, nullptr},
               {2, RowStyle::Plus, "SUN_COLLECTOR_THIRD_TAG", UpgradeColumn::HitPoints, nullptr}},
              PictureDress::WholeView,
              UpgradeExtra::UnlockBuildings}},
        .limitNotice = false,
    };
    return kind;
}

UITownHallUpgradeLayerNode* UITownHallUpgradeLayer::initUITownHallUpgradeLayer(Building* building) {
    return openUpgrade<UITownHallUpgradeLayerNode>(building, kLayoutFile);
}

REGISTER_WINDOW(UITownHallUpgradeLayer, "TownHallUpgradeLayer", &UITownHallUpgradeLayer::openUnowned)

}  // namespace Game
