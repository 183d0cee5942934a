// The activity centre: a column of page buttons on the left and one page at a time on the
// right: the announcements, the first-purchase offer, the invitation code, the seven login days
// and the offer of the fifth hero. Which pages exist follows the player's state when the window
// is built; the current page's button is marked and disabled. Every way of closing recounts the
// HUD's login-reward badge.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Base/ObserverList.h"
#include "UI/Popup/PopupWindow.h"
#include "UI/VillageObserverAdapters.h"

namespace engine {
class Sprite;
class TextLabel;
namespace ui {
class Button;
class NineSlice;
class ScrollView;
}  // namespace ui
}  // namespace engine

class UIInvitationCodeEx;

namespace Game {

class UIAnnouncementLayer;
class UIFirstRecharge;
class UIHeroComeBack;
class Village;

// The pages, by the number the callers select them with.
enum curButton : int {
    curButton_Bulletin = 0,        // announcements
    curButton_FirstRecharge = 1,   // first-purchase offer
    curButton_InvitationCode = 2,  // invitation code
    curButton_LoginReward = 3,     // the seven login days
    curButton_HeroComeBack = 4,    // the fifth hero's offer
};

class UIActivityCenter : public PopupWindow<UIActivityCenter>, public GiftCodeObH {
public:
    static constexpr const char* kClassName = "UIActivityCenter";
    static constexpr const char* kLayout = "UIActivityCenter";
    static constexpr int kTouchPriority = -133;
    static constexpr int kButtonPriority = -134;
    static constexpr uint8_t kBackdropAlpha = 100;
    static constexpr int kPages = 5;
    // The column: buttons 0.175 of its height apart, the mark 93 units a step.
    static constexpr float kButtonStep = 0.175f;
    static constexpr float kMarkStep = 93;
    static constexpr float kMarkTop = 10;
    static constexpr float kMarkX = 18;
    // The login-reward page.
    static constexpr float kListWidth = 636, kViewHeight = 520;
    static constexpr int kListTouchPriority = -134;

    ENGINE_CREATE_FUNC(UIActivityCenter)
    ~UIActivityCenter() override;
    static const engine::layout::Bindings<UIActivityCenter>& bindings();

    // A complete window, not yet added; the caller adds it and may select a page.
    static UIActivityCenter* InitActivityCenterLayer();

    void setCurRightLayer(int page);
    int getCurRightLayer() const { return page_; }
    void setCurLeftButton(engine::ui::Button* button);
    void IsClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void initGiftCode(engine::RefCounted*, engine::ui::ControlEvent) { setCurRightLayer(curButton_Bulletin); }
    void initFirstRecharge(engine::RefCounted*, engine::ui::ControlEvent) {
        setCurRightLayer(curButton_FirstRecharge);
    }
    void initInvitationCodeCodeEx(engine::RefCounted*, engine::ui::ControlEvent) {
        setCurRightLayer(curButton_InvitationCode);
    }
    void initInvitationBulletin(engine::RefCounted*, engine::ui::ControlEvent) {
        setCurRightLayer(curButton_LoginReward);
    }
    void initHeroComeBack(engine::RefCounted*, engine::ui::ControlEvent) {
        setCurRightLayer(curButton_HeroComeBack);
    }
    void giftCodeReceiveReward(engine::RefCounted* sender, engine::ui::ControlEvent event);

    void onUpdateLoginReward(uint32_t day) override;
    void onShowLoginRewardUI() override {}  // nothing here: the HUD opens the window

    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;
    int popupTouchPriority() const override { return kTouchPriority; }
    bool claimsTouchInMode(int) const override { return true; }
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onExit() override;

    // ---- for the tests ----
    bool pageBuilt(int page) const;
    engine::Node* page(int page) const;
    engine::ui::Button* pageButton(int page) const;
    engine::Node* leftBackground() const { return leftBackground_.get(); }
    engine::Node* rightBackground() const { return rightBackground_.get(); }
    engine::Sprite* mark() const { return mark_; }
    engine::Sprite* badge() const { return badge_; }
    engine::TextLabel* badgeLabel() const { return badgeLabel_; }
    engine::ui::ScrollView* loginRewardView() const { return scrollView_; }
    engine::Node* loginRewardList() const { return container_; }
    // The cell of day 1..7 (null when not built) and its claim button (null when it has none).
    engine::Node* dayCell(int day) const;
    engine::ui::Button* claimButton(int day) const;
    size_t villageRegistrations() const;

private:
    friend class engine::layout::Bindings<UIActivityCenter>;
    // ---- building, in this order ----
    void addRedBackGround();
    void createFirstRechageLayer();
    void setUIFirstRechargeVisible();
    void setUiActivityCenterButton();
    void createGiftCodeLayer();
    void createInvitationCodeCodeExLayer();
    void addRewardNumber();
    void createBulletin();
    void setUiAnnouncementButton();
    void setInvitationCodeEx_buttonVisible();
    void createHeroComeBackLayer();
    void setUIHeroComeBackButton();
    void setScale();
    void initStaticSprite();

    void registerWithHome();
    void placePage(engine::Node* page);
    int unclaimedDays() const;
    void showBadge(int count, float scale, float fontSize);
    void close();
    // The page buttons of the existing pages in the column's order, the hero offer first.
    std::vector<int> columnPages() const;

    engine::RefPtr<engine::Node> leftBackground_, rightBackground_;
    engine::RefPtr<engine::ui::Button> giftCodeButton_, firstRechargeButton_, invitationCodeExButton_,
        bulletinButton_, heroButton_;
    engine::RefPtr<engine::Sprite> headName_, headBackGround_;

    engine::ui::NineSlice* redBackground_ = nullptr;
    engine::ui::ScrollView* scrollView_ = nullptr;
    engine::Node* container_ = nullptr;
    bool claimableFound_ = false;
    int claimableRow_ = 6;
    UIFirstRecharge* firstRecharge_ = nullptr;
    UIInvitationCodeEx* invitationCode_ = nullptr;
    UIAnnouncementLayer* announcements_ = nullptr;
    UIHeroComeBack* heroComeBack_ = nullptr;
    engine::Sprite* mark_ = nullptr;
    engine::TextLabel* badgeLabel_ = nullptr;
    engine::Sprite* badge_ = nullptr;
    int page_ = -1;
    bool closing_ = false;
    // The pages' registrations beside the opener's (the village keeps one entry each).
    std::vector<Base::ObserverRegistration> pageRegistrations_;
};

}  // namespace Game
