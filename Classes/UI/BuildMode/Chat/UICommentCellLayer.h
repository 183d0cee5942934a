// The chat cell of a member's chat line or of a clan notice (joined, left, a join request
// answered, a member kicked out, promoted or demoted): the member's head, the text, its age.
#pragma once

#include "UI/BuildMode/Chat/UILeftPopCellNode.h"
#include "UI/Clan/UILeftPopOutCell.h"
#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/sprite.h"

namespace Game {

class UICommentCellNode : public UILeftPopCellNode, public IChatDelegate {
public:
    ENGINE_CREATE_FUNC(UICommentCellNode)
    void onUpdateTime() override;
};

class UICommentCellLayer : public UILeftPopOutCell, public engine::layout::BoundByTable<UICommentCellLayer> {
public:
    static constexpr const char* kClassName = "UICommentCellLayer";
    static constexpr const char* kLayout = "CommentCellLayer1";
    static constexpr engine::Color3B kKickOutColour{255, 0, 0};

    ENGINE_CREATE_FUNC(UICommentCellLayer)
    static const engine::layout::Bindings<UICommentCellLayer>& bindings();
    // The cell of `record` (copied); never null: an empty node of height 0 when the layout fails.
    static UICommentCellNode* initUICommentCellLayer(const protocol::clan_history_record_entry* record);

    bool getoptionPop() const override { return optionPop_; }
    void setoptionPop(bool open) override { optionPop_ = open; }

    void addSeparator();
    void setContent();
    void setHeight();
    void setTime();
    static std::string getStatus(int title);
    // The text the comment label shows for a record, by its type.
    static std::string commentText(const protocol::clan_history_record_entry& record);

    void onExit() override;
    engine::TextLabel* label(const std::string& member) const;
    engine::Sprite* genderSprite() const { return genderSprite_.get(); }
    float commentBaseline() const { return baseline_; }

private:
    friend class engine::layout::Bindings<UICommentCellLayer>;
    UILeftPopCellNode* holder() const { return dynamic_cast<UILeftPopCellNode*>(parent()); }

    bool optionPop_ = false;
    float baseline_ = 0;
    engine::RefPtr<engine::Sprite> genderSprite_;
    engine::RefPtr<engine::TextLabel> clanMemberName_, status_, comment_, timeLabel_;
};

}  // namespace Game
