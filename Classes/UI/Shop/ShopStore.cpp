/*
 * Keeps one shared record of whether a purchase for money is running and which shop window should
 * hear about it. buyForMoney raises the flag and hands the pay row to the village's store channel.
 * The store's answer comes back through onPurchaseProductResponse, which turns the product
 * identifier into a BuyId and sends the receipt to the server. Paths that end without such a
 * request lower the flag, and that refreshes the open shop.
 */
#include "UI/Shop/ShopStore.h"

#include <cstring>

#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "UI/Shop/ShopLayer.h"
#include "engine/log.h"

namespace Game {

ShopStore* ShopStore::sharedShopStore() {
    static ShopStore* store = new ShopStore();
    return store;
}

void ShopStore::setPurchaseInProgress(bool on) {
    inProgress_ = on;
    if (on || !shop_) return;
    shop_->restoreGemShopItems();
    shop_->updateResourceValue();
}

bool ShopStore::buyForMoney(Village& home, uint32_t buyId, void (Village::*channel)(uint32_t)) {
    if (inProgress_) {
        Village::showPrompt("%s", uiLabelFind("HINT_PURCHASE_IN_PROGRESS"));
        return false;
    }
    // Raised before the channel runs, so an answer that arrives inside the call can still lower
    // it.
    setPurchaseInProgress(true);
    (home.*channel)(buyId);
    return true;
}

void ShopStore::payResult(int code, bool ok) {
    if (shop_) shop_->payResult(code, ok);
    if (!ok) setPurchaseInProgress(false);
}

uint32_t ShopStore::getBuyid(const std::string& identifier) {
    // Identifier is a fixed-size array; strnlen stops at its end if no terminator fits.
    for (const auto& [id, row] : getAndroidPayTable())
        if (row &&
            identifier == std::string(row->Identifier, strnlen(row->Identifier, sizeof row->Identifier)))
            return row->BuyId;
    return 0;
}

void ShopStore::onPurchaseProductResponse(const std::string& product, const std::string& receipt,
                                          int retcode) {
    // The receipt is a secret: it goes to the server only, never to a log.
    engine::log("purchase product:%s, retcode:%d\n", product.c_str(), retcode);
    if (retcode != 0) {
        setPurchaseInProgress(false);
        return;
    }
    const uint32_t buyId = getBuyid(product);
    Village* home = ShopLayer::homeVillage();
    if (buyId == 0 || !home) {
        // Nothing is reported, so no purchase-done message will clear the flag.
        setPurchaseInProgress(false);
        return;
    }
    home->syncPurchaseGemRequest(buyId, 0, receipt);
}

void ShopStore::onPurchaseProductError(int code) {
    engine::log("purchase product error:%d", code);
    if (shop_) shop_->restoreGemShopItems();
    setPurchaseInProgress(false);
}

}  // namespace Game
