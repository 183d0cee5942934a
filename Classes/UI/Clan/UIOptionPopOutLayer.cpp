/*
 * Builds the small bubbles that offer actions on a player and carries those actions out: visiting,
 * viewing the clan, promoting, demoting, handing over the lead and kicking out. A static init
 * function reads the layout, captions the buttons and stores the user and the root window;
 * openForMember() picks the bubble from both players' titles. Actions on a member first pass
 * through confirm(), whose box calls back later, so the callbacks hold a reference to the bubble.
 * Viewing a clan takes a round trip: a tagged request goes out and the village observer callback
 * opens the view. The caller adds the returned bubble to the scene.
 */
#include "UI/Clan/UIOptionPopOutLayer.h"

#include <algorithm>
#include <cstring>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/BuildMode/UIClanViewLayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/Popup/PopupWindow.h"
#include "Village/Village.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WindowRegistry.h"
#include "engine/log.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

// setStaticText() puts this tag on the label it adds and caption() finds the label by it, so no
// other child of a button may use the number.
constexpr int kCaptionTag = 7001;  // a button's caption label

// Reads bubble W from its layout; null (logged) when it yields none.
template <class W>
W* readBubble() {
    // A failed read and a root node of another class both end as null here, so callers have a
    // single case to test.
    auto* bubble = dynamic_cast<W*>(readWindow(W::kLayout));
    if (!bubble) engine::log("%s: %s yields no bubble", W::kClassName, W::kLayout);
    return bubble;
}

}  // namespace

// ---- what every bubble does ----

bool OptionBubble::init() { return engine::ColorLayer::initWithColor(engine::Color4B(0, 0, 0, 0)); }

void OptionBubble::registerWithTouchDispatcher() {
    // The last argument makes the bubble swallow a touch that onTouchBegan() claims; a touch it
    // turns down goes on to the nodes behind.
    engine::ui::touches().addTargeted(this, kTouchPriority, true);
}

// The bubble registers before its buttons enter the scene: at their shared priority the later
// registration is served first, so the buttons answer before the bubble swallows the touch.
void OptionBubble::onEnter() {
    registerWithTouchDispatcher();
    engine::ColorLayer::onEnter();
    // buttons() is virtual, so this reaches the buttons of the derived bubbles too. An entry is
    // null when the layout did not supply that button.
    for (engine::ui::Button* b : buttons())
        if (b) b->setTouchPriority(kTouchPriority);
}

// Leaving the scene ends a bubble's use: its children are removed here, so adding the same object
// again would show nothing. Make a new one instead.
void OptionBubble::onExit() {
    unregisterFromTouchDispatcher();
    removeAllChildrenWithCleanup(true);
    engine::ColorLayer::onExit();
}

// Claims only touches on the visible panel, not on the whole layer. The panel's corner is
// converted to world space to be comparable with the touch: with the corner at (100, 50) and a
// size of 200 x 80, a touch at (150, 60) is claimed and one at (320, 60) is passed on.
bool OptionBubble::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (!popNode_) return false;
    const engine::Vec2 origin = popNode_->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Size s = popNode_->contentSize();
    return engine::Rect(origin.x, origin.y, s.width, s.height).containsPoint(touch->location());
}

// Derived bubbles override this to add their own buttons. A button left out would not get the
// bubble's touch priority in onEnter() and could lose its touches to the bubble.
std::vector<engine::ui::Button*> OptionBubble::buttons() const { return {visitButton_.get()}; }

// Finds a button by its member name in the layout. Derived bubbles test their own names first and
// then ask the base, so an unknown name ends here as null.
engine::ui::Button* OptionBubble::button(const std::string& member) const {
    return member == "visitButton" ? visitButton_.get() : nullptr;
}

// Gives an empty string for a null button as well as for one that got no caption, as happens when
// setStaticText() is given a null key.
std::string OptionBubble::caption(engine::ui::Button* button) {
    auto* label = button ? dynamic_cast<engine::TextLabel*>(button->childByTag(kCaptionTag)) : nullptr;
    return label ? label->string() : std::string();
}

