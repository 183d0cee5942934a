// Handlers of the login area: server errors, the server's clock, relogin orders, the account's
// state, the store channels' login replies and the content update.
#include <string>

#include <engine/director.h>
#include <engine/log.h>

#include "AppDelegate/GameManager.h"
#include "AppDelegate/JFunction.h"
#include "AppDelegate/UILoadingLayer.h"
#include "Base/TimeUtil.h"
#include "DataManager/ContentUpdate.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "NetManager/Frame.h"
#include "NetManager/NetManager.h"
#include "Protocol/Login.h"
#include "SceneManager/MainScene.h"
#include "Session/Handlers/Handlers.h"
#include "UI/Attacked/UIAttackedLayer.h"
#include "Village/Village.h"

namespace Game {

using namespace handlers;

namespace {

// The work is done in MessageParser::handleErrorCode at the end of this file, where codes without
// a case are only logged.
void onError(FrameReader& f) {
    MessageParser::handleErrorCode(f.get(&protocol::error_reply::code), f.get(&protocol::error_reply::extra));
}

void onServerTime(FrameReader& f) { syncServerTime(f.get(&protocol::server_time::now)); }

// Only an order of 1 relogs in; other values have no effect.
void onReloginOrder(FrameReader& f) {
    if (f.get(&protocol::relogin_order::order) == 1) game()->relogin();
}

// Two states act: 3 holds the loading while the village is under attack, and 9 reports a ban.
// `seconds` is the time left in both; other states pass without effect.
void onAccountState(FrameReader& f) {
    uint32_t state = f.get(&protocol::account_state::state);
    uint32_t seconds = f.get(&protocol::account_state::seconds);
    if (state == 3) {
        // Loading stands still until the fight is over. At 0 seconds endFightWaiting is called at
        // once, otherwise the notice calls it when its time runs out.
        if (UILoadingLayer* loading = loadingLayer()) loading->setPaused(true);
        engine::log("village under attack, %u seconds left\n", seconds);
        // Nothing left to wait for: a notice at 0 would never count down to its end.
        if (seconds == 0) {
            game()->endFightWaiting();
            return;
        }
        MainScene* scene = mainScene();
        // Without a scene there is nothing to put the notice on, so none is created.
        UIAttackedLayer* notice = scene ? UIAttackedLayer::create() : nullptr;
        if (!notice) return;
        notice->setFightTime(seconds);
        // Only for the scene it stands on: a relogin meanwhile has begun loading already.
        GameManager* gm = game();
        // The callback only compares the captured scene and never calls through it, since that
        // scene may be gone by the time it runs.
        notice->setTimeOver([gm, scene] {
            if (gm->getMainScene() == scene) gm->endFightWaiting();
        });
        // A repeated state 3 replaces the notice instead of stacking a second one under the same
        // tag. The new notice exists already at this point, so a failed creation leaves the old
        // one standing.
        scene->removeChildByTag(MainScene::kAttackedTag, true);
        scene->addChild(notice, 1, MainScene::kAttackedTag);
    } else if (state == 9) {
        // The remaining time goes into the label as words, and the whole text is cut to the 1024
        // limit.
        std::string text = formatTextCut(1024, uiLabelFind("WARNNING_ACCT_FORBIDDEN"), banTimeText(seconds));
        showTerminateBox(text);
    }
}

// ---- channel logins ----

// Channel 0: none.
template <class Reply>
bool channelLogin(FrameReader& f, unsigned channel, bool trevix) {
    // True comes back only when the login succeeded, no relogin was ordered and a loading layer
    // was there to resume. False therefore does not mean that the login failed: a caller that
    // needs to know must look at the result itself.
    if (f.get(&Reply::result) != 0) {
        Village::showDialog("%s", uiLabelFind("WARNNING_ANDROID_TREVIX_LOGIN_FAILURE"));
        return false;
    }
    uint32_t relogin = f.get(&Reply::relogin);
    // Set before the relogin test, so the login is marked for a reply that orders a relogin too.
    game()->setisLogin(true);
    if (trevix) engine::log("relogin:%d", static_cast<int>(relogin));
    // Not every reply struct has a uid. The requires test removes this branch at compile time for
    // those without one, which lets one template serve all reply types. With channel 0 no id is
    // stored even if the field exists.
    if constexpr (requires { &Reply::uid; }) {
        if (channel != 0) net()->setUserId(channel, f.get(&Reply::uid));
    }
    // A relogin starts the login over, so the loading layer is left as it is.
    if (relogin != 0) {
        game()->relogin();
        return false;
    }
    UILoadingLayer* loading = loadingLayer();
    if (!loading) return false;
    loading->setPaused(false);
    return true;
}

// With the channel as a template argument each instance is a plain function that fits a row. The
// result is dropped because these channels have no further step.
template <class Reply, unsigned Channel>
void onChannelLogin(FrameReader& f) {
    channelLogin<Reply>(f, Channel, false);
}

void onTrevixLogin(FrameReader& f) {
    using Reply = protocol::trevix_login_reply;
    // On failure channelLogin just shows the dialog and returns. Leaving here keeps the account
    // texts of a refused login from being stored or passed on.
    if (f.get(&Reply::result) != 0) {
        channelLogin<Reply>(f, 2, true);
        return;
    }
    // Read before the handler may relog in.
    std::string account = f.text(&Reply::account);
    std::string uid = std::to_string(f.get(&Reply::uid));
    std::string extra = f.text(&Reply::extra);
    // Stored before channelLogin, which may relog in.
    game()->setChannelAccount(account);
    // The settings call is made only if loading resumes, whereas the user info below is sent after
    // any successful result, a relogin included. "()V" is the JNI signature of a method without
    // parameters or return value.
    if (channelLogin<Reply>(f, 2, true)) JFunction::getJFunc("showSetting", "()V");
    JFunction::setSarvexUserInfo("setSarvexUserInfo",
                                 "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", account.c_str(),
                                 uid.c_str(), extra.c_str());
}

// ---- content update ----

void onContentFile(FrameReader& f) {
    using Head = protocol::content_file_head;
    std::string name = f.text(&Head::name);
    uint16_t size = f.get(&Head::size);
    // The file's bytes lie directly behind the head; the pointer is null if the frame holds fewer
    // than `size`.
    const uint8_t* bytes = f.bytesAfter<Head>(size);
    if (!bytes) return;  // a file longer than its frame: refused by the length check already
    engine::log("\tupdate content:%s, length:%d", name.c_str(), static_cast<int>(size));
    // The last argument is the number of bytes the frame really has after the head, given beside
    // the size the head claims.
    recover_static_file("CSV", name.c_str(), bytes, size, f.size() - sizeof(Head));
}

// The message has no body to read: its arrival alone lets loading go on.
void onContentDone(FrameReader&) {
    if (UILoadingLayer* loading = loadingLayer()) loading->setPaused(false);
}

}  // namespace

namespace handlers {

void addLoginRows(Rows& r) {
    using namespace protocol;
    // The template handlers stand in parentheses because the comma between their arguments would
    // otherwise split the macro's argument. For the content file the record size is 1, so the
    // count is a number of bytes. Both MSG_MOVA rows share one instance with channel 0, which
    // stores no user id.
    const MessageParser::Rule rows[] = {
        HANDLER_ROW(MSG_ERROR, sizeof(error_reply), onError),
        HANDLER_ROW(MSG_SERVER_TIME, sizeof(server_time), onServerTime),
        HANDLER_ROW(MSG_RELOGIN_ORDER, sizeof(relogin_order), onReloginOrder),
        HANDLER_ROW(MSG_ACCOUNT_STATE, sizeof(account_state), onAccountState),
        HANDLER_ROW(MSG_TREVIX_LOGIN_REPLY, sizeof(trevix_login_reply), onTrevixLogin),
        HANDLER_ROW(MSG_PELLORIN_LOGIN_REPLY, sizeof(short_login_reply),
                    (onChannelLogin<short_login_reply, 0>)),
        HANDLER_ROW(MSG_TEBBIN_LOGIN_REPLY, sizeof(token_login_reply),
                    (onChannelLogin<token_login_reply, 4>)),
        HANDLER_ROW(MSG_ORLAK_LOGIN_REPLY, sizeof(uid_login_reply), (onChannelLogin<uid_login_reply, 7>)),
        HANDLER_ROW(MSG_QUORBEL_LOGIN_REPLY, sizeof(token_login_reply),
                    (onChannelLogin<token_login_reply, 5>)),
        HANDLER_ROW(MSG_CHANNEL6_LOGIN_REPLY, sizeof(token_login_reply),
                    (onChannelLogin<token_login_reply, 6>)),
        HANDLER_ROW(MSG_MOVA_LOGIN_REPLY, sizeof(pair_login_reply), (onChannelLogin<pair_login_reply, 0>)),
        HANDLER_ROW(MSG_MOVA_RELOGIN_REPLY, sizeof(pair_login_reply), (onChannelLogin<pair_login_reply, 0>)),
        // The size word counts the file's bytes after the head.
        ARRAY_ROW(MSG_CONTENT_FILE, 2, fieldOffset(&content_file_head::size), sizeof(content_file_head), 1,
                  onContentFile),
        HANDLER_ROW(MSG_CONTENT_DONE, sizeof(header_only), onContentDone),
    };
    r.insert(r.end(), std::begin(rows), std::end(rows));
}

}  // namespace handlers

std::string banTimeText(unsigned int s) {
    // 93784 s gives d = 1, r = 7384, h = 2, m = 3 and c = 4. Seconds can be taken from s directly,
    // as a day is a whole number of minutes.
    unsigned d = s / 86400, r = s % 86400, h = r / 3600, m = (r % 3600) / 60, c = s % 60;
    const char* day = uiLabelFind("DAY_STRING");
    const char* hour = uiLabelFind("HOUR_STRING");
    const char* minute = uiLabelFind("MINUTE_STRING");
    const char* second = uiLabelFind("SECOND_STRING");
    std::string text;
    // The largest unit that is not 0 picks the form, with at most three units shown. 93784 s reads
    // 1 day, 2 hours, 3 minutes and loses its 4 seconds; 3725 s reads 1 hour, 2 minutes, 5
    // seconds. Below 60 s no number is left and the "now" label stands alone.
    if (d > 0)
        text = formatText("%d%s%d%s%d%s", d, day, h, hour, m, minute);
    else if (h > 0)
        text = formatText("%d%s%d%s%d%s", h, hour, m, minute, c, second);
    else if (m > 0)
        text = formatText("%d%s%d%s", m, minute, c, second);
    else
        text = uiLabelFind("NOW_STRING");
    return cutToBuffer(text, 1024);
}

void MessageParser::handleErrorCode(unsigned char code, unsigned int extra) {
    engine::log("receive errcode:%d, extra value:%d\n", static_cast<int>(code), static_cast<int>(extra));
    const char* label = nullptr;
    // Codes 4 to 7 pick a label and go on to the shutdown below. Code 9 shows a dialog and keeps
    // the connection, code 10 offers the relogin box without shutting down here, and other codes
    // end after the log line.
    switch (code) {
        case 4:
            label = "WARNNING_MAINTENANCE_BREAK";
            break;
        case 5:
            label = "WARNNING_NOT_SYNCHRONIZED";
            break;
        case 6:
            label = "WARNNING_ACCT_CONFLICT";
            break;
        case 7:
            label = "WARNNING_ACCT_REPLACEMENT";
            break;
        case 9:
            Village::showDialog("%s", uiLabelFind("WARNNING_NOT_MATCH_OPPONENT"));
            return;
        case 10:
            game()->setLostConnectionNotify();
            showTerminateBox(uiLabelFind("WARNNING_LOGIN_IN_PROGRESS"));
            return;
        default:
            return;
    }
    // Reached only through a case that set a label, so a new case that breaks out of the switch
    // must set one too. The connection is closed before the box appears, and confirming the box
    // relogs in.
    net()->shutdown();
    game()->setLostConnectionNotify();
    showTerminateBox(uiLabelFind(label));
}

}  // namespace Game
