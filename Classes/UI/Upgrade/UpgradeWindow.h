// What the eight upgrade windows share: the header with the next level's picture, the comparison
// rows, the build time, the cost on the upgrade button with the town hall's limit, and the upgrade
// with its two dialogs (finish the cheapest job when no builder is idle, buy a missing amount for
// gems). A window differs only by its UpgradeWindowKind: which members its layout binds, which
// rows it compares for which building types, how the picture is dressed and its extras.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Base/GameTypes.h"
#include "UI/Popup/PopupWindow.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch.h"

namespace Game {

struct BuildingEntry;

// The rows a window compares: the building's level, the next one and the type's top level.
struct UpgradeRows {
    const BuildingEntry* current = nullptr;
    const BuildingEntry* next = nullptr;
    const BuildingEntry* top = nullptr;
};
// Empty (logged) when the building or one of its rows is missing: such a window is not opened.
std::optional<UpgradeRows> upgradeRowsOf(const Building* building);

// The share of a bar: a / b, or 1 outside 0..1 or for b = 0.
float changeScaleProgress(unsigned a, unsigned b);
// The next level's build time: its non-zero days, hours, minutes and seconds, or "UPDATE_NO_TIME".
std::string upgradeTimeText(const BuildingEntry& next);

enum class UpgradeColumn : uint8_t {
    HitPoints,
    HousingSpace,
    ResourceMax,
    ResourcePerHour,
    MaxStoredGold,
    MaxStoredElixir,
    Damage,
    None,
};
uint32_t upgradeColumnValue(const BuildingEntry& row, UpgradeColumn column);

enum class RowStyle : uint8_t {
    Plus,      // "%d+%d": the current value and the step
    PerHour,   // "%s%d+%d" behind "SUN_COLLECTOR_EVERY_HOUR"
    NextOnly,  // the next value only, the bars not limited to 0..1
    Fixed,     // a fixed number; the bars keep the layout's scale
    Hidden,    // the whole row hidden
};

// One compared row: 0 first, 1 second, 2 third.
struct UpgradeRow {
    int row;
    RowStyle style;
    const char* caption = nullptr;  // the tag label's key
    UpgradeColumn column = UpgradeColumn::None;
    const char* icon = nullptr;  // a frame for the icon; null keeps the layout's
    uint32_t fixed = 0;          // RowStyle::Fixed
};

inline constexpr uint32_t kXBowBulletCount = 1500;

enum class PictureDress : uint8_t {
    Plain,        // the batch node by BuildingScale / BaseScale, the base by BaseScale
    StorageIdle,  // Plain, animation 3 once for a storage
    NoUnitOnTop,  // Plain, the unit on a tower's top hidden
    WholeView,    // the view itself scaled, its own tutorial arrow removed
    HalfBatch,    // the batch node at 0.5, the base as the layout has it
};

enum class UpgradeExtra : uint8_t { None, Description, UnlockArms, UnlockSpells, UnlockBuildings };

// The content for some building types of a window.
struct UpgradeContent {
    std::vector<BuildingType> types;  // empty: every type the window opens for
    std::vector<UpgradeRow> rows;
    PictureDress picture = PictureDress::Plain;
    UpgradeExtra extra = UpgradeExtra::None;
};

struct UpgradeWindowKind {
    std::vector<UpgradeContent> contents;  // the first one naming the building's type is used
    bool everyMode = false;                // claims touches in every HUD mode, not only at home
    bool spellForge = false;               // no panel, white cost, click in the gem answer, closes regardless
    bool limitNotice = true;               // the town hall's limit may disable the upgrade
    bool limitContentFont = true;          // the limit's content label gets the window font
    const UpgradeContent* contentFor(BuildingType type) const;
};

// The members and the flow, apart from the window's class.
class UpgradeWindowCore {
public:
    static constexpr int kClickEffect = 40;
    static constexpr int kScrollPriority = -131;
    static constexpr int kArrowTag = 1212;
    static constexpr int kArrowZ = 20;
    static constexpr uint8_t kGold = 100;
    static constexpr uint8_t kElixir = 101;
    static constexpr float kUnlockIconScale = 0.73f;

    virtual ~UpgradeWindowCore() = default;