void OptionBubble::setStaticText(const std::string& name,
                                 const std::vector<std::pair<engine::ui::Button*, const char*>>& captions) {
    if (userName_) {
        userName_->setString(name);
        // size() counts bytes, so a name in a multi-byte script reaches the limit with fewer
        // letters. A name of exactly kLongName bytes still keeps the layout's font size.
        if (name.size() > kLongName) userName_->setFontSize(kLongNameFontSize);
        userName_->setFontName("main.ttf");
    }
    for (const auto& [button, key] : captions) {
        // A null key is a regular case: manageKey() returns it for a title that can be neither
        // promoted nor demoted, and the button then stays without a caption.
        if (!button || !key) continue;
        engine::TextLabel* label = engine::TextLabel::create(uiLabelFind(key), "main.ttf", kButtonFontSize);
        if (!label) continue;
        Base::addStroke(label, engine::Color3B{0, 0, 0});
        const engine::Size s = button->contentSize();
        // The position is in the button's own coordinates, so half its size is its middle: (100,
        // 30) for a button of 200 x 60.
        label->setPosition(engine::Vec2(s.width / 2, s.height / 2));
        button->addChild(label, 1, kCaptionTag);
    }
}

// Removing the window can release the last reference to it and to a bubble inside it. A caller
// that still touches its members afterwards must hold a reference of its own. The pointer is
// cleared, so a second call does nothing.
void OptionBubble::closeRootWindow() {
    if (rootWindow_ && rootWindow_->parent()) rootWindow_->removeFromParentAndCleanup(true);
    rootWindow_ = nullptr;
}

void OptionBubble::onVisit(engine::RefCounted*, engine::ui::ControlEvent) {
    PopupWindowBase::playEffect(kClickEffect);
    // Keeps the bubble alive to the end of the handler, since closing the window below may
    // otherwise destroy it while it is still running.
    engine::RefPtr<engine::Node> keep(this);
    const uint32_t user = userId_;
    closeRootWindow();
    clanVisitBegin(user);
}

// Shows a cancel/confirm box and returns at once; `confirmed` runs later, and only if the player
// agrees. Without a HUD or a box the question is not asked and the action does not happen.
void OptionBubble::confirm(const std::string& text, std::function<void()> confirmed) {
    engine::Node* hud = clanModeUILayer();
    if (!hud) {
        engine::log("%s: no mode HUD for the box \"%s\"", name().c_str(), text.c_str());
        return;
    }
    MessageBoxLayer* box = MessageBoxLayer::create(text.c_str(), MESSAGE_TYPE_CANCEL_CONFIRM);
    if (!box) return;
    // The box's callback owns this reference, so the bubble is still there when the answer comes,
    // even if its window has been closed meanwhile.
    engine::RefPtr<OptionBubble> self(this);
    // Runs the action only for the button with the confirm tag. Cancelling, or a call without a
    // pressed node, leaves everything as it was.
    box->setCallbackFunc(this, MessageBoxLayer::Callback([self, confirmed](engine::Node* pressed, void*) {
                             if (pressed && pressed->tag() == kMessageBoxConfirmTag && confirmed) confirmed();
                         }),
                         nullptr);
    // The box hangs on the HUD and not on the bubble, so it does not disappear with the bubble or
    // its window.
    hud->addChild(box, kBoxZ);
}

// ---- bubble 1 ----

const engine::layout::Bindings<UIOptionPopOutLayer>& UIOptionPopOutLayer::bindings() {
    // Built on the first call and then shared by all bubbles of this class. bubbleBindings()
    // supplies the entries the bubbles have in common; the classes below chain only their own onto
    // it.
    static const auto table = bubbleBindings<UIOptionPopOutLayer>(engine::layout::SourceWhere::current());
    return table;
}

UIOptionPopOutLayer* UIOptionPopOutLayer::initUIOptionPopOutLayer(uint32_t userId, const char* name,
                                                                  engine::Node* root) {
    auto* bubble = readBubble<UIOptionPopOutLayer>();
    if (!bubble) return nullptr;
    // Captions can be set only after readBubble(), because reading the layout is what fills the
    // button fields. A null name is shown as an empty one.
    bubble->setStaticText(name ? name : "", {{bubble->visitButton_.get(), "VISIT"}});
    bubble->setUserID(userId);
    bubble->setRootWindowLayer(root);
    bubble->setTouchEnabled(true);
    const engine::Size s = bubble->contentSize();
    engine::log("size :%f %f", s.width, s.height);
    engine::log("pos :%f %f", bubble->position().x, bubble->position().y);
    return bubble;
}

