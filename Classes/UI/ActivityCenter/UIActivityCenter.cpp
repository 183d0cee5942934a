/*
 * Runs a popup with a column of page buttons on the left and one page at a time on the right.
 * Opening it builds the pages that apply to the home village and puts away the buttons of the
 * others; initStaticSprite then stacks the buttons and opens the first built page. Every switch
 * goes through setCurRightLayer, which keeps pages, backdrop, buttons and mark in step. The login
 * days are left to LoginRewardList, and village events come back through onUpdateLoginReward to
 * turn a claimed cell. The page pointers are good while the node tree stands, and onExit clears
 * them.
 */
#include "UI/ActivityCenter/UIActivityCenter.h"

#include <algorithm>
#include <string>

#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "UI/ActivityCenter/LoginRewardList.h"
#include "UI/ActivityCenter/UIAnnouncementLayer.h"
#include "UI/ActivityCenter/UIFirstRecharge.h"
#include "UI/ActivityCenter/UIInvitationCodeEx.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/FrameSprite.h"
#include "Village/Village.h"
#include "Widgets/StrokeLabel.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

using W = UIActivityCenter;
using engine::Size;
using engine::Vec2;

const engine::Rect kInsets(25, 80, 25, 55);
constexpr const char* kFont = "main.ttf";
constexpr int kHeroFive = 5;
constexpr int kPageZ = 2;

// The page pictures on their buttons, by page.
constexpr const char* kButtonPictures[W::kPages] = {"bulletin_Button.png", "firstRecharge_Name.png",
                                                    "uIInvitationCode_Button.png", "giftCode_Name.png",
                                                    "hero_come.png"};
// The column from the top.
constexpr int kColumnOrder[] = {curButton_HeroComeBack, curButton_Bulletin, curButton_FirstRecharge,
                                curButton_LoginReward, curButton_InvitationCode};

// When the picture is missing, a nine-slice made from the size alone takes its place, so callers
// use the result without a null check.
engine::ui::NineSlice* nineSlice(const char* frame, Size size, engine::Rect insets = kInsets) {
    engine::ui::NineSlice* n = engine::ui::NineSlice::createWithFrameName(frame, insets);
    if (!n) n = engine::ui::NineSlice::createWithSize(size, insets);
    n->setPreferredSize(size);
    return n;
}

// A backdrop the node's size, centred in it.
void dress(engine::Node* node, const char* frame, int z) {
    if (!node) return;
    const Size s = node->contentSize();
    // The size is the node's at this moment; a node resized later would no longer match its
    // backdrop.
    engine::ui::NineSlice* n = nineSlice(frame, s);
    n->setPosition(Vec2(s.width / 2, s.height / 2));
    node->addChild(n, z);
}

engine::TextLabel* text(const std::string& s, float size, engine::Color3B colour = engine::Color3B::WHITE,
                        bool outline = true) {
    engine::TextLabel* label = engine::TextLabel::create(s, kFont, size);
    label->setColor(colour);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    if (outline) Base::addStroke(label, engine::Color3B::BLACK);
    return label;
}

// Accepts null because a page that was not built is a null pointer, and setCurRightLayer passes
// every page through here.
void show(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

void setButton(engine::ui::Button* b, bool enabled) {
    if (b) b->setEnabled(enabled);
}

// A button that neither shows nor takes touches.
void putAway(engine::ui::Button* b) {
    // Both steps matter: setCurLeftButton later switches buttons on again, but leaves alone those
    // whose page was not built.
    if (!b) return;
    b->setEnabled(false);
    b->setVisible(false);
}

float visibleHeight() { return engine::Director::instance().visibleSize().height; }

}  // namespace

UIActivityCenter::~UIActivityCenter() = default;

