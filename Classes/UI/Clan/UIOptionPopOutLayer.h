// The option bubbles beside a player row: 1 visit; 2 view the player's clan and visit; 3 promote
// or demote, visit and kick out; 4 hand the leadership over, then as 3. Each is read from its own
// layout and swallows the touches on its picture. Requests leave only from a confirmed box.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Base/ObserverList.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/VillageObserverAdapters.h"
#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/touch_layer.h"

namespace Game {

// What the four bubbles share: the player, the window they were opened in, the name label, the
// visit button and the picture whose bounds are the touch area.
class OptionBubble : public engine::ui::TouchLayerOf<engine::ColorLayer> {
public:
    static constexpr int kTouchPriority = -131;
    static constexpr int kClickEffect = 40;
    static constexpr int kBoxZ = 3;  // a confirmation box on the mode HUD
    static constexpr size_t kLongName = 18;
    static constexpr float kLongNameFontSize = 18;
    static constexpr float kButtonFontSize = 20;

    bool init() override;
    void registerWithTouchDispatcher() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) override {}

    // The root window closes (when there is one), then the visit begins.
    void onVisit(engine::RefCounted* sender, engine::ui::ControlEvent event);

    engine::TextLabel* userName() const { return userName_.get(); }
    engine::Sprite* popNode() const { return popNode_.get(); }
    // The bubble's buttons by member name (null for one it does not have).
    virtual engine::ui::Button* button(const std::string& member) const;
    // The caption a button got (empty without one).
    static std::string caption(engine::ui::Button* button);

protected:
    // Shows the name and puts a caption of each key on its button (a null key: none).
    void setStaticText(const std::string& name,
                       const std::vector<std::pair<engine::ui::Button*, const char*>>& captions);
    // Closes the window the bubble was opened in (which takes the bubble with it).
    void closeRootWindow();
    // A cancel-and-confirm box of `text` on the mode HUD; `confirmed` runs when its confirm
    // button is pressed. The box keeps the bubble alive until it closes.
    void confirm(const std::string& text, std::function<void()> confirmed);
    // The buttons held, for their touch priority.
    virtual std::vector<engine::ui::Button*> buttons() const;

    uint32_t userId_ = 0;
    engine::Node* rootWindow_ = nullptr;
    engine::RefPtr<engine::TextLabel> userName_;
    engine::RefPtr<engine::ui::Button> visitButton_;
    engine::RefPtr<engine::Sprite> popNode_;

    template <class W>
    static engine::layout::Bindings<W> bubbleBindings(engine::layout::SourceWhere where) {
        engine::layout::Bindings<W> table;
        table.member("userName", static_cast<engine::RefPtr<engine::TextLabel> W::*>(&W::userName_), where);
        table.member("visitButton", static_cast<engine::RefPtr<engine::ui::Button> W::*>(&W::visitButton_),
                     where);
        table.member("popNode", static_cast<engine::RefPtr<engine::Sprite> W::*>(&W::popNode_), where);
        table.control("onVisit", &W::onVisit);
        return table;
    }
};

// Bubble 1: visit.
class UIOptionPopOutLayer : public OptionBubble, public engine::layout::BoundByTable<UIOptionPopOutLayer> {
public:
    static constexpr const char* kClassName = "UIOptionPopOutLayer";
    static constexpr const char* kLayout = "OptionPopOutLayer";
    ENGINE_CREATE_FUNC(UIOptionPopOutLayer)
    static const engine::layout::Bindings<UIOptionPopOutLayer>& bindings();
    static UIOptionPopOutLayer* initUIOptionPopOutLayer(uint32_t userId, const char* name,
                                                        engine::Node* root);

    virtual uint32_t getUserID() const { return userId_; }
    virtual void setUserID(uint32_t id) { userId_ = id; }
    virtual engine::Node* getRootWindowLayer() const { return rootWindow_; }
    virtual void setRootWindowLayer(engine::Node* root) { rootWindow_ = root; }

    // The bubble for a member of the player's own clan by the titles (null for the player's own
    // row): 1, 3 or 4, opened with `root` as its window, not yet added.
    static OptionBubble* openForMember(uint8_t viewerTitle, uint32_t userId, const char* name,
                                       uint8_t memberTitle, engine::Node* root);
};

