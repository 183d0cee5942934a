// The chat cell of a player's request to join the clan, for the members who may answer it: the
// player's head, the request, its age and the accept and reject buttons. It opens no bubble.
#pragma once

#include "UI/BuildMode/Chat/UILeftPopCellNode.h"
#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

class UIJoinClanRequestCellNode : public UILeftPopCellNode, public IChatDelegate {
public:
    ENGINE_CREATE_FUNC(UIJoinClanRequestCellNode)
    void onUpdateTime() override;
};

class UIJoinClanRequestCellLayer : public engine::ColorLayer,
                                   public engine::layout::BoundByTable<UIJoinClanRequestCellLayer> {
public:
    static constexpr const char* kClassName = "UIJoinClanRequestCellLayer";
    static constexpr const char* kLayout = "JoinClanRequestCellLayer1";
    static constexpr int kTag = 1;
    static constexpr int kButtonPriority = -131;

    ENGINE_CREATE_FUNC(UIJoinClanRequestCellLayer)
    bool init() override { return engine::ColorLayer::initWithColor(engine::Color4B(0, 0, 0, 0)); }
    static const engine::layout::Bindings<UIJoinClanRequestCellLayer>& bindings();
    // The cell of `record` (copied); never null: an empty node of height 0 when the layout fails.
    static UIJoinClanRequestCellNode* initUIJoinClanRequestCellLayer(
        const protocol::clan_history_record_entry* record);

    virtual bool getoptionPop() const { return optionPop_; }
    virtual void setoptionPop(bool open) { optionPop_ = open; }

    void addSeparator();
    void setContent();
    void setHeight();
    void setTime(unsigned bufferSize);
    static std::string getStatus(int title);

    void onAcceptRequest(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onRejectRequest(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onEnter() override;
    void onExit() override;

    engine::TextLabel* label(const std::string& member) const;
    engine::ui::Button* acceptButton() const { return acceptButton_.get(); }
    engine::ui::Button* rejectButton() const { return rejectButton_.get(); }

private:
    friend class engine::layout::Bindings<UIJoinClanRequestCellLayer>;
    UILeftPopCellNode* holder() const { return dynamic_cast<UILeftPopCellNode*>(parent()); }
    void answer(bool yes);

    bool optionPop_ = false;
    engine::RefPtr<engine::Sprite> genderSprite_;
    engine::RefPtr<engine::TextLabel> clanMemberName_, status_, comment_, timeLabel_;
    engine::RefPtr<engine::ui::Button> acceptButton_, rejectButton_;
};

}  // namespace Game