// Layout names and the methods bound to them do not always match: "bulletin" calls
// initInvitationCodeCodeEx and "invitationCode" calls initInvitationBulletin. Check the pair here
// before changing a handler.
const engine::layout::Bindings<UIActivityCenter>& UIActivityCenter::bindings() {
    static const auto table = [] {
        engine::layout::Bindings<W> t;
        // The casts give these two pointers the form of the table's other entries, members of this
        // class.
        t.member("mail_background", static_cast<engine::RefPtr<engine::Node> W::*>(&W::backgroundSprite_))
            .member("close_button", static_cast<engine::RefPtr<engine::ui::Button> W::*>(&W::closeButton_))
            .member("left_background", &W::leftBackground_)
            .member("giftCode_button", &W::giftCodeButton_)
            .member("firstRecharge_button", &W::firstRechargeButton_)
            .member("invitationCodeEx_button", &W::invitationCodeExButton_)
            .member("bulletin_Button", &W::bulletinButton_)
            .member("Hero_FenTor_Button", &W::heroButton_)
            .member("right_background", &W::rightBackground_)
            .member("head_Name", &W::headName_)
            .member("headBackGround", &W::headBackGround_)
            .control("isColse", &W::IsClose)
            .control("giftCode", &W::initGiftCode)
            .control("firstRecharge", &W::initFirstRecharge)
            .control("bulletin", &W::initInvitationCodeCodeEx)
            .control("invitationCode", &W::initInvitationBulletin)
            .control("FenTor_Button", &W::initHeroComeBack);
        return t;
    }();
    return table;
}

// The order counts: the pages come first and initStaticSprite last, since it asks which pages
// exist to place the buttons and choose the opening page.
UIActivityCenter* UIActivityCenter::InitActivityCenterLayer() {
    return openAlone(kLayout, [](UIActivityCenter& w) {
        w.setOpacity(kBackdropAlpha);
        w.addRedBackGround();
        Village* home = clanHomeVillage();
        // With the charge reward received, the first recharge page is not built and its button is
        // put away; otherwise, also without a home village, the page is built hidden.
        if (home && home->getReceiveChargeReward()) {
            w.setUiActivityCenterButton();
        } else {
            w.createFirstRechageLayer();
            w.setUIFirstRechargeVisible();
        }
        const size_t announcements = getAnnouncementTable().size();
        w.createGiftCodeLayer();
        w.createInvitationCodeCodeExLayer();
        // An empty announcement table means no announcement page, and its button is put away
        // instead.
        if (announcements > 0) {
            w.createBulletin();
        } else {
            w.setUiAnnouncementButton();
        }
        w.setInvitationCodeEx_buttonVisible();
        // A village that already has this hero gets no page for it; without a home village the
        // page is built.
        if (home && home->getHero(kHeroFive)) {
            w.setUIHeroComeBackButton();
        } else {
            w.createHeroComeBackLayer();
        }
        w.setScale();
        w.initStaticSprite();
    });
}

void UIActivityCenter::onLoaded(engine::Node* node, engine::layout::NodeLoader*) {
    // The panel keeps the layout's own look; the decorations come with initStaticSprite.
    (void)node;
}

// ---- building ----

void UIActivityCenter::registerWithHome() {
    // The returned registration is kept because it lives in this list until onExit clears it. Each
    // page that calls this adds one more for the same window, so one village event can arrive
    // several times.
    if (Village* home = clanHomeVillage()) pageRegistrations_.push_back(home->subscribeVillageObserver(this));
}

// The page's lower left corner goes to the middle of the right background, so a page placed this
// way has to lay out its content around its own origin.
void UIActivityCenter::placePage(engine::Node* page) {
    if (!page || !rightBackground_) return;
    const Size r = rightBackground_->contentSize();
    page->setAnchorPoint(Vec2(0, 0));
    page->setPosition(Vec2(r.width / 2, r.height / 2));
    rightBackground_->addChild(page, kPageZ);
}

void UIActivityCenter::addRedBackGround() {
    if (!rightBackground_) return;
    const Size r = rightBackground_->contentSize();
    redBackground_ = nineSlice("redRightNineSpriteBackground.png", r);
    redBackground_->setPosition(Vec2(r.width / 2, r.height / 2));
    redBackground_->setVisible(false);
    // At -2 it covers the yellow backdrop, which initStaticSprite adds at -3, and stays behind the
    // pages. It starts hidden until setCurRightLayer asks for it.
    rightBackground_->addChild(redBackground_, -2);
}