    // The row's nodes (null where the layout has none).
    struct RowNodes {
        engine::Sprite* background;
        engine::Sprite* icon;
        engine::TextLabel* caption;
        engine::Sprite* bar;
        engine::Sprite* nextBar;
        engine::TextLabel* value;
    };
    RowNodes rowNodes(int row) const;

    engine::ui::Button* updateButton() const { return updateControlButton_.get(); }
    engine::TextLabel* costLabel() const { return costLabel_; }
    engine::Sprite* costIcon() const { return costIcon_; }
    engine::Sprite* limitBackground() const { return updateBtnBg_.get(); }
    engine::TextLabel* timeLabel() const { return updateTimeLabelTTF_.get(); }
    engine::TextLabel* titleLabel() const { return titleLabel_.get(); }
    engine::Node* pictureNode() const { return sun_collect_node_.get(); }
    engine::Sprite* unlockSprite() const { return unlockBarrackSprite_.get(); }
    engine::TextLabel* label(std::string_view member) const;
    engine::ui::ScrollView* scrollView() const { return scrollView_.get(); }
    engine::Sprite* guideArrow() const { return guideArrow_; }

    // "onUpdate": the upgrade, or the dialog that makes it possible.
    void onUpdate(engine::RefCounted* sender, engine::ui::ControlEvent event);
    static void gemFinishUpgradeBuildingCallback(engine::RefCounted* target, engine::RefCounted* button,
                                                 void* data);
    static void confirmReleaseBuilderCallback(engine::RefCounted* target, engine::RefCounted* button,
                                              void* data);

    // Draws the cost of `next` on the button and applies the town hall's limit.
    void setIconAndWordOfUpdateButton(engine::ui::Button* button, const BuildingEntry& next);

    // Shared by the member table of every window.
    using Field = std::variant<engine::RefPtr<engine::Node> UpgradeWindowCore::*,
                               engine::RefPtr<engine::Sprite> UpgradeWindowCore::*,
                               engine::RefPtr<engine::TextLabel> UpgradeWindowCore::*,
                               engine::RefPtr<engine::ui::Button> UpgradeWindowCore::*,
                               engine::RefPtr<engine::ui::ScrollView> UpgradeWindowCore::*>;
    // The field bound under a member name; null for a name no window binds.
    static const Field* fieldNamed(std::string_view name);

protected:
    virtual PopupWindowBase& window() = 0;
    virtual const UpgradeWindowKind& kind() const = 0;

    // The fill-ins, in the order the open function runs them.
    void fillIn();
    void setStaticContent(const UpgradeRows& rows, const UpgradeContent& content);
    void setChangedContent(const UpgradeRows& rows, const UpgradeContent& content);
    void setDestribe(const BuildingEntry& next);
    void setUnlockArmsDisplay();
    void setUnlockSpellsDisplay();
    void setUnlockBuilding();
    void setGameGuideArrow();
    void setGameGuideArrowPosWithNode(engine::ui::Button* button);

    bool closeBlocked() const;
    // Back to the home bar with the building, whatever the mode; the owner goes.
    void closeToHomeBar();
    void playClick();

    engine::RefPtr<engine::Node> sun_collect_node_;
    engine::RefPtr<engine::Sprite> baseSprite_;
    engine::RefPtr<engine::TextLabel> titleLabel_;
    engine::RefPtr<engine::Sprite> firstBgSprite_, firstIconSprite_, firstSprite_, firstUpdateSprite_;
    engine::RefPtr<engine::TextLabel> firstTagLabelTTF_, firstValueLabelTTF_;
    engine::RefPtr<engine::Sprite> secondBgSprite_, secondIconSprite_, secondSprite_, secondUpdateSprite_;
    engine::RefPtr<engine::TextLabel> secondTagLabelTTF_, secondValueLabelTTF_;
    engine::RefPtr<engine::Sprite> thirdBgSprite_, thirdIconSprite_, thirdSprite_, thirdUpdateSprite_;
    engine::RefPtr<engine::TextLabel> thirdTagLabelTTF_, thirdValueLabelTTF_;
    engine::RefPtr<engine::TextLabel> updateTimeSignLabelTTF_, updateTimeLabelTTF_;
    engine::RefPtr<engine::ui::Button> updateControlButton_;
    engine::RefPtr<engine::Sprite> updateBtnBg_;
    engine::RefPtr<engine::TextLabel> disableUpdateNotice_, disableUpdateContent_;
    engine::RefPtr<engine::TextLabel> rangeLabelTTF_, rangeValueLabelTTF_, damageLabelTTF_,
        damageValueLabelTTF_;
    engine::RefPtr<engine::TextLabel> targetLabelTTF_, targetValueLabelTTF_, preferenceLabelTTF_,
        preferenceValueLabelTTF_;
    engine::RefPtr<engine::TextLabel> unlockBarrackLabelTTF_;
    engine::RefPtr<engine::Sprite> unlockBarrackSprite_;
    engine::RefPtr<engine::TextLabel> contentTitle_;
    engine::RefPtr<engine::ui::ScrollView> scrollView_;

private:
    void fillRow(const UpgradeRow& row, const UpgradeRows& rows);
    void dressPicture(const UpgradeRows& rows, PictureDress dress);
    void setUnlockIcons(const char* key, const std::vector<std::string>& frames);

