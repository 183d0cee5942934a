// What the building information windows share: the header (title, the building's picture, its
// ground), the value rows with their bars, and the rows of troop or spell slots. A window is
// PopupWindow<W> with these members bound by the names its layout gives them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "UI/Popup/PopupWindow.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_view.h"

namespace Game {

struct BuildingEntry;

// The share a bar shows: a / b, unlimited (a value above its maximum draws past the bar's end);
// full for b = 0.
float infoShare(uint32_t a, uint32_t b);
// The same kept within 0..1: 1 outside it (and for b = 0).
float infoShareClamped(uint32_t a, uint32_t b);
// The highest row of the type: the last level, counting up from `level`, the table has.
const BuildingEntry* infoTopRow(int type, int level);

// One slot of a row: the icon's frame (empty: none), the stars and the count.
struct InfoSlot {
    std::string icon;
    int stars = 0;
    uint32_t count = 0;
};

// How a row of slots is drawn.
struct SlotStyle {
    int slots;           // drawn in all, the rest blank
    const char* filled;  // a taken slot's frame
    const char* blank;   // a free slot's frame
    float gapShare;      // the gap, a share of the background's width
    float iconScale;
    float iconY;        // share of the slot's height
    int countSize;      // the count's font size
    bool countAtRight;  // the count anchored at its right middle at (0.95 w, 0.161 h), z 2
    float starScale;
    int firstTag;  // taken slots' tags from here (0: none)
};

class InfoWindowCore {
public:
    static constexpr int kFillScrollPriority = -131;
    static constexpr int kStarZ = 2;
    virtual ~InfoWindowCore() = default;

    // The value row's nodes: 0 first, 1 second, 2 third (null where the layout has none).
    struct RowNodes {
        engine::Sprite* background;
        engine::Sprite* icon;
        engine::TextLabel* tag;
        engine::Sprite* bar;
        engine::TextLabel* value;
    };
    RowNodes rowNodes(int row) const;

    engine::TextLabel* label(std::string_view member) const;
    engine::Sprite* sprite(std::string_view member) const;
    engine::ui::ScrollView* scrollView(std::string_view member) const;
    engine::ui::Button* button(std::string_view member) const;
    // The node the building's picture went into.
    engine::Node* pictureNode() const {
        return buildingSprite_ ? buildingSprite_.get() : sun_collect_node_.get();
    }

    using Field = std::variant<engine::RefPtr<engine::Node> InfoWindowCore::*,
                               engine::RefPtr<engine::Sprite> InfoWindowCore::*,
                               engine::RefPtr<engine::TextLabel> InfoWindowCore::*,
                               engine::RefPtr<engine::ui::Button> InfoWindowCore::*,
                               engine::RefPtr<engine::ui::ScrollView> InfoWindowCore::*>;
    static const Field* fieldNamed(std::string_view name);

    // A row of slots as the container of `scroll` (its priority set to -131 until entering);
    // the container, or null without a scroll view.
    static engine::Node* fillSlots(engine::ui::ScrollView* scroll, engine::Node* background,
                                   const std::vector<InfoSlot>& slots, const SlotStyle& style);

protected:
    virtual PopupWindowBase& window() = 0;

    // Title "BUILDING_INFO_TITLE" with the building's name and level, the picture in the
    // picture node (batch by BuildingScale / BaseScale, or `batchScale` when above 0; a tower's
    // unit on top hidden when asked), the ground by BaseScale.
    void setHeader(bool hideUnitOnTop = false, float batchScale = 0);
    // "%d / %d" and the bar kept within 0..1, the text at z 1.
    static void setCount(engine::TextLabel* text, engine::Sprite* bar, uint32_t value, uint32_t total);
    // A value row: text, outlined, at z 1; the bar by `share`.
    static void setRow(const RowNodes& row, const std::string& text, float share);
    static void hideRow(const RowNodes& row);

    engine::RefPtr<engine::Node> buildingSprite_, sun_collect_node_;
    engine::RefPtr<engine::Sprite> baseSprite_;
    engine::RefPtr<engine::TextLabel> titleLabel_;
    engine::RefPtr<engine::TextLabel> populationLabel_, populationProgressLabel_, hitpointLabel_,
        hitpointProgressLabel_;
    engine::RefPtr<engine::Sprite> populationProgress_, hitpointProgress_;
    engine::RefPtr<engine::TextLabel> slotLabel_, savedTroopLabel_, instructionLabel_, instructionLabel1_;
    engine::RefPtr<engine::Sprite> slotBackground_;
    engine::RefPtr<engine::ui::ScrollView> slotScrollView_, savedTroopScrollView_;
    engine::RefPtr<engine::Sprite> firstBgSprite_, firstIconSprite_, firstSprite_;
    engine::RefPtr<engine::Sprite> secondBgSprite_, secondIconSprite_, secondSprite_;
    engine::RefPtr<engine::Sprite> thirdBgSprite_, thirdIconSprite_, thirdSprite_;
    engine::RefPtr<engine::TextLabel> firstTagLabelTTF_, firstValueLabelTTF_, secondTagLabelTTF_,
        secondValueLabelTTF_, thirdTagLabelTTF_, thirdValueLabelTTF_;
    engine::RefPtr<engine::TextLabel> contentLabelTTF_, detailDesctribe_;
    engine::RefPtr<engine::TextLabel> rangeLabelTTF_, rangeValueLabelTTF_, damageLabelTTF_,
        damageValueLabelTTF_, targetLabelTTF_, targetValueLabelTTF_, preferenceLabelTTF_,
        preferenceValueLabelTTF_;
    engine::RefPtr<engine::ui::Button> updateButton_, saveTroopButton_;
};

template <class W>
class InfoWindow : public PopupWindow<W>, public InfoWindowCore {
public:
    // The open function's steps over a new owner of class Owner; the fill-ins run when the
    // window is read.
    template <class Owner>
    static Owner* openInfo(Building* building) {
        Owner* owner = Owner::create();
        if (owner) owner->setBuilding(building);
        return PopupWindow<W>::openIn(owner, W::kLayoutFile, [](W& w) { w.fillIn(); });
    }
    // The window read alone, as the window registry opens it: nothing that needs a building.
    static engine::Node* openUnowned() { return PopupWindow<W>::openAlone(W::kLayoutFile); }

protected:
    PopupWindowBase& window() override { return *this; }

    // The window's table: the pattern's rows and the named members in order.
    static engine::layout::Bindings<W> infoBindings(
        const std::vector<const char*>& names,
        engine::layout::SourceWhere where = engine::layout::SourceWhere::current()) {
        engine::layout::Bindings<W> table = PopupWindow<W>::popupBindings(where);
        bindNamedFields<W, InfoWindowCore>(table, names, where);
        return table;
    }
};

}  // namespace Game
