// What every clan screen shares: the clan titles with their texts, the join types, the text
// colour of names and titles, the tags several windows agree on, the choice of a member's option
// bubble, and the calls the screens make above themselves. The badge picture is getLogoFile of
// ClanLogo.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "UI/Clan/ClanLogo.h"
#include "engine/geometry.h"

namespace engine {
class Node;
class TextLabel;
}  // namespace engine

namespace Game {

class Village;

// Clan titles: of the player (a byte of the home village) and of every member record.
enum ClanTitle : uint8_t {
    ClanTitle_None = 0,
    ClanTitle_Member = 1,
    ClanTitle_Main = 2,
    ClanTitle_Elder = 3,
    ClanTitle_Leader = 4,
};

// How a clan takes new members.
enum ClanJoinType : uint8_t {
    ClanJoinType_Free = 1,
    ClanJoinType_OnlyInvite = 2,
    ClanJoinType_Close = 3,
};

// What a player row of the mail box offers: the player alone, or also the player's clan.
enum PopOutType {
    PopOutType_Player = 1,
    PopOutType_Clan = 2,
};

// Tags several windows share.
inline constexpr int kOptionBubbleTag = 3939;    // the option bubble inside the list that opened it
inline constexpr int kDonationWindowTag = 3456;  // the donation window on the build-mode HUD
inline constexpr int kSidePanelPopupTag = 4028;  // the pop-up of the side panels and the building bar
inline constexpr int kNewbieQuestTag = 2014;     // the newbie quest dialogue
inline constexpr int kCellLayerTag = 100;        // a chat cell's layer in its node; a row in its table cell

// Member names and titles on the light rows and panels.
inline constexpr engine::Color3B kClanTextColour{25, 40, 20};

// The label key of a title, null for 0 and anything outside 1..4.
const char* clanTitleKey(int title);
// Its text; empty without a key.
std::string clanTitleText(int title);
// The label key of a join type, null outside 1..3; its text, empty without a key.
const char* clanJoinTypeKey(int type);
std::string clanJoinTypeText(int type);

// A text field of a server record: read within its width, up to its first NUL, whether or not
// the record holds one.
std::string recordText(const char* field, size_t width);
template <size_t N>
std::string recordText(const char (&field)[N]) {
    return recordText(field, N);
}

// A row's text in the screens' font; a null label is skipped.
void setRowText(engine::TextLabel* label, const std::string& text);

// The option bubbles beside a member row.
enum class MemberBubble {
    None = 0,      // the player's own row
    Visit = 1,     // visit
    ViewClan = 2,  // view the member's clan, visit (the mail box)
    Manage = 3,    // promote or demote, visit, kick out
    Lead = 4,      // hand the leadership over, then as Manage
};
// The bubble of a member of the player's own clan, by the viewer's and the member's titles: the
// leader manages and leads everybody but another leader; others manage whoever ranks lower.
// The village's permission table decides what is then sent.
MemberBubble memberBubbleFor(int viewerTitle, int memberTitle);

// The calls of the clan screens above their layer; the application fills them at start. An
// unset hook does nothing (no mode HUD: confirmation boxes are not shown).
struct ClanScreenServices {
    std::function<void(uint32_t userId)> visitBegin;  // the game manager's visit of a player
    std::function<engine::Node*()> modeUILayer;       // the main scene's HUD of the current mode
    std::function<void(uint32_t a, uint32_t b, uint32_t c)> playbackBegin;  // the game manager's replay
    // The battle manager's record of the log a replay shows (1 defence, 2 attack), which the
    // replay's result screens read back.
    std::function<void(int type, uint32_t logId)> setReplayLog;
};
ClanScreenServices& clanScreenServices();
void clanVisitBegin(uint32_t userId);
// Replays a recorded battle: the replay stream brings no seed, so the recorded log's seed is set
// first. The three ids are those of the log the replay is asked for.
void clanPlaybackBegin(int seed, uint32_t a, uint32_t b, uint32_t c);
engine::Node* clanModeUILayer();
void clanSetReplayLog(int type, uint32_t logId);

// The home village (null between logins).
Village* clanHomeVillage();
// Asks the home village for the member list of the player's own clan again (list 1); nothing
// without a home village.
void refetchOwnClanMembers();

}  // namespace Game
