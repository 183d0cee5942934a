// Handlers of the clan: the player's clan record, title, clan troops and troop-request wait, the
// clan mails, and the clan server's answers and pushes. The dispatcher has checked every record
// count against the frame.
#include <string>
#include <vector>

#include "DataManager/Localization.h"
#include "NetManager/Frame.h"
#include "Protocol/Clan.h"
#include "Session/Handlers/Handlers.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

using namespace handlers;

namespace {

// Logs and returns null when there is no home village; each caller tests the result and then drops
// the message. It takes no frame, so handlers that ignore theirs, such as onClanQuit, can use it
// too.
Village* home() {
    Village* v = villages()->getHomeVillage();
    if (!v) engine::log("no home village for a clan message\n");
    return v;
}

// `count` records of a kind from `at`.
template <class Record>
std::vector<Record> readArray(FrameReader& f, size_t at, size_t count) {
    std::vector<Record> records(count);
    // Records lie back to back: three records of 8 bytes from offset 12 are read at 12, 20 and 28.
    // The result of each read is not looked at, so staying inside the frame rests on the
    // dispatcher's earlier count check. A count of 0 skips the loop and returns an empty vector.
    for (size_t i = 0; i < count; ++i) f.record(at + i * sizeof(Record), records[i]);
    return records;
}

// A 16-bit count at 4 and the records from 6.
template <class Record>
std::vector<Record> readStream(FrameReader& f) {
    // The offset goes first here and the count second; both are integers, so the compiler would
    // not notice a swap.
    return readArray<Record>(f, sizeof(protocol::record_array_head),
                             f.get(&protocol::record_array_head::count));
}

// Needs no home village, because the prompt is a static call; the answer is shown even when none
// is loaded.
void onClanJoinAnswer(FrameReader& f) {
    uint32_t answer = f.get(&protocol::clan_join_answer::answer);
    std::string clan = f.text(&protocol::clan_join_answer::clan);
    // An answer of 1 shows the approval, 0 the rejection, and any other value, say 2, says that
    // the applicant is in a clan. The first two labels are themselves the format, with the clan's
    // name as the argument, so their translations must keep a matching placeholder. The third is
    // passed through "%s" and is shown as it stands, even with a percent sign in it.
    if (answer == 1)
        Village::showPrompt(uiLabelFind("HINT_CLAN_JOIN_APPROVE"), clan);
    else if (answer == 0)
        Village::showPrompt(uiLabelFind("HINT_CLAN_JOIN_REJECT"), clan);
    else
        Village::showPrompt("%s", uiLabelFind("HINT_APPLICANT_IN_CLAN"));
}

void onClanBase(FrameReader& f) {
    protocol::clan_base r{};
    // The village is tested first, so without one the record is not read at all; a record that
    // fails to read leaves the village's clan as it was.
    if (Village* v = home(); v && f.record(r)) v->unserializeClanBase(r.clan);
}

void onClanTitle(FrameReader& f) {
    if (Village* v = home()) v->unserializeClanTitle(f.get(&protocol::clan_title::title));
}

// Shared by the home, challenger and opponent troop messages, which differ only in the village
// passed in. It tests the village itself instead of calling home(), so the log line carries the
// message id for all three.
void readClanTroops(FrameReader& f, Village* village) {
    if (!village) {
        engine::log("no village for msg:%d\n", f.id());
        return;
    }
    const auto r = readStream<protocol::clan_troop_record_entry>(f);
    village->unserializeClanTroops(r.data(), static_cast<uint32_t>(r.size()));
}

void onClanTroops(FrameReader& f) { readClanTroops(f, villages()->getHomeVillage()); }
void onPlaybackClanTroops(FrameReader& f) { readClanTroops(f, villages()->getChallengerVillage()); }
void onMatchClanTroops(FrameReader& f) { readClanTroops(f, villages()->getOpponentVillage()); }

void onDonateCountdown(FrameReader& f) {
    if (Village* v = home()) v->unserializeClanDonateCountdown(f.get(&protocol::clan_donate_countdown::time));
}

void onClanSearch(FrameReader& f) {
    Village* v = home();
    if (!v) return;
    const uint32_t code = f.get(&protocol::clan_search_head::code);
    // The records start after clan_search_head, which holds a code besides the count, so
    // readStream does not fit. A search without hits still reaches the village, with the code and
    // a size of 0.
    auto r = readArray<protocol::clan_summary_record_entry>(f, sizeof(protocol::clan_search_head),
                                                            f.get(&protocol::clan_search_head::count));
    v->notifyClanGoogleResponse(code, r.data(), static_cast<uint32_t>(r.size()));
}

void onClanFound(FrameReader& f) {
    protocol::clan_found r{};
    // A clan id of 0: no such clan, nothing to tell.
    if (Village* v = home(); v && f.record(r) && r.clan.id != 0)
        v->notifyClanGoogleResponse(r.code, &r.clan, 1);
}

void onClanMembers(FrameReader& f) {
    Village* v = home();
    if (!v) return;
    const uint32_t code = f.get(&protocol::clan_members_head::code);
    // Follows the pattern of onClanSearch with a head of its own: the code is handed on unchanged
    // beside the list, and an empty list is reported too.
    auto r = readArray<protocol::clan_member_record_entry>(f, sizeof(protocol::clan_members_head),
                                                           f.get(&protocol::clan_members_head::count));
    v->notifyClanMemberResponse(code, r.data(), static_cast<uint32_t>(r.size()));
}

void onDonateConfirm(FrameReader& f) {
    if (Village* v = home())
        v->clanDonateConfirm(f.get(&protocol::clan_donate_confirm::type),
                             f.get(&protocol::clan_donate_confirm::level));
}

void onDonateReceive(FrameReader& f) {
    Village* v = home();
    if (!v) return;
    // The named string keeps the donor's characters alive while the village uses the pointer from
    // c_str(); that pointer is dead once the handler returns.
    const std::string donor = f.text(&protocol::clan_donate_receive::donor);
    v->clanDonateReceive(donor.c_str(), f.get(&protocol::clan_donate_receive::type),
                         f.get(&protocol::clan_donate_receive::level));
}

// Delivers the history as a list, while onClanHistoryUpdate and onClanHistoryDelete below each
// pass on a single change, the latter by id alone.
void onClanHistory(FrameReader& f) {
    Village* v = home();
    if (!v) return;
    auto r = readStream<protocol::clan_history_record_entry>(f);
    v->notifyClanEventHistory(r.data(), static_cast<uint32_t>(r.size()));
}

void onClanEvent(FrameReader& f) {
    protocol::clan_event r{};
    if (Village* v = home(); v && f.record(r)) v->notifyClanEvent(r.event);
}

// The message is only a header, so its arrival is the whole signal and the frame is left unread.
void onClanQuit(FrameReader&) {
    if (Village* v = home()) v->quitClan();
}

void onClanHistoryUpdate(FrameReader& f) {
    protocol::clan_event_update r{};
    if (Village* v = home(); v && f.record(r)) v->notifyClanEventHistoryUpdate(r.event);
}

void onClanHistoryDelete(FrameReader& f) {
    if (Village* v = home()) v->notifyClanEventHistoryDelete(f.get(&protocol::clan_event_delete::id));
}

void onClanMails(FrameReader& f) {
    Village* v = home();
    if (!v) return;
    const auto r = readStream<protocol::clan_mail_record_entry>(f);
    v->unserializeClanMail(r.data(), static_cast<uint32_t>(r.size()));
}

// A single mail takes a different call from the list in onClanMails, so the village can tell a new
// mail from the loaded set.
void onClanMail(FrameReader& f) {
    protocol::clan_mail r{};
    if (Village* v = home(); v && f.record(r)) v->receiveClanMail(r.mail);
}

}  // namespace

