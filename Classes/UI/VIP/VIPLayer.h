// The VIP window: the VIP levels as cards, the selected level's description lines and its gem
// and money prices, the player's VIP state (level, time left, the daily gem present), buying a
// level and collecting the present. Every action is a request of the home village.
#pragma once

#include <cstdint>

#include "UI/Popup/PopupWindow.h"
#include "UI/VillageObserverAdapters.h"
#include "engine/ui/scroll_view.h"

namespace engine {
class TextLabel;
namespace ui {
class Button;
}
}  // namespace engine

namespace Game {

class VIPLayer : public PopupWindow<VIPLayer>,
                 public GiftCodeObH,
                 public engine::ui::TableViewDataSource,
                 public engine::ui::TableViewDelegate {
public:
    static constexpr const char* kClassName = "VIPLayer";
    static constexpr const char* kLayout = "VIPLayer";
    static constexpr uint8_t kBackdropAlpha = 150;
    static constexpr int kTouchPriority = -133;
    // The list, the lines and the buttons: served before the window's own handler, which
    // registers after its children.
    static constexpr int kControlPriority = kTouchPriority - 1;
    static constexpr float kRowWidth = 180, kRowHeight = 133;
    static constexpr float kLineStep = 50, kLineX = 20, kLineFont = 30;
    // A touch that ends further left than this of where it began is a drag of the list.
    static constexpr float kDragLeft = 5;

    ENGINE_CREATE_FUNC(VIPLayer)
    ~VIPLayer() override;
    bool init() override;
    static const engine::layout::Bindings<VIPLayer>& bindings();

    void onRefreshVIPState() override;
    void getVIPInfo(uint32_t level);
    void initFont();

    void buyVIPByGem(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void buyVIPByCash(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void getVIPPresent(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onBuyVIPByGem(engine::Node* pressed, void* data);
    void onBuyVIPByCash(engine::Node* pressed, void* data);

    // The list.
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(engine::ui::TableView*, long) override {
        return engine::Size(kRowWidth, kRowHeight);
    }
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::ui::TableView*) override { return rows_; }
    void scrollViewDidScroll(engine::ui::ScrollView*) override {}
    void scrollViewDidZoom(engine::ui::ScrollView*) override {}

    int popupTouchPriority() const override { return kTouchPriority; }
    bool claimsTouchInMode(int) const override { return true; }
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onLoaded(engine::Node*, engine::layout::NodeLoader*) override {}

    // ---- for the tests ----
    uint32_t selectedLevel() const { return selected_; }
    float layoutScale() const { return layoutScale_; }
    engine::ui::TableView* table() const { return table_.get(); }
    engine::ui::ScrollView* infoArea() const { return info_.get(); }
    engine::Node* node(const char* member) const;
    engine::TextLabel* text(const char* member) const;
    engine::ui::Button* button(const char* member) const;

protected:
    void lowerControls() override;

private:
    friend class engine::layout::Bindings<VIPLayer>;
    void showState(bool refresh);
    void close();

    engine::RefPtr<engine::Node> vipStateNode_, tableNode_, buyGemNode_, buyCashNode_, infoNode_;
    engine::RefPtr<engine::ui::Button> buyCash_, buyGem_, getButton_;
    engine::RefPtr<engine::TextLabel> levelTips_, levelLabel_, timeTips_, timeLabel_, getLabel_, gemLabel_,
        cashLabel_, vipTips_;
    engine::RefPtr<engine::ui::TableView> table_;
    engine::RefPtr<engine::ui::ScrollView> info_;
    uint32_t selected_ = 1;
    long rows_ = 0;
    float layoutScale_ = 1;
    engine::Vec2 touchBegin_;
};

}  // namespace Game
