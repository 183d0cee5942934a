// Handlers of the clan.
#include <string>

#include "DataManager/Localization.h"
#include "NetManager/Frame.h"
#include "NetManager/Handlers/Handlers.h"
#include "Protocol/Clan.h"
#include "Village/Village.h"

namespace Game {

using namespace handlers;

namespace {

// Answer 1 means approved and 0 rejected. Any other value, 2 for example, falls to the last branch
// and tells the player that the applicant is already in a clan.
void onClanJoinAnswer(FrameReader& f) {
    uint32_t answer = f.get(&protocol::clan_join_answer::answer);
    std::string clan = f.text(&protocol::clan_join_answer::clan);
    // The first two labels act as the format and receive the clan's name; the third is printed
    // through "%s" and takes no name.
    if (answer == 1)
        Village::showPrompt(uiLabelFind("HINT_CLAN_JOIN_APPROVE"), clan);
    else if (answer == 0)
        Village::showPrompt(uiLabelFind("HINT_CLAN_JOIN_REJECT"), clan);
    else
        Village::showPrompt("%s", uiLabelFind("HINT_APPLICANT_IN_CLAN"));
}

}  // namespace

namespace handlers {

void addClanRows(Rows& r) {
    using namespace protocol;
    // The new rows go behind whatever the caller has collected. Only the join answer has a
    // handler, so the other ids are logged as unhandled when they arrive.
    r.insert(r.end(), {
        HANDLER_ROW(MSG_CLAN_JOIN_ANSWER, sizeof(clan_join_answer), onClanJoinAnswer),
        // PENDING: the rest of the clan's messages come with the clan.
        pendingRow(MSG_CLAN_BASE, 4),
        pendingRow(MSG_CLAN_TITLE, 5),
        pendingRow(MSG_CLAN_TROOPS, 6),
        pendingRow(MSG_CLAN_MAILS, 6),
        pendingRow(MSG_CLAN_DONATE_COUNTDOWN, 8),
        pendingRow(MSG_CLAN_SEARCH, 9),
        pendingRow(MSG_CLAN_FOUND, 12),
        pendingRow(MSG_CLAN_MEMBERS, 14),
        pendingRow(MSG_CLAN_DONATE_CONFIRM, 6),
        pendingRow(MSG_CLAN_DONATE_RECEIVE, 31),
        pendingRow(MSG_CLAN_HISTORY, 6),
        pendingRow(MSG_CLAN_EVENT, 4),
        pendingRow(MSG_CLAN_QUIT, 4),
        pendingRow(MSG_CLAN_HISTORY_UPDATE, 8),
        pendingRow(MSG_CLAN_HISTORY_DELETE, 8),
        pendingRow(MSG_CLAN_MAIL, 4),
    });
}

}  // namespace handlers
}  // namespace Game
