// The village's reports to the server's quests.
#include "Protocol/MessageIds.h"
#include "Protocol/Quests.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Village.h"

namespace Game {

void Village::syncQuestEvent(uint32_t type, uint32_t argument, uint32_t value) {
    sendRecord(protocol::quest_event_request{{4, protocol::MSG_QUEST_EVENT}, type, argument, value});
}

}  // namespace Game