void UIActivityCenter::createFirstRechageLayer() {
    firstRecharge_ = UIFirstRecharge::InitFirstRechargeLayer(0, 0);
    if (!firstRecharge_) return;
    // The page gets a pointer back to this window, and the window one more village registration,
    // only once the page exists.
    firstRecharge_->setCentre(this);
    registerWithHome();
    placePage(firstRecharge_);
}

void UIActivityCenter::setUIFirstRechargeVisible() { show(firstRecharge_, false); }

void UIActivityCenter::setUiActivityCenterButton() { putAway(firstRechargeButton_.get()); }

void UIActivityCenter::createInvitationCodeCodeExLayer() {
    invitationCode_ = UIInvitationCodeEx::InitInvitationCodeLayer(0, 0);
    if (invitationCode_) {
        placePage(invitationCode_);
        invitationCode_->setVisible(false);
    }
    // The badge belongs to the login rewards' button, so it is added whether or not the invitation
    // page could be made.
    addRewardNumber();
}

void UIActivityCenter::createBulletin() {
    announcements_ = UIAnnouncementLayer::create(Size(kListWidth, kViewHeight), Vec2(0, 0));
    if (!announcements_ || !rightBackground_) return;
    announcements_->setAnchorPoint(Vec2(0, 0));
    // Placed from the background's corner, unlike the pages that go through placePage and start
    // from its middle.
    announcements_->setPosition(Vec2(0, 0));
    announcements_->setVisible(false);
    rightBackground_->addChild(announcements_, kPageZ);
}

// giftCodeButton_ is the button of the announcement page, as pageButton maps it.
void UIActivityCenter::setUiAnnouncementButton() { putAway(giftCodeButton_.get()); }

void UIActivityCenter::setInvitationCodeEx_buttonVisible() {
    Village* home = clanHomeVillage();
    // bulletinButton_ opens the invitation code page; any activity flag other than 1 puts it away,
    // and setCurLeftButton repeats the test on each switch.
    if (!home || home->getActivityFlag() != 1) putAway(bulletinButton_.get());
}

void UIActivityCenter::createHeroComeBackLayer() {
    heroComeBack_ = UIHeroComeBack::InitHeroComeBackLayer(0, 0);
    if (!heroComeBack_) return;
    heroComeBack_->setCentre(this);
    registerWithHome();
    placePage(heroComeBack_);
}

void UIActivityCenter::setUIHeroComeBackButton() {
    if (!heroButton_) return;
    putAway(heroButton_.get());
    heroButton_->setZOrder(-1);
}

void UIActivityCenter::setScale() {
    // The panel is laid out for a height of 768: a view 1152 high scales it by 1.5.
    if (backgroundSprite_) backgroundSprite_->setScale(visibleHeight() / 768.0f);
}

