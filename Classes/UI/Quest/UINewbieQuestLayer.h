// The newbie-quest window: the quest's story, its accept page or its claim page.
#pragma once

#include "Protocol/Quests.h"
#include "engine/scene.h"

namespace Game {

// The page the newbie-quest window opens on.
enum InitMode : int { kInitModeStory = 0, kInitModeAccept = 1, kInitModeClaim = 2 };

// PENDING: the story, the accept and claim pages and the go-to step come with the quest
// screens; until then it keeps the quest record and the page it was opened on.
class UINewbieQuestLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UINewbieQuestLayer)
    static UINewbieQuestLayer* initUINewbieQuestLayer(protocol::quest_record_entry& quest, InitMode mode) {
        UINewbieQuestLayer* layer = create();
        if (layer) {
            layer->quest_ = quest;
            layer->mode_ = mode;
        }
        return layer;
    }
    const protocol::quest_record_entry& quest() const { return quest_; }
    InitMode mode() const { return mode_; }

private:
    protocol::quest_record_entry quest_{};
    InitMode mode_ = kInitModeStory;
};

}  // namespace Game
