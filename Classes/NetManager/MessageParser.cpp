/*
 * Checks incoming frames and routes them by message id to the handlers defined here. install()
 * makes msgParser the dispatcher's handler; msgParser finds the id's rule in a sorted table, works
 * out the least length the frame must have and only then calls the handler. Handlers read fields
 * at fixed offsets counted from the frame's start, with the payload beginning at 4, so a rule's
 * length has to cover every offset its handler reads unconditionally. They keep no state of their
 * own: results go to the game manager, the net manager, the home village's record, the loading
 * layer or the Java side.
 */
#include "NetManager/MessageParser.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <engine/actions.h>
#include <engine/log.h>

#include "AppDelegate/AnalyticsEvents.h"
#include "AppDelegate/GameManager.h"
#include "AppDelegate/JFunction.h"
#include "AppDelegate/UILoadingLayer.h"
#include "Base/TimeUtil.h"
#include "DataManager/ContentUpdate.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "Misc/Singleton.h"
#include "NetManager/Frame.h"
#include "NetManager/MessageDispatch.h"
#include "NetManager/NetManager.h"
#include "SceneManager/MainScene.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"

namespace Game {

namespace {

NetManager* net() { return Misc::Singleton<NetManager>::Instance(); }
VillageManager* villages() { return Misc::Singleton<VillageManager>::Instance(); }
GameManager* game() { return GameManager::getInstance(); }
MainScene* mainScene() { return game()->getMainScene(); }

// Gives null in three cases: there is no main scene, nothing carries the tag, or the tagged node
// is of another type. Callers therefore test the result before pausing or resuming.
UILoadingLayer* loadingLayer() {
    MainScene* scene = mainScene();
    return scene ? dynamic_cast<UILoadingLayer*>(scene->childByTag(MainScene::kLoadingTag)) : nullptr;
}

// A text field of `field` bytes at `offset`, read within the field and within the frame (a
// frame that ends inside the field gives the part it holds).
std::string textField(FrameReader& f, size_t offset, size_t field) {
    // This test must come first: the sizes are unsigned, so for an offset past the end the
    // subtraction below would wrap to a huge length.
    if (offset >= f.size()) return {};
    // In a 20-byte frame, a 64-byte field at 8 gives min(64, 12), so 12 bytes are read.
    return f.text(offset, std::min(field, f.size() - offset));
}

std::string decimal(unsigned int v) { return std::to_string(v); }

// A confirm/cancel box whose confirm relogs in.
void showTerminateBox(const std::string& text) {
    Village::showMessageDlgText(mainScene(), &MainScene::onApplicationTerminateCallback, nullptr, text);
}

// ---- login, account, time and errors ----

void onError(FrameReader& f) { MessageParser::handleErrorCode(f.u8(4), f.u32(5)); }

void onServerTime(FrameReader& f) { syncServerTime(f.u32(4)); }

// Success, 101, is handled by the callers before they come here. An unlisted code gets the server
// error label, so the result is never null.
const char* passportLabel(uint32_t result) {
    switch (result) {
        case 401: return "PASSPORT_PASSWORD_ERROR";
        case 402: return "PASSPORT_INEXIST_USER";
        case 403: return "PASSPORT_ALREADY_BIND";
        case 404: return "PASSPORT_SERVER_ERROR";
        case 405: return "PASSPORT_ALREADY_EXIST";
        case 411: return "PASSPORT_INVALID_REWARD_CODE";
        case 501: return "PASSPORT_INTERNAL_ERROR";
        default: return "PASSPORT_SERVER_ERROR";
    }
}

void setPassport(FrameReader& f) {
    Village* home = villages()->getHomeVillage();
    if (!home) return;
    protocol::user_record_entry& record = home->record();
    // One byte less than the array is read, so the copy below always leaves a closing zero.
    std::string passport = textField(f, 8, sizeof record.passport - 1);
    // The whole array is cleared before the copy; otherwise a shorter passport would keep the tail
    // of the previous one.
    std::memset(record.passport, 0, sizeof record.passport);
    std::memcpy(record.passport, passport.data(), passport.size());
}

// Shared by the register and bind replies, which differ only in the success label. The passport is
// written to the home record on 101 alone; a failure shows its label and leaves the record as it
// was.
void accountReply(FrameReader& f, const char* successLabel) {
    uint32_t result = f.u32(4);
    if (result == 101) {
        Village::showDialog("%s", uiLabelFind(successLabel));
        setPassport(f);
        return;
    }
    Village::showDialog("%s", uiLabelFind(passportLabel(result)));
}

void onRegisterReply(FrameReader& f) { accountReply(f, "PASSPORT_REGISTER_SUCCESS"); }
void onBindReply(FrameReader& f) { accountReply(f, "PASSPORT_BIND_SUCCESS"); }

void onSwitchReply(FrameReader& f) {
    uint32_t result = f.u32(4);
    if (result != 101) {
        Village::showDialog("%s", uiLabelFind(passportLabel(result)));
        return;
    }
    std::string id = textField(f, 8, 64);
    engine::log("the device identifier changes\n");
    // An id of five characters or fewer, the empty one included, counts as no id: the stored one
    // is reset with null and the game logs in again.
    if (id.size() <= 5) {
        GameManager::setUUID(nullptr);
        game()->relogin();
        return;
    }
    const char* current = GameManager::getUUID();
    // The null test has to stand before the comparison, because a std::string can't be compared
    // with a null pointer. A match ends here without a new login.
    if (current && id == current) {
        Village::showDialog("%s", uiLabelFind("PASSPORT_CURRENT_MATCH"));
        return;
    }
    GameManager::setUUID(id.c_str());
    game()->relogin();
}

// Only the exact value 1 triggers the login; any other value is dropped silently.
void onReloginOrder(FrameReader& f) {
    if (f.u32(12) == 1) game()->relogin();
}

// States other than 3 and 9 do nothing. The seconds are merely logged for state 3, while for state
// 9 they become the time shown in the box.
void onAccountState(FrameReader& f) {
    uint32_t state = f.u32(76);
    uint32_t seconds = f.u32(80);
    if (state == 3) {
        if (UILoadingLayer* loading = loadingLayer()) loading->setPaused(true);
        // The under-attack notice joins with the defence feature; the pause holds the loading.
        engine::log("village under attack, %u seconds left\n", seconds);
    } else if (state == 9) {
        std::string text = formatTextCut(1024, uiLabelFind("WARNNING_ACCT_FORBIDDEN"), banTimeText(seconds));
        showTerminateBox(text);
    }
}

// A real handler that does nothing. With a null one, msgParser would log these ids as unhandled
// each time they arrive.
void ignored(FrameReader&) {}

void onUserBase(FrameReader& f) {
    Village* home = villages()->getHomeVillage();
    if (!home) return;
    // Overwrites the home village's record in place. The row's length is 4 plus the record's size,
    // so the whole record is known to be in the frame. homeName and homeDeviceId later read from
    // this same record.
    f.record(4, home->record());
}

void onEndOfStream(FrameReader& f) {
    uint32_t serverTime = f.u32(4);
    // The home village's elapsed-time conversion joins with the village model.
    game()->endLogin(serverTime);
}

void onADShowTag(FrameReader& f) { game()->setADShowTag(f.u32(4)); }

void onLootGem(FrameReader& f) {
    uint32_t gems = f.u32(4);
    // Zero gems means there is nothing to announce.
    if (gems != 0) Village::showPrompt(uiLabelFind("HINT_LOOT_GEM"), gems);
}

void onClanJoinAnswer(FrameReader& f) {
    // The answer lies behind the name: 8 + 32 = 40, and the row's 44 bytes end right after it.
    uint32_t answer = f.u32(40);
    std::string clan = textField(f, 8, 32);
    if (answer == 1)
        Village::showPrompt(uiLabelFind("HINT_CLAN_JOIN_APPROVE"), clan);
    else if (answer == 0)
        Village::showPrompt(uiLabelFind("HINT_CLAN_JOIN_REJECT"), clan);
    else
        Village::showPrompt("%s", uiLabelFind("HINT_APPLICANT_IN_CLAN"));
}

// ---- ends of the other modes' streams ----

void onPlaybackEnd(FrameReader&) {
    // The three end handlers follow one pattern: without the village neither call is made, and the
    // village enters the scene before the game manager is told that the response has ended. The
    // visit differs in using the player's village.
    Village* v = villages()->getOpponentVillage();
    if (!v) return;
    game()->setVillageInScene(v);
    game()->playbackResponseEnd();
}

void onPlaybackError(FrameReader&) { game()->playbackResponseError(); }

void onMatchEnd(FrameReader&) {
    Village* v = villages()->getOpponentVillage();
    if (!v) return;
    game()->setVillageInScene(v);
    game()->matchResponseEnd();
}

void onVisitEnd(FrameReader&) {
    Village* v = villages()->getPlayerVillage();
    if (!v) return;
    game()->setVillageInScene(v);
    game()->visitResponseEnd();
}

// ---- purchases ----

std::string homeName() {
    Village* home = villages()->getHomeVillage();
    if (!home) return {};
    const auto& r = home->record();
    // The record's array need not end in a zero, so the length is bounded by the array's size. The
    // device id below is read the same way.
    return std::string(r.name, strnlen(r.name, sizeof r.name));
}

std::string homeDeviceId() {
    Village* home = villages()->getHomeVillage();
    if (!home) return {};
    const auto& r = home->record();
    return std::string(r.uuid, strnlen(r.uuid, sizeof r.uuid));
}

// A JNI descriptor: an int, two strings, a long and three strings, returning void. It has to agree
// with the Java method, so a change to the arguments passed in userPay means a change here too.
constexpr const char* kUserPaySignature =
    "(ILjava/lang/String;Ljava/lang/String;JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Starts the purchase on the Java side. The pack's id, name, description and price come from the
// local table, and the server supplies only the pack id and the two texts. An unknown pack is
// logged and no purchase starts.
void userPay(uint32_t packId, const std::string& text1, const std::string& text2, bool gemsAsPrice) {
    AndroidPayEntry* pack = findAndroidPay(packId);
    if (!pack) {
        engine::log("unknown gem pack:%u\n", packId);
        return;
    }
    // With gemsAsPrice the number of gems in the pack takes the place of its cost in the price
    // argument.
    int price = static_cast<int>(gemsAsPrice ? pack->BuyGemNumber : pack->get_cost_money());
    std::string desc(pack->LocalDesc, strnlen(pack->LocalDesc, sizeof pack->LocalDesc));
    JFunction::userPay("userPay", kUserPaySignature, static_cast<int>(pack->BuyId), pack->getName(), desc.c_str(),
                       price, text1.c_str(), text2.c_str(), homeName().c_str());
}

// Shows the warning and then calls the Java login, so a failed order also leads the player back to
// signing in.
void payFailed() {
    Village::showWarnning("%s", uiLabelFind("WARNNING_ANDROID_BUY_ERROR"));
    JFunction::getJFunc("userLogin", "()V");
}

// Result 0 starts the payment, 2 calls the Java login without a warning, and 4 reports a purchase
// in progress. Every other value shows the error but, unlike payFailed, doesn't call the login.
void onOrderTrevix(FrameReader& f) {
    uint32_t result = f.u32(4);
    if (result == 0) {
        userPay(f.u32(8), textField(f, 12, 64), textField(f, 76, 64), false);
    } else if (result == 2) {
        JFunction::getJFunc("userLogin", "()V");
    } else if (result == 4) {
        Village::showWarnning("%s", uiLabelFind("WARNNING_ANDROID_BUY_IN_PROGRESS"));
    } else {
        Village::showWarnning("%s", uiLabelFind("WARNNING_ANDROID_BUY_ERROR"));
    }
}

template <int Text2>  // 0: empty, 1: the text at 76, 2: the user id, 3: empty and gems as price
void onOrder(FrameReader& f) {
    // Here any result other than 0 is a failure, with no finer cases.
    if (f.u32(4) != 0) {
        payFailed();
        return;
    }
    std::string text2;
    // The first text takes 64 bytes from 12, so the second starts at 76. The row guarantees only
    // 12 bytes; when the frame stops there, textField returns empty texts.
    if constexpr (Text2 == 1) text2 = textField(f, 76, 64);
    if constexpr (Text2 == 2) text2 = decimal(net()->getUserId());
    userPay(f.u32(8), textField(f, 12, 64), text2, Text2 == 3);
}

// A pack missing from the table skips only the analytics event; the success dialog is shown in
// both cases.
void onPurchaseDone(FrameReader& f) {
    if (AndroidPayEntry* pack = findAndroidPay(f.u32(8)))
        flurry_gem_purchase(homeDeviceId().c_str(), pack->BuyGemNumber, static_cast<float>(pack->get_cost_money()));
    Village::showDialog("%s", uiLabelFind("HINT_TRANSACTION_SUCCESS"));
    // The shop store's purchase-in-progress flag joins with the shop.
}

// Success is silent here, and only a non-zero result is reported.
void onPurchaseResult(FrameReader& f) {
    if (f.u32(4) != 0) Village::showWarnning("%s", uiLabelFind("WARNNING_ANDROID_BUY_ERROR"));
}

// ---- channel logins ----

// Channel 0: none. The relogin flag at `flagAt`.
bool channelLogin(FrameReader& f, unsigned channel, size_t flagAt, bool trevix) {
    // Returns true only if the login succeeded, no relogin was asked for and a loading layer was
    // there to resume. False therefore doesn't always mean a failed login.
    if (f.u32(4) != 0) {
        Village::showDialog("%s", uiLabelFind("WARNNING_ANDROID_TREVIX_LOGIN_FAILURE"));
        return false;
    }
    uint32_t relogin = f.u32(flagAt);
    game()->setisLogin(true);
    if (trevix) engine::log("relogin:%d", static_cast<int>(relogin));
    // Stored ahead of the relogin branch, so the user id is kept whichever way the function
    // leaves.
    if (channel != 0) net()->setUserId(channel, f.u32(8));
    if (relogin != 0) {
        game()->relogin();
        return false;
    }
    UILoadingLayer* loading = loadingLayer();
    if (!loading) return false;
    loading->setPaused(false);
    return true;
}

// The row's length must reach the end of the flag: with FlagAt 76 it is 76 + 4 = 80, and with 12
// it is 16. Changing the offset means changing the row as well.
template <unsigned Channel, size_t FlagAt>
void onChannelLogin(FrameReader& f) {
    channelLogin(f, Channel, FlagAt, false);
}

void onTrevixLogin(FrameReader& f) {
    // On failure channelLogin shows the dialog and returns false, so the account fields are not
    // read or passed on.
    if (f.u32(4) != 0) {
        channelLogin(f, 2, 268, true);
        return;
    }
    // Read before the handler may relog in.
    std::string account = textField(f, 76, 128);
    std::string uid = decimal(f.u32(8));
    // The fields follow one another: 76 + 128 = 204, 204 + 64 = 268 for the relogin flag, and 268
    // + 4 = 272, the row's length.
    std::string extra = textField(f, 204, 64);
    if (channelLogin(f, 2, 268, true)) JFunction::getJFunc("showSetting", "()V");
    // Runs even when channelLogin returned false because of a relogin or an absent loading layer;
    // only showSetting depends on its result.
    JFunction::setSarvexUserInfo("setSarvexUserInfo", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                 account.c_str(), uid.c_str(), extra.c_str());
}

// ---- content update ----

void onContentFile(FrameReader& f) {
    std::string name = textField(f, 4, 48);
    uint16_t size = f.u16(52);
    // The pointer leads into the frame itself, which is freed after the dispatch, so it may be
    // used only during this call.
    const uint8_t* bytes = f.bytes(54, size);
    if (!bytes) return;  // a file longer than its frame: refused by the length check already
    engine::log("\tupdate content:%s, length:%d", name.c_str(), static_cast<int>(size));
    // The last argument is the room left behind the 54-byte head. After the length check it is at
    // least `size`, and it is larger if the frame has trailing bytes.
    recover_static_file("CSV", name.c_str(), bytes, size, f.size() - 54);
}

void onContentDone(FrameReader&) {
    if (UILoadingLayer* loading = loadingLayer()) loading->setPaused(false);
}

// Rows: id, fixed length, count width, count offset, records offset, record size, handler.
// PENDING: rows without a handler belong to village features that are not built yet.
#define ROW(id, fixed, handler) {id, fixed, 0, 0, 0, 0, handler, #handler}
// The records' offset doubles as the fixed length, so even a message with a count of zero must
// hold everything in front of its records.
#define ARR(id, w, at, from, size, handler) {id, static_cast<uint16_t>((from)), w, at, from, size, handler, #handler}
// msgParser returns on a null handler before it checks the length, so this length takes effect
// only once the row gets a handler.
#define NONE(id, fixed) {id, fixed, 0, 0, 0, 0, nullptr, "-"}

const std::vector<MessageParser::Rule>& buildRules() {
    // Built once, on the first call, and never changed afterwards. The rule pointers that findRule
    // hands out therefore stay valid.
    static const std::vector<MessageParser::Rule> rules = [] {
        // Handlers with two template arguments stand in parentheses, because the macro would
        // otherwise split them at the comma.
        std::vector<MessageParser::Rule> r = {
            ROW(0x0010, 9, onError),
            NONE(0x0012, 104),  // billboard
            ROW(0x0013, 8, onServerTime),
            ROW(0x0018, 8, onRegisterReply),
            ROW(0x001A, 8, onBindReply),
            ROW(0x001C, 8, onSwitchReply),
            ROW(0x001E, 16, onReloginOrder),
            ROW(0x0021, 84, onAccountState),
            ROW(0x0022, 4, ignored),
            ROW(0x0023, 4 + sizeof(protocol::user_record_entry), onUserBase),
            NONE(0x0024, 6), NONE(0x0025, 6), NONE(0x0026, 6), NONE(0x0027, 6), NONE(0x0028, 6),
            NONE(0x0029, 6), NONE(0x002A, 6), NONE(0x002B, 6), NONE(0x002C, 6), NONE(0x002D, 12),
            NONE(0x002E, 10), NONE(0x002F, 6),
            ROW(0x003A, 4, ignored),
            NONE(0x003B, 4), NONE(0x003C, 5), NONE(0x003D, 6), NONE(0x003E, 6), NONE(0x003F, 6),
            NONE(0x0040, 6), NONE(0x0041, 6), NONE(0x0042, 6), NONE(0x0043, 6), NONE(0x0044, 6),
            NONE(0x0045, 6), NONE(0x0046, 6), NONE(0x0048, 8), NONE(0x0049, 8), NONE(0x004A, 4),
            NONE(0x004B, 8),
            ROW(0x004C, 8, onADShowTag),
            ROW(0x00FF, 8, onEndOfStream),
            NONE(0x0102, 8), NONE(0x0122, 12), NONE(0x0128, 12),
            ROW(0x0129, 8, onLootGem),
            NONE(0x012C, 12),
            NONE(0x0201, 9), NONE(0x0203, 12), NONE(0x020F, 14), NONE(0x0215, 6), NONE(0x0216, 31),
            NONE(0x0218, 6), NONE(0x0219, 4), NONE(0x021A, 4), NONE(0x021B, 8), NONE(0x021C, 8),
            NONE(0x021E, 4),
            ROW(0x021F, 44, onClanJoinAnswer),
            NONE(0x0302, 4), NONE(0x0303, 6), NONE(0x0304, 6), NONE(0x0305, 6), NONE(0x0306, 6),
            NONE(0x0307, 6), NONE(0x0308, 6), NONE(0x0309, 10), NONE(0x030A, 4), NONE(0x030B, 6),
            NONE(0x030C, 6), NONE(0x030D, 6),
            ROW(0x030F, 4, onPlaybackEnd),
            ROW(0x0310, 4, onPlaybackError),
            NONE(0x0391, 8),
            NONE(0x0401, 4), NONE(0x0402, 6), NONE(0x0403, 6), NONE(0x0404, 6), NONE(0x0405, 6),
            NONE(0x0406, 6), NONE(0x0407, 6), NONE(0x0408, 6),
            ROW(0x040F, 4, onMatchEnd),
            NONE(0x0415, 16), NONE(0x0501, 6), NONE(0x0503, 6), NONE(0x0551, 12), NONE(0x0553, 16),
            NONE(0x0601, 4), NONE(0x0602, 6), NONE(0x0603, 6), NONE(0x0604, 6), NONE(0x0605, 6),
            NONE(0x0606, 6), NONE(0x0607, 6), NONE(0x0608, 6), NONE(0x0609, 6),
            ROW(0x060F, 4, onVisitEnd),
            NONE(0x0701, 32),
            ROW(0x0903, 4, ignored),
            NONE(0x0A01, 16), NONE(0x0A04, 8), NONE(0x0A06, 8), NONE(0x0A11, 4), NONE(0x0A12, 4),
            ROW(0x0B06, 12, onPurchaseDone),
            ROW(0x0B11, 272, onTrevixLogin),
            ROW(0x0B13, 12, onOrderTrevix),
            ROW(0x0B21, 12, (onChannelLogin<0, 8>)),
            ROW(0x0B23, 12, onOrder<0>),
            ROW(0x0B31, 80, (onChannelLogin<4, 76>)),
            ROW(0x0B33, 12, onOrder<1>),
            ROW(0x0B41, 16, (onChannelLogin<7, 12>)),
            ROW(0x0B43, 12, onOrder<0>),
            ROW(0x0B51, 80, (onChannelLogin<5, 76>)),
            ROW(0x0B53, 12, onOrder<0>),
            ROW(0x0B61, 80, (onChannelLogin<6, 76>)),
            ROW(0x0B63, 8, onPurchaseResult),
            ROW(0x0B71, 12, onOrder<2>),
            ROW(0x0B81, 76, (onChannelLogin<0, 72>)),
            ROW(0x0B83, 12, onOrder<3>),
            ROW(0x0B87, 76, (onChannelLogin<0, 72>)),
            ROW(0x0B89, 8, onPurchaseResult),
            ARR(0x0BA1, 2, 52, 54, 1, onContentFile),  // the size at 52 counts the bytes from 54
            ROW(0x0BA2, 4, onContentDone),
        };
        // findRule's binary search needs this order, while the rows above may be listed in any.
        // Ids must be unique: for a repeated one the sort doesn't settle which row comes first.
        std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        return r;
    }();
    return rules;
}

#undef ROW
#undef ARR
#undef NONE

}  // namespace

// Shows at most three units, starting with the largest that isn't zero. 93784 seconds split into 1
// day, 2 hours, 3 minutes and 4 seconds, and the seconds are dropped because days are present;
// 7384 gives 2 hours, 3 minutes and 4 seconds. Below one minute the text is just the "now" label.
std::string banTimeText(unsigned int s) {
    unsigned d = s / 86400, r = s % 86400, h = r / 3600, m = (r % 3600) / 60, c = s % 60;
    const char* day = uiLabelFind("DAY_STRING");
    const char* hour = uiLabelFind("HOUR_STRING");
    const char* minute = uiLabelFind("MINUTE_STRING");
    const char* second = uiLabelFind("SECOND_STRING");
    std::string text;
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

const std::vector<MessageParser::Rule>& MessageParser::rules() { return buildRules(); }

// Null means an id that isn't in the table. A pending id does return a rule, but with a null
// handler, so callers must test both.
const MessageParser::Rule* MessageParser::findRule(uint16_t id) {
    const auto& r = rules();
    auto it = std::lower_bound(r.begin(), r.end(), id, [](const Rule& a, uint16_t v) { return a.id < v; });
    // The search stops at the first id not below the wanted one, so equality must be checked:
    // 0x0011 lands on the row of 0x0012 and is refused.
    return it != r.end() && it->id == id ? &*it : nullptr;
}

// A message without a count needs just its fixed length. Otherwise the count is read from the
// frame and the records are added: a content file of 100 bytes needs 54 + 100 * 1 = 154. The count
// may itself lie past the frame's end, so the caller has to check frame.ok() afterwards.
size_t MessageParser::requiredLength(const Rule& rule, FrameReader& frame) {
    size_t need = rule.fixed;
    if (rule.countWidth == 0) return need;
    size_t n = 0;
    if (rule.countWidth == 1) n = frame.u8(rule.countAt);
    else if (rule.countWidth == 2) n = frame.u16(rule.countAt);
    else n = frame.u32(rule.countAt);
    return std::max(need, static_cast<size_t>(rule.recordsAt) + n * rule.recordSize);
}

void MessageParser::msgParser(const uint8_t* data, size_t size) {
    FrameReader frame(data, size);
    uint16_t id = frame.id();
    if (!frame.ok()) {
        engine::log("short frame:%u\n", static_cast<unsigned>(size));
        return;
    }
    engine::log("receive network msg:%d", static_cast<int>(id));
    const Rule* rule = findRule(id);
    if (!rule || !rule->handler) {
        engine::log("unhandled msg:%d\n", static_cast<int>(id));
        return;
    }
    size_t need = requiredLength(*rule, frame);
    // ok() is asked a second time because requiredLength may have read a count since the first
    // check. A longer frame than needed is accepted.
    if (!frame.ok() || size < need) {
        engine::log("short msg:%d, length:%u, needs:%u\n", static_cast<int>(id), static_cast<unsigned>(size),
                    static_cast<unsigned>(need));
        return;
    }
    rule->handler(frame);
}

// Codes 4 to 7 close the connection and offer a new login. Code 9 only shows a dialog, code 10
// offers the login without a shutdown here, and any other code is just logged. The extra value is
// never used beyond the log.
void MessageParser::handleErrorCode(unsigned char code, unsigned int extra) {
    engine::log("receive errcode:%d, extra value:%d\n", static_cast<int>(code), static_cast<int>(extra));
    const char* label = nullptr;
    switch (code) {
        case 4: label = "WARNNING_MAINTENANCE_BREAK"; break;
        case 5: label = "WARNNING_NOT_SYNCHRONIZED"; break;
        case 6: label = "WARNNING_ACCT_CONFLICT"; break;
        case 7: label = "WARNNING_ACCT_REPLACEMENT"; break;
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
    // Reached only with a label set, since the other cases have returned. The connection is closed
    // before the game is notified and the box appears.
    net()->shutdown();
    game()->setLostConnectionNotify();
    showTerminateBox(uiLabelFind(label));
}

// Does nothing without a main scene, and a box that couldn't be created is not added.
void MessageParser::FenTorCallBack() {
    MainScene* scene = mainScene();
    if (!scene) return;
    if (auto* box = MessageBoxLayer::create(
            "Congratulations! You have received hero five and the altar; find them on the hero page of the shop.",
            MESSAGE_TYPE_CONFIRM))
        scene->addChild(box, MainScene::kTopZ);
}

// The table isn't built here but at its first use. Calling this again merely sets the same handler
// once more.
void MessageParser::install() { setMessageHandler(&MessageParser::msgParser); }

}  // namespace Game
