// The information windows of one troop (opened from the troop picker, over the training window)
// and of one spell (over the brewing window): three rows of values with bars against the type's
// top level, and a column of descriptions. Both sit above the window that opened them and have
// a back button that returns to it.
#pragma once

#include "UI/Popup/PopupWindow.h"
#include "UI/Upgrade/UpgradeWindow.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

struct CharacterEntry;
class TrainFrameLayer;

// The members both windows share and the rows' fill-in.
template <class W>
class UnitInfoWindow : public PopupWindow<W> {
public:
    // Given to the popup base through the override below, so both info windows register at the
    // same priority.
    static constexpr int kTouchPriority = -131;
    int popupTouchPriority() const override { return kTouchPriority; }

    // One value row as plain pointers borrowed from the window's members. They are valid while the
    // window holds its nodes, and one is null when the layout supplied no such node, so test each
    // before dereferencing it.
    struct Row {
        engine::Sprite* icon;
        engine::TextLabel* tag;
        engine::Sprite* bar;
        engine::TextLabel* value;
    };
    // Gathers the separately named members under an index, which lets fillRow and the windows
    // treat the rows alike.
    Row row(int i) const {
        switch (i) {
            case 0:
                return {firstIconSprite_.get(), firstTagLabelTTF_.get(), firstSprite_.get(),
                        firstValueLabelTTF_.get()};
            case 1:
                return {secondIconSprite_.get(), secondTagLabelTTF_.get(), secondSprite_.get(),
                        secondValueLabelTTF_.get()};
            // Answers for 2 and also for an index out of range, so a wrong number quietly changes
            // the third row instead of failing.
            default:
                return {thirdIconSprite_.get(), thirdTagLabelTTF_.get(), thirdSprite_.get(),
                        thirdValueLabelTTF_.get()};
        }
    }
    engine::TextLabel* titleLabel() const { return titleLabel_.get(); }
    // Parent for the unit's picture, which setStaticContent adds as a child sprite.
    engine::Node* pictureNode() const { return sun_collect_node_.get(); }
    engine::TextLabel* otherDesctribe() const { return otherDesctribe_.get(); }
    engine::ui::Button* backButton() const { return backButton_.get(); }
    // Description i (1 to 6) and its value.
    engine::TextLabel* describe(int i) const {
        // Goes through a table of member pointers, so describe(1) reads kDescribe[0], which is
        // desctribe1_. Numbers outside 1 to 6 give null, as does a label that was not bound.
        return i >= 1 && i <= 6 ? (this->*kDescribe[i - 1]).get() : nullptr;
    }
    engine::TextLabel* describeValue(int i) const {
        // Same numbering as describe(), so the same i addresses a caption and its value.
        return i >= 1 && i <= 6 ? (this->*kDescribeValue[i - 1]).get() : nullptr;
    }

protected:
    using Label = engine::RefPtr<engine::TextLabel> UnitInfoWindow::*;
    // The pattern's rows, the shared members, `descriptions` pairs, "onBack".
    static engine::layout::Bindings<W> infoBindings(
        int descriptions, engine::layout::SourceWhere where = engine::layout::SourceWhere::current()) {
        // Starts from the popup's own bindings and adds to that table, so a window has to build on
        // this one rather than on popupBindings to get both.
        engine::layout::Bindings<W> t = PopupWindow<W>::popupBindings(where);
        using S = engine::RefPtr<engine::Sprite> W::*;
        using L = engine::RefPtr<engine::TextLabel> W::*;
        // The members are declared in this base, so taking their address yields a pointer to a
        // member of the base. The casts turn it into a pointer to a member of W, the class the
        // table is for.
        t.member("titleLabel", static_cast<L>(&W::titleLabel_), where);
        t.member("sun_collect_node", static_cast<engine::RefPtr<engine::Node> W::*>(&W::sun_collect_node_),
                 where);
        t.member("firstIconSprite", static_cast<S>(&W::firstIconSprite_), where);
        t.member("firstTagLabelTTF", static_cast<L>(&W::firstTagLabelTTF_), where);
        t.member("firstSprite", static_cast<S>(&W::firstSprite_), where);
        t.member("firstValueLabelTTF", static_cast<L>(&W::firstValueLabelTTF_), where);
        t.member("secondIconSprite", static_cast<S>(&W::secondIconSprite_), where);
        t.member("secondTagLabelTTF", static_cast<L>(&W::secondTagLabelTTF_), where);
        t.member("secondSprite", static_cast<S>(&W::secondSprite_), where);
        t.member("secondValueLabelTTF", static_cast<L>(&W::secondValueLabelTTF_), where);
        t.member("thirdIconSprite", static_cast<S>(&W::thirdIconSprite_), where);
        t.member("thirdTagLabelTTF", static_cast<L>(&W::thirdTagLabelTTF_), where);
        t.member("thirdSprite", static_cast<S>(&W::thirdSprite_), where);
        t.member("thirdValueLabelTTF", static_cast<L>(&W::thirdValueLabelTTF_), where);
        t.member("backButton", static_cast<engine::RefPtr<engine::ui::Button> W::*>(&W::backButton_), where);
        t.member("otherDesctribe", static_cast<L>(&W::otherDesctribe_), where);
        // The strings are the names looked up in the layout, so their spelling has to follow it.
        // Pair i must line up with entry i of kDescribe and kDescribeValue.
        static const char* const kNames[6][2] = {
            {"desctribe1", "desctribe1Value"}, {"desctribe2", "desctribe2Value"},
            {"desctribe3", "desctribe3Value"}, {"desctribe4", "desctribe4Value"},
            {"desctribe5", "desctribe5Value"}, {"desctribe6", "desctribe6Value"}};
        // Capped at 6, the size of the tables. With 3, as the spell window asks, desctribe1 to
        // desctribe3 are bound and the remaining labels stay null.
        for (int i = 0; i < descriptions && i < 6; ++i) {
            t.member(kNames[i][0], static_cast<L>(kDescribe[i]), where);
            t.member(kNames[i][1], static_cast<L>(kDescribeValue[i]), where);
        }
        // Taken from W, so a window built on this template must have its own onBack with a control
        // handler's signature.
        t.control("onBack", &W::onBack);
        return t;
    }
    // A row's value at z 1, outlined, and its bar at value / top (full for a top of 0 or a value
    // beyond it, as the upgrade windows' bars).
    void fillRow(int i, const std::string& text, unsigned value, unsigned top) {
        Row r = row(i);
        if (r.value) {
            // A label without a parent has no siblings to be ordered among, so the step is skipped
            // for it.
            if (r.value->parent()) r.value->parent()->reorderChild(r.value, 1);
            // The class name is required: the base depends on W, and a template does not search
            // such a base for an unqualified call.
            PopupWindowBase::setText(r.value, text, true);
        }
        // Only the horizontal scale changes. A value of 150 against a top of 600 gives a quarter
        // of the bar's full width.
        if (r.bar) r.bar->setScaleX(changeScaleProgress(value, top));
    }