void UIActivityCenter::initStaticSprite() {
    if (!leftBackground_) return;
    leftBackground_->setZOrder(0);
    for (int p = 0; p < kPages; ++p) {
        // The loop index is the page constant, so kButtonPictures has to stay in the order of
        // those constants.
        engine::ui::Button* b = pageButton(p);
        if (!b) continue;
        engine::Sprite* picture = frameSprite(kButtonPictures[p]);
        const Size s = b->contentSize();
        picture->setAnchorPoint(Vec2(0.5f, 0.5f));
        picture->setPosition(Vec2(s.width / 2, s.height / 2));
        b->addChild(picture, 1);
    }
    const Size column = leftBackground_->contentSize();
    // Made before the first page is opened below, because setCurRightLayer moves the mark to the
    // row of that page.
    mark_ = frameSprite("checkBox.png");
    mark_->setAnchorPoint(Vec2(0.5f, 0.5f));
    mark_->setPosition(
        Vec2(column.width / 2 + kMarkX, column.height - mark_->contentSize().height / 2 - kMarkTop));
    leftBackground_->addChild(mark_);

    // The existing pages' buttons stacked from the top; the invitation code's under the login
    // rewards' whether it shows or not.
    const float x = bulletinButton_ ? bulletinButton_->position().x : 0;
    // The hero button sets the height of the top row even when it has been put away, as its
    // position is left unchanged.
    const float top = heroButton_ ? heroButton_->position().y : column.height;
    const float step = kButtonStep * column.height;
    // Only built pages use up a step. With just announcements and login rewards, the first lands
    // at top and the second at top - step.
    float y = top;
    for (int p :
         {curButton_HeroComeBack, curButton_Bulletin, curButton_FirstRecharge, curButton_LoginReward}) {
        engine::ui::Button* b = pageButton(p);
        if (!b || !pageBuilt(p)) continue;
        // The hero button keeps its place, since the top row was measured from it.
        if (p != curButton_HeroComeBack) b->setPosition(Vec2(x, y));
        y -= step;
    }
    // Has to follow the loop, which has just moved the login rewards' button that this position is
    // taken from.
    if (bulletinButton_ && invitationCodeExButton_) {
        const Vec2 login = invitationCodeExButton_->position();
        bulletinButton_->setPosition(Vec2(login.x, login.y - step));
    }

    // The login rewards are the fallback because createGiftCodeLayer builds them on every opening,
    // while the three pages tried first can be missing.
    int first = curButton_LoginReward;
    for (int p : {curButton_HeroComeBack, curButton_Bulletin, curButton_FirstRecharge})
        if (pageBuilt(p)) {
            first = p;
            break;
        }
    setCurRightLayer(first);

    // Negative orders put the backdrops behind the panel's content. The yellow one goes to -3 to
    // leave -2 for the red one that some pages show over it.
    dress(backgroundSprite_.get(), "red_Background.png", -1);
    dress(leftBackground_.get(), "redNineSpriteBackground.png", -1);
    dress(rightBackground_.get(), "yellowNineSpriteBackground.png", -3);
    if (rightBackground_) rightBackground_->setZOrder(-1);
}

// ---- pages and buttons ----

bool UIActivityCenter::pageBuilt(int p) const {
    switch (p) {
        case curButton_Bulletin:
            return announcements_ != nullptr;
        case curButton_FirstRecharge:
            return firstRecharge_ != nullptr;
        case curButton_InvitationCode:
            return invitationCode_ != nullptr;
        case curButton_LoginReward:
            return scrollView_ != nullptr;
        case curButton_HeroComeBack:
            return heroComeBack_ != nullptr;
        default:
            return false;
    }
}

engine::Node* UIActivityCenter::page(int p) const {
    switch (p) {
        case curButton_Bulletin:
            return announcements_;
        case curButton_FirstRecharge:
            return firstRecharge_;
        case curButton_InvitationCode:
            return invitationCode_;
        case curButton_LoginReward:
            return scrollView_;
        case curButton_HeroComeBack:
            return heroComeBack_;
        default:
            return nullptr;
    }
}

// The member names do not tell which page a button opens: giftCodeButton_ belongs to the
// announcements, bulletinButton_ to the invitation code and invitationCodeExButton_ to the login
// rewards. Go through this function rather than picking a member by name.
engine::ui::Button* UIActivityCenter::pageButton(int p) const {
    switch (p) {
        case curButton_Bulletin:
            return giftCodeButton_.get();
        case curButton_FirstRecharge:
            return firstRechargeButton_.get();
        case curButton_InvitationCode:
            return bulletinButton_.get();
        case curButton_LoginReward:
            return invitationCodeExButton_.get();
        case curButton_HeroComeBack:
            return heroButton_.get();
        default:
            return nullptr;
    }
}

// Lists the built pages from the top of the column down, the same order the mark's row is counted
// in.
std::vector<int> UIActivityCenter::columnPages() const {
    std::vector<int> pages;
    for (int p : kColumnOrder)
        if (pageBuilt(p)) pages.push_back(p);
    return pages;
}

