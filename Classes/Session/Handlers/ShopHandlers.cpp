// Handlers of the shop and the account: account replies, store-channel orders and purchases, and
// the hero-five offer's message box.
#include <cstring>
#include <string>

#include <engine/actions.h>
#include <engine/log.h>

#include "AppDelegate/AnalyticsEvents.h"
#include "AppDelegate/GameManager.h"
#include "AppDelegate/JFunction.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "DataManager/VIPTable.h"
#include "NetManager/Frame.h"
#include "NetManager/NetManager.h"
#include "Protocol/Heroes.h"
#include "Protocol/Home.h"
#include "Protocol/Shop.h"
#include "SceneManager/MainScene.h"
#include "Session/Handlers/Handlers.h"
#include "Session/Handlers/RecordArrays.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/Shop/ShopStore.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"

namespace Game {

using namespace handlers;

namespace {

// ---- account ----

const char* passportLabel(uint32_t result) {
    // Codes without a case read as a server error, the same label as 404, so the caller always
    // gets a label to look up.
    switch (result) {
        case 401:
            return "PASSPORT_PASSWORD_ERROR";
        case 402:
            return "PASSPORT_INEXIST_USER";
        case 403:
            return "PASSPORT_ALREADY_BIND";
        case 404:
            return "PASSPORT_SERVER_ERROR";
        case 405:
            return "PASSPORT_ALREADY_EXIST";
        case 411:
            return "PASSPORT_INVALID_REWARD_CODE";
        case 501:
            return "PASSPORT_INTERNAL_ERROR";
        default:
            return "PASSPORT_SERVER_ERROR";
    }
}

void setPassport(FrameReader& f) {
    // The village keeps at most 95 bytes and a terminator.
    if (Village* home = villages()->getHomeVillage())
        home->setPassport(f.text(&protocol::account_reply::passport).c_str());
}

void onBillboard(FrameReader& f) {
    // Without a home village the notice is dropped.
    Village* home = villages()->getHomeVillage();
    if (!home) return;
    const std::string text = f.text(&protocol::billboard::text);
    home->unserializeBillboard(text.c_str(), f.get(&protocol::billboard::length));
}

// Registering and binding differ only in the label for success. The passport is taken over on
// success alone; a refusal shows the label for its code and leaves the village as it was.
void accountReply(FrameReader& f, const char* successLabel) {
    uint32_t result = f.get(&protocol::account_reply::result);
    if (result == protocol::kAccountSuccess) {
        Village::showDialog("%s", uiLabelFind(successLabel));
        setPassport(f);
        return;
    }
    Village::showDialog("%s", uiLabelFind(passportLabel(result)));
}

void onRegisterReply(FrameReader& f) { accountReply(f, "PASSPORT_REGISTER_SUCCESS"); }
void onBindReply(FrameReader& f) { accountReply(f, "PASSPORT_BIND_SUCCESS"); }

void onSwitchReply(FrameReader& f) {
    uint32_t result = f.get(&protocol::account_switch_reply::result);
    if (result != protocol::kAccountSuccess) {
        Village::showDialog("%s", uiLabelFind(passportLabel(result)));
        return;
    }
    std::string id = f.text(&protocol::account_switch_reply::uuid);
    engine::log("the device identifier changes\n");
    // An identifier of up to 5 characters counts as none: "12345" clears the stored one and relogs
    // in, while 6 characters go on to the comparison.
    if (id.size() <= 5) {
        GameManager::setUUID(nullptr);
        game()->relogin();
        return;
    }
    // No stored identifier counts as a change. If the new one equals the stored one, the dialog
    // says so and no relogin is made.
    const char* current = GameManager::getUUID();
    if (current && id == current) {
        Village::showDialog("%s", uiLabelFind("PASSPORT_CURRENT_MATCH"));
        return;
    }
    // Stored before the relogin, so that the new login finds it in place.
    GameManager::setUUID(id.c_str());
    game()->relogin();
}

// ---- purchases ----

std::string homeName() {
    Village* home = villages()->getHomeVillage();
    if (!home) return {};
    const auto& r = home->record();
    // The name is a fixed array that may be filled to its last byte without a terminator, so
    // strnlen bounds the copy. Without a home village the result is an empty string.
    return std::string(r.name, strnlen(r.name, sizeof r.name));
}

// Built like homeName, from the record's uuid array.
std::string homeDeviceId() {
    Village* home = villages()->getHomeVillage();
    if (!home) return {};
    const auto& r = home->record();
    return std::string(r.uuid, strnlen(r.uuid, sizeof r.uuid));
}

// The JNI signature of the Java method: seven parameters and no return value. It has to match that
// method and the order of the arguments in userPay, since JNI finds a method by name and signature
// together.
constexpr const char* kUserPaySignature =
    "(ILjava/lang/String;Ljava/lang/String;JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Looks up the pack the server named and hands the payment to the Java side. The two texts come
// from the order; their meaning depends on the channel, and this function passes them on unread.
void userPay(uint32_t packId, const std::string& text1, const std::string& text2, bool gemsAsPrice) {
    AndroidPayEntry* pack = findAndroidPay(packId);
    if (!pack) {
        engine::log("unknown gem pack:%u\n", packId);
        return;
    }
    // With gemsAsPrice the price argument carries the pack's number of gems instead of its cost;
    // only onOrder<3> asks for that.
    int price = static_cast<int>(gemsAsPrice ? pack->BuyGemNumber : pack->get_cost_money());
    std::string desc(pack->LocalDesc, strnlen(pack->LocalDesc, sizeof pack->LocalDesc));
    // The string made by homeName() lives until the end of this full expression, so its pointer
    // holds for the whole call.
    JFunction::userPay("userPay", kUserPaySignature, static_cast<int>(pack->BuyId), pack->getName(),
                       desc.c_str(), price, text1.c_str(), text2.c_str(), homeName().c_str());
}

// A refused order starts no payment, so nothing else would end the purchase.
void orderRefused() { ShopStore::sharedShopStore()->setPurchaseInProgress(false); }

void payFailed() {
    // The purchase is released first, then the player is warned and the Java side is asked to log
    // in.
    orderRefused();
    Village::showWarnning("%s", uiLabelFind("WARNNING_ANDROID_BUY_ERROR"));
    JFunction::getJFunc("userLogin", "()V");
}

using Order = protocol::order_reply;

// This channel tells its refusals apart: 2 asks for a login without a warning, 4 warns that a
// purchase is in progress, and other non-zero codes give the general error. Only 0 starts a
// payment.
void onOrderTrevix(FrameReader& f) {
    uint32_t result = f.get(&Order::result);
    // Covers every refusal in one place, before the branches choose what the player sees.
    if (result != 0) orderRefused();
    if (result == 0) {
        userPay(f.get(&Order::pack), f.text(&Order::text1), f.text(&Order::text2), false);
    } else if (result == 2) {
        JFunction::getJFunc("userLogin", "()V");
    } else if (result == 4) {
        Village::showWarnning("%s", uiLabelFind("WARNNING_ANDROID_BUY_IN_PROGRESS"));
    } else {
        Village::showWarnning("%s", uiLabelFind("WARNNING_ANDROID_BUY_ERROR"));
    }
}

template <int Text2>  // 0: empty, 1: the order's second text, 2: the user id, 3: empty and gems as price
void onOrder(FrameReader& f) {
    // Any non-zero result is one and the same failure here, unlike in onOrderTrevix.
    if (f.get(&Order::result) != 0) {
        payFailed();
        return;
    }
    // The variant is fixed at compile time. onOrder<2> sends the user id as decimal text, so an id
    // of 42 becomes "42"; onOrder<0> and onOrder<3> leave the text empty, and the latter also
    // switches the price to gems.
    std::string text2;
    if constexpr (Text2 == 1) text2 = f.text(&Order::text2);
    if constexpr (Text2 == 2) text2 = std::to_string(net()->getUserId());
    userPay(f.get(&Order::pack), f.text(&Order::text1), text2, Text2 == 3);
}

void onPurchaseDone(FrameReader& f) {
    // An unknown pack skips only the analytics event: the player still gets the success dialog and
    // the purchase still ends.
    if (AndroidPayEntry* pack = findAndroidPay(f.get(&protocol::purchase_done::pack)))
        flurry_gem_purchase(homeDeviceId().c_str(), pack->BuyGemNumber,
                            static_cast<float>(pack->get_cost_money()));
    Village::showDialog("%s", uiLabelFind("HINT_TRANSACTION_SUCCESS"));
    // The counterpart of orderRefused for a purchase that went through.
    ShopStore::sharedShopStore()->setPurchaseInProgress(false);
}

// The fifth hero's offer: both flags, then the congratulation after 2 s.
void onHeroFiveOffer(FrameReader& f) {
    const bool flag = f.get(&protocol::hero_five_offer::value) != 0;
    // The flags need a home village, the delayed message below only a scene, so each is tested by
    // itself.
    if (Village* home = villages()->getHomeVillage()) {
        home->isBuyFenTor(flag);
        home->SetFenTorTag(flag);
    }
    // The scene carries the delayed action, and the lambda captures nothing: FenTorCallBack asks
    // for the scene again when it runs.
    if (MainScene* scene = mainScene())
        scene->runAction(
            engine::Sequence::create({engine::DelayTime::create(2.0f),
                                      engine::CallFunc::create([] { MessageParser::FenTorCallBack(); })}));
}

void onPurchaseResult(FrameReader& f) {
    // Only a failure is reported; a result of 0 shows nothing here.
    if (f.get(&protocol::purchase_result::result) != 0)
        Village::showWarnning("%s", uiLabelFind("WARNNING_ANDROID_BUY_ERROR"));
}

// ---- cards and VIP ----

Village* home() { return villages()->getHomeVillage(); }

void onCards(FrameReader& f) {
    Village* v = home();
    if (!v) return;
    // The count at 4 and the records from 6 must match the MSG_CARDS row. A short frame gives an
    // empty array, which is still handed on with size 0.
    const auto records = readArray<protocol::card_record_entry>(f, f.u16(4), 6);
    v->unserializeCard(records.data(), static_cast<uint32_t>(records.size()));
}

void onVipData(FrameReader& f) {
    protocol::vip_data r{};
    Village* v = home();
    // The village's VIP data is replaced only if the whole record could be read.
    if (v && f.record(r)) v->unserializeVipData(r.vip);
}

void onBuyCardReply(FrameReader& f) {
    using R = protocol::buy_card_reply;
    if (Village* v = home()) v->buyCardResponse(f.get(&R::cardId), f.get(&R::result));
}

void onVipReply(FrameReader& f) {
    using R = protocol::buy_vip_reply;
    const uint32_t level = f.get(&R::level), result = f.get(&R::result);
    // The village hears of a refusal as well; only the analytics event below is limited to result
    // 0.
    if (Village* v = home()) v->buyVipResponse(level, result);
    if (result != 0) return;
    const VIPEntry* vip = findVIP(level);
    // The price is found in two steps, from the level to its VIP entry and from that entry's BuyId
    // to the pack. If either is missing, the level is logged and no event is sent.
    const AndroidPayEntry* pack = vip ? findAndroidPay(vip->BuyId) : nullptr;
    if (pack) {
        flurry_gem_consume_buy_vip(static_cast<int>(pack->get_cost_money()));
    } else {
        engine::log("unknown vip level:%u\n", level);
    }
}

void onVipDailyGems(FrameReader& f) {
    using R = protocol::vip_gems_reply;
    Village* v = home();
    if (!v) return;
    v->receiveVipRewardGemResponse(f.get(&R::gems), f.get(&R::result));
    // Works on a copy of the record, changes one field and hands the whole back, so the other VIP
    // fields keep their values. It is fetched after the response call so that anything that call
    // changed in it is not overwritten with older data.
    protocol::vip_record_entry vip = v->getVipData();
    vip.dailyGems = f.get(&R::dailyGems);
    v->unserializeVipData(vip);
}

}  // namespace

namespace handlers {

void addShopRows(Rows& r) {
    using namespace protocol;
    // The texts of the account replies and the orders may be cut by the frame's end.
    const size_t accountFixed = sizeUpTo(&account_reply::passport);
    // The fixed length stops at the first text instead of using sizeof(order_reply), which would
    // refuse orders whose texts are cut short.
    const size_t orderFixed = sizeUpTo(&order_reply::text1);
    // Channels with the same kind of order share an instance: onOrder<0> serves three of them. A
    // new channel needs a row here and the Text2 variant that fits what its payment call expects.
    const MessageParser::Rule rows[] = {
        HANDLER_ROW(MSG_REGISTER_REPLY, accountFixed, onRegisterReply),
        HANDLER_ROW(MSG_BIND_REPLY, accountFixed, onBindReply),
        HANDLER_ROW(MSG_SWITCH_REPLY, sizeUpTo(&account_switch_reply::uuid), onSwitchReply),
        HANDLER_ROW(MSG_PURCHASE_DONE, sizeof(purchase_done), onPurchaseDone),
        HANDLER_ROW(MSG_TREVIX_ORDER, orderFixed, onOrderTrevix),
        HANDLER_ROW(MSG_PELLORIN_ORDER, orderFixed, onOrder<0>),
        HANDLER_ROW(MSG_TEBBIN_ORDER, orderFixed, onOrder<1>),
        HANDLER_ROW(MSG_ORLAK_ORDER, orderFixed, onOrder<0>),
        HANDLER_ROW(MSG_QUORBEL_ORDER, orderFixed, onOrder<0>),
        HANDLER_ROW(MSG_CHANNEL6_PURCHASE_RESULT, sizeof(purchase_result), onPurchaseResult),
        HANDLER_ROW(MSG_HANVELOT_ORDER, orderFixed, onOrder<2>),
        HANDLER_ROW(MSG_MOVA_ORDER, orderFixed, onOrder<3>),
        HANDLER_ROW(MSG_MOVA_PURCHASE_RESULT, sizeof(purchase_result), onPurchaseResult),
        HANDLER_ROW(MSG_BILLBOARD, sizeof(billboard), onBillboard),
        ARRAY_ROW(MSG_CARDS, 2, 4, 6, sizeof(card_record_entry), onCards),
        HANDLER_ROW(MSG_VIP_DATA, sizeof(vip_data), onVipData),
        HANDLER_ROW(MSG_BUY_CARD_REPLY, sizeof(buy_card_reply), onBuyCardReply),
        HANDLER_ROW(MSG_VIP_REPLY, sizeof(buy_vip_reply), onVipReply),
        HANDLER_ROW(MSG_VIP_DAILY_GEMS, sizeof(vip_gems_reply), onVipDailyGems),
        HANDLER_ROW(MSG_HERO_FIVE_OFFER, sizeof(hero_five_offer), onHeroFiveOffer),
    };
    // Appends to the shared table without touching the rows already there.
    r.insert(r.end(), std::begin(rows), std::end(rows));
}

}  // namespace handlers

// Runs 2 s after the offer arrived, when the scene may have changed or gone, so it is looked up
// anew. Without a scene or a box nothing is shown.
void MessageParser::FenTorCallBack() {
    MainScene* scene = mainScene();
    if (!scene) return;
    if (auto* box = MessageBoxLayer::create(uiLabelFind("HINT_HERO_FIVE_RECEIVED"), MESSAGE_TYPE_CONFIRM))
        scene->addChild(box, MainScene::kTopZ);
}

}  // namespace Game
