// The store channel's observer: it knows the open shop and whether a purchase for money is
// running. Every money purchase (gem packs, VIP levels, hero offers) starts through
// buyForMoney, so a second tap while one runs starts nothing; the flag goes down when the
// purchase ends (done, failed, refused) and at relogin.
#pragma once

#include <cstdint>
#include <string>

#include "UI/Shop/IStoreObserver.h"
#include "Village/Village.h"

namespace Game {

class ShopLayer;

class ShopStore : public IStoreObserver {
public:
    static ShopStore* sharedShopStore();

    ShopLayer* getCurrentShop() const { return shop_; }
    void setCurrentShop(ShopLayer* shop) { shop_ = shop; }
    bool getPurchaseInProgress() const { return inProgress_; }
    // Clearing it gives an open shop its gem cards and its resource bar back.
    void setPurchaseInProgress(bool on);

    // Starts a purchase for money of the pay row `buyId` through the village's store channel
    // (the default is this build's): false, with the "purchase in progress" prompt, while one runs.
    bool buyForMoney(Village& home, uint32_t buyId,
                     void (Village::*channel)(uint32_t) = &Village::buyProductForAndroidQuorbel);
    // The Java side's pay result: the open shop hears it; a failed one ends the purchase.
    void payResult(int code, bool ok);

    // The pay row's BuyId of a store identifier; 0 when none has it.
    static uint32_t getBuyid(const std::string& identifier);

    void onRequestProductDataResponse(const std::string&, const std::string&, const std::string&,
                                      float) override {}
    void onPurchaseProductResponse(const std::string& product, const std::string& receipt,
                                   int retcode) override;
    void onPurchaseProductError(int code) override;

private:
    ShopStore() = default;
    ShopLayer* shop_ = nullptr;
    bool inProgress_ = false;
};

}  // namespace Game
