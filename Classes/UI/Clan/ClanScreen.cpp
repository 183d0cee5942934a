/*
 * Turns the numbers and fixed-width texts of clan records into label text, picks a member's option
 * bubble, and forwards visits and replays to hooks held in one shared object. Text lookup takes
 * two steps, number to key and key to text, so an unknown number ends as an empty string. The
 * hooks are read anew on each call, so one filled in later works from then on.
 */
#include "UI/Clan/ClanScreen.h"

#include <cstring>

#include "Base/Random.h"
#include "DataManager/Localization.h"
#include "Misc/Singleton.h"
#include "UI/VillageObserverAdapters.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/label.h"

namespace Game {

const char* clanTitleKey(int title) {
    switch (title) {
        case ClanTitle_Member:
            return "CLAN_TITLE_MEMBER";
        case ClanTitle_Main:
            return "CLAN_TITLE_MAIN";
        case ClanTitle_Elder:
            return "CLAN_TITLE_ELDER";
        case ClanTitle_Leader:
            return "CLAN_TITLE_LEADER";
        default:
            return nullptr;
    }
}

std::string clanTitleText(int title) {
    const char* key = clanTitleKey(title);
    return key ? uiLabelFind(key) : "";
}

const char* clanJoinTypeKey(int type) {
    switch (type) {
        case ClanJoinType_Free:
            return "CLAN_JOIN_TYPE_FREE";
        case ClanJoinType_OnlyInvite:
            return "CLAN_JOIN_TYPE_ONLY_INVITE";
        case ClanJoinType_Close:
            return "CLAN_JOIN_TYPE_CLOSE";
        default:
            return nullptr;
    }
}

std::string clanJoinTypeText(int type) {
    const char* key = clanJoinTypeKey(type);
    return key ? uiLabelFind(key) : "";
}

// The scan stops at width: a 4-byte field holding ABCD without a NUL gives all four characters,
// while AB, NUL, D gives AB.
std::string recordText(const char* field, size_t width) {
    return field ? std::string(field, strnlen(field, width)) : std::string();
}

void setRowText(engine::TextLabel* label, const std::string& text) {
    if (!label) return;
    label->setString(text);
    label->setFontName("main.ttf");
}

// The leader is handled first, since 4 > 3 would otherwise end in Manage and lose the hand-over.
// Equal ranks only visit: an elder (3) manages a main (2) but not another elder. None is never
// returned, so the caller must pick out the player's own row itself.
MemberBubble memberBubbleFor(int viewerTitle, int memberTitle) {
    if (viewerTitle == ClanTitle_Leader)
        return memberTitle == ClanTitle_Leader ? MemberBubble::Visit : MemberBubble::Lead;
    return viewerTitle > memberTitle ? MemberBubble::Manage : MemberBubble::Visit;
}

ClanScreenServices& clanScreenServices() {
    // Hooks start empty, and calling an empty std::function throws, hence the test before each
    // call.
    static ClanScreenServices services;
    return services;
}

void clanVisitBegin(uint32_t userId) {
    if (const auto& visit = clanScreenServices().visitBegin) visit(userId);
}

void clanPlaybackBegin(int seed, uint32_t a, uint32_t b, uint32_t c) {
    // The seed is set even when no playback hook is installed.
    setBattleSeed(seed);
    if (const auto& playback = clanScreenServices().playbackBegin) playback(a, b, c);
}

void clanSetReplayLog(int type, uint32_t logId) {
    if (const auto& set = clanScreenServices().setReplayLog) set(type, logId);
}

engine::Node* clanModeUILayer() {
    const auto& layer = clanScreenServices().modeUILayer;
    return layer ? layer() : nullptr;
}

Village* clanHomeVillage() { return Misc::Singleton<VillageManager>::Instance()->getHomeVillage(); }

void refetchOwnClanMembers() {
    if (Village* home = clanHomeVillage())
        home->listClanMember(home->getClanId(), MemberListScrollView_MyClan);
}

}  // namespace Game
