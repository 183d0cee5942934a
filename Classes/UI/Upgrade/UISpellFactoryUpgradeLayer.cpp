/*
 * Supplies the data that makes the shared upgrade window serve the spell forge: the layout names
 * to bind, the rows to show and the flags that alter its behaviour. The shared window core reads
 * this description when it fills the window, so no filling logic lives here. The init function
 * opens the window for one building through openUpgrade.
 */
#include "UI/Upgrade/UpgradeWindows.h"

namespace Game {

const engine::layout::Bindings<UISpellFactoryUpgradeLayer>& UISpellFactoryUpgradeLayer::bindings() {
    // There is no secondIconSprite in this list, so the second row is filled without an icon to
    // change.
    static const auto table = upgradeBindings({"titleLabel",
                                               "sun_collect_node",
                                               "baseSprite",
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
                                               "unlockBarrackLabelTTF",
                                               "unlockBarrackSprite",
                                               "updateBtnBg",
                                               "disableUpdateNotice",
                                               "disableUpdateContent"});
    return table;
}

const UpgradeWindowKind& UISpellFactoryUpgradeLayer::upgradeKind() {
    // The empty type list matches any building, so the single entry is always chosen. Both rows
    // show the present value and the gain: 2 housing space now and 4 at the next level read as
    // "2+2". The spellForge flag keeps the cost label white and makes closeBlocked return false
    // even while the gem dialog is up.
    static const UpgradeWindowKind kind{
        .contents = {{{},
                      {{0, RowStyle::Plus, "SPELLCAPACITY", UpgradeColumn::HousingSpace, nullptr},
                       {1, RowStyle::Plus, "SUN_COLLECTOR_THIRD_TAG", UpgradeColumn::HitPoints, nullptr}},
                      PictureDress::HalfBatch,
                      UpgradeExtra::UnlockSpells}},
        .everyMode = true,
        .spellForge = true,
    };
    return kind;
}

UISpellFactoryUpgradeLayerNode* UISpellFactoryUpgradeLayer::initUISpellFactoryUpgradeLayer(
    Building* building) {
    return openUpgrade<UISpellFactoryUpgradeLayerNode>(building, kLayoutFile);
}

REGISTER_WINDOW(UISpellFactoryUpgradeLayer, "SpellFactoryUpgradeLayer",
                &UISpellFactoryUpgradeLayer::openUnowned)

}  // namespace Game