// Null is a normal result here and means that no bubble is to be opened, so the caller must test
// for it before adding the node.
OptionBubble* UIOptionPopOutLayer::openForMember(uint8_t viewerTitle, uint32_t userId, const char* name,
                                                 uint8_t memberTitle, engine::Node* root) {
    // Players get no bubble on their own row: if the home village has UID 7, a touch on member 7
    // ends here. Without a home village the test is skipped and the titles alone decide.
    if (Village* home = clanHomeVillage(); home && home->getUID() == userId) return nullptr;
    switch (memberBubbleFor(viewerTitle, memberTitle)) {
        case MemberBubble::Lead:
            return UIOptionPopOutLayer4::initUIOptionPopOutLayer(userId, name, memberTitle, root);
        case MemberBubble::Manage:
            return UIOptionPopOutLayer3::initUIOptionPopOutLayer(userId, name, memberTitle, root);
        case MemberBubble::Visit:
            return initUIOptionPopOutLayer(userId, name, root);
        default:
            return nullptr;
    }
}

// ---- bubble 2 ----

UIOptionPopOutLayer2::UIOptionPopOutLayer2() {
    // Subscribes at construction so that the bubble is already listening when onViewClan() sends
    // its request. villageRegistration_ holds the subscription; without a home village there is
    // none.
    if (Village* home = clanHomeVillage()) villageRegistration_ = home->subscribeVillageObserver(this);
}

UIOptionPopOutLayer2::~UIOptionPopOutLayer2() {
    engine::log("UIOptionPopOutLayer2 destroy:%p", static_cast<void*>(this));
}

const engine::layout::Bindings<UIOptionPopOutLayer2>& UIOptionPopOutLayer2::bindings() {
    using W = UIOptionPopOutLayer2;
    static const auto table = bubbleBindings<W>(engine::layout::SourceWhere::current())
                                  .member("viewClanButton", &W::viewClanButton_)
                                  .control("onViewClan", &W::onViewClan);
    return table;
}

UIOptionPopOutLayer2* UIOptionPopOutLayer2::initUIOptionPopOutLayer(uint32_t userId, const char* name,
                                                                    uint32_t clanId, engine::Node* root) {
    auto* bubble = readBubble<UIOptionPopOutLayer2>();
    if (!bubble) return nullptr;
    bubble->setStaticText(name ? name : "", {{bubble->viewClanButton_.get(), "VIEW_CLAN"},
                                             {bubble->visitButton_.get(), "VISIT"}});
    bubble->setUserID(userId);
    bubble->setClanID(clanId);
    bubble->setRootWindowLayer(root);
    bubble->setTouchEnabled(true);
    return bubble;
}

std::vector<engine::ui::Button*> UIOptionPopOutLayer2::buttons() const {
    return {viewClanButton_.get(), visitButton_.get()};
}

engine::ui::Button* UIOptionPopOutLayer2::button(const std::string& member) const {
    return member == "viewClanButton" ? viewClanButton_.get() : OptionBubble::button(member);
}

void UIOptionPopOutLayer2::onViewClan(engine::RefCounted*, engine::ui::ControlEvent) {
    PopupWindowBase::playEffect(kClickEffect);
    // Only sends the request. The bubble and its window stay open until onClanGoogleResponse()
    // receives the answer with this tag.
    if (Village* home = clanHomeVillage()) home->findClan(clanId_, kViewClanTag);
}

void UIOptionPopOutLayer2::onClanGoogleResponse(uint32_t code, protocol::clan_summary_record_entry* clans,
                                                uint32_t count) {
    // Other clan searches are answered through the same callback, so a foreign tag is passed over.
    // An answer without clans also ends here and leaves the bubble open for another try.
    if (code != kViewClanTag || !clans || count == 0) return;
    // The view goes where the root window hangs, beside it and not inside it, because the window
    // is about to be closed. The parent has to be read first: after closeRootWindow() there is no
    // pointer left to ask.
    engine::Node* place = rootWindow_ ? rootWindow_->parent() : nullptr;
    if (!place) {
        engine::log("UIOptionPopOutLayer2: no window to put the clan's view in");
        return;
    }
    // Needed because closeRootWindow() may drop the last other reference to this bubble while the
    // callback is still running.
    engine::RefPtr<engine::Node> keep(this);
    if (UIClanViewLayer* view = UIClanViewLayer::initUIClanViewLayer(clans[0])) place->addChild(view, kViewZ);
    // Ends the subscription before the window goes, so a second answer with the same tag cannot
    // open another view.
    villageRegistration_.reset();
    closeRootWindow();
}

