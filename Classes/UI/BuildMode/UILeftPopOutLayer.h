// The clan chat panel at the left edge of the home HUD. Closed, only its pop button shows;
// open, it shows the clan's logo and name, the list of clan events, an edit field with send
// and the way to the clan window, or for a player without a clan a hint and a clan castle with
// the way to the clan search. It observes the home village's clan events itself and shows a red
// "!" on its pop button for what arrives while it is closed. Read from "LeftPopOut.ccbi".
#pragma once

#include <cstdint>

#include "Base/ObserverList.h"
#include "UI/Guide/IGameUIObject.h"
#include "UI/VillageObserverAdapters.h"
#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/ui/control.h"
#include "engine/ui/text_input.h"
#include "engine/ui/touch_dispatcher.h"

namespace engine {
class Sprite;
class TextLabel;
namespace ui {
class Menu;
class ScrollView;
}  // namespace ui
}  // namespace engine

namespace Game {

class UILeftPopCellNode;
class Village;

class UILeftPopOutLayer : public engine::ColorLayer,
                          public engine::layout::BoundByTable<UILeftPopOutLayer>,
                          public engine::layout::LoadListener,
                          public IClanObserver,
                          public IGameUIObject,
                          public engine::ui::EditBoxDelegate,
                          public engine::ui::TargetedTouchHandler {
public:
    static constexpr const char* kClassName = "UILeftPopOutLayer";
    static constexpr int kTouchPriority = -129;
    static constexpr int kEditPriority = -130;
    static constexpr float kSlideSeconds = 0.1f;
    static constexpr float kDesignWidth = 378.88f;
    static constexpr float kDesignHeight = 710.4f;
    static constexpr int kListZ = 200;
    static constexpr int kFirstCellZ = 65535;
    static constexpr int kWindowZ = 2;
    static constexpr int kGuidePopButton = 18;
    static constexpr uint8_t kBackdropOpacity = 245;

    ENGINE_CREATE_FUNC(UILeftPopOutLayer)
    UILeftPopOutLayer();
    ~UILeftPopOutLayer() override;
    static const engine::layout::Bindings<UILeftPopOutLayer>& bindings();
    // Reads the panel and puts it off the left edge, only its pop button showing.
    static UILeftPopOutLayer* initUILeftPopOutLayer();

    void activate();
    void deactivate();
    // The clan view (asking for the history when there is no list yet) or the no-clan view.
    void loadContent();
    // After leaving a clan: the no-clan view, the list gone.
    void removeContent();
    void popOut();
    void popIn();
    void setButtonTouchTagFalse() { busy_ = false; }
    void updateTime();
    // The badge frame of a clan symbol (one rule with the battle HUD and the clan rows).
    static void getLogoFile(int symbol, char* buffer, unsigned int size);

    // ---- the village's clan events ----
    void onClanUpdate(protocol::clan_record_entry* clan) override;
    void onClanEvent(protocol::clan_history_record_entry* event) override;
    void onClanEventHistory(protocol::clan_history_record_entry* events, uint32_t count) override;
    void onClanEventHistoryUpdate(protocol::clan_history_record_entry* event) override;
    void onClanEventHistoryDelete(uint32_t eventId) override;

    void onPop(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onInfo(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onSend(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onCastle(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void editBoxReturn(engine::ui::EditBox* box) override;

    void showGameGuideWithGuidePositionType(GameGuidePositionType type) override;
    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    // ---- what tests and the HUD look at ----
    bool isActive() const { return active_; }
    bool isBusy() const { return busy_; }
    engine::Node* popNode() const { return popNode_.get(); }
    engine::ui::Button* popButton() const { return popButton_.get(); }
    engine::ui::Button* infoButton() const { return infoButtonMade_; }
    engine::ui::Button* sendButton() const { return sendButtonMade_; }
    engine::ui::Button* castleButton() const { return castleButton_.get(); }
    engine::ui::EditBox* editBox() const { return editBox_; }
    engine::Sprite* clanLogoSprite() const { return clanLogoSprite_.get(); }
    engine::TextLabel* clanName() const { return clanName_.get(); }
    engine::Node* noClanLayer() const { return noClanLayer_.get(); }
    engine::TextLabel* noClanHint() const { return noClanHint_.get(); }
    engine::Node* castleSprite() const { return castleSprite_.get(); }
    engine::Sprite* badge() const { return badge_; }
    engine::TextLabel* badgeLabel() const { return badgeLabel_; }
    engine::Sprite* arrow() const { return arrow_; }
    engine::ui::ScrollView* chatList() const { return chatList_.get(); }
    float runningHeight() const { return height_; }
    // The closed and the open place of the panel.
    engine::Vec2 closedPosition() const;
    engine::Vec2 openPosition() const;

private:
    Village* home() const;
    void showUnreadBadge();
    void sendChat(bool keepKeyboard);
    void dropChatList(bool cleanup);
    void forEachCell(const std::function<void(UILeftPopCellNode*)>& fn) const;
    // The cell of a record, or null when its type (or the player's rank) has none.
    UILeftPopCellNode* makeCell(const protocol::clan_history_record_entry& record) const;
    void openClanWindow(engine::Node* window);
    void slideTo(engine::Vec2 to);
    engine::ui::Button* replacePlaceholder(engine::RefPtr<engine::ui::Button>& placeholder, const char* frame,
                                           void (UILeftPopOutLayer::*fn)(engine::RefCounted*,
                                                                         engine::ui::ControlEvent));

    engine::RefPtr<engine::Node> popNode_;
    engine::RefPtr<engine::ui::Button> popButton_;
    engine::RefPtr<engine::ui::Menu> tabMenu_;
    engine::RefPtr<engine::Node> clanSprite_;
    engine::RefPtr<engine::Sprite> editSprite_;
    engine::RefPtr<engine::Sprite> clanLogoSprite_;
    engine::RefPtr<engine::TextLabel> clanName_;
    engine::RefPtr<engine::ui::Button> infoButton_;
    engine::RefPtr<engine::ui::Button> sendButton_;
    engine::RefPtr<engine::ColorLayer> noClanLayer_;
    engine::RefPtr<engine::TextLabel> noClanHint_;
    engine::RefPtr<engine::Node> castleSprite_;
    engine::RefPtr<engine::ui::Button> castleButton_;

    engine::Sprite* arrow_ = nullptr;
    engine::Sprite* badge_ = nullptr;
    engine::TextLabel* badgeLabel_ = nullptr;
    engine::ui::Button* infoButtonMade_ = nullptr;
    engine::ui::Button* sendButtonMade_ = nullptr;
    engine::ui::EditBox* editBox_ = nullptr;
    engine::RefPtr<engine::ui::ScrollView> chatList_;
    engine::Node* container_ = nullptr;
    float height_ = 0;
    int nextZ_ = kFirstCellZ;
    float widthFactor_ = 1, heightFactor_ = 1;
    bool active_ = false;
    bool busy_ = false;
    bool contentLoaded_ = false;
    bool noClanPrepared_ = false;
    bool reloadPending_ = false;
    bool guideRegistered_ = false;
    Base::ObserverRegistration villageRegistration_;
};

}  // namespace Game