    engine::TextLabel* costLabel_ = nullptr;
    engine::Sprite* costIcon_ = nullptr;
    engine::Sprite* guideArrow_ = nullptr;
};

// A window class W of the family: PopupWindow<W> with the shared members and flow.
//   class UIFooUpgradeLayer : public UpgradeWindow<UIFooUpgradeLayer> {
//       static const UpgradeWindowKind& upgradeKind();        // the window's content
//       static const Bindings<W>& bindings();                 // upgradeBindings({names...})
//   };
template <class W>
class UpgradeWindow : public PopupWindow<W>, public UpgradeWindowCore {
public:
    void onClose(engine::RefCounted*, engine::ui::ControlEvent) {
        if (closeBlocked()) return;
        playClick();
        closeToHomeBar();
    }
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) override {
        if (closeBlocked()) return;
        if (this->backgroundSprite() && !this->endedOutside(touch)) return;
        closeToHomeBar();
    }
    // Through this class, so the binding table calls a member of the window's first base.
    void onUpdate(engine::RefCounted* sender, engine::ui::ControlEvent event) {
        UpgradeWindowCore::onUpdate(sender, event);
    }
    bool claimsTouchInMode(int mode) const override { return W::upgradeKind().everyMode || mode == 0; }
    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override {
        if (node == this && W::upgradeKind().spellForge) return;  // the layout's background as it is
        PopupWindowBase::onLoaded(node, loader);
    }

    // The open function's steps over the building's owner node; null (logged) when a row the
    // window compares is missing.
    template <class Owner>
    static Owner* openUpgrade(Building* building, const char* layoutFile) {
        if (!upgradeRowsOf(building)) {
            engine::log("%s: no upgrade rows for the building, not opened", W::kClassName);
            return nullptr;
        }
        Owner* owner = Owner::create();
        if (owner) owner->setBuilding(building);
        return PopupWindow<W>::openIn(owner, layoutFile, [](W& w) { w.fillIn(); });
    }

    // The window read alone, as the window registry opens it: nothing that needs a building.
    static engine::Node* openUnowned() { return PopupWindow<W>::openAlone(W::kLayoutFile); }

protected:
    PopupWindowBase& window() override { return *this; }
    const UpgradeWindowKind& kind() const override { return W::upgradeKind(); }
    void lowerControls() override {
        PopupWindow<W>::lowerControls();
        if (scrollView_) scrollView_->setTouchPriority(kScrollPriority);
    }

    // The window's table: the pattern's rows, the named members in order, "onUpdate".
    static engine::layout::Bindings<W> upgradeBindings(
        std::initializer_list<const char*> names,
        engine::layout::SourceWhere where = engine::layout::SourceWhere::current()) {
        return upgradeBindings(std::vector<const char*>(names), where);
    }
    static engine::layout::Bindings<W> upgradeBindings(
        const std::vector<const char*>& names,
        engine::layout::SourceWhere where = engine::layout::SourceWhere::current()) {
        engine::layout::Bindings<W> table = PopupWindow<W>::popupBindings(where);
        bindNamedFields<W, UpgradeWindowCore>(table, names, where);
        table.control("onUpdate", static_cast<typename engine::layout::Bindings<W>::Handler>(&W::onUpdate));
        return table;
    }
};

}  // namespace Game