    // From here to the descriptions, the nodes named in infoBindings. Each is a counted reference
    // that starts null and stays so when the layout has no node of that name.
    engine::RefPtr<engine::TextLabel> titleLabel_;
    engine::RefPtr<engine::Node> sun_collect_node_;
    engine::RefPtr<engine::Sprite> firstIconSprite_, secondIconSprite_, thirdIconSprite_;
    engine::RefPtr<engine::TextLabel> firstTagLabelTTF_, secondTagLabelTTF_, thirdTagLabelTTF_;
    // These are the bars of the rows, returned as Row::bar; the icons are the separate sprites
    // above.
    engine::RefPtr<engine::Sprite> firstSprite_, secondSprite_, thirdSprite_;
    engine::RefPtr<engine::TextLabel> firstValueLabelTTF_, secondValueLabelTTF_, thirdValueLabelTTF_;
    engine::RefPtr<engine::ui::Button> backButton_;
    engine::RefPtr<engine::TextLabel> otherDesctribe_;
    // Captions and, below, their values. A window that asks infoBindings for fewer than six pairs
    // leaves the later ones null.
    engine::RefPtr<engine::TextLabel> desctribe1_, desctribe2_, desctribe3_, desctribe4_, desctribe5_,
        desctribe6_;
    engine::RefPtr<engine::TextLabel> desctribe1Value_, desctribe2Value_, desctribe3Value_, desctribe4Value_,
        desctribe5Value_, desctribe6Value_;

    // Turns a description number into a member, for both the lookup and the binding. Order counts:
    // entry i has to be description i + 1 here and in the value table.
    static constexpr Label kDescribe[6] = {&UnitInfoWindow::desctribe1_, &UnitInfoWindow::desctribe2_,
                                           &UnitInfoWindow::desctribe3_, &UnitInfoWindow::desctribe4_,
                                           &UnitInfoWindow::desctribe5_, &UnitInfoWindow::desctribe6_};
    static constexpr Label kDescribeValue[6] = {
        &UnitInfoWindow::desctribe1Value_, &UnitInfoWindow::desctribe2Value_,
        &UnitInfoWindow::desctribe3Value_, &UnitInfoWindow::desctribe4Value_,
        &UnitInfoWindow::desctribe5Value_, &UnitInfoWindow::desctribe6Value_};
};

// The parent node of the troop window, carrying the data it shows. The window finds it with a cast
// of parent(), so the window has to be its direct child.
class UITroopInfoLayerNode : public PopupOwner {
public:
    ENGINE_CREATE_FUNC(UITroopInfoLayerNode)
    const CharacterEntry* getEntry() const { return entry_; }
    void setEntry(const CharacterEntry* entry) { entry_ = entry; }
    TrainFrameLayer* getTrainFrameLayer() const { return trainFrame_; }
    void setTrainFrameLayer(TrainFrameLayer* frame) { trainFrame_ = frame; }

private:
    // Borrowed, not owned: the row must stay in place as long as the window can be filled from it.
    const CharacterEntry* entry_ = nullptr;
    TrainFrameLayer* trainFrame_ = nullptr;  // the owner's parent, which outlives it
};

// The troop's version of the shared window. It adds no nodes of its own; what it shows sits in the
// base's members and what it reads sits on the owner.
class UITroopInfoLayer : public UnitInfoWindow<UITroopInfoLayer> {
public:
    static constexpr const char* kClassName = "UITroopInfoLayer";
    static constexpr const char* kLayoutFile = "TroopInfoLayer.ccbi";
    ENGINE_CREATE_FUNC(UITroopInfoLayer)
    static const engine::layout::Bindings<UITroopInfoLayer>& bindings();
    // The training window may be null. The exits then skip their calls on it and remove just this
    // window.
    static UITroopInfoLayerNode* initUITroopInfoLayer(Building* building, CharacterEntry* entry,
                                                      TrainFrameLayer* trainFrame);

    void setStaticContent();
    void setHitpoint();
    void setDesctribe();

    void onBack(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

private:
    // Cast afresh on each call, so the result follows the current parent. Null when the window is
    // opened alone, which is why callers check it.
    UITroopInfoLayerNode* owner() const { return dynamic_cast<UITroopInfoLayerNode*>(parent()); }
    void showBar() const;
};

}  // namespace Game