// ---- bubbles 3 and 4 ----

ManageBubble::ManageBubble() {
    if (Village* home = clanHomeVillage()) villageRegistration_ = home->subscribeVillageObserver(this);
}

// Maps the member's title to the one change offered: a member can be promoted, an elder demoted.
// Any other title gives null, and onManage() does nothing for it; the two must stay in step.
const char* ManageBubble::manageKey(uint8_t title) {
    return title == ClanTitle_Member ? "PROMOTE" : title == ClanTitle_Elder ? "DEMOTE" : nullptr;
}

void ManageBubble::keep(uint32_t userId, const char* name, uint8_t title, engine::Node* root) {
    setUserID(userId);
    setTitle(title);
    // Copies the name, because the confirm texts need it at a later click, when the caller's
    // string may be gone. At most kNameSize - 1 bytes are taken to leave room for the terminator:
    // a 3-byte name ends at name_[3], and a null name gives an empty string.
    const size_t n = name ? std::min(std::strlen(name), kNameSize - 1) : 0;
    if (n) std::memcpy(name_, name, n);
    name_[n] = '\0';
    setRootWindowLayer(root);
    setTouchEnabled(true);
}

std::vector<engine::ui::Button*> ManageBubble::buttons() const {
    return {manageButton_.get(), visitButton_.get(), kickOutButton_.get()};
}

engine::ui::Button* ManageBubble::button(const std::string& member) const {
    if (member == "manageButton") return manageButton_.get();
    if (member == "kickOutButton") return kickOutButton_.get();
    return OptionBubble::button(member);
}

void ManageBubble::onManage(engine::RefCounted*, engine::ui::ControlEvent) {
    PopupWindowBase::playEffect(kClickEffect);
    const bool promote = title_ == ClanTitle_Member;
    // Stops before the box for titles with nothing to change. Past this line, "not promote" can
    // only mean an elder, which is what the demotion relies on.
    if (!promote && title_ != ClanTitle_Elder) return;
    const uint32_t user = userId_;
    engine::RefPtr<ManageBubble> self(this);
    confirm(formatLabelCut(confirmBuffer(), promote ? "CONFIRM_PROMOTION" : "CONFIRM_DEMOTION", name_),
            [self, user, promote] {
                // The home village is looked up again on confirmation and not captured at the
                // click, as it may have changed while the box was open. Without one no request is
                // sent.
                if (Village* home = clanHomeVillage()) {
                    if (promote)
                        home->promoteMember(user, ClanTitle_Elder);
                    else
                        home->demoteMember(user, ClanTitle_Member);
                }
                // Takes away only the bubble; the window under it stays open. This does not wait
                // for the server's reply.
                self->removeFromParentAndCleanup(true);
            });
}

void ManageBubble::onKickOut(engine::RefCounted*, engine::ui::ControlEvent) {
    PopupWindowBase::playEffect(kClickEffect);
    const uint32_t user = userId_;
    engine::RefPtr<ManageBubble> self(this);
    // Unlike onManage() this does not look at the title: whether kicking out may be offered was
    // already decided when openForMember() chose the bubble.
    confirm(formatLabelCut(confirmBuffer(), "CONFIRM_KICKOUT", name_), [self, user] {
        if (Village* home = clanHomeVillage()) home->kickoutMember(user);
        self->removeFromParentAndCleanup(true);
    });
}

const engine::layout::Bindings<UIOptionPopOutLayer3>& UIOptionPopOutLayer3::bindings() {
    using W = UIOptionPopOutLayer3;
    using ButtonField = engine::RefPtr<engine::ui::Button> W::*;
    // The buttons are declared in ManageBubble, so &W::manageButton_ has the type of a pointer to
    // a ManageBubble member. The casts turn it into a pointer to a member of W, the class this
    // table is for.
    static const auto table = bubbleBindings<W>(engine::layout::SourceWhere::current())
                                  .member("manageButton", static_cast<ButtonField>(&W::manageButton_))
                                  .member("kickOutButton", static_cast<ButtonField>(&W::kickOutButton_))
                                  .control("onManage", &W::onManage)
                                  .control("onKickOut", &W::onKickOut);
    return table;
}

