/*
 * Describes one upgrade window that serves four building kinds: the elixir and gold collectors and
 * the two storages. The bound names give three row groups, and the description holds one content
 * for each kind, saying which figure goes in which row. The building passed to the factory goes on
 * to the shared openUpgrade() together with the layout name.
 */
#include "UI/Upgrade/UpgradeWindows.h"

namespace Game {

const engine::layout::Bindings<UIGoldCollectorUpdateLayer>& UIGoldCollectorUpdateLayer::bindings() {
    // Each of the three groups has its own background, icon, tag, update sprite, picture and
    // value, so a row index from 0 to 2 in upgradeKind() has a full set of nodes.
    static const auto table = upgradeBindings(
        {"titleLabel",         "sun_collect_node",       "baseSprite",          "firstBgSprite",
         "firstIconSprite",    "firstTagLabelTTF",       "firstUpdateSprite",   "firstSprite",
         "firstValueLabelTTF", "secondBgSprite",         "secondIconSprite",    "secondTagLabelTTF",
         "secondUpdateSprite", "secondSprite",           "secondValueLabelTTF", "thirdBgSprite",
         "thirdIconSprite",    "thirdTagLabelTTF",       "thirdUpdateSprite",   "thirdSprite",
         "thirdValueLabelTTF", "updateTimeSignLabelTTF", "updateTimeLabelTTF",  "updateControlButton",
         "updateBtnBg",        "disableUpdateNotice",    "disableUpdateContent"});
    return table;
}

const UpgradeWindowKind& UIGoldCollectorUpdateLayer::upgradeKind() {
    // Collectors use all three rows: capacity, output per hour and hit points. A storage has no
    // output, so its hit points move up to row 1 and row 2 is marked Hidden, with no tag, column
    // or icon. For a gold storage that gives MaxStoredGold in row 0 and HitPoints in row 1. The
    // elixir collector names its own icons for rows 0 and 1, where the gold collector passes null.
    // A new kind needs its own entry, and an entry for all three rows, since the layout has three.
    static const UpgradeWindowKind kind{
        .contents =
            {
                {{kBuildingElixirCollector},
                 {{0, RowStyle::Plus, "SUN_COLLECTOR_FIRST_TAG", UpgradeColumn::ResourceMax,
                   "icon_elixir_capacity.png"},
                  {1, RowStyle::PerHour, "SUN_COLLECTOR_SECOND_TAG", UpgradeColumn::ResourcePerHour,
                   "icon_elixir_produce_speed.png"},
                  {2, RowStyle::Plus, "SUN_COLLECTOR_THIRD_TAG", UpgradeColumn::HitPoints, nullptr}},
                 PictureDress::StorageIdle},
                {{kBuildingGoldCollector},
                 {{0, RowStyle::Plus, "SUN_COLLECTOR_FIRST_TAG", UpgradeColumn::ResourceMax, nullptr},
                  {1, RowStyle::PerHour, "SUN_COLLECTOR_SECOND_TAG", UpgradeColumn::ResourcePerHour, nullptr},
                  {2, RowStyle::Plus, "SUN_COLLECTOR_THIRD_TAG", UpgradeColumn::HitPoints, nullptr}},
                 PictureDress::StorageIdle},
                // A storage: its capacity, then hit points with their own icon; no third row.
                {{kBuildingGoldStorage},
                 {{0, RowStyle::Plus, "SUN_COLLECTOR_FIRST_TAG", UpgradeColumn::MaxStoredGold, nullptr},
                  {1, RowStyle::Plus, "SUN_COLLECTOR_THIRD_TAG", UpgradeColumn::HitPoints,
                   "camp_info_hitpoint.png"},
                  {2, RowStyle::Hidden, nullptr, UpgradeColumn::None, nullptr}},
                 PictureDress::StorageIdle},
                {{kBuildingElixirStorage},
                 {{0, RowStyle::Plus, "SUN_COLLECTOR_FIRST_TAG", UpgradeColumn::MaxStoredElixir, nullptr},
                  {1, RowStyle::Plus, "SUN_COLLECTOR_THIRD_TAG", UpgradeColumn::HitPoints,
                   "camp_info_hitpoint.png"},
                  {2, RowStyle::Hidden, nullptr, UpgradeColumn::None, nullptr}},
                 PictureDress::StorageIdle},
            },
        .everyMode = true,
    };
    return kind;
}

UIGoldCollectorUpdateNode* UIGoldCollectorUpdateLayer::initUIGoldCollectorUpdateLayer(Building* building) {
    return openUpgrade<UIGoldCollectorUpdateNode>(building, kLayoutFile);
}

REGISTER_WINDOW(UIGoldCollectorUpdateLayer, "SunCollectorUpdateLayer",
                &UIGoldCollectorUpdateLayer::openUnowned)

}  // namespace Game
