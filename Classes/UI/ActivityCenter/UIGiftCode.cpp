/*
 * Shows the login rewards as a scrolling list on a panel scaled to the screen.
 * InitInvitationCodeLayer reads the layout, swaps the close button and has LoginRewardList build
 * the rows; a press on a row goes to LoginRewardList::claim. A claimed day comes back through
 * onUpdateLoginReward, which needs observe to have been called first. The raw pointers to the
 * list, its view and the close button hold only while the window is on stage, and onExit clears
 * them.
 */
#include "UI/ActivityCenter/UIGiftCode.h"

#include <algorithm>

#include "UI/ActivityCenter/LoginRewardList.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/Clan/ClanScreen.h"
#include "Village/Village.h"
#include "Widgets/ControlButtons.h"
#include "Widgets/WindowRegistry.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch_dispatcher.h"

namespace Game {

namespace {
using engine::Size;
using engine::Vec2;
}  // namespace

bool UIGiftCode::init() {
    if (!engine::ui::TouchLayerOf<engine::Layer>::init()) return false;
    setTouchMode(engine::ui::TouchMode::OneByOne);
    return true;
}

const engine::layout::Bindings<UIGiftCode>& UIGiftCode::bindings() {
    using W = UIGiftCode;
    static const auto table = engine::layout::Bindings<W>()
                                  .member("mail_background", &W::background_)
                                  .member("scroll", &W::scroll_)
                                  .member("icon_logawards", &W::iconLogawards_)
                                  .member("bulid_no", &W::bulidNo_)
                                  .member("GiftScrollView", &W::giftScrollView_);
    return table;
}

// The close button and the list are made after reading, since both need bound members. One factor
// scales width and height alike, from a design height of 768: a visible height of 1536 gives 2,
// and 384 gives 0.5.
UIGiftCode* UIGiftCode::InitInvitationCodeLayer() {
    auto* w = dynamic_cast<UIGiftCode*>(readWindow(kLayout));
    if (!w) {
        engine::log("%s yields no window", kLayout);
        return nullptr;
    }
    w->setTouchEnabled(true);
    w->prepareCloseButton();
    w->buildList();
    w->setScale(engine::Director::instance().visibleSize().height / 768.0f);
    return w;
}

void UIGiftCode::observe(Village& home) { registration_ = home.subscribeVillageObserver(this); }

void UIGiftCode::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, kTouchPriority, true);
}

// The layout's button serves as the template for an expanding one that calls IsClose. The template
// gets priority -128 and the new button -134, on either side of the window's -133. If the layout
// has no such button, the window gets no close button here.
void UIGiftCode::prepareCloseButton() {
    if (!bulidNo_) return;
    bulidNo_->setPreferredSize(bulidNo_->contentSize());
    bulidNo_->setTouchPriority(kHiddenButtonPriority);
    close_ = replaceWithExpandButton(
        bulidNo_.get(), "button_close.png", this,
        [this](engine::RefCounted* s, engine::ui::ControlEvent e) { IsClose(s, e); }, kCloseButtonPriority,
        1.2f, 0);
}

void UIGiftCode::buildList() {
    if (!background_) return;
    const Size panel = background_->contentSize();
    if (auto* nine = engine::ui::NineSlice::createWithFrameName("info_background9.png",
                                                                engine::Rect(25, 80, 25, 55))) {
        nine->setPreferredSize(panel);
        nine->setPosition(Vec2(panel.width / 2, panel.height / 2));
        background_->addChild(nine, -1);
    }
    // The container has a fixed height, taller than the view that scrolls it, whatever number of
    // rows is built.
    container_ = engine::Layer::create();
    container_->setContentSize(Size(kGiftCodeLoginDays.listWidth, kListHeight));
    view_ = engine::ui::ScrollView::create(Size(kGiftCodeLoginDays.listWidth, kViewHeight), container_);
    view_->setDirection(engine::ui::ScrollDirection::Vertical);
    view_->setTouchPriority(LoginRewardList::kButtonPriority);
    view_->setPosition(Vec2(panel.width * 0.022f, panel.height * 0.04f));
    // Stands in when there is no home village, so that the offset below still has a row to work
    // from.
    int row = kGiftCodeLoginDays.firstRow;
    if (Village* home = clanHomeVillage())
        row = LoginRewardList::build(
            container_, kGiftCodeLoginDays, *home, this,
            [this](engine::RefCounted* s, engine::ui::ControlEvent e) { ReceiveReward(s, e); });
    // Scrolls so that the top of row + 1 cells meets the top of the view. If a cell took 100 and
    // row were 7, the offset would be 555 - 800 = -245.
    view_->setContentOffset(Vec2(0, kViewHeight - LoginRewardList::kCellHeight * LoginRewardList::kCellStep *
                                                      static_cast<float>(row + 1)));
    background_->addChild(view_, 1);
}

void UIGiftCode::ReceiveReward(engine::RefCounted* sender, engine::ui::ControlEvent) {
    LoginRewardList::claim(sender, "Classes/UI/UIGiftCode");
}

// Marks the day's row, then updates the activity button, which is reachable only when the window's
// parent is the build HUD.
void UIGiftCode::onUpdateLoginReward(uint32_t day) {
    Village* home = clanHomeVillage();
    if (!home) return;
    LoginRewardList::markClaimed(container_, *home, day);
    const uint32_t reached = home->getLoginRewardDay();
    auto* hud = dynamic_cast<BuildUILayer*>(parent());
    engine::ui::Button* activity = hud ? hud->activityButton() : nullptr;
    if (!activity || reached == 0) return;
    // Counts claimed days from 1 up to the day reached, 7 at most; a day without an entry counts
    // as unclaimed. With day 3 reached, 3 claims hide and disable the button, while 2 keep it
    // visible and enabled.
    uint32_t claimed = 0;
    for (uint32_t d = 1; d <= reached && d <= 7; ++d)
        if (const protocol::login_reward_entry* r = home->getLoginReward(d); r && r->claimed != 0) ++claimed;
    activity->setVisible(claimed != reached);
    activity->setEnabled(claimed != reached);
}

// The order matters: observing ends first, so no reward update reaches a window that is being
// taken apart. `keep` holds the window until the function returns, as leaving the parent may drop
// the last other reference.
void UIGiftCode::IsClose(engine::RefCounted*, engine::ui::ControlEvent) {
    engine::RefPtr<engine::Node> keep(this);
    registration_.reset();
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
}

// Also covers a window removed by some other route than IsClose. Nothing sets these pointers or
// the registration again on re-entry, so a window is meant for one showing.
void UIGiftCode::onExit() {
    registration_.reset();
    container_ = nullptr;
    view_ = nullptr;
    close_ = nullptr;
    engine::ui::TouchLayerOf<engine::Layer>::onExit();
}

REGISTER_WINDOW(UIGiftCode, "UIGiftCode", [] { return UIGiftCode::InitInvitationCodeLayer(); })

}  // namespace Game