// A number outside the pages is ignored and leaves the current page showing.
void UIActivityCenter::setCurRightLayer(int p) {
    if (p < 0 || p >= kPages) return;
    page_ = p;
    // The first recharge and login reward pages leave the red backdrop hidden, so the yellow one
    // shows behind them.
    show(redBackground_,
         p == curButton_Bulletin || p == curButton_InvitationCode || p == curButton_HeroComeBack);
    for (int q = 0; q < kPages; ++q) show(page(q), q == p);
    // The announcements' table is switched separately, in addition to the visibility of the layer
    // that holds it.
    if (announcements_) announcements_->setTableViewVisible(p == curButton_Bulletin);
    setCurLeftButton(pageButton(p));
    if (!mark_ || !leftBackground_) return;
    // Counts the built pages above this one. With hero, announcements and login rewards built,
    // opening the login rewards gives 2, and the mark sits two steps below its top place.
    int above = 0;
    for (int q : kColumnOrder) {
        if (q == p) break;
        if (pageBuilt(q)) ++above;
    }
    const Size column = leftBackground_->contentSize();
    mark_->setPosition(Vec2(column.width / 2 + kMarkX,
                            column.height - mark_->contentSize().height / 2 - kMarkTop - kMarkStep * above));
}

// Switches the usable buttons on, then the current page's off, so an open page cannot be chosen
// again.
void UIActivityCenter::setCurLeftButton(engine::ui::Button* b) {
    setButton(invitationCodeExButton_.get(), true);
    setButton(bulletinButton_.get(), true);
    // These three depend on their page: a button put away at opening must not start taking touches
    // again.
    if (announcements_) setButton(giftCodeButton_.get(), true);
    if (heroComeBack_) setButton(heroButton_.get(), true);
    if (firstRecharge_) setButton(firstRechargeButton_.get(), true);
    // Opening the login rewards is the moment the badge is brought up to date; with no day left to
    // claim it is hidden.
    if (b && b == invitationCodeExButton_.get()) {
        const int n = unclaimedDays();
        if (n == 0) {
            show(badge_, false);
        } else {
            showBadge(n, 0.56f, 20);
        }
    }
    setButton(b, false);
    // The invitation code's button stays off without the invitation flag.
    Village* home = clanHomeVillage();
    // Has to come last, because the invitation code's button was switched on above without looking
    // at the flag.
    if (!home || home->getActivityFlag() != 1) setButton(bulletinButton_.get(), false);
}

// Without a home village the count is 0, so no badge is made.
int UIActivityCenter::unclaimedDays() const {
    Village* home = clanHomeVillage();
    return home ? BuildUILayer::unclaimedRewardDays(*home) : 0;
}

void UIActivityCenter::addRewardNumber() {
    const int n = unclaimedDays();
    if (n > 0) showBadge(n, 0.75f, 26);
}

// The badge is made once and then reused, so scale and font size count on the first call alone:
// made at 0.75 and 26 on opening, it keeps them when setCurLeftButton later passes 0.56 and 20.
void UIActivityCenter::showBadge(int count, float scale, float fontSize) {
    if (badge_ && badgeLabel_) {
        badge_->setVisible(true);
        badgeLabel_->setString(std::to_string(count));
        return;
    }
    if (!invitationCodeExButton_) return;
    const Size b = invitationCodeExButton_->contentSize();
    badge_ = frameSprite("icon_hint_red.png");
    const Size s = badge_->contentSize();
    badge_->setAnchorPoint(Vec2(0, 0));
    // The anchor is the badge's lower left corner. On a button of 100 by 60, a badge of 40 by 40
    // starts at (80, 40) and so overlaps the upper right corner.
    badge_->setPosition(Vec2(b.width - s.width / 2, b.height - s.height / 2));
    badge_->setScale(scale);
    invitationCodeExButton_->addChild(badge_, 2);
    badgeLabel_ = text(std::to_string(count), fontSize, engine::Color3B::WHITE, false);
    badgeLabel_->setPosition(Vec2(s.width / 2, s.height / 2));
    badge_->addChild(badgeLabel_);
}

// ---- the seven login days ----