namespace handlers {

void addClanRows(Rows& r) {
    using namespace protocol;
    // The row kind follows the way the handler reads: STREAM_ROW for those that use readStream,
    // ARRAY_ROW for the search and member lists with their own heads, and HANDLER_ROW for a fixed
    // struct or a bare header. A handler moved from one way of reading to another needs its row
    // changed as well.
    const MessageParser::Rule rows[] = {
        HANDLER_ROW(MSG_CLAN_JOIN_ANSWER, sizeof(clan_join_answer), onClanJoinAnswer),
        HANDLER_ROW(MSG_CLAN_BASE, sizeof(clan_base), onClanBase),
        HANDLER_ROW(MSG_CLAN_TITLE, sizeof(clan_title), onClanTitle),
        STREAM_ROW(MSG_CLAN_TROOPS, clan_troop_record_entry, onClanTroops),
        STREAM_ROW(MSG_PLAYBACK_CLAN_TROOPS, clan_troop_record_entry, onPlaybackClanTroops),
        STREAM_ROW(MSG_MATCH_CLAN_TROOPS, clan_troop_record_entry, onMatchClanTroops),
        HANDLER_ROW(MSG_CLAN_DONATE_COUNTDOWN, sizeof(clan_donate_countdown), onDonateCountdown),
        ARRAY_ROW(MSG_CLAN_SEARCH, 1, 8, sizeof(clan_search_head), sizeof(clan_summary_record_entry),
                  onClanSearch),
        HANDLER_ROW(MSG_CLAN_FOUND, sizeof(clan_found), onClanFound),
        ARRAY_ROW(MSG_CLAN_MEMBERS, 2, 12, sizeof(clan_members_head), sizeof(clan_member_record_entry),
                  onClanMembers),
        HANDLER_ROW(MSG_CLAN_DONATE_CONFIRM, sizeof(clan_donate_confirm), onDonateConfirm),
        HANDLER_ROW(MSG_CLAN_DONATE_RECEIVE, sizeof(clan_donate_receive), onDonateReceive),
        STREAM_ROW(MSG_CLAN_HISTORY, clan_history_record_entry, onClanHistory),
        HANDLER_ROW(MSG_CLAN_EVENT, sizeof(clan_event), onClanEvent),
        HANDLER_ROW(MSG_CLAN_QUIT, sizeof(header_only), onClanQuit),
        HANDLER_ROW(MSG_CLAN_HISTORY_UPDATE, sizeof(clan_event_update), onClanHistoryUpdate),
        HANDLER_ROW(MSG_CLAN_HISTORY_DELETE, sizeof(clan_event_delete), onClanHistoryDelete),
        STREAM_ROW(MSG_CLAN_MAILS, clan_mail_record_entry, onClanMails),
        HANDLER_ROW(MSG_CLAN_MAIL, sizeof(clan_mail), onClanMail),
    };
    // Adds to the end of the shared table and leaves the rows of other groups in place.
    r.insert(r.end(), std::begin(rows), std::end(rows));
}

}  // namespace handlers
}  // namespace Game