UIOptionPopOutLayer3* UIOptionPopOutLayer3::initUIOptionPopOutLayer(uint32_t userId, const char* name,
                                                                    uint8_t title, engine::Node* root) {
    auto* bubble = readBubble<UIOptionPopOutLayer3>();
    if (!bubble) return nullptr;
    bubble->setStaticText(name ? name : "", {{bubble->manageButton_.get(), manageKey(title)},
                                             {bubble->visitButton_.get(), "VISIT"},
                                             {bubble->kickOutButton_.get(), "KICKOUT"}});
    bubble->keep(userId, name, title, root);
    return bubble;
}

const engine::layout::Bindings<UIOptionPopOutLayer4>& UIOptionPopOutLayer4::bindings() {
    using W = UIOptionPopOutLayer4;
    using ButtonField = engine::RefPtr<engine::ui::Button> W::*;
    // yieldButton_ is declared in this class itself, so unlike the two inherited buttons it needs
    // no cast.
    static const auto table = bubbleBindings<W>(engine::layout::SourceWhere::current())
                                  .member("yieldButton", &W::yieldButton_)
                                  .member("manageButton", static_cast<ButtonField>(&W::manageButton_))
                                  .member("kickOutButton", static_cast<ButtonField>(&W::kickOutButton_))
                                  .control("onYield", &W::onYield)
                                  .control("onManage", &W::onManage)
                                  .control("onKickOut", &W::onKickOut);
    return table;
}

UIOptionPopOutLayer4* UIOptionPopOutLayer4::initUIOptionPopOutLayer(uint32_t userId, const char* name,
                                                                    uint8_t title, engine::Node* root) {
    auto* bubble = readBubble<UIOptionPopOutLayer4>();
    if (!bubble) return nullptr;
    bubble->setStaticText(name ? name : "", {{bubble->yieldButton_.get(), "YIELD"},
                                             {bubble->manageButton_.get(), manageKey(title)},
                                             {bubble->visitButton_.get(), "VISIT"},
                                             {bubble->kickOutButton_.get(), "KICKOUT"}});
    bubble->keep(userId, name, title, root);
    return bubble;
}

std::vector<engine::ui::Button*> UIOptionPopOutLayer4::buttons() const {
    // Starts from the base's list, so a button added to ManageBubble is covered here without a
    // change.
    std::vector<engine::ui::Button*> all = ManageBubble::buttons();
    all.push_back(yieldButton_.get());
    return all;
}

engine::ui::Button* UIOptionPopOutLayer4::button(const std::string& member) const {
    return member == "yieldButton" ? yieldButton_.get() : ManageBubble::button(member);
}

void UIOptionPopOutLayer4::onYield(engine::RefCounted*, engine::ui::ControlEvent) {
    PopupWindowBase::playEffect(kClickEffect);
    const uint32_t user = userId_;
    engine::RefPtr<UIOptionPopOutLayer4> self(this);
    confirm(formatLabelCut(confirmBuffer(), "CONFIRM_YIELD", name_), [self, user] {
        // Handing over the lead is sent as a promotion of the other member to leader; no separate
        // request changes the player's own title here.
        if (Village* home = clanHomeVillage()) home->promoteMember(user, ClanTitle_Leader);
        // Closes the whole window, where promoting, demoting and kicking out remove just the
        // bubble.
        self->closeRootWindow();
    });
}

// The registry can build each bubble by its layout name with sample values and no root window.
// closeRootWindow() then has nothing to close, and viewing a clan stops in onClanGoogleResponse()
// for want of a place to put the view.
REGISTER_WINDOW(UIOptionPopOutLayer, "OptionPopOutLayer",
                [] { return UIOptionPopOutLayer::initUIOptionPopOutLayer(20003, "Tam", nullptr); })
REGISTER_WINDOW(UIOptionPopOutLayer2, "OptionPopOutLayer2",
                [] { return UIOptionPopOutLayer2::initUIOptionPopOutLayer(20003, "Tam", 5, nullptr); })
REGISTER_WINDOW(UIOptionPopOutLayer3, "OptionPopOutLayer3",
                [] { return UIOptionPopOutLayer3::initUIOptionPopOutLayer(20003, "Tam", 1, nullptr); })
REGISTER_WINDOW(UIOptionPopOutLayer4, "OptionPopOutLayer4",
                [] { return UIOptionPopOutLayer4::initUIOptionPopOutLayer(20003, "Tam", 3, nullptr); })

}  // namespace Game