// Bubble 2: the player's clan, then visit. It waits for the clan's summary (tag 4848) and puts
// the view of that clan where its root window was.
class UIOptionPopOutLayer2 : public OptionBubble,
                             public engine::layout::BoundByTable<UIOptionPopOutLayer2>,
                             public IClanObserver {
public:
    static constexpr const char* kClassName = "UIOptionPopOutLayer2";
    static constexpr const char* kLayout = "OptionPopOutLayer2";
    static constexpr uint32_t kViewClanTag = 4848;
    static constexpr int kViewZ = 2;
    ENGINE_CREATE_FUNC(UIOptionPopOutLayer2)
    UIOptionPopOutLayer2();
    ~UIOptionPopOutLayer2() override;
    static const engine::layout::Bindings<UIOptionPopOutLayer2>& bindings();
    static UIOptionPopOutLayer2* initUIOptionPopOutLayer(uint32_t userId, const char* name, uint32_t clanId,
                                                         engine::Node* root);

    virtual uint32_t getUserID() const { return userId_; }
    virtual void setUserID(uint32_t id) { userId_ = id; }
    virtual uint32_t getClanID() const { return clanId_; }
    virtual void setClanID(uint32_t id) { clanId_ = id; }
    virtual engine::Node* getRootWindowLayer() const { return rootWindow_; }
    virtual void setRootWindowLayer(engine::Node* root) { rootWindow_ = root; }

    void onViewClan(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClanGoogleResponse(uint32_t code, protocol::clan_summary_record_entry* clans,
                              uint32_t count) override;
    engine::ui::Button* button(const std::string& member) const override;

private:
    friend class OptionBubble;
    std::vector<engine::ui::Button*> buttons() const override;
    uint32_t clanId_ = 0;
    Base::ObserverRegistration villageRegistration_;
    engine::RefPtr<engine::ui::Button> viewClanButton_;
};

// What bubbles 3 and 4 share: the member's title and name, manage and kick out.
class ManageBubble : public OptionBubble, public IClanObserver {
public:
    static constexpr size_t kNameSize = 32;
    ManageBubble();

    virtual uint32_t getUserID() const { return userId_; }
    virtual void setUserID(uint32_t id) { userId_ = id; }
    virtual uint8_t getTitle() const { return title_; }
    virtual void setTitle(uint8_t title) { title_ = title; }
    virtual engine::Node* getRootWindowLayer() const { return rootWindow_; }
    virtual void setRootWindowLayer(engine::Node* root) { rootWindow_ = root; }

    // Promote a member (title 1), demote an elder (title 3); nothing for another title.
    void onManage(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onKickOut(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void cancel(engine::Node*, void*) {}
    const char* memberName() const { return name_; }
    engine::ui::Button* button(const std::string& member) const override;
    // The manage button's key for the member's title (null: no caption, no action).
    static const char* manageKey(uint8_t title);

protected:
    // The confirmation texts are cut to this buffer (its last byte the terminator).
    virtual size_t confirmBuffer() const = 0;
    void keep(uint32_t userId, const char* name, uint8_t title, engine::Node* root);
    std::vector<engine::ui::Button*> buttons() const override;

    uint8_t title_ = 0;
    char name_[kNameSize] = {};
    Base::ObserverRegistration villageRegistration_;
    engine::RefPtr<engine::ui::Button> manageButton_, kickOutButton_;
};

// Bubble 3.
class UIOptionPopOutLayer3 : public ManageBubble, public engine::layout::BoundByTable<UIOptionPopOutLayer3> {
public:
    static constexpr const char* kClassName = "UIOptionPopOutLayer3";
    static constexpr const char* kLayout = "OptionPopOutLayer3";
    static constexpr size_t kConfirmBuffer = 64;
    ENGINE_CREATE_FUNC(UIOptionPopOutLayer3)
    static const engine::layout::Bindings<UIOptionPopOutLayer3>& bindings();
    static UIOptionPopOutLayer3* initUIOptionPopOutLayer(uint32_t userId, const char* name, uint8_t title,
                                                         engine::Node* root);

private:
    friend class OptionBubble;
    size_t confirmBuffer() const override { return kConfirmBuffer; }
};

// Bubble 4: the leader's, with the leadership to hand over.
class UIOptionPopOutLayer4 : public ManageBubble, public engine::layout::BoundByTable<UIOptionPopOutLayer4> {
public:
    static constexpr const char* kClassName = "UIOptionPopOutLayer4";
    static constexpr const char* kLayout = "OptionPopOutLayer4";
    static constexpr size_t kConfirmBuffer = 1024;
    ENGINE_CREATE_FUNC(UIOptionPopOutLayer4)
    static const engine::layout::Bindings<UIOptionPopOutLayer4>& bindings();
    static UIOptionPopOutLayer4* initUIOptionPopOutLayer(uint32_t userId, const char* name, uint8_t title,
                                                         engine::Node* root);

    void onYield(engine::RefCounted* sender, engine::ui::ControlEvent event);
    engine::ui::Button* button(const std::string& member) const override;

private:
    friend class OptionBubble;
    size_t confirmBuffer() const override { return kConfirmBuffer; }
    std::vector<engine::ui::Button*> buttons() const override;
    engine::RefPtr<engine::ui::Button> yieldButton_;
};

}  // namespace Game
