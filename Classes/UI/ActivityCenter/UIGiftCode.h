// The stand-alone window of the seven login days, the activity centre's page on a panel of its
// own. Nothing in the game opens it; a window that wants the list can.
#pragma once

#include <cstdint>

#include "Base/ObserverList.h"
#include "UI/VillageObserverAdapters.h"
#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch_layer.h"

class ExpandControlButton;

namespace engine {
class Sprite;
}

namespace Game {

class Village;

class UIGiftCode : public engine::ui::TouchLayerOf<engine::Layer>,
                   public GiftCodeObH,
                   public engine::layout::BoundByTable<UIGiftCode> {
public:
    static constexpr const char* kClassName = "UIGiftCode";
    static constexpr const char* kLayout = "UIGiftCode";
    static constexpr int kTouchPriority = -133;
    static constexpr int kCloseButtonPriority = -134;
    static constexpr int kHiddenButtonPriority = -128;
    static constexpr float kListHeight = 1251, kViewHeight = 555;

    ENGINE_CREATE_FUNC(UIGiftCode)
    bool init() override;
    static const engine::layout::Bindings<UIGiftCode>& bindings();
    // The window with its list, touch on; the caller adds it.
    static UIGiftCode* InitInvitationCodeLayer();

    // Registers the window with the home village (the opener's part).
    void observe(Village& home);
    void onUpdateLoginReward(uint32_t day) override;
    void onShowLoginRewardUI() override {}  // nothing here
    void ReceiveReward(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void IsClose(engine::RefCounted* sender, engine::ui::ControlEvent event);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) override { return true; }
    void onExit() override;

    engine::Node* list() const { return container_; }
    engine::ui::ScrollView* view() const { return view_; }
    ExpandControlButton* closeButton() const { return close_; }

private:
    friend class engine::layout::Bindings<UIGiftCode>;
    void prepareCloseButton();
    void buildList();

    engine::RefPtr<engine::Node> background_;
    engine::RefPtr<engine::Sprite> scroll_, iconLogawards_;
    engine::RefPtr<engine::ui::Button> bulidNo_;
    engine::RefPtr<engine::ui::ScrollView> giftScrollView_;
    engine::Node* container_ = nullptr;
    engine::ui::ScrollView* view_ = nullptr;
    ExpandControlButton* close_ = nullptr;
    Base::ObserverRegistration registration_;
};

}  // namespace Game