void UIActivityCenter::createGiftCodeLayer() {
    claimableFound_ = false;
    claimableRow_ = 6;
    container_ = engine::Layer::create();
    container_->setAnchorPoint(Vec2(0.5f, 0.5f));
    container_->setPosition(Vec2(0, 0));
    container_->setContentSize(Size(kListWidth, LoginRewardList::kListHeight));
    scrollView_ = engine::ui::ScrollView::create(Size(kListWidth, kViewHeight), container_);
    scrollView_->setPosition(Vec2(0, 5));
    // Without a home village the list stays empty, and the view takes its place from the row set
    // above.
    if (Village* home = clanHomeVillage()) {
        claimableRow_ = LoginRewardList::build(
            container_, kActivityLoginDays, *home, this,
            [this](engine::RefCounted* s, engine::ui::ControlEvent e) { giftCodeReceiveReward(s, e); });
        // build returns a row but not whether it came from a claimable day, so the buttons are
        // looked up to find out.
        for (int day = 1; day <= LoginRewardList::kDays; ++day)
            claimableFound_ = claimableFound_ || LoginRewardList::claimButton(container_, day);
    }
    scrollView_->setTouchPriority(kListTouchPriority);
    scrollView_->setDirection(engine::ui::ScrollDirection::Vertical);
    // Rows below 2 are raised to 2, so days 5, 6 and 7 all start from the same position.
    const int row = std::max(claimableRow_, 2);
    // Brings the top of the chosen row's step to the top of the view: row 6 gives kViewHeight -
    // 166 * 1.0723 * 7, about kViewHeight - 1246.
    scrollView_->setContentOffset(
        Vec2(0, kViewHeight -
                    LoginRewardList::kCellHeight * LoginRewardList::kCellStep * static_cast<float>(row + 1)));
    if (rightBackground_) rightBackground_->addChild(scrollView_, 1);
}

void UIActivityCenter::giftCodeReceiveReward(engine::RefCounted* sender, engine::ui::ControlEvent) {
    // The path is just the label for the log line written when the particle cannot be made.
    LoginRewardList::claim(sender, "Classes/UI/UIActivityCenter");
}

// May run several times for one claim, once per registration; markClaimed changes the cell the
// first time and returns false afterwards.
void UIActivityCenter::onUpdateLoginReward(uint32_t day) {
    if (Village* home = clanHomeVillage()) LoginRewardList::markClaimed(container_, *home, day);
}

engine::Node* UIActivityCenter::dayCell(int day) const { return LoginRewardList::cell(container_, day); }

engine::ui::Button* UIActivityCenter::claimButton(int day) const {
    return LoginRewardList::claimButton(container_, day);
}

// ---- closing ----

size_t UIActivityCenter::villageRegistrations() const {
    // Counts the window's own subscription and those the pages added, leaving out registrations
    // that are no longer active.
    size_t n = observesVillage() ? 1 : 0;
    for (const auto& r : pageRegistrations_) n += r.active() ? 1 : 0;
    return n;
}

void UIActivityCenter::IsClose(engine::RefCounted*, engine::ui::ControlEvent) { close(); }

void UIActivityCenter::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (endedOutside(touch)) close();
}

void UIActivityCenter::close() {
    engine::Node* owner = parent();
    // A window without a parent has nothing to leave, and closing_ stops a second call from
    // running the removal again.
    if (!owner || closing_) return;
    closing_ = true;
    // Holds a reference until the function returns, because leaving the parent may drop the last
    // one while this code still runs.
    engine::RefPtr<engine::Node> keep(this);
    // The number is refreshed only when the window was opened over the BuildUILayer; another owner
    // is left alone.
    if (auto* hud = dynamic_cast<BuildUILayer*>(owner)) hud->setGiftCodeNumber();
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
}

void UIActivityCenter::onExit() {
    // Unsubscribing comes first, so the pages' registrations bring no village event while the base
    // class exits and the pointers below are cleared.
    pageRegistrations_.clear();
    PopupWindow<UIActivityCenter>::onExit();
    // The node tree is gone with the children.
    redBackground_ = nullptr;
    scrollView_ = nullptr;
    container_ = nullptr;
    firstRecharge_ = nullptr;
    invitationCode_ = nullptr;
    announcements_ = nullptr;
    heroComeBack_ = nullptr;
    mark_ = nullptr;
    badge_ = nullptr;
    badgeLabel_ = nullptr;
}

REGISTER_WINDOW(UIActivityCenter, "UIActivityCenter",
                [] { return UIActivityCenter::InitActivityCenterLayer(); })

}  // namespace Game
